#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// set list|save|store|diff|sheet|remove: a cockpit per aircraft, every board saved and stored in
// one step.
Command SetCommand();

}  // namespace rvx51::cli
