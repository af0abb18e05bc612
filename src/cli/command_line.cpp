#include "cli/command_line.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace rvx51::cli {

namespace {

struct Parsed {
  Arguments arguments;
  std::string error;  // empty when the arguments fit the command
};

const OptionSpec* FindOption(const Command& command, std::string_view name) {
  const auto it = std::find_if(command.options.begin(), command.options.end(),
                               [name](const OptionSpec& option) { return option.name == name; });
  return it == command.options.end() ? nullptr : &*it;
}

Parsed Parse(const Command& command, std::span<const std::string> args) {
  Parsed parsed;
  auto& arguments = parsed.arguments;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      arguments.operands.insert(arguments.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                args.end());
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      arguments.operands.emplace_back(arg);
      continue;
    }
    const std::string_view body = arg.substr(arg.starts_with("--") ? 2 : 1);
    const auto equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionSpec* option = arg.starts_with("--") ? FindOption(command, name) : nullptr;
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
  const auto operands = static_cast<int>(arguments.operands.size());
  if (parsed.error.empty() && operands < command.minOperands) parsed.error = "too few arguments";
  if (parsed.error.empty() && operands > command.maxOperands) parsed.error = "too many arguments";
  return parsed;
}

int UsageError(std::string_view program, std::string_view why, std::span<const Command> commands, Io& io) {
  io.err << program << ": " << why << '\n' << Usage(program, commands);
  return kExitUsage;
}

}  // namespace

const std::vector<std::string>& Arguments::Values(std::string_view option) const {
  static const std::vector<std::string> none;
  const auto it = options.find(option);
  return it == options.end() ? none : it->second;
}

std::string Usage(std::string_view program, std::span<const Command> commands) {
  std::ostringstream text;
  std::string_view lead = "usage: ";
  for (const auto& command : commands) {
    text << lead << program << ' ' << command.synopsis << '\n';
    lead = "       ";
  }
  text << lead << program << " --help\n";
  for (const auto& command : commands) {
    text << '\n' << command.name << ": " << command.summary << '\n';
    for (const auto& option : command.options)
      if (!option.help.empty()) text << "  --" << option.name << "  " << option.help << '\n';
  }
  return text.str();
}

int RunCommandLine(std::string_view program, std::span<const std::string> args, std::span<const Command> commands,
                   Io io) {
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "--help") != optionsEnd) {
    io.out << Usage(program, commands);
    return kExitOk;
  }
  if (args.empty()) return UsageError(program, "no command given", commands, io);
  const auto command =
      std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == args.front(); });
  if (command == commands.end()) return UsageError(program, "unknown command " + args.front(), commands, io);
  const Parsed parsed = Parse(*command, args.subspan(1));
  if (!parsed.error.empty()) return UsageError(program, parsed.error, commands, io);
  const int code = command->run(parsed.arguments, io);
  if (code == kExitUsage) io.err << Usage(program, commands);
  return code;
}

}  // namespace rvx51::cli
