#pragma once

#include <ostream>

#include "model/config_image.h"

namespace rvx51::cli {

// The configuration for a person: each channel's function, options and keys, the switch
// inputs, the keystroke and autorepeat parameters, the key set and the firmware version.
void PrintConfiguration(std::ostream& out, const ConfigImage& image);

// Three lines, "Configuration:", "Modifier:" and "UsageID:", each followed by its bytes in
// decimal, one blank before each.
void PrintRawConfiguration(std::ostream& out, const ConfigImage& image);

}  // namespace rvx51::cli
