#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// show [--raw] FILE: the configuration saved in FILE, loaded as the window's Load does.
// show [--raw] --board: the configuration read from the board, as the window's Fetch does.
Command ShowCommand();

}  // namespace rvx51::cli
