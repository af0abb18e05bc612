/*
 * Answers --help, -h and --version on standard output, the first one found winning, and hands any
 * other command line to wxEntry, which creates the application and calls OnInit.
 */
#include <cstring>
#include <iostream>

#include "app/HID-TestApp.h"
#include "frame/desktop_identity.h"
#include "version.h"

wxIMPLEMENT_APP_NO_MAIN(HID_TestFrmApp);

int main(int argc, char** argv) {
  // Help and version need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kAppUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "rvx51-config " RVX51_VERSION "\n";
      return 0;
    }
  }
  NameProgramForDesktop();
  return wxEntry(argc, argv);
}
