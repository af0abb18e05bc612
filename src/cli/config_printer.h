#pragma once

#include <ostream>

#include "model/config_image.h"
#include "model/named_inputs.h"

namespace rvx51::cli {

// The configuration for a person: each channel's function, options and keys, the switch
// inputs, the keystroke and autorepeat parameters, the key set and the firmware version; then
// the inputs' names, when any input has one, and the inputs that send the same keys, a named
// input with its name. Without names the text is what it was before inputs had names.
void PrintConfiguration(std::ostream& out, const ConfigImage& image, const NamedInputs& names = {});

// Three lines, "Configuration:", "Modifier:" and "UsageID:", each followed by its bytes in
// decimal, one blank before each.
void PrintRawConfiguration(std::ostream& out, const ConfigImage& image);

}  // namespace rvx51::cli
