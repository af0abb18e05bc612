#include <wx/init.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/show_command.h"

int main(int argc, char** argv) {
  const wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "rvx51-cli: cannot start wxWidgets\n";
    return rvx51::cli::kExitFailure;
  }
  const std::vector<rvx51::cli::Command> commands{rvx51::cli::ShowCommand()};
  const std::vector<std::string> args(argv + 1, argv + argc);
  return rvx51::cli::RunCommandLine("rvx51-cli", args, commands, {std::cout, std::cerr});
}
