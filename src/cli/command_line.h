#pragma once

#include <CLI/CLI.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvx51::cli {

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

struct Io {
  std::ostream& out;
  std::ostream& err;
};

// Output that never reached its file (a full disk, a closed pipe) is a failure, not success:
// flushes io.out and says so on io.err when it failed.
bool OutputWritten(std::string_view program, Io& io);

// What --help says of a command, and how its exit codes read.
struct CommandInfo {
  std::string_view name;
  std::string_view synopsis;  // after the program name: "show [--raw] FILE"; one line per form
  std::string_view summary;
  // The exit code for output that never reached its file; a command whose 1 means something
  // else (diff: the inputs differ) gives its own.
  int outputFailedCode = kExitFailure;
  // Whether the command's kExitUsage means a usage error, and the pointer to --help follows it.
  bool usageOnExitUsage = true;
};

// A malformed command line, in the words it is told in.
class UsageError : public CLI::ParseError {
 public:
  explicit UsageError(const std::string& why) : CLI::ParseError("UsageError", why, kExitUsage) {}
};

// Options of the program or of a command, each bound to a field of the struct that the command
// runs with; the fields must outlive the CommandLine's Run.
//
// --name, given once at most.
CLI::Option* AddFlag(CLI::App& app, const std::string& name, bool& given, const std::string& help);
// --name=VALUE or --name VALUE, given once at most.
CLI::Option* AddValue(CLI::App& app, const std::string& name, std::optional<std::string>& value,
                      const std::string& valueName, const std::string& help);
// Given any number of times; every value is kept, in order.
CLI::Option* AddValues(CLI::App& app, const std::string& name, std::vector<std::string>& values,
                       const std::string& valueName, const std::string& help);
// A value from choices, value unchanged when the option is not given; any other value is a
// usage error that names them.
CLI::Option* AddChoice(CLI::App& command, const std::string& name, std::string& value,
                       const std::vector<std::string>& choices, const std::string& valueName, const std::string& help);

// The program a command line runs: its commands, and the options accepted before or after any
// (those of Globals()). --help prints the usage and --version the version, and both succeed; a
// malformed command line prints why on one line and a pointer to --help, and gives kExitUsage.
class CommandLine {
 public:
  CommandLine(std::string_view program, std::string_view version);
  CommandLine(const CommandLine&) = delete;  // its parser's hooks hold on to it
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App& Globals() { return app_; }

  // A command, run with the io once the command line has named it and its options are filled in.
  // Returns an exit code; kExitUsage is followed by a pointer to --help on the error stream.
  CLI::App& AddCommand(const CommandInfo& info, std::function<int(Io&)> run);

  // A command's operands, kept as given: it takes them all (fewest == most), or any number up
  // to the most.
  CLI::Option* AddOperands(CLI::App& command, std::vector<std::string>& operands, int fewest, int most);

  // Two options of a command (or global ones) that do not go together; with no other, the
  // command does not take the option. Told as "COMMAND: why".
  void Excludes(CLI::App& command, CLI::Option* option, CLI::Option* other, std::string_view why);
  // An option that the command takes only with the other one; told as "COMMAND: why".
  void Needs(CLI::App& command, CLI::Option* option, CLI::Option* other, std::string_view why);

  int Run(std::span<const std::string> args, Io io);

  // A command as declared, for the usage and the words of its errors.
  struct Command {
    CommandInfo info;
    CLI::App* app;
    std::function<int(Io&)> run;
    struct Rule {
      const CLI::Option* option;
      const CLI::Option* other;  // null: the command itself
      std::string_view why;
    };
    std::vector<Rule> exclusions = {};
    std::vector<Rule> needs = {};
  };

 private:
  Command& Declared(const CLI::App& app);
  const Command* Chosen() const;
  std::string Why(const CLI::Error& error) const;
  std::string WhyMismatch(const CLI::Error& error, const Command* command) const;

  std::string program_;
  CLI::App app_;
  std::deque<Command> commands_;  // stay put as commands are added: the usage and rules hold on to them
  std::vector<std::string> args_;
  std::vector<std::string> unparsed_;  // what CLI11 has not read yet, last argument first
};

}  // namespace rvx51::cli
