/*
 * Checks three lookups against each other: virtual key code to usage id, virtual key code to name,
 * and usage id to name. The text cases put modifier prefixes in front of those names, from a slot
 * of an image or from loose values. The last cases filter the list a key is chosen from and pick a
 * best match, working with positions in that list. The tables are only read and images are local
 * to a test, so the tests need no order.
 */
#include "model/key_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace rvx51 {
namespace {

// A text is one space, then alt+, ctl+, shft+ and gui+ in that order whatever the bits' own order,
// then the name. Two bits of one kind give one prefix: 0xFF sets all eight and shows four.
TEST(SlotKeyText, PrefixesInFixedOrderThenTheUsageName) {
  struct Case {
    Byte modifier, usage;
    const char* text;
  };
  // A usage without a name still shows its modifiers: 0x01 with 0xE0 ends after ctl+. 0xA4 and
  // 0xA5 stand on the two sides of the last named usage.
  const Case cases[] = {
      {0x03, 0x04, " ctl+shft+A"},
      {0x04, 0x3D, " alt+F4"},
      {0x07, 0x45, " alt+ctl+shft+F12"},
      {0x07, 0x28, " alt+ctl+shft+Enter"},
      {0x00, 0x00, " "},
      // Bits capture never stores, from a file or a board: the right-hand ones show as the
      // left-hand ones, the GUI bits as "gui+".
      {0x08, 0x00, " gui+"},
      {0x08, 0x04, " gui+A"},
      {0x80, 0x04, " gui+A"},
      {0x10, 0x3E, " ctl+F5"},
      {0x20, 0x3E, " shft+F5"},
      {0x40, 0x3E, " alt+F5"},
      {0x12, 0x3E, " ctl+shft+F5"},
      {0xF8, 0x04, " alt+ctl+shft+gui+A"},
      {0xFF, 0x04, " alt+ctl+shft+gui+A"},
      {0x00, 0x58, " NumEnter"},
      {0x01, 0xE0, " ctl+"},
      {0x02, 0x31, " shft+\\key"},
      {0x00, 0x35, " ^key"},
      {0x00, 0x64, " \\|key"},
      {0x07, 0x68, " alt+ctl+shft+F13"},
      {0x01, 0x73, " ctl+F24"},
      {0x00, 0x65, " App"},
      {0x00, 0x87, " Intl1"},
      {0x00, 0x98, " Lang9"},
      {0x04, 0xA4, " alt+ExSel"},
      {0x00, 0xA5, " "},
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

// The space and the prefixes take 1 + 4 + 4 + 5 = 14 characters; F12 makes 17 and Enter 19. A text
// cut shorter would fail here.
TEST(SlotKeyText, LongestTextsAreWhole) {
  ConfigImage image;
  image.modifier[0] = 0x07;
  image.usageId[0] = 0x45;
  EXPECT_EQ(SlotKeyText(image, 0).length(), 17u);
  image.usageId[0] = 0x28;
  EXPECT_EQ(SlotKeyText(image, 0).length(), 19u);
}

// KeyText gets the name from its caller instead of from a slot. 0x05 is Control (0x01) and Alt
// (0x04), yet Alt comes first; with no bits and no name the space remains.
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
  // Codes and usages do not run in step: 1 to 9 map from 0x31-0x39 to 0x1E-0x26, but 0, with the
  // lower code 0x30, follows them at 0x27. On the keypad, Num0 at 0x62 likewise follows Num9 at
  // 0x61.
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
      // F13 to F24, which only Windows' own key codes name.
      {0x7C, 0x68, "F13"},
      {0x87, 0x73, "F24"},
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
    // The lookups take any int and give 0 and an empty name outside the tables; the arrays are
    // indexed directly, so they need this range check.
    if (c.virtualKey >= 0 && c.virtualKey < kVirtualKeyCodes) {
      EXPECT_EQ(UsageIDArray[c.virtualKey], c.usage);
      EXPECT_EQ(KeyCodeArray[c.virtualKey], c.name);
    }
  }
}

// The key table's 95 keys and F13 to F24; every usage id the board sends has a name, of at most
// 8 characters, and no two share one.
TEST(KeyTables, NamedKeysInEachDirection) {
  int namedKeys = 0;
  for (int key = 0; key < kVirtualKeyCodes; ++key) {
    // Usage 0 means no key, so a code must have both a usage and a name or neither.
    EXPECT_EQ(KeyCodeArray[key].empty(), UsageIDArray[key] == 0) << "key 0x" << std::hex << key;
    namedKeys += !KeyCodeArray[key].empty();
  }
  EXPECT_EQ(namedKeys, 95 + 12);

  std::set<std::string> names;
  for (int usage = 0; usage < kUsageIds; ++usage) {
    const std::string& name = InvKeyCodeArray[usage];
    const bool sendable = usage >= kFirstSendableUsage && usage <= kLastSendableUsage;
    EXPECT_EQ(name.empty(), !sendable) << "usage 0x" << std::hex << usage;
    EXPECT_LE(name.size(), 8u) << name;
    if (!name.empty()) {
      EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
  }
}

// The first loop follows codes to their usage and back to a name, collecting the usages reached.
// The second finds named usages no code leads to, which must be exactly the expected set.
TEST(KeyTables, BothDirectionsAgreeExceptTheModifiersAndThreeUsages) {
  const std::set<int> modifierKeys = {0x10, 0x11, 0x12};
  std::set<int> reached;
  for (int key = 0; key < kVirtualKeyCodes; ++key) {
    const int usage = UsageIDArray[key];
    if (usage == 0) continue;
    EXPECT_TRUE(reached.insert(usage).second) << "usage 0x" << std::hex << usage << " reached twice";
    // Shift, Ctrl and Alt come back empty: 0x10 leads to usage 0xE1, which has no name, because
    // modifiers are shown as prefixes.
    const std::string expected = modifierKeys.count(key) ? std::string() : KeyCodeArray[key];
    EXPECT_EQ(InvKeyCodeArray[usage], expected) << "key 0x" << std::hex << key;
  }
  std::set<int> unreached;
  for (int usage = 0; usage < kUsageIds; ++usage)
    if (!InvKeyCodeArray[usage].empty() && !reached.count(usage)) unreached.insert(usage);
  // Beyond the three the key table names, those named after the HID usage tables but F13 to F24.
  std::set<int> expected = {0x31, 0x35, 0x58};
  for (int usage : {0x46, 0x64, 0x65, 0x66, 0x67}) expected.insert(usage);
  // F13 to F24, usages 0x68 to 0x73, lie in the gap between these two loops because codes 0x7C to
  // 0x87 reach them.
  for (int usage = 0x74; usage <= kLastSendableUsage; ++usage) expected.insert(usage);
  EXPECT_EQ(unreached, expected);
  EXPECT_EQ(InvKeyCodeArray[0x31], "\\key");
  EXPECT_EQ(InvKeyCodeArray[0x35], "^key");
  EXPECT_EQ(InvKeyCodeArray[0x58], "NumEnter");
}

TEST(KeyTables, ModifierUsagesHaveNoName) {
  for (int usage = 0xE0; usage <= 0xE7; ++usage) EXPECT_EQ(InvKeyCodeArray[usage], "") << "usage " << usage;
  EXPECT_EQ(InvKeyCodeArray[0], "");
}

// Choose key's list: the key table's keys by usage id, then the rest of the keyboard page.
TEST(ChoosableKeys, EverySendableUsageOnceKeyTableFirst) {
  const std::vector<ChoosableKey>& keys = ChoosableKeys();
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kLastSendableUsage - kFirstSendableUsage + 1));
  std::set<int> usages;
  for (const ChoosableKey& key : keys) {
    EXPECT_TRUE(usages.insert(key.usageId).second);
    EXPECT_EQ(key.name, InvKeyCodeArray[key.usageId]);
  }
  EXPECT_EQ(keys.front().name, "A");
  // This 95 is another sum than the count of named codes: Shift, Ctrl and Alt drop out, leaving
  // 92, and 0x31, 0x35 and 0x58, which no code reaches, come in.
  EXPECT_EQ(keys[94].name, "Num.") << "the last of the key table's 95";
  EXPECT_EQ(keys[95].name, "PrtSc");
  EXPECT_EQ(keys[98].name, "Power");
  EXPECT_EQ(keys[100].name, "F13");
  EXPECT_EQ(keys.back().name, "ExSel");
  // Usages rise within each part and drop once where the parts meet: Num. is 0x63 at position 94,
  // PrtSc 0x46 at 95.
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (i != 95) {
      EXPECT_LT(keys[i - 1].usageId, keys[i].usageId) << keys[i].name;
    }
}

TEST(ChoosableKeys, FilterByNameOrUsageNameIgnoringCase) {
  const std::vector<ChoosableKey>& keys = ChoosableKeys();
  const auto names = [&](const std::string& filter) {
    std::vector<std::string> out;
    for (int i : KeysMatching(keys, filter)) out.push_back(keys[static_cast<std::size_t>(i)].name);
    return out;
  };
  const auto best = [&](const std::string& filter) {
    // BestMatch picks among the positions already matched and answers with a position in the full
    // list, negative when nothing matched.
    const int i = BestMatch(keys, KeysMatching(keys, filter), filter);
    return i < 0 ? std::string("(none)") : keys[static_cast<std::size_t>(i)].name;
  };
  struct Case {
    const char* filter;
    std::vector<std::string> names;
    const char* best;
  };
  // Matches keep the list's order. The filter f2 finds F2 and F20 to F24 but not F12, where a 1
  // comes between; application finds App through its longer usage name.
  const Case cases[] = {
      {"f2", {"F2", "F20", "F21", "F22", "F23", "F24"}, "F2"},
      {" F13 ", {"F13"}, "F13"},
      {"application", {"App"}, "App"},
      {"INTERNATIONAL 3", {"Intl3"}, "Intl3"},
      {"lang1", {"Lang1"}, "Lang1"},
      {"enter", {"Enter", "NumEnter"}, "Enter"},
      {"volume", {"VolUp", "VolDn"}, "VolUp"},
      {"\\", {"\\key", "\\|key"}, "\\key"},
      {"no such key", {}, "(none)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names(c.filter), c.names) << c.filter;
    EXPECT_EQ(best(c.filter), c.best) << c.filter;
  }
  EXPECT_EQ(KeysMatching(keys, "").size(), keys.size());
  EXPECT_EQ(KeysMatching(keys, "  ").size(), keys.size());
}

TEST(ChoosableKeys, ModifierBitsAsCaptureStoresThem) {
  // The arguments are Control, Shift, Alt, the order of the bits and not of the text's prefixes;
  // all are bool, so a swap would still compile.
  EXPECT_EQ(ModifierBits(false, false, false), 0x00);
  EXPECT_EQ(ModifierBits(true, false, false), kModCtrl);
  EXPECT_EQ(ModifierBits(false, true, true), kModShift | kModAlt);
  EXPECT_EQ(ModifierBits(true, true, true), 0x07);
}

}  // namespace
}  // namespace rvx51
