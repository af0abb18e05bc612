/*
 * Holds the table of settings against the configuration image it describes. The first tests walk
 * the whole table, for coverage without overlap, unique names and order; the next look single
 * settings up by byte, bit or key slot. The later ones edit an image made by InitialImage() and
 * read the words, the unit and the in-use state back through those same lookups, so a wrong lookup
 * shows up there too. The last test leaves the table and checks how key slots and autorepeat bits
 * map to the board's inputs.
 */
#include "model/setting_table.h"

#include <gtest/gtest.h>

#include <set>

#include "model/board_inputs.h"

namespace rvx51 {
namespace {

// Each bit of the byte map belongs to one setting at most, each key slot to exactly one, and
// what no setting keeps is what the map leaves uninterpreted: bytes 35 to 39, the firmware
// version, bits 4 to 7 of the autorepeat bytes.
TEST(SettingTable, KeepsEachBitAndSlotOnce) {
  // The braces zero both arrays, which the bit test and the counting below rely on.
  std::array<Byte, kConfigurationBytes> kept{};
  std::array<int, kKeySlots> slots{};
  for (const Setting& setting : Settings()) {
    // A slot of 0 or more marks a setting kept in a key slot. Its byte and mask must not be
    // counted, hence the continue; the others are kept as a mask within one byte.
    if (setting.slot >= 0) {
      ++slots[setting.slot];
      continue;
    }
    // Tested before the mask is merged in: a second setting with mask 0x01 in the same byte would
    // find that bit already set and fail.
    EXPECT_EQ(kept[setting.byte] & setting.mask, 0) << setting.name << " shares a bit";
    kept[setting.byte] |= setting.mask;
  }
  for (int slot = 0; slot < kKeySlots; ++slot) EXPECT_EQ(slots[slot], 1) << "slot " << slot;
  for (int byte = 0; byte < kConfigurationBytes; ++byte) {
    Byte expected = 0xFF;
    // A later assignment overrides an earlier one. The autorepeat bytes run to the end of the map,
    // so one lower bound covers them.
    if ((byte >= 35 && byte <= 39) || byte == ConfigByte::FirmwareHigh || byte == ConfigByte::FirmwareLow) expected = 0;
    if (byte >= ConfigByte::Autorepeat) expected = 0x0F;
    EXPECT_EQ(kept[byte], expected) << "byte " << byte;
  }
}

// The undo items and the lines of a diff tell every setting apart by its name.
TEST(SettingTable, NamesAreUniqueAndInPageOrder) {
  std::set<std::string> names;
  for (const Setting& setting : Settings()) EXPECT_TRUE(names.insert(setting.name).second) << setting.name;
  const auto& all = Settings();
  // Stops the test before the indexing below if the table is too short. Eleven names are compared,
  // and one more entry must follow for the last setting.
  ASSERT_GT(all.size(), 11u);
  const char* channelOne[] = {"channel 1 function",   "channel 1 reduction",     "channel 1 Phase A Only",
                              "channel 1 Overrun On", "channel 1 A UP or ON",    "channel 1 A DOWN or OFF",
                              "channel 1 B UP or ON", "channel 1 B DOWN or OFF", "channel 1 D ON",
                              "channel 1 D OFF",      "channel 2 function"};
  for (std::size_t i = 0; i < std::size(channelOne); ++i) EXPECT_EQ(all[i].name, channelOne[i]);
  EXPECT_EQ(all.back().name, "key set");
}

struct Found {
  const Setting& setting;
  const char* name;
  int page;
};

TEST(SettingTable, FindsASettingByWhereItIsKept) {
  // Byte offsets count from 0 and channel numbers from 1, so Reduction + 8 is channel 9 while
  // ChannelBit takes 12 for channel 12. Six slots for each of 16 channels fill slots 0 to 95,
  // which puts the first switch at slot 96.
  const Found cases[] = {
      {SettingOfByte(ConfigByte::Reduction + 8), "channel 9 reduction", kChannelsPage},
      {SettingOfBit(ChannelBit(ConfigByte::PhaseAOnly, 12)), "channel 12 Phase A Only", kChannelsPage},
      {SettingOfBit(ChannelBit(ConfigByte::Overrun, 16)), "channel 16 Overrun On", kChannelsPage},
      {SettingOfSlot(95), "channel 16 D OFF", kChannelsPage},
      {SettingOfByte(ConfigByte::EnableSwitches), "Enable Switches", kSwitchesPage},
      {SettingOfByte(ConfigByte::SwitchFunction + 15), "switch 16 function", kSwitchesPage},
      {SettingOfSlot(96), "switch 1 UP or ON", kSwitchesPage},
      {SettingOfByte(ConfigByte::KeystrokePause), "keystroke pause", kParametersPage},
      {SettingOfBit(AutorepeatBit(16, INPUT_L)), "autorepeat channel 16 L", kParametersPage},
      {SettingOfByte(ConfigByte::KeySetFlag), "key set", kNoPage},
  };
  for (const Found& c : cases) {
    EXPECT_EQ(c.setting.name, c.name);
    EXPECT_EQ(c.setting.line->page, c.page) << c.name;
  }
  // A lookup that finds nothing still returns a setting, recognisable by its empty name.
  EXPECT_EQ(SettingOfByte(36).name, "") << "a byte no setting keeps";
  EXPECT_EQ(SettingOfBit(AutorepeatBit(1, INPUT_A)).name, "autorepeat channel 1 A");
  EXPECT_EQ(SettingOfBit({64, 4}).name, "") << "a bit no input has";
}

// Words, unit and use as show and the sheets give them.
TEST(SettingTable, WordsUnitsAndUse) {
  ConfigImage image = InitialImage();
  image.configuration[ConfigByte::ChannelFunction] = 0x10;  // channel 1 pushbuttons: no reduction
  image.configuration[ConfigByte::ChannelFunction + 1] = 0x01;
  // 0x02 is bit 1, which belongs to channel 2, so channel 1 reads "no" and channel 2 "yes" below.
  image.configuration[ConfigByte::PhaseAOnly] = 0x02;
  image.configuration[ConfigByte::KeystrokeLength] = 37;
  image.configuration[ConfigByte::AutorepeatRate] = 100;
  image.usageId[KeySlot(1, 1)] = 0x3E;
  // Both slots of channel 1 hold the same key, yet only the first counts as in use: the channel's
  // function decides, not whether a slot is filled.
  image.usageId[KeySlot(2, 1)] = 0x3E;  // not a column of pushbuttons
  const Setting& reductionOne = SettingOfByte(ConfigByte::Reduction);
  const Setting& reductionTwo = SettingOfByte(ConfigByte::Reduction + 1);
  EXPECT_FALSE(SettingInUse(reductionOne, image));
  EXPECT_TRUE(SettingInUse(reductionTwo, image));
  EXPECT_EQ(SettingWords(reductionTwo, image), "1:1");
  EXPECT_EQ(SettingWords(SettingOfBit(ChannelBit(ConfigByte::PhaseAOnly, 1)), image), "no");
  EXPECT_EQ(SettingWords(SettingOfBit(ChannelBit(ConfigByte::PhaseAOnly, 2)), image), "yes");
  EXPECT_EQ(SettingWords(SettingOfByte(ConfigByte::EnableSwitches), image), "no (the inputs serve as LED outputs)");
  EXPECT_EQ(SettingWithUnit(SettingOfByte(ConfigByte::KeystrokeLength), image), "37 ms");
  EXPECT_EQ(SettingWithUnit(SettingOfByte(ConfigByte::AutorepeatRate), image), "100 per second");
  EXPECT_TRUE(SettingInUse(SettingOfSlot(KeySlot(1, 1)), image));
  EXPECT_FALSE(SettingInUse(SettingOfSlot(KeySlot(2, 1)), image));
  EXPECT_EQ(SettingWords(SettingOfSlot(KeySlot(1, 1)), image), "F5");
}

TEST(SettingTable, HeadingsAndParameters) {
  EXPECT_EQ(SettingHeading(SettingOfBit(ChannelBit(ConfigByte::Overrun, 3))), "Overrun On");
  EXPECT_EQ(SettingHeading(SettingOfByte(ConfigByte::SwitchFunction + 2)), "Function");
  EXPECT_EQ(SettingHeading(SettingOfSlot(KeySlot(5, 3))), "D ON");
  std::vector<std::string> parameters;
  // A setting with a number belongs to a channel or switch. The one such entry here stands for the
  // whole autorepeat grid, so its own heading is replaced.
  for (const Setting* setting : ParameterList())
    parameters.push_back(setting->number == 0 ? SettingHeading(*setting) : "the autorepeat grid");
  EXPECT_EQ(parameters, (std::vector<std::string>{"Keystroke length", "Keystroke pause", "Autorepeat rate",
                                                  "the autorepeat grid", "Key set"}));
}

// The 64 inputs: each key slot sends for one of them, two slots for each; autorepeat lists them
// channel by channel.
TEST(BoardInputs, SlotsAndAutorepeat) {
  std::array<int, kBoardInputs> slots{};
  // 128 slots over 64 inputs give two each. Rows 1 to 6 of KeySlot belong to channels, in pairs
  // for A, B and D, and rows 7 and 8 to switches: row 4 is therefore B, and row 8, column 16 is
  // switch 16.
  for (int slot = 0; slot < kKeySlots; ++slot) ++slots[InputIndex(InputOfSlot(slot))];
  for (int input = 0; input < kBoardInputs; ++input) EXPECT_EQ(slots[input], 2) << "input " << input;
  EXPECT_EQ(InputWords(InputOfSlot(KeySlot(4, 3))), "channel 3 B");
  EXPECT_EQ(InputWords(InputOfSlot(KeySlot(8, 16))), "switch 16");
  ConfigImage image = InitialImage();
  // 0xF5 is 1111 0101 in binary. Its low half has bits 0 and 2 set, for A and D; the high half
  // must be ignored rather than listed as inputs. In channel 16, 0x08 is bit 3, for L.
  image.configuration[ConfigByte::Autorepeat + 4] = 0xF5;  // channel 5: A and D, and bits no input has
  image.configuration[ConfigByte::Autorepeat + 15] = 0x08;
  std::vector<std::string> on;
  for (const BoardInput input : AutorepeatInputs(image))
    on.push_back(std::to_string(input.channel) + InputLetter(input.kind));
  EXPECT_EQ(on, (std::vector<std::string>{"5A", "5D", "16L"}));
}

}  // namespace
}  // namespace rvx51
