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

// GUI+F5 is not F5: a file or a board may hold the GUI bits, and the board sends them.
TEST(Combination, FoldsRightHandBitsOntoTheLeftHandOnes) {
  const struct {
    Byte modifier;
    Byte folded;
  } cases[] = {{0x00, 0x00}, {0x01, 0x01}, {0x10, 0x01}, {0x20, 0x02}, {0x40, 0x04}, {0x11, 0x01},
               {0x70, 0x07}, {0x08, 0x08}, {0x80, 0x08}, {0x88, 0x08}, {0xFF, 0x0F}, {0x9A, 0x0B}};
  for (const auto& c : cases) {
    EXPECT_EQ(Combination(c.modifier, 0x3E), (KeyCombination{c.folded, 0x3E})) << int{c.modifier};
  }
  EXPECT_NE(Combination(0x01, 0x3E), Combination(0x02, 0x3E));
  EXPECT_NE(Combination(0x01, 0x3E), Combination(0x01, 0x3F));
  EXPECT_NE(Combination(0x08, 0x04), Combination(0x00, 0x04));
}

// Slots: channel 3 A UP = 2, A DOWN = 18, B UP = 34, B DOWN = 50; channel 7 B UP = 38; switch 7 UP = 102.
class Shared : public ::testing::Test {
 protected:
  void SetUp() override {
    image = InitialImage();
    for (int channel : {3, 7}) image.configuration[ConfigByte::ChannelFunction + channel - 1] = 0x20;
    image.configuration[ConfigByte::EnableSwitches] = 1;
    image.configuration[ConfigByte::SwitchFunction + 6] = 0x20;
    Key(2, 0x01, 0x3E);    // ctl+F5
    Key(102, 0x10, 0x3E);  // right Control + F5, the same
    Key(38, 0x11, 0x3E);   // both Control keys + F5, the same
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

// Testing the inputs: a key pressed with the GUI key never reaches the window, so a slot's GUI
// bit is not asked for there; everywhere else GUI+F5 is a combination of its own.
TEST_F(Shared, TheGuiBitCountsButWhereTheInputsAreTested) {
  Key(38, 0x09, 0x3E);  // Control and the left GUI key + F5
  EXPECT_EQ(SlotsSending(image, Combination(0x01, 0x3E)), (std::vector<int>{2, 102}));
  EXPECT_EQ(SlotsSending(image, Combination(0x01, 0x3E), GuiBit::Ignored), (std::vector<int>{2, 38, 102}));
  EXPECT_EQ(SlotsSending(image, Combination(0x09, 0x3E)), (std::vector<int>{38}));
  ASSERT_EQ(SharedCombinations(image).size(), 2u);
  EXPECT_EQ(SharedCombinations(image)[0].slots, (std::vector<int>{2, 102}));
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

// What a name field's tooltip says of its input, for each kind of input and function.
TEST(InputUseText, TheFunctionThenTheKeysItsButtonsSend) {
  ConfigImage image = InitialImage();
  const auto set = [&image](int byte, Byte value) { image.configuration[byte] = value; };
  const auto key = [&image](int column, int channel, Byte modifier, Byte usage) {
    image.modifier[KeySlot(column, channel)] = modifier;
    image.usageId[KeySlot(column, channel)] = usage;
  };
  set(ConfigByte::ChannelFunction + 2, 0x02);  // channel 3: dual encoder
  key(1, 3, 0x01, 0x3E);                       // ctl+F5
  key(2, 3, 0x00, 0x3F);                       // F6
  key(3, 3, 0x02, 0x14);                       // shft+Q, B UP; B DOWN holds none
  key(5, 3, 0x00, 0x04);                       // A on D, which a dual encoder does not use
  set(ConfigByte::ChannelFunction + 4, 0x10);  // channel 5: pushbuttons
  key(5, 5, 0x00, 0x40);                       // F7 on D ON
  set(ConfigByte::ChannelFunction + 5, 0x03);  // channel 6: a code no function has
  set(ConfigByte::SwitchFunction + 6, 0x20);   // switch 7: switch
  key(7, 7, 0x04, 0x05);                       // alt+B
  key(8, 7, 0x00, 0x06);                       // C
  set(ConfigByte::SwitchFunction + 7, 0x10);   // switch 8: pushbutton
  const struct {
    BoardInput input;
    const char* text;
  } cases[] = {
      {{3, INPUT_A}, "Dual Encoder, keys ctl+F5 / F6"},     {{3, INPUT_B}, "Dual Encoder, keys shft+Q / (none)"},
      {{3, INPUT_D}, "Dual Encoder, not in use"},           {{5, INPUT_D}, "Pushbutton, key F7"},
      {{6, INPUT_A}, "unknown (0x03), not in use"},         {{1, INPUT_A}, "No function"},
      {{7, INPUT_L}, "LED output: Enable Switches is off"},
  };
  for (const auto& c : cases) EXPECT_EQ(InputUseText(image, c.input), c.text) << InputWords(c.input);
  set(ConfigByte::EnableSwitches, 1);
  EXPECT_EQ(InputUseText(image, {7, INPUT_L}), "Switch (ON + OFF), keys alt+B / C");
  EXPECT_EQ(InputUseText(image, {8, INPUT_L}), "Pushbutton, key (none)");
  EXPECT_EQ(InputUseText(image, {9, INPUT_L}), "No function");
  set(ConfigByte::KeySetFlag, 1);
  EXPECT_EQ(InputUseText(image, {3, INPUT_A}), "Dual Encoder, the board's default keys for HIDMacros");
  EXPECT_EQ(InputUseText(image, {7, INPUT_L}), "Switch (ON + OFF), keys alt+B / C") << "page 2 keeps its keys";
}

TEST(KeyButtonTooltip, TheNamedInputFirstThenTheColumnThenTheOthers) {
  NamedInputs names;
  names.Set({3, INPUT_A}, "HDG knob");
  names.Set({7, INPUT_L}, "Gear");
  const std::string column = "Keycode for CLOCKWISE turn";
  const std::string also = "Also sent by channel 7 B UP or ON";
  EXPECT_EQ(KeyButtonTooltip(names, 2, column, also), "HDG knob: channel 3 A UP or ON\n" + column + "\n" + also);
  EXPECT_EQ(KeyButtonTooltip(names, 18, column, ""), "HDG knob: channel 3 A DOWN or OFF\n" + column);
  EXPECT_EQ(KeyButtonTooltip(names, 102, "", also), "Gear: switch 7 UP or ON\n" + also) << "page 2 has no column's";
  EXPECT_EQ(KeyButtonTooltip(names, 34, column, also), column + "\n" + also) << "channel 3 B has no name";
  EXPECT_EQ(KeyButtonTooltip(names, 103, "", ""), "");
}

}  // namespace
}  // namespace rvx51
