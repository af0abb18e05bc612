#include "model/board_inputs.h"

namespace rvx51 {

namespace {

constexpr std::array<const char*, kInputsPerChannel> kLetters{"A", "B", "D", "L"};

// Key columns 1..8 as the pages head them under their input: its event.
constexpr std::array<const char*, kKeyColumns> kColumnHeads{"UP or ON", "DOWN or OFF", "UP or ON", "DOWN or OFF",
                                                            "ON",       "OFF",         "UP or ON", "DOWN or OFF"};

}  // namespace

const char* InputLetter(AutorepeatInput kind) { return kLetters[kind]; }

std::array<BoardInput, kBoardInputs> InputsInPageOrder() {
  std::array<BoardInput, kBoardInputs> inputs{};
  std::size_t at = 0;
  for (int channel = 1; channel <= kChannels; ++channel)
    for (const AutorepeatInput kind : {INPUT_A, INPUT_B, INPUT_D}) inputs[at++] = {channel, kind};
  for (int channel = 1; channel <= kChannels; ++channel) inputs[at++] = {channel, INPUT_L};
  return inputs;
}

std::string InputWords(BoardInput input) {
  const std::string number = std::to_string(input.channel);
  return input.kind == INPUT_L ? "switch " + number : "channel " + number + " " + InputLetter(input.kind);
}

// Page 1's columns carry the letter of their input's group box; page 2's belong to the switch
// inputs and have none.
std::string KeyColumnName(int column) {
  const std::string head = kColumnHeads[column - 1];
  return column <= kChannelKeyColumns ? InputLetter(InputOfSlot(KeySlot(column, 1)).kind) + (" " + head) : head;
}

std::string InputName(int slot) {
  if (slot < 0 || slot >= kKeySlots) return {};
  return InputWords(InputOfSlot(slot)) + " " + kColumnHeads[SlotColumn(slot) - 1];
}

}  // namespace rvx51
