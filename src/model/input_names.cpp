#include "model/input_names.h"

#include <array>

#include "model/config_image.h"

namespace rvx51 {

namespace {

// Key columns 1..8 as the pages head them: the input letter of page 1's group box, then the
// column's own header; page 2's columns belong to the switch inputs and have no letter.
constexpr std::array<const char*, kKeyColumns> kColumnNames{
    "A UP or ON", "A DOWN or OFF", "B UP or ON", "B DOWN or OFF", "D ON", "D OFF", "UP or ON", "DOWN or OFF"};

}  // namespace

const char* KeyColumnName(int column) { return kColumnNames[column - 1]; }

std::string InputName(int slot) {
  if (slot < 0 || slot >= kKeySlots) return {};
  const int column = SlotColumn(slot);
  const char* row = column <= kChannelKeyColumns ? "channel " : "switch ";
  return row + std::to_string(SlotChannel(slot)) + " " + KeyColumnName(column);
}

}  // namespace rvx51
