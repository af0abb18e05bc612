#pragma once

#include <array>
#include <string>

#include "model/config_image.h"

namespace rvx51 {

// The board's 64 inputs: of each channel n, the channel inputs A, B and D (page 1) and the
// switch input L (page 2's row n). Every list of inputs the utility shows is built from these,
// so that what names an input is decided here alone.
struct BoardInput {
  int channel;  // 1..16
  AutorepeatInput kind;
};
constexpr int kInputsPerChannel = 4;
constexpr int kBoardInputs = kChannels * kInputsPerChannel;

// A channel's inputs in the order the pages show them, and their letters ("A", "B", "D", "L").
inline constexpr std::array<AutorepeatInput, kInputsPerChannel> kChannelInputs{INPUT_A, INPUT_B, INPUT_D, INPUT_L};
const char* InputLetter(AutorepeatInput kind);

// The input a key slot sends for: key columns 1 and 2 are A's, 3 and 4 B's, 5 and 6 D's, 7 and 8 L's.
constexpr BoardInput InputOfSlot(int slot) {
  return {SlotChannel(slot), static_cast<AutorepeatInput>((SlotColumn(slot) - 1) / 2)};
}
// 0..63, channel by channel, A to L: an input's place in a table of all inputs.
constexpr int InputIndex(BoardInput input) { return (input.channel - 1) * kInputsPerChannel + input.kind; }
// The input at place 0..63 of such a table.
constexpr BoardInput InputAt(int index) {
  return {index / kInputsPerChannel + 1, static_cast<AutorepeatInput>(index % kInputsPerChannel)};
}
static_assert(InputIndex(InputAt(63)) == 63 && InputAt(6).kind == INPUT_D);

// Every input in the order the pages show them: channels 1..16 with A, B and D, then switch
// inputs 1..16. Lists of inputs a person reads (show's names, diff's lines) follow it.
std::array<BoardInput, kBoardInputs> InputsInPageOrder();

// An input as the pages head its row: "channel 3 A", "switch 7" (switch input L of channel 7).
std::string InputWords(BoardInput input);

// The name of the input whose event a key slot (0..127) sends, as the pages head its column and
// row: "channel 3 A UP or ON", "channel 16 D OFF", "switch 7 DOWN or OFF". The status bar, the
// tooltips, the undo items and rvx51-cli all name inputs with it.
std::string InputName(int slot);

// The header of key column 1..8 in those names: "A UP or ON" ... "D OFF", "UP or ON", "DOWN or OFF".
std::string KeyColumnName(int column);

}  // namespace rvx51
