/*
 * Maps bytes stored in an image to the words people read. Function and reduction codes are looked
 * up through an index, negative when the code has no entry, and such a byte is still shown with
 * its value, so an odd image stays readable.
 */
#include "model/setting_words.h"

#include <cstdio>

#include "model/key_tables.h"

namespace rvx51 {

namespace {

std::string Hex(Byte code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", unsigned{code});
  return text;
}

std::string Unknown(Byte code) { return "unknown (" + Hex(code) + ")"; }

}  // namespace

std::string ChannelFunctionWords(Byte code) {
  const int index = ChannelFunctionIndex(code);
  return index < 0 ? Unknown(code) : ChannelFunctionNames[index];
}

std::string SwitchFunctionWords(Byte code) {
  const int index = SwitchFunctionIndex(code);
  return index < 0 ? Unknown(code) : SwitchFunctionNames[index];
}

std::string ReductionWords(Byte stored) {
  const int index = ReductionIndex(stored);
  return index < 0 ? "none (" + std::to_string(stored) + ")" : ReductionNames[index];
}

std::string KeyWords(Byte modifier, Byte usageId) {
  const bool named = !InvKeyCodeArray[usageId].empty();
  // Needs both bytes to be 0: usage id 0 with a modifier set goes on to KeyText, as "usage 0x00"
  // if the id has no name.
  if (!named && usageId == 0 && modifier == 0) return "(none)";
  std::string text = KeyText(modifier, named ? NameOfUsage(usageId) : "usage " + Hex(usageId));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string SlotKeyWords(const ConfigImage& image, int slot) {
  return KeyWords(image.modifier[slot], image.usageId[slot]);
}

std::string KeySetWords(bool boardKeySet) {
  return boardKeySet ? "the board's default keys for HIDMacros" : "own keys";
}

std::string NumberWords(Byte value) { return std::to_string(value); }

std::string YesNoWords(Byte on) { return on == 1 ? "yes" : "no"; }

// Only 1 counts as on: a stored 2 gives "no" with the note on LED outputs, just as 0 does.
std::string EnableSwitchesWords(Byte value) {
  return YesNoWords(value == 1) + (value == 1 ? "" : " (the inputs serve as LED outputs)");
}

}  // namespace rvx51
