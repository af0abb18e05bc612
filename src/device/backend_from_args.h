#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/hid_device.h"

namespace rvx51 {

constexpr const char* kSimulateOption = "--simulate=";
// The demo cockpit (device/demo_cockpit.h) in DemoFolder(), made there on first use, as the boards.
constexpr const char* kDemoOption = "--demo";

struct BackendChoice {
  std::unique_ptr<HidBackend> backend;
  std::vector<std::string> messages;   // one per FILE refused, for the user
  std::vector<std::string> refused;    // the FILEs (and the files of folders) the messages name
  std::vector<std::string> otherArgs;  // the arguments that are not --simulate=FILE, in order
};

// USB through hidapi, or one simulated board per --simulate=FILE (up to 16) when any is
// given; then USB is never touched, even when every FILE is refused. --simulate=DIR (a
// folder) makes its *.xml files boards that come and go with the files; --demo is --simulate= of
// the demo cockpit's folder. args excludes argv[0].
BackendChoice BackendFromArgs(const std::vector<std::string>& args);

}  // namespace rvx51
