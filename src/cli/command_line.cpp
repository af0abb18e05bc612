#include "cli/command_line.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace rvx51::cli {

namespace {

bool TakesValue(const CLI::Option& option) { return option.get_expected_max() > 0; }

// The program a command or option belongs to, which names the errors of its options.
std::string ProgramOf(const CLI::App& app) {
  const CLI::App* program = &app;
  while (program->get_parent() != nullptr) program = program->get_parent();
  return program->get_name();
}

// An option that keeps one value refuses a second one rather than keeping the last. CLI11 would
// say so in its own words: it keeps all, and this says it in ours.
void Once(const CLI::App& app, const std::string& name, std::size_t given) {
  if (given > 1) throw UsageError(ProgramOf(app) + ": " + name + " given twice");
}

// "text, html or csv".
std::string OneOf(const std::vector<std::string>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}

void PrintOptions(std::ostream& text, const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    if (!option->nonpositional() || option == app.get_help_ptr() || option == app.get_version_ptr() ||
        option->get_description().empty())
      continue;
    text << "  " << option->get_name();
    if (TakesValue(*option)) text << '=' << option->get_type_name();
    text << "  " << option->get_description() << '\n';
  }
}

// The usage: every form of every command, then what each command and its options do, then the
// program's own options. A command's --help prints the whole of it too.
class Usage : public CLI::Formatter {
 public:
  explicit Usage(const std::deque<CommandLine::Command>& commands) : commands_(commands) {}

  std::string make_help(const CLI::App* app, std::string /*name*/, CLI::AppFormatMode /*mode*/) const override {
    while (app->get_parent() != nullptr) app = app->get_parent();
    const std::string& program = app->get_name();
    std::ostringstream text;
    std::string_view lead = "usage: ";
    for (const CommandLine::Command& command : commands_) {
      std::string_view synopsis = command.info.synopsis;
      while (!synopsis.empty()) {
        const auto end = synopsis.find('\n');
        text << lead << program << ' ' << synopsis.substr(0, end) << '\n';
        lead = "       ";
        synopsis = end == synopsis.npos ? std::string_view() : synopsis.substr(end + 1);
      }
    }
    text << lead << program << " --help\n";
    for (const CommandLine::Command& command : commands_) {
      text << '\n' << command.info.name << ": " << command.info.summary << '\n';
      PrintOptions(text, *command.app);
    }
    text << "\nOptions before or after any command:\n";
    PrintOptions(text, *app);
    if (const CLI::Option* version = app->get_version_ptr())
      text << "  " << version->get_name() << "  " << version->get_description() << '\n';
    return text.str();
  }

 private:
  const std::deque<CommandLine::Command>& commands_;
};

// After what was wrong: the usage runs to some fifty lines, which would push the reason out of sight.
std::string PointerToHelp(std::string_view program) {
  return "Try '" + std::string(program) + " --help' for more information.\n";
}

// "--" left unread is where a command was expected: it ends the options before any.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-' && arg != "--"; }

bool Is(const CLI::Error& error, CLI::ExitCodes kind) { return error.get_exit_code() == static_cast<int>(kind); }

}  // namespace

bool OutputWritten(std::string_view program, Io& io) {
  if (io.out.flush()) return true;
  io.err << program << ": cannot write the output\n";
  return false;
}

CLI::Option* AddFlag(CLI::App& app, const std::string& name, bool& given, const std::string& help) {
  const auto flag = [&app, name, &given](std::int64_t times) {
    Once(app, name, static_cast<std::size_t>(times));
    given = true;
  };
  return app.add_flag_function(name, flag, help)->disable_flag_override();
}

CLI::Option* AddValue(CLI::App& app, const std::string& name, std::optional<std::string>& value,
                      const std::string& valueName, const std::string& help) {
  const auto keep = [&app, name, &value](const CLI::results_t& given) {
    Once(app, name, given.size());
    value = given.front();
    return true;
  };
  return app.add_option(name, keep, help)->type_name(valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* AddValues(CLI::App& app, const std::string& name, std::vector<std::string>& values,
                       const std::string& valueName, const std::string& help) {
  const auto keep = [&values](const CLI::results_t& given) {
    values = given;
    return true;
  };
  return app.add_option(name, keep, help)->type_name(valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* AddChoice(CLI::App& command, const std::string& name, std::string& value,
                       const std::vector<std::string>& choices, const std::string& valueName, const std::string& help) {
  const std::string why = command.get_name() + ": " + name + " takes " + OneOf(choices);
  const auto keep = [&command, name, &value, choices, why](const CLI::results_t& given) {
    for (const std::string& one : given) {
      if (std::find(choices.begin(), choices.end(), one) == choices.end()) throw UsageError(why);
    }
    Once(command, name, given.size());
    value = given.front();
    return true;
  };
  return command.add_option(name, keep, help)
      ->type_name(valueName)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CommandLine::CommandLine(std::string_view program, std::string_view version) : program_(program), app_("", program_) {
  // "/x" is an operand on every system: a Windows-style option would take a path for one.
  // Commands inherit these settings, the help flag, the usage and the failure message.
  app_.allow_windows_style_options(false);
  app_.set_help_flag("--help");
  app_.set_version_flag("--version", program_ + " " + std::string(version), "print the version and exit");
  app_.formatter(std::make_shared<Usage>(commands_));
  app_.failure_message(
      [this](const CLI::App*, const CLI::Error& error) { return Why(error) + '\n' + PointerToHelp(program_); });
  app_.fallthrough();
  app_.require_subcommand(1);
}

CLI::App& CommandLine::AddCommand(const CommandInfo& info, std::function<int(Io&)> run) {
  CLI::App* app = app_.add_subcommand(std::string(info.name), std::string(info.summary));
  commands_.push_back({info, app, std::move(run)});
  return *app;
}

CommandLine::Command& CommandLine::Declared(const CLI::App& app) {
  const auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.app == &app; });
  if (it == commands_.end()) throw std::invalid_argument(app.get_name() + " is no command of " + program_);
  return *it;
}

// Operands are kept as given: CLI11 reads "[a,b]" as a list into an option whose count of values
// varies, and hands "--" back to the program once such an option has its fewest. One that
// expects the most and keeps what came does neither.
CLI::Option* CommandLine::AddOperands(CLI::App& command, std::vector<std::string>& operands, int fewest, int most) {
  const auto keep = [this, fewest, &operands](const CLI::results_t& given) {
    if (static_cast<int>(given.size()) < fewest) throw UsageError(program_ + ": too few arguments");
    operands = given;
    return true;
  };
  return command.add_option("operands", keep)
      ->expected(most)
      ->required(fewest > 0)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void CommandLine::Excludes(CLI::App& command, CLI::Option* option, CLI::Option* other, std::string_view why) {
  if (other == nullptr) {
    command.excludes(option);
  } else {
    option->excludes(other);
  }
  Declared(command).exclusions.push_back({option, other, why});
}

void CommandLine::Needs(CLI::App& command, CLI::Option* option, CLI::Option* other, std::string_view why) {
  Command& declared = Declared(command);
  // Checked once this command is parsed: CLI11 would check a global option's needs whichever
  // command is given.
  if (declared.needs.empty()) {
    command.final_callback([&declared] {
      for (const Command::Rule& rule : declared.needs) {
        if (rule.option->count() > 0 && rule.other->count() == 0)
          throw UsageError(std::string(declared.info.name) + ": " + std::string(rule.why));
      }
    });
  }
  declared.needs.push_back({option, other, why});
}

const CommandLine::Command* CommandLine::Chosen() const {
  const auto& chosen = app_.get_subcommands();
  if (chosen.empty()) return nullptr;
  const auto it =
      std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.app == chosen.front(); });
  return it == commands_.end() ? nullptr : &*it;
}

// CLI11 stops at an option that lacks its value, or a flag given one: the argument it read last.
std::string CommandLine::WhyMismatch(const CLI::Error& error, const Command* command) const {
  if (unparsed_.size() < args_.size()) {
    const std::string& stopped = args_[args_.size() - unparsed_.size() - 1];
    const std::string name = stopped.substr(0, stopped.find('='));
    const CLI::Option* option = command != nullptr ? command->app->get_option_no_throw(name) : nullptr;
    if (option == nullptr) option = app_.get_option_no_throw(name);
    if (option != nullptr) return name + (TakesValue(*option) ? " needs a value" : " takes no value");
  }
  return error.what();
}

std::string CommandLine::Why(const CLI::Error& error) const {
  const std::string who = program_ + ": ";
  const std::vector<std::string> unread = app_.remaining(true);
  if (const auto option = std::find_if(unread.begin(), unread.end(), LooksLikeOption); option != unread.end())
    return who + "unknown option " + *option;
  if (error.get_exit_code() == kExitUsage) return error.what();  // already in this program's words
  const Command* command = Chosen();
  if (Is(error, CLI::ExitCodes::ArgumentMismatch)) return who + WhyMismatch(error, command);
  if (command == nullptr) return who + (unread.empty() ? "no command given" : "unknown command " + unread.front());
  if (Is(error, CLI::ExitCodes::ExcludesError)) {
    const auto given = [](const CLI::Option* option) { return option == nullptr || option->count() > 0; };
    for (const Command::Rule& rule : command->exclusions) {
      if (given(rule.option) && given(rule.other))
        return std::string(command->info.name) + ": " + std::string(rule.why);
    }
  }
  if (Is(error, CLI::ExitCodes::ExtrasError)) return who + "too many arguments";
  if (Is(error, CLI::ExitCodes::RequiredError)) return who + "too few arguments";
  return who + error.what();
}

int CommandLine::Run(std::span<const std::string> args, Io io) {
  args_.assign(args.begin(), args.end());
  unparsed_.assign(args.rbegin(), args.rend());  // as CLI11 takes them
  try {
    app_.parse(unparsed_);
  } catch (const CLI::ParseError& error) {
    // --help and --version succeed; CLI11's own exit codes are its own: every malformed command
    // line is a usage error.
    if (app_.exit(error, io.out, io.err) != static_cast<int>(CLI::ExitCodes::Success)) return kExitUsage;
    return OutputWritten(program_, io) ? kExitOk : kExitFailure;
  }
  const Command& command = *Chosen();
  const int code = command.run(io);
  if (code == kExitUsage && command.info.usageOnExitUsage) io.err << PointerToHelp(program_);
  return OutputWritten(program_, io) ? code : command.info.outputFailedCode;
}

}  // namespace rvx51::cli
