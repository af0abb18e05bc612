#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// check: reads every board attached and prints the key combinations more than one board
// sends; exits 1 when there is one, 0 when none, 2 when a board could not be read.
Command CheckCommand();

}  // namespace rvx51::cli
