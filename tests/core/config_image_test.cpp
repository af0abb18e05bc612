/*
 * Checks how the bytes of a configuration image map to choices and texts and back: function codes,
 * reductions, single bits, key slots and the firmware version. Expected values are written out in
 * tables, and the function codes are run through all 256 byte values. A code is read into a choice
 * index and written from one. A code that matches no item reads as -1, so the functions that take
 * an index have to accept -1 as well.
 */
#include "model/config_image.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace rvx51 {
namespace {

TEST(InitialImage, ReductionsAreOneToOneAndEverythingElseZero) {
  // Bytes 16 to 31 hold one reduction per channel. They start at 1 because a stored 1 means 1:1,
  // while 0 would match no choice.
  const ConfigImage image = InitialImage();
  for (int i = 0; i < kConfigurationBytes; ++i)
    EXPECT_EQ(image.configuration[i], i >= 16 && i <= 31 ? 1 : 0) << "byte " << i;
  EXPECT_EQ(image.modifier, decltype(image.modifier){});
  EXPECT_EQ(image.usageId, decltype(image.usageId){});
}

// The channel function choice item by item, as the byte map gives it: the item's text, the
// code written for it, the codes shown as it, the key columns it sends on and whether it has a
// reduction. Indices are written out, not taken from the enumerators, so that a reordered
// enumeration shows.
struct ChannelFunctionItem {
  int index;
  int enumerator;
  const char* text;
  Byte written;
  std::vector<Byte> shown;
  std::array<bool, kChannelKeyColumns> columns;
  bool reduction;
};

const ChannelFunctionItem kChannelFunctionChoice[] = {
    {0, SINGLE_ENCODER, "Single Encoder", 0x01, {0x01}, {1, 1, 0, 0, 0, 0}, true},
    {1, DUAL_ENCODER, "Dual Encoder", 0x02, {0x02}, {1, 1, 1, 1, 0, 0}, true},
    {2, ENCODER_WITH_PUSHBUTTON, "Encoder + PushBtn", 0x11, {0x11, 0x04}, {1, 1, 1, 0, 0, 0}, true},
    {3, ENCODER_AND_SWITCH, "Encoder + Switch", 0x21, {0x21, 0x08}, {1, 1, 1, 1, 0, 0}, true},
    {4, PUSHBUTTONS, "Pushbutton", 0x10, {0x10}, {1, 0, 1, 0, 1, 0}, false},
    {5, SWITCHES, "Switch (ON + OFF)", 0x20, {0x20}, {1, 1, 1, 1, 1, 1}, false},
    {6, 6, "-", 0x00, {0x00}, {}, false},
};

// The switch input's function choice the same way; a code shows by its high nibble (below).
struct SwitchFunctionItem {
  int index;
  const char* text;
  Byte written;
  std::array<bool, 2> columns;
};

const SwitchFunctionItem kSwitchFunctionChoice[] = {
    {0, "Pushbutton", 0x10, {true, false}},
    {1, "Switch (ON + OFF)", 0x20, {true, true}},
    {2, "-", 0x00, {false, false}},
};

TEST(ChannelFunction, EachItemWritesItsCodeAndSendsOnItsColumns) {
  // The loop covers just the table's rows, so an item added to the choice without a row has to
  // fail here.
  ASSERT_EQ(std::size(kChannelFunctionChoice), static_cast<std::size_t>(kChannelFunctionItems));
  for (const ChannelFunctionItem& item : kChannelFunctionChoice) {
    SCOPED_TRACE(item.text);
    EXPECT_EQ(item.enumerator, item.index);
    EXPECT_STREQ(ChannelFunctionNames[item.index], item.text);
    EXPECT_EQ(ChannelFunctionCode(item.index), item.written);
    EXPECT_EQ(ChannelKeyColumns(item.index), item.columns);
    EXPECT_EQ(ChannelUsesReduction(item.index), item.reduction);
  }
  // No item, or one beyond "-": no function, no key, no reduction.
  for (int index : {-1, 7, 100}) {
    // -1 is what ChannelFunctionIndex gives for an unlisted code, so reading 0x30 and writing it
    // back gives 0x00.
    EXPECT_EQ(ChannelFunctionCode(index), 0x00) << "index " << index;
    EXPECT_EQ(ChannelKeyColumns(index), (std::array<bool, kChannelKeyColumns>{})) << "index " << index;
    EXPECT_FALSE(ChannelUsesReduction(index)) << "index " << index;
  }
}

// Every code shows the item that lists it; every other code shows nothing.
TEST(ChannelFunction, EveryCodeShowsTheItemThatListsIt) {
  // An int counter, since a byte would wrap from 0xFF to 0 and the loop would not end.
  for (int code = 0; code <= 0xFF; ++code) {
    int expected = -1;
    for (const ChannelFunctionItem& item : kChannelFunctionChoice)
      for (const Byte shown : item.shown)
        if (shown == code) expected = item.index;
    EXPECT_EQ(ChannelFunctionIndex(static_cast<Byte>(code)), expected) << "code 0x" << std::hex << code;
  }
}

// Reading and writing back changes these codes: 0x04 shows item 2, and the code written for item 2
// is 0x11.
TEST(ChannelFunction, OldAliasCodesComeBackAsTheCurrentCode) {
  EXPECT_EQ(ChannelFunctionCode(ChannelFunctionIndex(0x04)), 0x11);
  EXPECT_EQ(ChannelFunctionCode(ChannelFunctionIndex(0x08)), 0x21);
}

TEST(SwitchFunction, EachItemWritesItsCodeAndSendsOnItsColumns) {
  ASSERT_EQ(std::size(kSwitchFunctionChoice), static_cast<std::size_t>(kSwitchFunctionItems));
  for (const SwitchFunctionItem& item : kSwitchFunctionChoice) {
    SCOPED_TRACE(item.text);
    EXPECT_STREQ(SwitchFunctionNames[item.index], item.text);
    EXPECT_EQ(SwitchFunctionCode(item.index), item.written);
    EXPECT_EQ(SwitchKeyColumns(item.index), item.columns);
    EXPECT_EQ(SwitchFunctionIndex(item.written), item.index);
  }
  for (int index : {-1, 3}) {
    EXPECT_EQ(SwitchFunctionCode(index), 0x00) << "index " << index;
    EXPECT_EQ(SwitchKeyColumns(index), (std::array<bool, 2>{false, false})) << "index " << index;
  }
}

// 0 shows "-"; any other code c shows item (c >> 4) - 1 when that is an item, else nothing.
TEST(SwitchFunction, EveryCodeShowsByItsHighNibble) {
  struct Range {
    int first, last, index;
  };
  // The ranges join up from 0x00 to 0xFF, so each code is checked. For 0x2F the nibble is 2,
  // giving item 1; for 0x0F it is 0, giving -1; for 0x40 it is 4, and 3 is no item.
  const Range ranges[] = {{0x00, 0x00, 2}, {0x01, 0x0F, -1}, {0x10, 0x1F, 0},
                          {0x20, 0x2F, 1}, {0x30, 0x3F, 2},  {0x40, 0xFF, -1}};
  for (const Range& r : ranges)
    for (int code = r.first; code <= r.last; ++code)
      EXPECT_EQ(SwitchFunctionIndex(static_cast<Byte>(code)), r.index) << "code 0x" << std::hex << code;
}

TEST(Reduction, ItemsAreTheRatios) {
  const char* const items[] = {"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8"};
  ASSERT_EQ(std::size(items), ReductionNames.size());
  for (std::size_t k = 0; k < std::size(items); ++k) EXPECT_STREQ(ReductionNames[k], items[k]);
}

TEST(Reduction, StoredByteToChoiceIndex) {
  // From 1 to 8 the index is the stored byte less one. 0 selects nothing, while 9 and 0xFF fall
  // back to index 0, which is 1:1.
  const std::pair<Byte, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {8, 7}, {9, 0}, {0xFF, 0}};
  for (const auto& [stored, index] : cases) EXPECT_EQ(ReductionIndex(stored), index) << "stored " << int{stored};
}

TEST(ChannelBits, ChannelsSplitOverTwoBytes) {
  // The byte is base + (channel - 1) / 8 and the bit (channel - 1) % 8, with base 32 here: channel
  // 12 gives 11 / 8 = 1 and 11 % 8 = 3, so {33, 3}.
  const std::pair<int, BitRef> cases[] = {{1, {32, 0}}, {8, {32, 7}}, {9, {33, 0}}, {12, {33, 3}}, {16, {33, 7}}};
  for (const auto& [channel, ref] : cases) {
    EXPECT_EQ(ChannelBit(ConfigByte::PhaseAOnly, channel), ref) << "channel " << channel;
    EXPECT_EQ(ChannelBit(ConfigByte::Overrun, channel), (BitRef{ref.byte + 11, ref.bit})) << "channel " << channel;
  }
  // Autorepeat has one byte per channel from 64 on, and the input picks the bit: channel 16 is 64
  // + 15 = 79, and INPUT_L is bit 3.
  EXPECT_EQ(AutorepeatBit(1, INPUT_A), (BitRef{64, 0}));
  EXPECT_EQ(AutorepeatBit(16, INPUT_L), (BitRef{79, 3}));
  EXPECT_EQ(AutorepeatBit(5, INPUT_D), (BitRef{68, 2}));
}

TEST(ChannelBits, SettingOneBitKeepsTheOthers) {
  ConfigImage image;
  image.configuration[33] = 0xA5;
  SetBit(image, {33, 1}, true);
  EXPECT_EQ(image.configuration[33], 0xA7);
  SetBit(image, {33, 0}, false);
  EXPECT_EQ(image.configuration[33], 0xA6);
  SetBit(image, {33, 7}, false);
  EXPECT_EQ(image.configuration[33], 0x26);
  SetBit(image, {33, 7}, true);
  // Setting the bit twice shows that SetBit sets and does not toggle.
  SetBit(image, {33, 7}, true);
  EXPECT_EQ(image.configuration[33], 0xA6);
  EXPECT_TRUE(GetBit(image, {33, 7}));
  EXPECT_FALSE(GetBit(image, {33, 0}));
  EXPECT_FALSE(GetBit(image, {32, 7}));
  for (int i = 0; i < kConfigurationBytes; ++i)
    if (i != 33) {
      EXPECT_EQ(image.configuration[i], 0) << "byte " << i;
    }
}

TEST(KeySlots, ColumnAndChannelRoundTrip) {
  // A slot is (column - 1) * 16 + channel - 1, with both counted from 1: column 2, channel 3 gives
  // 16 + 2 = 18.
  EXPECT_EQ(KeySlot(1, 1), 0);
  EXPECT_EQ(KeySlot(2, 3), 18);
  EXPECT_EQ(KeySlot(7, 1), 96);
  EXPECT_EQ(KeySlot(8, 16), 127);
  for (int slot = 0; slot < kKeySlots; ++slot) {
    EXPECT_EQ(KeySlot(SlotColumn(slot), SlotChannel(slot)), slot);
    EXPECT_GE(SlotColumn(slot), 1);
    EXPECT_LE(SlotColumn(slot), kKeyColumns);
  }
}

TEST(Firmware, VersionTextInHexDigits) {
  struct Case {
    Byte high, low;
    const char* text;
  };
  // Each byte gives two parts, its value divided by 10 and the remainder, both printed in hex: 123
  // is 12 and 3, so c.3, and 255 is 25 and 5, so 19.5.
  const Case cases[] = {
      {12, 34, "1.2.3.4"}, {0, 0, "0.0.0.0"}, {31, 20, "3.1.2.0"}, {123, 0, "c.3.0.0"}, {255, 255, "19.5.19.5"},
  };
  for (const Case& c : cases) {
    ConfigImage image;
    image.configuration[ConfigByte::FirmwareHigh] = c.high;
    image.configuration[ConfigByte::FirmwareLow] = c.low;
    EXPECT_EQ(FirmwareText(image), c.text);
  }
}

TEST(ClearConfiguration, ZeroesConfigurationOnlyAndMarksAFoundBoard) {
  ConfigImage full;
  full.configuration.fill(0x5A);
  full.modifier.fill(0x11);
  full.usageId.fill(0x22);
  for (bool found : {false, true}) {
    ConfigImage image = full;
    // Unlike InitialImage, this leaves the reductions at 0, which matches no choice. The keys stay
    // as they were.
    ClearConfiguration(image, found);
    ConfigImage expected = full;
    expected.configuration.fill(0);
    if (found) expected.configuration[ConfigByte::KeystrokeLength] = 5;
    EXPECT_EQ(image, expected) << "board found: " << found;
  }
}

}  // namespace
}  // namespace rvx51
