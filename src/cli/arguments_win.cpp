// windows.h first: shellapi.h needs its definitions.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/arguments.h"
#include "files/system_reason.h"

namespace rvx51::cli {

// The arguments as Windows has them, in UTF-16, made UTF-8 once here: the narrow argv holds
// them in the ANSI code page, which loses what it cannot spell ("Übung ✈.xml"). Output is
// UTF-8 bytes, to a console (told to show them so) or a pipe alike, with "\n" line ends as on
// Linux.
std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int k = 1; k < count; ++k) args.push_back(Utf8FromWide(wide[k]));
  LocalFree(wide);
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return args;
}

}  // namespace rvx51::cli
