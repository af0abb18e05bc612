#pragma once

#include "model/config_image.h"

namespace rvx51 {

// Whether the board sends the key combination of a slot (0..127) for some event: its input is
// used by the function of its channel or switch input, it holds a usage id, and (page 1) the
// board uses the image's keys rather than its own default set, or (page 2) "Enable Switches"
// is on.
bool SlotInUse(const ConfigImage& image, int slot);

}  // namespace rvx51
