/*
 * Translates between the raw bytes of a ConfigImage and the choice indices shown for them, and
 * works out from those bytes which key slots are in use. Stored function codes are decoded to an
 * index first, and the index then selects a row of key columns. A code that decodes to -1 passes
 * through the column lookups as "no columns", so callers can chain the two without a check
 * between. The functions keep no state of their own: what they read or change is the image passed
 * in.
 */
#include "model/config_image.h"

#include <cstdio>

namespace rvx51 {

namespace {

// Codes written for choice indices 0..5 of the channel function choice.
constexpr std::array<Byte, 6> kChannelCodes{0x01, 0x02, 0x11, 0x21, 0x10, 0x20};

// Codes accepted besides those written: old firmware's single-bit pushbutton and switch codes.
struct Alias {
  Byte code;
  int index;
};
// Read but never written: a stored 0x04 decodes to index 2, which ChannelFunctionCode encodes as
// 0x11.
constexpr std::array<Alias, 2> kChannelAliases{{{0x04, ENCODER_WITH_PUSHBUTTON}, {0x08, ENCODER_AND_SWITCH}}};

constexpr std::array<Byte, 2> kSwitchCodes{0x10, 0x20};

using Columns = std::array<bool, kChannelKeyColumns>;
// Rows follow the order of the selections enum; "-" (index 6) has no row and fails the bounds
// check in ChannelKeyColumns.
constexpr std::array<Columns, 6> kChannelColumns{{
    {true, true, false, false, false, false},  // single encoder
    {true, true, true, true, false, false},    // dual encoder
    {true, true, true, false, false, false},   // encoder + pushbutton
    {true, true, true, true, false, false},    // encoder + switch
    {true, false, true, false, true, false},   // pushbuttons
    {true, true, true, true, true, true},      // switches
}};

}  // namespace

const std::array<const char*, kChannelFunctionItems> ChannelFunctionNames{
    "Single Encoder", "Dual Encoder", "Encoder + PushBtn", "Encoder + Switch", "Pushbutton", "Switch (ON + OFF)", "-"};
const std::array<const char*, kSwitchFunctionItems> SwitchFunctionNames{"Pushbutton", "Switch (ON + OFF)", "-"};
const std::array<const char*, kReductionItems> ReductionNames{"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8"};

ConfigImage InitialImage() {
  ConfigImage image;
  for (int n = 0; n < kChannels; ++n) image.configuration[ConfigByte::Reduction + n] = 1;
  return image;
}

bool GetBit(const ConfigImage& image, BitRef ref) { return (image.configuration[ref.byte] >> ref.bit) & 1; }

void SetBit(ConfigImage& image, BitRef ref, bool on) {
  const auto mask = static_cast<Byte>(1u << ref.bit);
  Byte& b = image.configuration[ref.byte];
  b = on ? static_cast<Byte>(b | mask) : static_cast<Byte>(b & ~mask);
}

Byte ChannelFunctionCode(int index) {
  return index >= 0 && index < static_cast<int>(kChannelCodes.size()) ? kChannelCodes[index] : 0;
}

int ChannelFunctionIndex(Byte code) {
  // 0 is not in the code table, so "-" (index 6) has to be answered before the search.
  if (code == 0) return kChannelFunctionItems - 1;
  for (int i = 0; i < static_cast<int>(kChannelCodes.size()); ++i)
    if (kChannelCodes[i] == code) return i;
  for (const auto& alias : kChannelAliases)
    if (alias.code == code) return alias.index;
  return -1;
}

Byte SwitchFunctionCode(int index) {
  return index >= 0 && index < static_cast<int>(kSwitchCodes.size()) ? kSwitchCodes[index] : 0;
}

int SwitchFunctionIndex(Byte code) {
  if (code == 0) return kSwitchFunctionItems - 1;
  // Only the high four bits count: 0x10 and 0x1F both give 0, 0x20 gives 1, while 0x05 gives -1.
  const int index = (code >> 4) - 1;
  return index >= 0 && index < kSwitchFunctionItems ? index : -1;
}

std::array<bool, kChannelKeyColumns> ChannelKeyColumns(int functionIndex) {
  if (functionIndex < 0 || functionIndex >= static_cast<int>(kChannelColumns.size())) return {};
  return kChannelColumns[functionIndex];
}

bool ChannelUsesReduction(int functionIndex) {
  return functionIndex >= SINGLE_ENCODER && functionIndex <= ENCODER_AND_SWITCH;
}

std::array<bool, 2> SwitchKeyColumns(int functionIndex) {
  switch (functionIndex) {
    case 0: return {true, false};
    case 1: return {true, true};
    default: return {false, false};
  }
}

int ReductionIndex(Byte stored) {
  if (stored == 0) return -1;
  return stored <= kReductionItems ? stored - 1 : 0;
}

std::string FirmwareText(const ConfigImage& image) {
  const int high = image.configuration[ConfigByte::FirmwareHigh];
  const int low = image.configuration[ConfigByte::FirmwareLow];
  char text[32];
  std::snprintf(text, sizeof text, "%x.%x.%x.%x", high / 10, high % 10, low / 10, low % 10);
  return text;
}

void ClearConfiguration(ConfigImage& image, bool boardFound) {
  // This zeroes the reductions too, so ReductionIndex then gives -1, unlike after InitialImage.
  image.configuration.fill(0);
  if (boardFound) image.configuration[ConfigByte::KeystrokeLength] = 5;
}

// The slot must already be in 0..127, as it is not checked here. Slot 37 is column 3 of channel 6;
// with function code 0x11 (index 2) that column is used.
bool ColumnInUse(const ConfigImage& image, int slot) {
  const int column = SlotColumn(slot);
  const int channel = SlotChannel(slot);
  const auto& bytes = image.configuration;
  if (slot < kChannelKeySlots) {
    if (UsesBoardKeySet(image)) return false;
    return ChannelKeyColumns(ChannelFunctionIndex(bytes[ConfigByte::ChannelFunction + channel - 1]))[column - 1];
  }
  // Only exactly 1 enables the switches, whereas any non-zero key-set flag counts.
  if (bytes[ConfigByte::EnableSwitches] != 1) return false;
  const int function = SwitchFunctionIndex(bytes[ConfigByte::SwitchFunction + channel - 1]);
  // Columns 7 and 8 become 0 and 1.
  return SwitchKeyColumns(function)[column - kChannelKeyColumns - 1];
}

bool SlotInUse(const ConfigImage& image, int slot) {
  // The range tests come first because they guard both the usageId access and ColumnInUse.
  return slot >= 0 && slot < kKeySlots && image.usageId[slot] != 0 && ColumnInUse(image, slot);
}

}  // namespace rvx51
