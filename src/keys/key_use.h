#pragma once

#include <string>
#include <vector>

#include "model/board_inputs.h"
#include "model/config_image.h"
#include "model/named_inputs.h"

namespace rvx51 {

// A combination as the board sends it, for comparing: right-hand Control, Shift, Alt and GUI
// count as the left-hand ones, since capture stores only left-hand bits and a file may hold any;
// GUI+A is not A.
struct KeyCombination {
  Byte modifier = 0;
  Byte usageId = 0;
  friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};
KeyCombination Combination(Byte modifier, Byte usageId);
KeyCombination SlotCombination(const ConfigImage& image, int slot);

// Whether a slot's GUI bit counts in a comparison: testing the inputs ignores it, as the desktop
// takes the GUI keys before the window sees them.
enum class GuiBit { Counts, Ignored };

// The slots in use that send a combination, lowest first.
std::vector<int> SlotsSending(const ConfigImage& image, KeyCombination combination, GuiBit gui = GuiBit::Counts);

// A combination that more than one slot in use sends, and those slots, lowest first.
struct SharedCombination {
  KeyCombination combination;
  std::vector<int> slots;
};
// Every shared combination, ordered by its lowest slot.
std::vector<SharedCombination> SharedCombinations(const ConfigImage& image);

// Input names of slots: "a", "a and b", "a, b and c"; a named input as NamedSlotText names it.
std::string JoinedInputNames(const std::vector<int>& slots, const NamedInputs& names = {});

// The tooltip line of a slot whose combination other slots in use send too,
// "Also sent by channel 7 B UP or ON"; empty when none does.
std::string AlsoSentByLine(const std::vector<SharedCombination>& shared, int slot, const NamedInputs& names = {});

// The status text for a combination pressed while testing the inputs, given the slots that
// send it; keyText is the key button's text of the combination, leading blank included.
std::string TestStatusText(const ConfigImage& image, const std::vector<int>& slots, const std::string& keyText,
                           const NamedInputs& names = {});

// What an input does now, for the tooltip of its name field: its function (the channel's, or
// the switch function for a switch input), then the keys of the key buttons its function
// uses, "Dual Encoder, keys ctl+F5 / F6", "Pushbutton, key F7", "Single Encoder, not in use",
// "No function"; page 1's inputs under the board's key set "Dual Encoder, the board's default
// keys for HIDMacros", and a switch input while Enable Switches is off an LED output.
std::string InputUseText(const ConfigImage& image, BoardInput input);

// A key button's tooltip, a line for each part there is: the input's name and words when it
// has a name ("HDG knob: channel 3 A UP or ON"), the key column's own tooltip, and the line
// of the other inputs that send its keys (AlsoSentByLine).
std::string KeyButtonTooltip(const NamedInputs& names, int slot, const std::string& columnTooltip,
                             const std::string& alsoSentBy);

}  // namespace rvx51
