#pragma once

#include <string>

#include "model/config_image.h"

namespace rvx51 {

// The words every face of the utility (rvx51-cli's show and diff, the sheets, the window) uses
// for the settings of an image, so that a person reads one vocabulary everywhere.

// "Single Encoder" ... "-" for a known channel function code, "unknown (0x33)" otherwise.
std::string ChannelFunctionWords(Byte code);
// "Pushbutton", "Switch (ON + OFF)", "-", or "unknown (0x33)".
std::string SwitchFunctionWords(Byte code);
// "1:1" ... "1:8" for a stored reduction, "none (0)" for 0; a reduction above 8 shows as 1:1,
// as the page does.
std::string ReductionWords(Byte stored);
// A key combination's text without the key buttons' leading blank: "ctl+F5"; "(none)" for no
// key at all (no usage id, no modifier); "usage 0xE9" for a usage id without a name.
std::string KeyWords(Byte modifier, Byte usageId);
// KeyWords of a key slot.
std::string SlotKeyWords(const ConfigImage& image, int slot);
// "own keys", or the board's default key set (see UsesBoardKeySet).
std::string KeySetWords(bool boardKeySet);

// A byte as a number: "37".
std::string NumberWords(Byte value);
// A check box's state, 1 or 0, as show and the sheets give it: "yes", "no".
std::string YesNoWords(Byte on);
// The "Enable Switches" byte: "yes" for 1, else "no (the inputs serve as LED outputs)".
std::string EnableSwitchesWords(Byte value);

}  // namespace rvx51
