/*
 * Checks which key slots of a ConfigImage can send a key, and how slots that send the same key are
 * grouped and put into words. The tests start from InitialImage, set single function, flag and key
 * bytes in memory and compare the answers. SlotInUse is the base: SharedCombinations and
 * SlotsSending must leave out slots it rules out, and must compare keys as Combination folds them.
 * The groups from SharedCombinations are then handed to AlsoSentByLine, while JoinedInputNames and
 * TestStatusText take plain slot lists.
 */
#include "keys/key_use.h"

#include <gtest/gtest.h>

#include <string>

namespace rvx51 {
namespace {

// An image whose 128 slots all hold a key, so that only the functions and flags decide.
ConfigImage EveryKeySet() {
  ConfigImage image = InitialImage();
  image.usageId.fill(0x04);
  return image;
}

// Columns in use as a text, "123456" for all six of page 1, "78" for both of page 2.
std::string ColumnsInUse(const ConfigImage& image, int channel) {
  std::string columns;
  // Columns count from 1 and lie 16 slots apart, so a slot is (column - 1) * 16 + channel - 1:
  // column 2 of channel 3 is 16 + 2 = 18, column 8 of row 16 is 127.
  for (int column = 1; column <= kKeyColumns; ++column)
    if (SlotInUse(image, KeySlot(column, channel))) columns += static_cast<char>('0' + column);
  return columns;
}

struct UseCase {
  const char* what;
  Byte channelFunction;
  Byte switchFunction;
  Byte enableSwitches;
  Byte keySetFlag;
  const char* columns;
};

// Columns 1 to 6 follow the channel function, 7 and 8 the switch function together with Enable
// Switches, which must be exactly 1. A non-zero key-set flag takes out page 1 only: 0x20 for both
// functions with the switches enabled gives "12345678", and the same bytes with the flag at 1 give
// "78".
constexpr UseCase kUseCases[] = {
    {"single encoder", 0x01, 0x00, 0, 0, "12"},
    {"dual encoder", 0x02, 0x00, 0, 0, "1234"},
    {"encoder + pushbutton", 0x11, 0x00, 0, 0, "123"},
    {"encoder + pushbutton, old code", 0x04, 0x00, 0, 0, "123"},
    {"encoder + switch", 0x21, 0x00, 0, 0, "1234"},
    {"encoder + switch, old code", 0x08, 0x00, 0, 0, "1234"},
    {"pushbuttons", 0x10, 0x00, 0, 0, "135"},
    {"switches", 0x20, 0x00, 0, 0, "123456"},
    {"no function", 0x00, 0x00, 0, 0, ""},
    {"unknown code", 0x03, 0x00, 0, 0, ""},
    {"switch input as pushbutton", 0x00, 0x10, 1, 0, "7"},
    {"switch input as switch", 0x20, 0x20, 1, 0, "12345678"},
    {"switch input without function", 0x00, 0x00, 1, 0, ""},
    {"switch functions while the inputs are LED outputs", 0x01, 0x20, 0, 0, "12"},
    {"Enable Switches other than 1", 0x01, 0x20, 2, 0, "12"},
    {"default key set: page 1 not in use", 0x20, 0x20, 1, 1, "78"},
    {"any non-zero key-set flag", 0x20, 0x00, 0, 2, ""},
};

TEST(SlotInUse, ByFunctionSwitchesAndKeySet) {
  for (const UseCase& c : kUseCases) {
    ConfigImage image = EveryKeySet();
    // Rows 1 and 16 are the ends of the range and 7 lies between them. The function bytes count
    // from 0, hence the channel - 1.
    for (int channel : {1, 7, 16}) {
      image.configuration[ConfigByte::ChannelFunction + channel - 1] = c.channelFunction;
      image.configuration[ConfigByte::SwitchFunction + channel - 1] = c.switchFunction;
    }
    image.configuration[ConfigByte::EnableSwitches] = c.enableSwitches;
    image.configuration[ConfigByte::KeySetFlag] = c.keySetFlag;
    for (int channel : {1, 7, 16}) EXPECT_EQ(ColumnsInUse(image, channel), c.columns) << c.what << ", row " << channel;
    // Row 2 keeps the functions of InitialImage and sits right after row 1, so a function taken
    // from the neighbouring row's byte would show up here.
    EXPECT_EQ(ColumnsInUse(image, 2), "") << c.what << ": a row without a function";
  }
}

TEST(SlotInUse, AnEmptySlotIsNeverInUse) {
  ConfigImage image = EveryKeySet();
  image.configuration[ConfigByte::ChannelFunction + 2] = 0x20;
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::SwitchFunction + 15] = 0x20;
  // Channel 3 as switches would have columns 1 to 6. Without its usage, slot 2 drops out and
  // "23456" is left; the modifier set next must not bring it back.
  image.usageId[KeySlot(1, 3)] = 0;
  image.modifier[KeySlot(1, 3)] = 0x01;  // modifier bits alone are no key
  image.usageId[127] = 0;
  EXPECT_EQ(ColumnsInUse(image, 3), "23456");
  EXPECT_FALSE(SlotInUse(image, 127));
  image.usageId[127] = 0x3E;
  EXPECT_TRUE(SlotInUse(image, 127)) << "the last slot, switch 16 DOWN or OFF";
  // Slot numbers outside 0 to 127 must give false; 128 is the first one past the end.
  EXPECT_FALSE(SlotInUse(image, -1));
  EXPECT_FALSE(SlotInUse(image, 128));
}

// The upper four modifier bits are laid over the lower four, then bit 3 is dropped. For 0x9A that
// is 0x9 | 0xA = 0xB, and without 0x08 it is 0x03; the usage passes through unchanged.
TEST(Combination, FoldsRightHandBitsAndDropsTheGuiBits) {
  const struct {
    Byte modifier;
    Byte folded;
  } cases[] = {{0x00, 0x00}, {0x01, 0x01}, {0x10, 0x01}, {0x20, 0x02}, {0x40, 0x04}, {0x11, 0x01},
               {0x70, 0x07}, {0x08, 0x00}, {0x80, 0x00}, {0x88, 0x00}, {0xFF, 0x07}, {0x9A, 0x03}};
  for (const auto& c : cases) {
    EXPECT_EQ(Combination(c.modifier, 0x3E), (KeyCombination{c.folded, 0x3E})) << int{c.modifier};
  }
  EXPECT_NE(Combination(0x01, 0x3E), Combination(0x02, 0x3E));
  EXPECT_NE(Combination(0x01, 0x3E), Combination(0x01, 0x3F));
}

// Slots: channel 3 A UP = 2, A DOWN = 18, B UP = 34, B DOWN = 50; channel 7 B UP = 38; switch 7 UP = 102.
class Shared : public ::testing::Test {
 protected:
  // Switch functions put every column of channels 3 and 7 and both columns of switch 7 in use, so
  // in the untouched fixture only the keys decide what is shared.
  void SetUp() override {
    image = InitialImage();
    for (int channel : {3, 7}) image.configuration[ConfigByte::ChannelFunction + channel - 1] = 0x20;
    image.configuration[ConfigByte::EnableSwitches] = 1;
    image.configuration[ConfigByte::SwitchFunction + 6] = 0x20;
    Key(2, 0x01, 0x3E);    // ctl+F5
    Key(102, 0x10, 0x3E);  // right Control + F5, the same
    Key(38, 0x09, 0x3E);   // Control and the left GUI key + F5, the same
    Key(34, 0x02, 0x3E);   // shft+F5, another
    Key(18, 0x00, 0x14);   // Q on channel 3 A DOWN
    Key(50, 0x00, 0x14);   // and on channel 3 B DOWN
  }
  void Key(int slot, Byte modifier, Byte usage) {
    image.modifier[slot] = modifier;
    image.usageId[slot] = usage;
  }
  ConfigImage image;
};

TEST_F(Shared, GroupsInUseSlotsByFoldedCombination) {
  // Control+F5 comes from three slots and Q from two. Slot 34 is the only one with shft+F5, so it
  // forms no group, though SlotsSending still finds it. Slots are expected in ascending order
  // within a group.
  const auto shared = SharedCombinations(image);
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0].combination, (KeyCombination{0x01, 0x3E}));
  EXPECT_EQ(shared[0].slots, (std::vector<int>{2, 38, 102}));
  EXPECT_EQ(shared[1].combination, (KeyCombination{0x00, 0x14}));
  EXPECT_EQ(shared[1].slots, (std::vector<int>{18, 50}));
  EXPECT_EQ(SlotsSending(image, Combination(0x01, 0x3E)), (std::vector<int>{2, 38, 102}));
  EXPECT_EQ(SlotsSending(image, Combination(0x02, 0x3E)), (std::vector<int>{34}));
  EXPECT_EQ(SlotsSending(image, Combination(0x04, 0x3E)), (std::vector<int>{}));
}

TEST_F(Shared, SlotsNotInUseShareNothing) {
  image.configuration[ConfigByte::ChannelFunction + 6] = 0x01;  // channel 7 loses column 3
  image.configuration[ConfigByte::EnableSwitches] = 0;          // switch 7 is an LED output
  image.configuration[ConfigByte::ChannelFunction + 2] = 0x11;  // channel 3 loses column 4
  // Slots 38, 102 and 50 are now out of use. That leaves slot 2 alone with Control+F5 and slot 18
  // alone with Q, and one sender is not sharing.
  EXPECT_TRUE(SharedCombinations(image).empty());
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::KeySetFlag] = 1;  // page 1 sends the board's own keys
  EXPECT_TRUE(SharedCombinations(image).empty());
  EXPECT_EQ(SlotsSending(image, Combination(0x01, 0x3E)), (std::vector<int>{102}));
}

TEST_F(Shared, TooltipLinesNameTheOtherInputs) {
  // A line leaves out the slot it is asked about: slot 2 names 38 and 102, slot 102 names 2 and
  // 38. A slot in no group, such as 34 with its single sender or 0 without a key, gets an empty
  // text.
  const auto shared = SharedCombinations(image);
  EXPECT_EQ(AlsoSentByLine(shared, 2), "Also sent by channel 7 B UP or ON and switch 7 UP or ON");
  EXPECT_EQ(AlsoSentByLine(shared, 102), "Also sent by channel 3 A UP or ON and channel 7 B UP or ON");
  EXPECT_EQ(AlsoSentByLine(shared, 50), "Also sent by channel 3 A DOWN or OFF");
  EXPECT_EQ(AlsoSentByLine(shared, 34), "");
  EXPECT_EQ(AlsoSentByLine(shared, 0), "");
}

TEST(JoinedInputNames, CommasThenAnd) {
  EXPECT_EQ(JoinedInputNames({}), "");
  EXPECT_EQ(JoinedInputNames({2}), "channel 3 A UP or ON");
  EXPECT_EQ(JoinedInputNames({2, 102}), "channel 3 A UP or ON and switch 7 UP or ON");
  EXPECT_EQ(JoinedInputNames({0, 16, 127}), "channel 1 A UP or ON, channel 1 A DOWN or OFF and switch 16 DOWN or OFF");
}

TEST(TestStatusText, NamesTheInputsOrSaysNoneDoes) {
  ConfigImage image = InitialImage();
  // The inputs named come from the slot list passed in; no key is set in the image here. The key
  // text brings its own leading space, which is why "Test:" ends without one.
  EXPECT_EQ(TestStatusText(image, {2}, " ctl+F5"), "Test: ctl+F5 is sent by channel 3 A UP or ON");
  EXPECT_EQ(TestStatusText(image, {2, 102}, " F5"), "Test: F5 is sent by channel 3 A UP or ON and switch 7 UP or ON");
  EXPECT_EQ(TestStatusText(image, {}, " shft+Q"), "Test: no input sends shft+Q");
  // The key-set flag changes the wording only when the list is empty; with slot 102 given, the
  // sentence stays the usual one.
  image.configuration[ConfigByte::KeySetFlag] = 1;
  EXPECT_EQ(TestStatusText(image, {}, " shft+Q"),
            "Test: no input of page 2 sends shft+Q; page 1 sends the board's default keys");
  EXPECT_EQ(TestStatusText(image, {102}, " F5"), "Test: F5 is sent by switch 7 UP or ON");
}

}  // namespace
}  // namespace rvx51
