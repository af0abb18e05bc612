#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rvx51 {

// A small cockpit of three simulated boards with keys in use, as a folder that --simulate=DIR
// takes: what a first start without a board shows, so that the window shows what it does.
std::vector<std::string> DemoCockpitSerials();

// Makes the demo cockpit in folder, which must not exist yet; it is made whole or not at all
// (made beside it and moved there). Nothing on success, else what went wrong.
std::string MakeDemoCockpit(const std::filesystem::path& folder);

}  // namespace rvx51
