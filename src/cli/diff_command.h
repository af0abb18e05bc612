#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// diff A B: what sets two configurations apart, files or boards, in the pages' words. Exits as
// diff does: 0 when equal, 1 when they differ, 2 on trouble.
Command DiffCommand();

}  // namespace rvx51::cli
