/*
 * CompareImages is checked to put each difference between two images into words. A table of small
 * changes to one base image gives the exact lines expected, and two sweeps then flip bits across
 * the configuration bytes and key slots so that no change goes unreported. The firmware version
 * has its own field and does not count as a difference.
 */
#include "model/image_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rvx51 {
namespace {

// A board as a person would have set it up: channel 3 a single encoder sending ctl+F5 and F6,
// switch 7 a pushbutton with "Enable Switches" on, 10 ms and 5 ms keystrokes, rate 10.
ConfigImage Base() {
  // Channel settings sit at offset + channel - 1, so index 2 is channel 3. Key slots add 16 for
  // each column: 18 is 16 + 2, the second column of channel 3.
  ConfigImage image = InitialImage();
  image.configuration[2] = 0x01;       // channel 3 single encoder
  image.usageId[2] = 0x3E;             // F5
  image.modifier[2] = 0x01;            // ctl
  image.usageId[18] = 0x3F;            // F6, channel 3 A DOWN or OFF
  image.configuration[45] = 1;         // Enable Switches
  image.configuration[48 + 6] = 0x10;  // switch 7 pushbutton
  image.configuration[40] = 10;
  image.configuration[41] = 5;
  image.configuration[34] = 10;
  // Bytes 46 and 47 together read as the firmware version: 10 and 20 give 1.0.2.0.
  image.configuration[46] = 10;
  image.configuration[47] = 20;
  return image;
}

// One change made to a copy of Base and all the lines it must produce, in order. An empty list
// means the change is no difference.
struct DiffCase {
  const char* what;
  std::function<void(ConfigImage&)> change;
  std::vector<std::string> lines;
};

// Where two bytes look the same on the page, as reductions 1 and 9 do, the raw values are added in
// brackets so that the line does not show the same text twice.
const std::vector<DiffCase> kCases = {
    {"nothing", [](ConfigImage&) {}, {}},
    {"channel function",
     [](ConfigImage& i) { i.configuration[2] = 0x02; },
     {"channel 3 function: Single Encoder -> Dual Encoder"}},
    {"unknown function code",
     [](ConfigImage& i) { i.configuration[0] = 0x33; },
     {"channel 1 function: - -> unknown (0x33)"}},
    {"reduction", [](ConfigImage& i) { i.configuration[16 + 2] = 2; }, {"channel 3 reduction: 1:1 -> 1:2"}},
    {"reduction bytes the page shows alike",
     [](ConfigImage& i) { i.configuration[16 + 2] = 9; },
     {"channel 3 reduction: 1:1 (1) -> 1:1 (9)"}},
    {"Phase A Only of channel 9",
     [](ConfigImage& i) { i.configuration[33] = 0x01; },
     {"channel 9 Phase A Only: off -> on"}},
    {"Overrun On of channel 16",
     [](ConfigImage& i) { i.configuration[44] = 0x80; },
     {"channel 16 Overrun On: off -> on"}},
    {"key in use",
     [](ConfigImage& i) {
       // Modifier and usage ID make up one combination, so changing both gives a single line.
       i.modifier[2] = 0;
       i.usageId[2] = 0x3F;
     },
     {"channel 3 A UP or ON: ctl+F5 -> F6"}},
    {"the right Control key for the left one: the same combination", [](ConfigImage& i) { i.modifier[2] = 0x10; }, {}},
    {"the GUI key added: another combination",
     [](ConfigImage& i) { i.modifier[2] = 0x81; },
     {"channel 3 A UP or ON: ctl+F5 -> ctl+gui+F5"}},
    {"key cleared",
     [](ConfigImage& i) {
       i.modifier[2] = 0;
       i.usageId[2] = 0;
     },
     {"channel 3 A UP or ON: ctl+F5 -> (none)"}},
    {"key of a column the function does not use",
     [](ConfigImage& i) { i.usageId[34] = 0x3F; },
     {"channel 3 B UP or ON: (none) -> F6 (not in use)"}},
    {"switch key",
     [](ConfigImage& i) {
       i.modifier[102] = 0x02;
       i.usageId[102] = 0x14;
     },
     {"switch 7 UP or ON: (none) -> shft+Q"}},
    {"switch key with the switches off",
     [](ConfigImage& i) {
       // Switching off Enable Switches gives a line of its own, placed before the key's, and the
       // new key is marked as not in use.
       i.configuration[45] = 0;
       i.usageId[102] = 0x14;
     },
     {"Enable Switches: on -> off", "switch 7 UP or ON: (none) -> Q (not in use)"}},
    {"switch function",
     [](ConfigImage& i) { i.configuration[48 + 6] = 0x20; },
     {"switch 7 function: Pushbutton -> Switch (ON + OFF)"}},
    {"keystroke length", [](ConfigImage& i) { i.configuration[40] = 20; }, {"keystroke length: 10 -> 20 ms"}},
    {"keystroke pause", [](ConfigImage& i) { i.configuration[41] = 7; }, {"keystroke pause: 5 -> 7 ms"}},
    {"autorepeat rate", [](ConfigImage& i) { i.configuration[34] = 50; }, {"autorepeat rate: 10 -> 50 per second"}},
    {"autorepeat input", [](ConfigImage& i) { i.configuration[64 + 4] = 0x08; }, {"autorepeat channel 5 L: off -> on"}},
    {"key set",
     [](ConfigImage& i) { i.configuration[42] = 1; },
     {"key set: own keys -> the board's default keys for HIDMacros"}},
    {"bytes no setting explains",
     [](ConfigImage& i) {
       // Byte 36 and bit 0x10 of byte 64 belong to no named setting, so they appear as raw bytes
       // in decimal: 0x10 reads as 16.
       i.configuration[36] = 3;
       i.configuration[64] = 0x10;
     },
     {"Configuration byte 36: 0 -> 3", "Configuration byte 64: 0 -> 16"}},
};

TEST(CompareImages, EachKindOfSettingReadsInThePagesWords) {
  const ConfigImage base = Base();
  for (const DiffCase& c : kCases) {
    // Each row starts from a fresh copy, so changes do not add up.
    ConfigImage changed = base;
    c.change(changed);
    EXPECT_EQ(CompareImages(base, changed).differences, c.lines) << c.what;
  }
}

TEST(CompareImages, TheFirmwareVersionIsSaidApartAndIsNoDifference) {
  ConfigImage newer = Base();
  // Raises the last part only: 21 reads as 2.1.
  newer.configuration[47] = 21;
  const ImageComparison comparison = CompareImages(Base(), newer);
  EXPECT_TRUE(comparison.differences.empty());
  EXPECT_EQ(comparison.firmware, "firmware version: 1.0.2.0 -> 1.0.2.1");
  EXPECT_EQ(CompareImages(Base(), Base()).firmware, "");
}

TEST(CompareImages, EveryByteThatDiffersIsSaidSomewhere) {
  for (int byte = 0; byte < kConfigurationBytes; ++byte) {
    // The firmware bytes leave the list of differences empty, so they would fail the check below.
    if (byte == 46 || byte == 47) continue;
    for (int bit = 0; bit < 8; ++bit) {
      ConfigImage changed = Base();
      // One bit at a time, so a bit that is masked away and not reported fails by itself.
      changed.configuration[byte] ^= static_cast<Byte>(1u << bit);
      EXPECT_FALSE(CompareImages(Base(), changed).differences.empty()) << "byte " << byte << " bit " << bit;
    }
  }
  for (int slot = 0; slot < kKeySlots; ++slot) {
    ConfigImage changed = Base();
    // Base holds no GUI key, so adding this one makes a new combination in every slot, empty ones
    // included. The right Control bit would not do: slot 2 already has Control, and the two count
    // as the same.
    changed.modifier[slot] ^= 0x80;
    EXPECT_EQ(CompareImages(Base(), changed).differences.size(), 1u) << "slot " << slot;
  }
}

}  // namespace
}  // namespace rvx51
