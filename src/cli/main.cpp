#include <wx/init.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>

#include "files/system_reason.h"
#endif

#include "cli/commands.h"
#include "version.h"

namespace {

#ifdef _WIN32
// The arguments as Windows has them, in UTF-16, made UTF-8 once here: the narrow argv holds
// them in the ANSI code page, which loses what it cannot spell ("Übung ✈.xml"). Output is
// UTF-8 bytes, to a console (told to show them so) or a pipe alike, with "\n" line ends as on
// Linux.
std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int k = 1; k < count; ++k) args.push_back(rvx51::Utf8FromWide(wide[k]));
  LocalFree(wide);
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return args;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
  // A closed pipe is an output that failed, told by the exit status like a full disk, not
  // a death by signal half way through a command.
  std::signal(SIGPIPE, SIG_IGN);
  return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = Arguments(argc, argv);
  const wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "rvx51-cli: cannot start wxWidgets\n";
    return rvx51::cli::kExitFailure;
  }
  using namespace rvx51::cli;
  CommandLine line("rvx51-cli", RVX51_VERSION);
  BoardOptions boards;
  AddBoardOptions(line.Globals(), boards);
  for (const auto add : {AddShowCommand, AddListCommand, AddFetchCommand, AddStoreCommand, AddRestoreCommand,
                         AddBackupsCommand, AddDiffCommand, AddCheckCommand})
    add(line, boards);
  return line.Run(args, {std::cout, std::cerr});
}
