// Writes the demo cockpit (device/demo_cockpit.h) as a folder that `rvx51-config --simulate=DIR`
// and `rvx51-cli --simulate=DIR` take: what `make run` starts on when no board is attached.
// usage: rvx51-demo-cockpit DIR   (DIR must not exist yet; it is made whole or not at all)
#include "device/demo_cockpit.h"

#include <wx/init.h>

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: rvx51-demo-cockpit DIR\n";
    return 2;
  }
  const wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "rvx51-demo-cockpit: cannot start wxWidgets\n";
    return 1;
  }
  std::filesystem::path folder = std::filesystem::path(argv[1]).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "demo-cockpit/"
  if (const std::string why = rvx51::MakeDemoCockpit(folder); !why.empty()) {
    std::cerr << folder.string() << ": " << why << "; no demo cockpit made\n";
    return 1;
  }
  std::cout << "Demo cockpit made in " << folder.string() << ":";
  for (const std::string& serial : rvx51::DemoCockpitSerials()) std::cout << " " << serial;
  std::cout << "\n";
  return 0;
}
