#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace rvx51::cli {

namespace {

// An option as its command asks for it, and as CLI11 parses it.
struct Declared {
  const OptionSpec* rule;
  CLI::Option* option;
};

struct Subcommand {
  const Command* command;
  CLI::App* app;
  std::vector<Declared> options = {};  // its own; the global ones are the program's
  CLI::Option* operands = nullptr;     // none for a command that takes none
};

CLI::Option* Declare(CLI::App& app, const OptionSpec& rule) {
  const std::string name = "--" + std::string(rule.name);
  CLI::Option* option = rule.takesValue ? app.add_option(name) : app.add_flag(name)->disable_flag_override();
  // An option that keeps one value refuses a second one rather than keeping the last.
  option->multi_option_policy(rule.repeatable ? CLI::MultiOptionPolicy::TakeAll : CLI::MultiOptionPolicy::Throw);
  if (!rule.choices.empty())
    option->check(CLI::IsMember(std::vector<std::string>(rule.choices.begin(), rule.choices.end())));
  return option;
}

// Operands are kept as given: CLI11 reads "[a,b]" as a list into an option whose count of values
// varies, and hands "--" back to the program once such an option has its fewest. One that
// expects the most and keeps what came does neither; when a command needs them all, CLI11
// counts them too.
CLI::Option* DeclareOperands(CLI::App& app, const Command& command) {
  if (command.maxOperands == 0) return nullptr;
  const bool all = command.minOperands == command.maxOperands;
  return app.add_option(std::string(kOperands))
      ->expected(command.maxOperands)
      ->required(command.minOperands > 0)
      ->multi_option_policy(all ? CLI::MultiOptionPolicy::Throw : CLI::MultiOptionPolicy::TakeAll);
}

// The program's command line as CLI11 parses it: global options before or after the command
// (fallthrough), one command, --help and --version.
class CommandLine {
 public:
  explicit CommandLine(const Program& program) : app_("", std::string(program.name)) {
    // "/x" is an operand on every system: a Windows-style option would take a path for one.
    app_.allow_windows_style_options(false);  // before the commands, which inherit it
    app_.set_help_flag("--help");             // before the commands, which take it over
    app_.set_version_flag("--version", std::string(program.name) + " " + std::string(program.version));
    app_.fallthrough();
    app_.require_subcommand(1);
    for (const OptionSpec& rule : program.globalOptions) globals_.push_back({&rule, Declare(app_, rule)});
    for (const Command& command : program.commands) {
      Subcommand& sub = commands_.emplace_back(Subcommand{&command, app_.add_subcommand(std::string(command.name))});
      for (const OptionSpec& rule : command.options) sub.options.push_back({&rule, Declare(*sub.app, rule)});
      sub.operands = DeclareOperands(*sub.app, command);
      AddRules(sub);
    }
  }

  // Parses args, throwing CLI11's errors, --help and --version included.
  void Parse(std::span<const std::string> args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    app_.parse(reversed);
  }

  // The command given, once the command line has named one.
  const Subcommand* Chosen() const {
    const auto chosen = app_.get_subcommands();
    if (chosen.empty()) return nullptr;
    const auto it = std::find_if(commands_.begin(), commands_.end(),
                                 [&](const Subcommand& sub) { return sub.app == chosen.front(); });
    return it == commands_.end() ? nullptr : &*it;
  }

  Arguments ArgumentsOf(const Subcommand& sub) const {
    Arguments arguments;
    for (const auto* options : {&globals_, &sub.options}) {
      for (const Declared& declared : *options) {
        if (declared.option->count() > 0)
          arguments.options[std::string(declared.rule->name)] = declared.option->results();
      }
    }
    if (sub.operands != nullptr) arguments.operands = sub.operands->results();
    return arguments;
  }

  // A malformed command line's reason, in this program's words.
  std::string Why(const CLI::ParseError& error, std::string_view program) const;

 private:
  CLI::Option* Find(const Subcommand& sub, std::string_view name) const {
    if (name == kOperands && sub.operands != nullptr) return sub.operands;
    for (const auto* options : {&sub.options, &globals_}) {
      const auto it = std::find_if(options->begin(), options->end(),
                                   [&](const Declared& declared) { return declared.rule->name == name; });
      if (it != options->end()) return it->option;
    }
    throw std::invalid_argument(std::string(sub.command->name) + " has no option " + std::string(name));
  }

  void AddRules(const Subcommand& sub) {
    for (const OptionRule& rule : sub.command->excludes) {
      if (rule.other.empty()) {
        sub.app->excludes(Find(sub, rule.option));
      } else {
        Find(sub, rule.option)->excludes(Find(sub, rule.other));
      }
    }
    if (sub.command->needs.empty()) return;
    // Checked once this command is parsed: CLI11 would check a global option's needs whichever
    // command is given.
    std::vector<std::pair<CLI::Option*, CLI::Option*>> needs;
    for (const OptionRule& rule : sub.command->needs) needs.emplace_back(Find(sub, rule.option), Find(sub, rule.other));
    sub.app->final_callback([needs] {
      for (const auto& [option, other] : needs) {
        if (option->count() > 0 && other->count() == 0) throw CLI::RequiresError(option->get_name(), other->get_name());
      }
    });
  }

  // The first of the command's rules the command line breaks.
  const OptionRule* BrokenRule(const Subcommand& sub) const {
    const auto given = [&](std::string_view name) { return name.empty() || Find(sub, name)->count() > 0; };
    for (const OptionRule& rule : sub.command->excludes) {
      if (given(rule.option) && given(rule.other)) return &rule;
    }
    for (const OptionRule& rule : sub.command->needs) {
      if (given(rule.option) && !given(rule.other)) return &rule;
    }
    return nullptr;
  }

  CLI::App app_;
  std::vector<Declared> globals_;
  std::vector<Subcommand> commands_;
};

// "--" left unread is where a command was expected: it ends the options before any.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && arg != "--"; }

// Whether CLI11's message is about the option named: it names it first, with or without its dashes.
bool IsAbout(std::string_view message, std::string_view name) {
  for (const std::string& form : {"--" + std::string(name), std::string(name)}) {
    if (message.size() > form.size() && message.starts_with(form) &&
        (message[form.size()] == ':' || message[form.size()] == ' '))
      return true;
  }
  return false;
}

// "text, html or csv".
std::string OneOf(std::span<const std::string_view> choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}

std::string CommandLine::Why(const CLI::ParseError& error, std::string_view program) const {
  const std::string who = std::string(program) + ": ";
  const std::vector<std::string> unread = app_.remaining(true);
  if (const auto option = std::find_if(unread.begin(), unread.end(), LooksLikeOption); option != unread.end())
    return who + "unknown option " + *option;
  const Subcommand* sub = Chosen();
  const std::string_view message = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (sub != nullptr && sub->operands != nullptr && IsAbout(message, kOperands)) {
      const bool few = static_cast<int>(sub->operands->count()) < sub->command->minOperands;
      return who + (few ? "too few arguments" : "too many arguments");
    }
    std::vector<Declared> options = globals_;
    if (sub != nullptr) options.insert(options.end(), sub->options.begin(), sub->options.end());
    for (const Declared& declared : options) {
      const std::string name = "--" + std::string(declared.rule->name);
      if (!declared.rule->repeatable && declared.option->count() > 1) return who + name + " given twice";
      if (IsAbout(message, declared.rule->name))
        return who + name + (declared.rule->takesValue ? " needs a value" : " takes no value");
    }
  }
  if (sub == nullptr) return who + (unread.empty() ? "no command given" : "unknown command " + unread.front());
  const std::string command = std::string(sub->command->name) + ": ";
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr ||
      dynamic_cast<const CLI::RequiresError*>(&error) != nullptr) {
    if (const OptionRule* rule = BrokenRule(*sub)) return command + std::string(rule->why);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    for (const Declared& declared : sub->options) {
      if (declared.rule->choices.empty() || !IsAbout(message, declared.rule->name)) continue;
      return command + "--" + std::string(declared.rule->name) + " takes " + OneOf(declared.rule->choices);
    }
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return who + "too many arguments";
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return who + "too few arguments";
  return who + std::string(message);
}

void PrintOptions(std::ostream& text, std::span<const OptionSpec> options) {
  for (const auto& option : options) {
    if (option.help.empty()) continue;
    text << "  --" << option.name;
    if (option.takesValue) text << '=' << option.valueName;
    text << "  " << option.help << '\n';
  }
}

// After what was wrong: the usage runs to some fifty lines, which would push the reason out of sight.
void PointToHelp(std::string_view program, Io& io) {
  io.err << "Try '" << program << " --help' for more information.\n";
}

}  // namespace

bool OutputWritten(std::string_view program, Io& io) {
  if (io.out.flush()) return true;
  io.err << program << ": cannot write the output\n";
  return false;
}

const std::vector<std::string>& Arguments::Values(std::string_view option) const {
  static const std::vector<std::string> none;
  const auto it = options.find(option);
  return it == options.end() ? none : it->second;
}

std::string Usage(const Program& program) {
  std::ostringstream text;
  std::string_view lead = "usage: ";
  for (const auto& command : program.commands) {
    std::string_view synopsis = command.synopsis;
    while (!synopsis.empty()) {
      const auto end = synopsis.find('\n');
      text << lead << program.name << ' ' << synopsis.substr(0, end) << '\n';
      lead = "       ";
      synopsis = end == synopsis.npos ? std::string_view() : synopsis.substr(end + 1);
    }
  }
  text << lead << program.name << " --help\n";
  for (const auto& command : program.commands) {
    text << '\n' << command.name << ": " << command.summary << '\n';
    PrintOptions(text, command.options);
  }
  text << "\nOptions before or after any command:\n";
  PrintOptions(text, program.globalOptions);
  text << "  --version  print the version and exit\n";
  return text.str();
}

int RunCommandLine(const Program& program, std::span<const std::string> args, Io io) {
  CommandLine line(program);
  try {
    line.Parse(args);
  } catch (const CLI::CallForHelp&) {
    io.out << Usage(program);
    return OutputWritten(program.name, io) ? kExitOk : kExitFailure;
  } catch (const CLI::CallForVersion& version) {
    io.out << version.what() << '\n';
    return OutputWritten(program.name, io) ? kExitOk : kExitFailure;
  } catch (const CLI::ParseError& error) {
    // CLI11's own exit codes are its own: every malformed command line is a usage error.
    io.err << line.Why(error, program.name) << '\n';
    PointToHelp(program.name, io);
    return kExitUsage;
  }
  const Subcommand& sub = *line.Chosen();
  const int code = sub.command->run(line.ArgumentsOf(sub), io);
  if (code == kExitUsage && sub.command->usageOnExitUsage) PointToHelp(program.name, io);
  return OutputWritten(program.name, io) ? code : sub.command->outputFailedCode;
}

}  // namespace rvx51::cli
