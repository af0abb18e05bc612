#include "model/config_image.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace rvx51 {
namespace {

TEST(InitialImage, ReductionsAreOneToOneAndEverythingElseZero) {
  const ConfigImage image = InitialImage();
  for (int i = 0; i < kConfigurationBytes; ++i)
    EXPECT_EQ(image.configuration[i], i >= 16 && i <= 31 ? 1 : 0) << "byte " << i;
  EXPECT_EQ(image.modifier, decltype(image.modifier){});
  EXPECT_EQ(image.usageId, decltype(image.usageId){});
}

struct CodeCase {
  Byte code;
  int index;
};

// Every code a channel function choice can show; every other code shows nothing.
constexpr CodeCase kKnownChannelCodes[] = {
    {0x01, SINGLE_ENCODER},
    {0x02, DUAL_ENCODER},
    {0x11, ENCODER_WITH_PUSHBUTTON},
    {0x04, ENCODER_WITH_PUSHBUTTON},
    {0x21, ENCODER_AND_SWITCH},
    {0x08, ENCODER_AND_SWITCH},
    {0x10, PUSHBUTTONS},
    {0x20, SWITCHES},
    {0x00, 6},
};

TEST(ChannelFunction, EveryCodeDecodesAsTheTableSays) {
  for (int code = 0; code <= 0xFF; ++code) {
    int expected = -1;
    for (const CodeCase& known : kKnownChannelCodes)
      if (known.code == code) expected = known.index;
    EXPECT_EQ(ChannelFunctionIndex(static_cast<Byte>(code)), expected) << "code 0x" << std::hex << code;
  }
}

TEST(ChannelFunction, WrittenCodes) {
  const std::vector<CodeCase> written = {{0x01, 0}, {0x02, 1}, {0x11, 2}, {0x21, 3},  {0x10, 4},
                                         {0x20, 5}, {0x00, 6}, {0x00, 7}, {0x00, -1}, {0x00, 100}};
  for (const CodeCase& c : written) EXPECT_EQ(ChannelFunctionCode(c.index), c.code) << "index " << c.index;
}

TEST(ChannelFunction, OldAliasCodesComeBackAsTheCurrentCode) {
  EXPECT_EQ(ChannelFunctionCode(ChannelFunctionIndex(0x04)), 0x11);
  EXPECT_EQ(ChannelFunctionCode(ChannelFunctionIndex(0x08)), 0x21);
}

TEST(SwitchFunction, EveryCodeDecodesByItsHighNibble) {
  struct Range {
    int first, last, index;
  };
  const Range ranges[] = {{0x00, 0x00, 2}, {0x01, 0x0F, -1}, {0x10, 0x1F, 0},
                          {0x20, 0x2F, 1}, {0x30, 0x3F, 2},  {0x40, 0xFF, -1}};
  for (const Range& r : ranges)
    for (int code = r.first; code <= r.last; ++code)
      EXPECT_EQ(SwitchFunctionIndex(static_cast<Byte>(code)), r.index) << "code 0x" << std::hex << code;
}

TEST(SwitchFunction, WrittenCodes) {
  const std::vector<CodeCase> written = {{0x10, 0}, {0x20, 1}, {0x00, 2}, {0x00, 3}, {0x00, -1}};
  for (const CodeCase& c : written) EXPECT_EQ(SwitchFunctionCode(c.index), c.code) << "index " << c.index;
}

TEST(ChannelFunction, KeyColumnsAndReductionPerFunction) {
  struct Case {
    int index;
    std::array<bool, kChannelKeyColumns> columns;
    bool reduction;
  };
  const Case cases[] = {
      {SINGLE_ENCODER, {1, 1, 0, 0, 0, 0}, true},
      {DUAL_ENCODER, {1, 1, 1, 1, 0, 0}, true},
      {ENCODER_WITH_PUSHBUTTON, {1, 1, 1, 0, 0, 0}, true},
      {ENCODER_AND_SWITCH, {1, 1, 1, 1, 0, 0}, true},
      {PUSHBUTTONS, {1, 0, 1, 0, 1, 0}, false},
      {SWITCHES, {1, 1, 1, 1, 1, 1}, false},
      {6, {}, false},
      {-1, {}, false},
      {7, {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChannelKeyColumns(c.index), c.columns) << "function " << c.index;
    EXPECT_EQ(ChannelUsesReduction(c.index), c.reduction) << "function " << c.index;
  }
}

TEST(SwitchFunction, KeyColumnsPerFunction) {
  const std::pair<int, std::array<bool, 2>> cases[] = {
      {0, {true, false}}, {1, {true, true}}, {2, {false, false}}, {-1, {false, false}}, {3, {false, false}}};
  for (const auto& [index, columns] : cases) EXPECT_EQ(SwitchKeyColumns(index), columns) << "function " << index;
}

TEST(Reduction, StoredByteToChoiceIndex) {
  const std::pair<Byte, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {8, 7}, {9, 0}, {0xFF, 0}};
  for (const auto& [stored, index] : cases) EXPECT_EQ(ReductionIndex(stored), index) << "stored " << int{stored};
}

TEST(ChannelBits, ChannelsSplitOverTwoBytes) {
  const std::pair<int, BitRef> cases[] = {{1, {32, 0}}, {8, {32, 7}}, {9, {33, 0}}, {12, {33, 3}}, {16, {33, 7}}};
  for (const auto& [channel, ref] : cases) {
    EXPECT_EQ(ChannelBit(ConfigByte::PhaseAOnly, channel), ref) << "channel " << channel;
    EXPECT_EQ(ChannelBit(ConfigByte::Overrun, channel), (BitRef{ref.byte + 11, ref.bit})) << "channel " << channel;
  }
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

}  // namespace
}  // namespace rvx51
