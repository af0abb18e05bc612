#pragma once

#include <string>
#include <vector>

namespace rvx51::cli {

// The command's arguments, without the program's name, as UTF-8; also readies the standard
// streams for the commands' output as the platform needs.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace rvx51::cli
