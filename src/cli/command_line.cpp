#include "cli/command_line.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace rvx51::cli {

namespace {

struct Parsed {
  Arguments arguments;
  std::string error;    // empty while the arguments fit
  std::size_t end = 0;  // the first argument not read
};

const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view name) {
  const auto it =
      std::find_if(options.begin(), options.end(), [name](const OptionSpec& option) { return option.name == name; });
  return it == options.end() ? nullptr : &*it;
}

// Reads args into parsed. With untilOperand it stops at the first operand (it names the
// command) and leaves it unread.
void ParseArgs(std::span<const OptionSpec> options, std::span<const std::string> args, bool untilOperand,
               Parsed& parsed) {
  auto& arguments = parsed.arguments;
  std::size_t i = 0;
  for (; i < args.size() && parsed.error.empty(); ++i) {
    const std::string_view arg = args[i];
    const bool operand = arg.size() < 2 || arg[0] != '-' || arg == "--";
    if (operand && untilOperand) break;
    if (arg == "--") {
      arguments.operands.insert(arguments.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                args.end());
      i = args.size();
      break;
    }
    if (operand) {
      arguments.operands.emplace_back(arg);
      continue;
    }
    const std::string_view body = arg.substr(arg.starts_with("--") ? 2 : 1);
    const auto equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionSpec* option = arg.starts_with("--") ? FindOption(options, name) : nullptr;
    if (option == nullptr) {
      parsed.error = "unknown option " + std::string(arg);
      break;
    }
    std::optional<std::string> value;
    if (equals != body.npos) value = std::string(body.substr(equals + 1));
    if (option->takesValue && !value) {
      if (i + 1 == args.size()) {
        parsed.error = "--" + std::string(name) + " needs a value";
        break;
      }
      value = args[++i];
    }
    if (!option->takesValue && value) {
      parsed.error = "--" + std::string(name) + " takes no value";
      break;
    }
    auto& values = arguments.options[std::string(name)];
    if (!values.empty() && !option->repeatable) {
      parsed.error = "--" + std::string(name) + " given twice";
      break;
    }
    values.push_back(value.value_or(std::string()));
  }
  parsed.end = i;
}

void CheckOperandCount(const Command& command, Parsed& parsed) {
  const auto operands = static_cast<int>(parsed.arguments.operands.size());
  if (parsed.error.empty() && operands < command.minOperands) parsed.error = "too few arguments";
  if (parsed.error.empty() && operands > command.maxOperands) parsed.error = "too many arguments";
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

int UsageError(std::string_view program, std::string_view why, Io& io) {
  io.err << program << ": " << why << '\n';
  PointToHelp(program, io);
  return kExitUsage;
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

std::string Usage(std::string_view program, std::span<const Command> commands,
                  std::span<const OptionSpec> globalOptions) {
  std::ostringstream text;
  std::string_view lead = "usage: ";
  for (const auto& command : commands) {
    std::string_view synopsis = command.synopsis;
    while (!synopsis.empty()) {
      const auto end = synopsis.find('\n');
      text << lead << program << ' ' << synopsis.substr(0, end) << '\n';
      lead = "       ";
      synopsis = end == synopsis.npos ? std::string_view() : synopsis.substr(end + 1);
    }
  }
  text << lead << program << " --help\n";
  for (const auto& command : commands) {
    text << '\n' << command.name << ": " << command.summary << '\n';
    PrintOptions(text, command.options);
  }
  if (!globalOptions.empty()) {
    text << "\nOptions before or after any command:\n";
    PrintOptions(text, globalOptions);
  }
  return text.str();
}

int RunCommandLine(std::string_view program, std::span<const std::string> args, std::span<const Command> commands,
                   std::span<const OptionSpec> globalOptions, Io io) {
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "--help") != optionsEnd) {
    io.out << Usage(program, commands, globalOptions);
    return OutputWritten(program, io) ? kExitOk : kExitFailure;
  }
  Parsed parsed;
  ParseArgs(globalOptions, args, true, parsed);
  if (!parsed.error.empty()) return UsageError(program, parsed.error, io);
  if (parsed.end == args.size()) return UsageError(program, "no command given", io);
  const std::string& name = args[parsed.end];
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
  if (command == commands.end()) return UsageError(program, "unknown command " + name, io);
  std::vector<OptionSpec> options = command->options;
  options.insert(options.end(), globalOptions.begin(), globalOptions.end());
  ParseArgs(options, args.subspan(parsed.end + 1), false, parsed);
  CheckOperandCount(*command, parsed);
  if (!parsed.error.empty()) return UsageError(program, parsed.error, io);
  const int code = command->run(parsed.arguments, io);
  if (code == kExitUsage && command->usageOnExitUsage) PointToHelp(program, io);
  return OutputWritten(program, io) ? code : command->outputFailedCode;
}

}  // namespace rvx51::cli
