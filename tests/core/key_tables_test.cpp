#include "keys/key_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace rvx51 {
namespace {

TEST(SlotKeyText, PrefixesInFixedOrderThenTheUsageName) {
  struct Case {
    Byte modifier, usage;
    const char* text;
  };
  const Case cases[] = {
      {0x03, 0x04, " ctl+shft+A"},
      {0x04, 0x3D, " alt+F4"},
      {0x07, 0x45, " alt+ctl+shft+F12"},
      {0x07, 0x28, " alt+ctl+shft+Enter"},
      {0x00, 0x00, " "},
      {0x08, 0x00, " "},
      {0xF8, 0x04, " A"},
      {0xFF, 0x04, " alt+ctl+shft+A"},
      {0x00, 0x58, " Enter"},
      {0x01, 0xE0, " ctl+"},
      {0x02, 0x31, " shft+\\key"},
      {0x00, 0x35, " ^key"},
      {0x00, 0x64, " "},
      {0x00, 0xFF, " "},
  };
  for (const Case& c : cases) {
    // The last slot, so that a text taken from the wrong slot shows up as " ".
    ConfigImage image;
    image.modifier[127] = c.modifier;
    image.usageId[127] = c.usage;
    EXPECT_EQ(SlotKeyText(image, 127), c.text)
        << "modifier 0x" << std::hex << int{c.modifier} << " usage 0x" << int{c.usage};
    EXPECT_EQ(SlotKeyText(image, 126), " ");
  }
}

TEST(SlotKeyText, LongestTextsAreWhole) {
  ConfigImage image;
  image.modifier[0] = 0x07;
  image.usageId[0] = 0x45;
  EXPECT_EQ(SlotKeyText(image, 0).length(), 17u);
  image.usageId[0] = 0x28;
  EXPECT_EQ(SlotKeyText(image, 0).length(), 19u);
}

TEST(KeyText, CapturedKeyUsesTheSameRule) {
  EXPECT_EQ(KeyText(0x05, "X"), " alt+ctl+X");
  EXPECT_EQ(KeyText(0x02, NameOfVirtualKey(0x74)), " shft+F5");
  EXPECT_EQ(KeyText(0x00, ""), " ");
}

TEST(KeyTables, VirtualKeyToUsageIdAndName) {
  struct Case {
    int virtualKey;
    int usage;
    const char* name;
  };
  const Case cases[] = {
      {0x41, 0x04, "A"},
      {0x5A, 0x1D, "Z"},
      {0x31, 0x1E, "1"},
      {0x39, 0x26, "9"},
      {0x30, 0x27, "0"},
      {0x70, 0x3A, "F1"},
      {0x74, 0x3E, "F5"},
      {0x7B, 0x45, "F12"},
      {0x60, 0x62, "Num0"},
      {0x61, 0x59, "Num1"},
      {0x69, 0x61, "Num9"},
      {0x08, 0x2A, "Bspc"},
      {0x0D, 0x28, "Enter"},
      {0x10, 0xE1, "Shift"},
      {0x11, 0xE0, "Ctrl"},
      {0x12, 0xE2, "Alt"},
      {0x13, 0x48, "Pause"},
      {0x14, 0x39, "CapL"},
      {0x1B, 0x29, "Esc"},
      {0x20, 0x2C, "Spc"},
      {0x21, 0x4B, "PgUp"},
      {0x22, 0x4E, "PgDn"},
      {0x27, 0x4F, "Right"},
      {0x28, 0x51, "Down"},
      {0x2E, 0x4C, "Del"},
      {0x6A, 0x55, "Num*"},
      {0x6E, 0x63, "Num."},
      {0x6F, 0x54, "Num/"},
      {0x90, 0x53, "NumL"},
      {0x91, 0x47, "ScrL"},
      {0xBA, 0x33, ";key"},
      {0xBB, 0x2E, "=+key"},
      {0xBF, 0x38, "/?key"},
      {0xC0, 0x34, "'@key"},
      {0xDB, 0x2F, "[key"},
      {0xDD, 0x30, "]key"},
      {0xDE, 0x32, "#~key"},
      // Keys the board has no usage for.
      {0x00, 0, ""},
      {0x2C, 0, ""},
      {0x5B, 0, ""},
      {0x5C, 0, ""},
      {0x5D, 0, ""},
      {0x6C, 0, ""},
      {0x7C, 0, ""},
      {0xDC, 0, ""},
      {0xDF, 0, ""},
      {0xE2, 0, ""},
      {0xF7, 0, ""},
      // Beyond the tables.
      {248, 0, ""},
      {255, 0, ""},
      {-1, 0, ""},
      {1000, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsageIdOfVirtualKey(c.virtualKey), c.usage) << "key 0x" << std::hex << c.virtualKey;
    EXPECT_EQ(NameOfVirtualKey(c.virtualKey), c.name) << "key 0x" << std::hex << c.virtualKey;
    if (c.virtualKey >= 0 && c.virtualKey < kVirtualKeyCodes) {
      EXPECT_EQ(UsageIDArray[c.virtualKey], c.usage);
      EXPECT_EQ(KeyCodeArray[c.virtualKey], c.name);
    }
  }
}

TEST(KeyTables, NinetyFiveNamedKeysInEachDirection) {
  int namedKeys = 0;
  for (int key = 0; key < kVirtualKeyCodes; ++key) {
    EXPECT_EQ(KeyCodeArray[key].empty(), UsageIDArray[key] == 0) << "key 0x" << std::hex << key;
    namedKeys += !KeyCodeArray[key].empty();
  }
  EXPECT_EQ(namedKeys, 95);

  int namedUsages = 0;
  for (const std::string& name : InvKeyCodeArray) namedUsages += !name.empty();
  EXPECT_EQ(namedUsages, 95);
}

TEST(KeyTables, BothDirectionsAgreeExceptTheModifiersAndThreeUsages) {
  const std::set<int> modifierKeys = {0x10, 0x11, 0x12};
  std::set<int> reached;
  for (int key = 0; key < kVirtualKeyCodes; ++key) {
    const int usage = UsageIDArray[key];
    if (usage == 0) continue;
    EXPECT_TRUE(reached.insert(usage).second) << "usage 0x" << std::hex << usage << " reached twice";
    const std::string expected = modifierKeys.count(key) ? std::string() : KeyCodeArray[key];
    EXPECT_EQ(InvKeyCodeArray[usage], expected) << "key 0x" << std::hex << key;
  }
  std::set<int> unreached;
  for (int usage = 0; usage < kUsageIds; ++usage)
    if (!InvKeyCodeArray[usage].empty() && !reached.count(usage)) unreached.insert(usage);
  EXPECT_EQ(unreached, (std::set<int>{0x31, 0x35, 0x58}));
  EXPECT_EQ(InvKeyCodeArray[0x31], "\\key");
  EXPECT_EQ(InvKeyCodeArray[0x35], "^key");
  EXPECT_EQ(InvKeyCodeArray[0x58], "Enter");
}

TEST(KeyTables, ModifierUsagesHaveNoName) {
  for (int usage = 0xE0; usage <= 0xE7; ++usage) EXPECT_EQ(InvKeyCodeArray[usage], "") << "usage " << usage;
  EXPECT_EQ(InvKeyCodeArray[0], "");
}

}  // namespace
}  // namespace rvx51
