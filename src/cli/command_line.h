#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvx51::cli {

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

struct OptionSpec {
  std::string_view name;                       // without its dashes: "raw" is given as --raw
  bool takesValue = false;                     // given as --name=VALUE or --name VALUE
  bool repeatable = false;                     // every value is kept, in order
  std::string_view help;                       // the option's line in the usage; empty keeps it out
  std::string_view valueName = "VALUE";        // names the value in the usage: --serial=S
  std::vector<std::string_view> choices = {};  // the values it takes; empty for any
};

// Names a command's operands in an OptionRule.
inline constexpr std::string_view kOperands = "operands";

// Two options that do not go together, or one that needs another; the parser checks them.
struct OptionRule {
  std::string_view option;      // given...
  std::string_view other = {};  // ...refuses, or needs, this one (or kOperands); empty: the command refuses option
  std::string_view why;         // said after the command's name when the rule is broken
};

// What one command line gave a command: its options by name and its operands in order.
struct Arguments {
  std::map<std::string, std::vector<std::string>, std::less<>> options;
  std::vector<std::string> operands;

  bool Has(std::string_view option) const { return options.find(option) != options.end(); }
  // Every value of an option, none when it was not given.
  const std::vector<std::string>& Values(std::string_view option) const;
};

struct Io {
  std::ostream& out;
  std::ostream& err;
};

// Output that never reached its file (a full disk, a closed pipe) is a failure, not success:
// flushes io.out and says so on io.err when it failed.
bool OutputWritten(std::string_view program, Io& io);

struct Command {
  std::string_view name;
  std::string_view synopsis;  // after the program name: "show [--raw] FILE"; one line per form
  std::string_view summary;
  std::vector<OptionSpec> options;
  // minOperands is 0 or maxOperands: a command takes its operands all, or any number up to the most.
  int minOperands = 0;
  int maxOperands = 0;
  std::vector<OptionRule> excludes = {};
  std::vector<OptionRule> needs = {};
  // Returns an exit code; kExitUsage is followed by a pointer to --help on the error stream.
  std::function<int(const Arguments&, Io&)> run;
  // The exit code for output that never reached its file; a command whose 1 means something
  // else (diff: the inputs differ) gives its own.
  int outputFailedCode = kExitFailure;
  // Whether the command's kExitUsage means a usage error, and the pointer to --help follows it.
  bool usageOnExitUsage = true;
};

// The program a command line runs: its commands and the options accepted before or after any.
struct Program {
  std::string_view name;
  std::string_view version;  // what --version prints after the name
  std::span<const Command> commands;
  std::span<const OptionSpec> globalOptions = {};
};

// Everything the commands accept, for --help.
std::string Usage(const Program& program);

// Runs the command named by the first argument that is not a global option, with the rest.
// --help prints the usage and --version the version, and both succeed; a malformed command line
// prints why on one line and a pointer to --help, and gives kExitUsage.
int RunCommandLine(const Program& program, std::span<const std::string> args, Io io);

}  // namespace rvx51::cli
