#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// list: the serial numbers of the boards present, one a line.
Command ListCommand();
// fetch FILE: read the board and save its configuration in FILE.
Command FetchCommand();
// store FILE: load FILE and write it to the board.
Command StoreCommand();

}  // namespace rvx51::cli
