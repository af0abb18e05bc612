/*
 * Starts wxWidgets, registers the shared board options and then each subcommand on one
 * CommandLine, and returns what its Run returns.
 */
#include <wx/init.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = rvx51::cli::Arguments(argc, argv);
  const wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "rvx51-cli: cannot start wxWidgets\n";
    return rvx51::cli::kExitFailure;
  }
  using namespace rvx51::cli;
  CommandLine line("rvx51-cli", RVX51_VERSION);
  BoardOptions boards;
  // Comes before the commands, since several of them read boards.serialOption while they register.
  AddBoardOptions(line.Globals(), boards);
  for (const auto add : {AddShowCommand, AddListCommand, AddFetchCommand, AddStoreCommand, AddRestoreCommand,
                         AddBackupsCommand, AddDiffCommand, AddCheckCommand, AddSetCommand})
    add(line, boards);
  return line.Run(args, {std::cout, std::cerr});
}
