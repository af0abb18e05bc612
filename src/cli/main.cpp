#include <wx/init.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/board_access.h"
#include "cli/board_commands.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/diff_command.h"
#include "cli/show_command.h"
#include "version.h"

int main(int argc, char** argv) {
  // A closed pipe is an output that failed, told by the exit status like a full disk, not
  // a death by signal half way through a command.
  std::signal(SIGPIPE, SIG_IGN);
  const wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "rvx51-cli: cannot start wxWidgets\n";
    return rvx51::cli::kExitFailure;
  }
  using namespace rvx51::cli;
  const std::vector<Command> commands{ShowCommand(),    ListCommand(),    FetchCommand(), StoreCommand(),
                                      RestoreCommand(), BackupsCommand(), DiffCommand(),  CheckCommand()};
  const std::vector<OptionSpec> globals = BoardOptions();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunCommandLine({"rvx51-cli", RVX51_VERSION, commands, globals}, args, {std::cout, std::cerr});
}
