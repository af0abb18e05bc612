/*
 * Decides whether a key slot is in use from its usage id, its column's page and its row's function
 * byte.
 */
#include "model/slot_use.h"

#include "model/setting_words.h"

namespace rvx51 {

bool SlotInUse(const ConfigImage& image, int slot) {
  // The range is tested first, so a slot of -1 never indexes usageId.
  if (slot < 0 || slot >= kKeySlots || image.usageId[slot] == 0) return false;
  const int column = SlotColumn(slot);
  const int channel = SlotChannel(slot);
  if (column <= kChannelKeyColumns) {
    if (UsesDefaultKeySet(image)) return false;
    return ChannelKeyColumns(Encoder(image.configuration[ConfigByte::ChannelFunction + channel - 1]))[column - 1];
  }
  if (image.configuration[ConfigByte::EnableSwitches] != 1) return false;
  const Byte code = image.configuration[ConfigByte::SwitchFunction + channel - 1];
  // With six columns on page 1, column 7 reads flag 0.
  return SwitchKeyColumns(SwitchFunctionIndex(code))[column - kChannelKeyColumns - 1];
}

}  // namespace rvx51
