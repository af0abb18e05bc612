#pragma once

#include <string>
#include <vector>

#include "model/config_image.h"
#include "model/named_inputs.h"

namespace rvx51 {

// What sets two images apart, in the words of the pages: one line per setting that differs,
// "channel 3 function: Single Encoder -> Dual Encoder", "channel 3 A UP or ON: ctl+F5 -> F6",
// "keystroke length: 10 -> 20 ms"; a slot that neither image uses ends in " (not in use)";
// bytes that no setting explains read "Configuration byte 36: 0 -> 3".
struct ImageComparison {
  std::vector<std::string> differences;  // in page order: channels, switch inputs, parameters
  int keys = 0;                          // of the differences, those of key slots
  // "firmware version: 1.0.2.0 -> 1.0.3.0" when the versions differ, else empty. A Store never
  // writes the version, so it is not a difference of the configurations.
  std::string firmware;
};

ImageComparison CompareImages(const ConfigImage& from, const ConfigImage& to);

// One line per input whose name differs, in page order: "channel 3 A name: (none) -> HDG knob",
// "switch 7 name: Gear lever -> (none)".
std::vector<std::string> NameDifferences(const NamedInputs& from, const NamedInputs& to);

}  // namespace rvx51
