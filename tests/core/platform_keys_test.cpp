#include "keys/platform_keys.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <map>
#include <set>

#include "keys/key_capture.h"
#include "model/key_tables.h"

namespace rvx51 {
namespace {

// X hardware keycodes of a PC keyboard, through the mapping and on into the key tables.
TEST(PlatformKeys, HardwareKeycodeToVirtualKeyUsageAndName) {
  struct Case {
    unsigned xKeycode;
    int virtualKey;
    int usage;
    const char* name;
  };
  const Case cases[] = {
      {9, 0x1B, 0x29, "Esc"},    {67, 0x70, 0x3A, "F1"},     {71, 0x74, 0x3E, "F5"},    {76, 0x79, 0x43, "F10"},
      {95, 0x7A, 0x44, "F11"},   {96, 0x7B, 0x45, "F12"},    {191, 0x7C, 0x68, "F13"},  {202, 0x87, 0x73, "F24"},
      {10, 0x31, 0x1E, "1"},     {18, 0x39, 0x26, "9"},      {19, 0x30, 0x27, "0"},     {20, 0xBD, 0x2D, "-_key"},
      {21, 0xBB, 0x2E, "=+key"}, {22, 0x08, 0x2A, "Bspc"},   {23, 0x09, 0x2B, "Tab"},   {24, 0x51, 0x14, "Q"},
      {33, 0x50, 0x13, "P"},     {34, 0xDB, 0x2F, "[key"},   {35, 0xDD, 0x30, "]key"},  {36, 0x0D, 0x28, "Enter"},
      {66, 0x14, 0x39, "CapL"},  {38, 0x41, 0x04, "A"},      {46, 0x4C, 0x0F, "L"},     {47, 0xBA, 0x33, ";key"},
      {48, 0xC0, 0x34, "'@key"}, {51, 0xDE, 0x32, "#~key"},  {49, 0xDF, 0, ""},         {94, 0xDC, 0, ""},
      {52, 0x5A, 0x1D, "Z"},     {58, 0x4D, 0x10, "M"},      {59, 0xBC, 0x36, ",<key"}, {60, 0xBE, 0x37, ".>key"},
      {61, 0xBF, 0x38, "/?key"}, {50, 0x10, 0xE1, "Shift"},  {62, 0x10, 0xE1, "Shift"}, {37, 0x11, 0xE0, "Ctrl"},
      {105, 0x11, 0xE0, "Ctrl"}, {64, 0x12, 0xE2, "Alt"},    {108, 0x12, 0xE2, "Alt"},  {133, 0x5B, 0, ""},
      {134, 0x5C, 0, ""},        {135, 0x5D, 0, ""},         {65, 0x20, 0x2C, "Spc"},   {107, 0x2C, 0, ""},
      {78, 0x91, 0x47, "ScrL"},  {127, 0x13, 0x48, "Pause"}, {118, 0x2D, 0x49, "Ins"},  {110, 0x24, 0x4A, "Home"},
      {112, 0x21, 0x4B, "PgUp"}, {119, 0x2E, 0x4C, "Del"},   {115, 0x23, 0x4D, "End"},  {117, 0x22, 0x4E, "PgDn"},
      {111, 0x26, 0x52, "Up"},   {113, 0x25, 0x50, "Left"},  {116, 0x28, 0x51, "Down"}, {114, 0x27, 0x4F, "Right"},
      {77, 0x90, 0x53, "NumL"},  {106, 0x6F, 0x54, "Num/"},  {63, 0x6A, 0x55, "Num*"},  {82, 0x6D, 0x56, "Num-"},
      {86, 0x6B, 0x57, "Num+"},  {104, 0x0D, 0x28, "Enter"}, {87, 0x61, 0x59, "Num1"},  {88, 0x62, 0x5A, "Num2"},
      {89, 0x63, 0x5B, "Num3"},  {83, 0x64, 0x5C, "Num4"},   {84, 0x65, 0x5D, "Num5"},  {85, 0x66, 0x5E, "Num6"},
      {79, 0x67, 0x5F, "Num7"},  {80, 0x68, 0x60, "Num8"},   {81, 0x69, 0x61, "Num9"},  {90, 0x60, 0x62, "Num0"},
      {91, 0x6E, 0x63, "Num."},
  };
  for (const Case& c : cases) {
    const int virtualKey = VirtualKeyFromHardwareCode(c.xKeycode);
    EXPECT_EQ(virtualKey, c.virtualKey) << "X keycode " << c.xKeycode;
    EXPECT_EQ(UsageIdOfVirtualKey(virtualKey), c.usage) << "X keycode " << c.xKeycode;
    EXPECT_EQ(NameOfVirtualKey(virtualKey), c.name) << "X keycode " << c.xKeycode;
  }
}

TEST(PlatformKeys, PositionsWithoutAKeyGiveZero) {
  // 0..7 lie below the X range, 8 is no key, 121 is the mute key, the rest lie beyond.
  for (unsigned xKeycode : {0u, 1u, 7u, 8u, 121u, 255u, 256u, 1000u, 0xFFFFFFFFu})
    EXPECT_EQ(VirtualKeyFromHardwareCode(xKeycode), 0) << "X keycode " << xKeycode;
}

TEST(PlatformKeys, EveryNamedKeyHasAPosition) {
  std::set<int> reachable;
  for (unsigned xKeycode = 0; xKeycode < 256; ++xKeycode) reachable.insert(VirtualKeyFromHardwareCode(xKeycode));
  for (int key = 0; key < kVirtualKeyCodes; ++key)
    if (!KeyCodeArray[key].empty()) {
      EXPECT_TRUE(reachable.count(key)) << KeyCodeArray[key] << " has no position";
    }
}

TEST(PlatformKeys, OnlyTwinKeysShareAVirtualKey) {
  std::map<int, int> positions;
  for (unsigned xKeycode = 0; xKeycode < 256; ++xKeycode)
    if (const int key = VirtualKeyFromHardwareCode(xKeycode)) ++positions[key];
  const std::map<int, int> twins = {{0x0D, 2}, {0x10, 2}, {0x11, 2}, {0x12, 2}};
  for (const auto& [key, count] : positions) {
    const auto twin = twins.find(key);
    EXPECT_EQ(count, twin == twins.end() ? 1 : twin->second) << "virtual key 0x" << std::hex << key;
  }
}

// A Windows key message's lParam: repeat count 1, the scan code, the extended-key bit.
constexpr unsigned WindowsFlags(unsigned scan, bool extended = false) {
  return 1u | scan << 16 | (extended ? 1u << 24 : 0u);
}
constexpr bool kExtended = true;

// Scan codes as Windows reports them, onto the X keycode of the same key, and so on into the
// same virtual key whatever the layout's own virtual key says.
TEST(PlatformKeys, WindowsScanCodeToPosition) {
  struct Case {
    int virtualKey;  // what the layout reports
    unsigned flags;
    unsigned xKeycode;
    int positionsKey;  // the UK layout's virtual key at that position, 0 for none
  };
  const Case cases[] = {
      {0x1B, WindowsFlags(0x01), 9, 0x1B},
      {'A', WindowsFlags(0x1E), 38, 'A'},
      {'Q', WindowsFlags(0x1E), 38, 'A'},                // AZERTY: Q sits where A is
      {'Z', WindowsFlags(0x15), 29, 'Y'},                // QWERTZ: Z sits where Y is
      {0xDC, WindowsFlags(0x29), 49, 0xDF},              // QWERTZ's caret key, left of 1
      {0x70, WindowsFlags(0x3B), 67, 0x70},              // F1
      {0x7A, WindowsFlags(0x57), 95, 0x7A},              // F11
      {0x7B, WindowsFlags(0x58), 96, 0x7B},              // F12
      {0x7C, WindowsFlags(0x64), 191, 0x7C},             // F13
      {0x87, WindowsFlags(0x76), 202, 0x87},             // F24
      {0xE2, WindowsFlags(0x56), 94, 0xDC},              // the ISO key left of Z
      {0x11, WindowsFlags(0x1D), 37, 0x11},              // left Control
      {0x11, WindowsFlags(0x1D, kExtended), 105, 0x11},  // right Control
      {0x12, WindowsFlags(0x38), 64, 0x12},              // left Alt
      {0x12, WindowsFlags(0x38, kExtended), 108, 0x12},  // AltGr
      {0xE4, WindowsFlags(0x68), 108, 0x12},             // AltGr under Wine with a German X layout
      {0x80, WindowsFlags(0x68), 195, 0x80},             // F17, the scan code Wine lends its AltGr
      {0x10, WindowsFlags(0x2A), 50, 0x10},              // left Shift
      {0x10, WindowsFlags(0x36), 62, 0x10},              // right Shift
      {0x5B, WindowsFlags(0x5B, kExtended), 133, 0x5B},  // left Windows key
      {0x5C, WindowsFlags(0x5C, kExtended), 134, 0x5C},  // right Windows key
      {0x5D, WindowsFlags(0x5D, kExtended), 135, 0x5D},  // menu key
      {0x0D, WindowsFlags(0x1C), 36, 0x0D},              // Enter
      {0x0D, WindowsFlags(0x1C, kExtended), 104, 0x0D},  // keypad Enter
      {0x6F, WindowsFlags(0x35, kExtended), 106, 0x6F},  // keypad /
      {0x6A, WindowsFlags(0x37), 63, 0x6A},              // keypad *
      {0x2C, WindowsFlags(0x37, kExtended), 107, 0x2C},  // Print Screen
      {0x2C, WindowsFlags(0x54), 107, 0x2C},             // Alt+Print Screen (SysRq)
      {0x90, WindowsFlags(0x45, kExtended), 77, 0x90},   // NumLock
      {0x13, WindowsFlags(0x45), 127, 0x13},             // Pause: NumLock's scan code
      {0x03, WindowsFlags(0x46, kExtended), 127, 0x13},  // Ctrl+Pause (Break)
      {0x91, WindowsFlags(0x46), 78, 0x91},              // Scroll Lock
      {0x24, WindowsFlags(0x47, kExtended), 110, 0x24},  // Home
      {0x24, WindowsFlags(0x47), 79, 0x67},              // keypad 7, NumLock off
      {0x67, WindowsFlags(0x47), 79, 0x67},              // keypad 7, NumLock on
      {0x2E, WindowsFlags(0x53, kExtended), 119, 0x2E},  // Delete
      {0x2E, WindowsFlags(0x53), 91, 0x6E},              // keypad . with NumLock off
      {0x26, WindowsFlags(0x48, kExtended), 111, 0x26},  // Up
      {0x22, WindowsFlags(0x51, kExtended), 117, 0x22},  // Page Down
      {0x41, WindowsFlags(0), 0, 0},                     // no scan code: the toolkit's code decides
      {0x10, WindowsFlags(0x2A, kExtended), 0, 0},       // the extra Shift sent with Print Screen
      {0, WindowsFlags(0x55), 0, 0},
  };
  for (const Case& c : cases) {
    const unsigned position = HardwareCodeFromWindowsKey(c.virtualKey, c.flags);
    EXPECT_EQ(position, c.xKeycode) << "lParam 0x" << std::hex << c.flags;
    EXPECT_EQ(VirtualKeyFromHardwareCode(position), c.positionsKey) << "lParam 0x" << std::hex << c.flags;
  }
}

// Every key of a 105-key ISO keyboard by the set-1 scan code Windows reports for it, onto the
// usage of the key at that position; Pause comes with NumLock's scan code and its own virtual key.
TEST(PlatformKeys, EveryKeyOfAnIsoKeyboardByItsWindowsScanCode) {
  struct Case {
    unsigned scan;
    bool extended;
    int usage;
  };
  // clang-format off
  const Case cases[] = {
      {0x01, false, 0x29},
      {0x3B, false, 0x3A}, {0x3C, false, 0x3B}, {0x3D, false, 0x3C}, {0x3E, false, 0x3D}, {0x3F, false, 0x3E},
      {0x40, false, 0x3F}, {0x41, false, 0x40}, {0x42, false, 0x41}, {0x43, false, 0x42}, {0x44, false, 0x43},
      {0x57, false, 0x44}, {0x58, false, 0x45},
      {0x29, false, 0x35}, {0x02, false, 0x1E}, {0x03, false, 0x1F}, {0x04, false, 0x20}, {0x05, false, 0x21},
      {0x06, false, 0x22}, {0x07, false, 0x23}, {0x08, false, 0x24}, {0x09, false, 0x25}, {0x0A, false, 0x26},
      {0x0B, false, 0x27}, {0x0C, false, 0x2D}, {0x0D, false, 0x2E}, {0x0E, false, 0x2A},
      {0x0F, false, 0x2B}, {0x10, false, 0x14}, {0x11, false, 0x1A}, {0x12, false, 0x08}, {0x13, false, 0x15},
      {0x14, false, 0x17}, {0x15, false, 0x1C}, {0x16, false, 0x18}, {0x17, false, 0x0C}, {0x18, false, 0x12},
      {0x19, false, 0x13}, {0x1A, false, 0x2F}, {0x1B, false, 0x30}, {0x1C, false, 0x28},
      {0x3A, false, 0x39}, {0x1E, false, 0x04}, {0x1F, false, 0x16}, {0x20, false, 0x07}, {0x21, false, 0x09},
      {0x22, false, 0x0A}, {0x23, false, 0x0B}, {0x24, false, 0x0D}, {0x25, false, 0x0E}, {0x26, false, 0x0F},
      {0x27, false, 0x33}, {0x28, false, 0x34}, {0x2B, false, 0x32},
      {0x56, false, 0x64}, {0x2C, false, 0x1D}, {0x2D, false, 0x1B}, {0x2E, false, 0x06}, {0x2F, false, 0x19},
      {0x30, false, 0x05}, {0x31, false, 0x11}, {0x32, false, 0x10}, {0x33, false, 0x36}, {0x34, false, 0x37},
      {0x35, false, 0x38},
      {0x39, false, 0x2C}, {0x5D, true, 0x65}, {0x5B, true, 0}, {0x5C, true, 0},
      {0x37, true, 0x46}, {0x46, false, 0x47},
      {0x52, true, 0x49}, {0x47, true, 0x4A}, {0x49, true, 0x4B}, {0x53, true, 0x4C}, {0x4F, true, 0x4D},
      {0x51, true, 0x4E}, {0x48, true, 0x52}, {0x4B, true, 0x50}, {0x50, true, 0x51}, {0x4D, true, 0x4F},
      {0x45, true, 0x53}, {0x35, true, 0x54}, {0x37, false, 0x55}, {0x4A, false, 0x56}, {0x4E, false, 0x57},
      {0x1C, true, 0x58}, {0x47, false, 0x5F}, {0x48, false, 0x60}, {0x49, false, 0x61}, {0x4B, false, 0x5C},
      {0x4C, false, 0x5D}, {0x4D, false, 0x5E}, {0x4F, false, 0x59}, {0x50, false, 0x5A}, {0x51, false, 0x5B},
      {0x52, false, 0x62}, {0x53, false, 0x63},
  };
  // clang-format on
  for (const Case& c : cases) {
    const unsigned position = HardwareCodeFromWindowsKey(0, WindowsFlags(c.scan, c.extended));
    EXPECT_EQ(UsageFromHardwareCode(position), c.usage) << "scan 0x" << std::hex << c.scan << " " << c.extended;
  }
  EXPECT_EQ(UsageFromHardwareCode(HardwareCodeFromWindowsKey(0x13, WindowsFlags(0x45))), 0x48) << "Pause";
}

// Wine lends the scan codes of F13 and up to keys of an X layout it cannot place: a key there is
// taken as F13 to F24 only when Windows says it is one.
TEST(PlatformKeys, AScanCodeOfF13ToF24IsThatKeyOnlyWithItsVirtualKey) {
  EXPECT_EQ(UsageFromHardwareCode(HardwareCodeFromWindowsKey(0x7C, WindowsFlags(0x64))), 0x68) << "F13";
  EXPECT_EQ(UsageFromHardwareCode(HardwareCodeFromWindowsKey(0x87, WindowsFlags(0x76))), 0x73) << "F24";
  EXPECT_EQ(HardwareCodeFromWindowsKey(0xDE, WindowsFlags(0x64)), 0u) << "the German layout's Ä under Wine";
  EXPECT_EQ(HardwareCodeFromWindowsKey(0xC0, WindowsFlags(0x63)), 0u) << "and its Ö";
  EXPECT_EQ(HardwareCodeFromWindowsKey(0x92, WindowsFlags(0x6A)), 0u) << "keypad = under Wine";
}

TEST(PlatformKeys, EveryNamedKeyHasAWindowsScanCode) {
  std::set<int> reachable;
  for (unsigned scan = 0; scan < 256; ++scan)
    for (bool extended : {false, true})
      reachable.insert(VirtualKeyFromHardwareCode(HardwareCodeFromWindowsKey(0, WindowsFlags(scan, extended))));
  reachable.insert(VirtualKeyFromHardwareCode(HardwareCodeFromWindowsKey(0x13, WindowsFlags(0x45))));
  for (int key = 0; key < kVirtualKeyCodes; ++key)
    if (!KeyCodeArray[key].empty()) {
      EXPECT_TRUE(reachable.count(key)) << KeyCodeArray[key] << " has no scan code";
    }
}

TEST(PlatformKeys, ToolkitCodeWhenNoHardwareKeycode) {
  struct Case {
    int wxKeyCode;
    int virtualKey;
  };
  const Case cases[] = {
      {'A', 0x41},
      {'a', 0x41},
      {'z', 0x5A},
      {'0', 0x30},
      {'5', 0x35},
      {WXK_F1, 0x70},
      {WXK_F5, 0x74},
      {WXK_F24, 0x87},
      {WXK_ESCAPE, 0x1B},
      {WXK_RETURN, 0x0D},
      {WXK_BACK, 0x08},
      {WXK_TAB, 0x09},
      {WXK_SPACE, 0x20},
      {WXK_DELETE, 0x2E},
      {WXK_INSERT, 0x2D},
      {WXK_PAGEUP, 0x21},
      {WXK_PAGEDOWN, 0x22},
      {WXK_LEFT, 0x25},
      {WXK_DOWN, 0x28},
      {WXK_SHIFT, 0x10},
      {WXK_CONTROL, 0x11},
      {WXK_ALT, 0x12},
      {WXK_CAPITAL, 0x14},
      {WXK_PAUSE, 0x13},
      {WXK_PRINT, 0x2C},
      {WXK_SNAPSHOT, 0x2C},
      {WXK_NUMLOCK, 0x90},
      {WXK_SCROLL, 0x91},
      {WXK_WINDOWS_LEFT, 0x5B},
      {WXK_WINDOWS_RIGHT, 0x5C},
      {WXK_MENU, 0x5D},
      {WXK_NUMPAD0, 0x60},
      {WXK_NUMPAD9, 0x69},
      {WXK_NUMPAD_END, 0x61},
      {WXK_NUMPAD_INSERT, 0x60},
      {WXK_NUMPAD_PAGEUP, 0x69},
      {WXK_NUMPAD_DELETE, 0x6E},
      {WXK_NUMPAD_DECIMAL, 0x6E},
      {WXK_NUMPAD_ENTER, 0x0D},
      {WXK_NUMPAD_ADD, 0x6B},
      {WXK_NUMPAD_DIVIDE, 0x6F},
      {';', 0xBA},
      {':', 0xBA},
      {'\'', 0xC0},
      {'@', 0xC0},
      {'#', 0xDE},
      {'`', 0xDF},
      {'\\', 0xDC},
      {'-', 0xBD},
      {'/', 0xBF},
      {WXK_NONE, 0},
      {WXK_SPECIAL1, 0},
      {0xA3, 0},
      {-1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromToolkitCode(c.wxKeyCode), c.virtualKey) << "key code " << c.wxKeyCode;
    EXPECT_EQ(VirtualKeyFromKeyEvent(c.wxKeyCode, 0), c.virtualKey) << "key code " << c.wxKeyCode;
  }
}

TEST(PlatformKeys, PositionWinsOverTheLayoutsKeyCode) {
  struct Case {
    int wxKeyCode;
    unsigned rawFlags;
    int virtualKey;
  };
  const Case cases[] = {
      {'A', 24, 0x51},                // AZERTY: A sits where Q is
      {'Q', 38, 0x41},                // and Q where A is
      {'Y', 52, 0x5A},                // QWERTZ: Y sits where Z is
      {'^', 49, 0xDF},                // QWERTZ's caret key, left of 1
      {WXK_NUMPAD_END, 87, 0x61},     // NumLock off
      {WXK_NUMPAD1, 87, 0x61},        // NumLock on
      {WXK_NUMPAD_DELETE, 91, 0x6E},  // NumLock off
      {WXK_F5, 121, 0x74},            // a position without a virtual key: the key code decides
      {WXK_NONE, 121, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromKeyEvent(c.wxKeyCode, c.rawFlags), c.virtualKey)
        << "key code " << c.wxKeyCode << ", raw flags " << c.rawFlags;
}

// What GTK reports for each key (measured): AltGr has no key code, the Windows keys WXK_ALT.
TEST(PlatformKeys, ModifierKeysByPosition) {
  struct Case {
    int wxKeyCode;
    unsigned xKeycode;
    ModifierKey key;
  };
  const Case cases[] = {
      {WXK_CONTROL, 37, ModifierKey::LeftControl},
      {WXK_SHIFT, 50, ModifierKey::LeftShift},
      {WXK_ALT, 64, ModifierKey::LeftAlt},
      {WXK_CONTROL, 105, ModifierKey::RightControl},
      {WXK_SHIFT, 62, ModifierKey::RightShift},
      {WXK_ALT, 108, ModifierKey::RightAlt},   // US layout: Alt_R
      {WXK_NONE, 108, ModifierKey::RightAlt},  // UK layout: AltGr (ISO_Level3_Shift)
      {WXK_ALT, 133, ModifierKey::None},       // left Windows key
      {WXK_ALT, 134, ModifierKey::None},       // right Windows key
      {WXK_WINDOWS_LEFT, 133, ModifierKey::None},
      {WXK_ALT, 204, ModifierKey::None},  // a code with no key of its own
      {WXK_CAPITAL, 66, ModifierKey::None},
      {'A', 38, ModifierKey::None},
      // No hardware keycode: the toolkit's key code decides.
      {WXK_CONTROL, 0, ModifierKey::LeftControl},
      {WXK_SHIFT, 0, ModifierKey::LeftShift},
      {WXK_ALT, 0, ModifierKey::LeftAlt},
      {WXK_WINDOWS_LEFT, 0, ModifierKey::None},
      {WXK_MENU, 0, ModifierKey::None},
      {WXK_NONE, 0, ModifierKey::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModifierKeyOf(c.wxKeyCode, c.xKeycode), c.key)
        << "key code " << c.wxKeyCode << ", X keycode " << c.xKeycode;
}

}  // namespace

// Wine's AltGr brings no fake left Control: a left Control held with it is the person's and stays.
TEST(PlatformKeys, OnlyWindowsOwnAltGrComesWithAFakeLeftControl) {
  EXPECT_EQ(AltGrRuleTime(0xE4, WindowsFlags(0x68), 500), kAltGrSendsLeftControl ? 0 : 500);
  EXPECT_EQ(AltGrRuleTime(0x12, WindowsFlags(0x38, true), 500), 500);
  HeldModifierKeys held(kAltGrSendsLeftControl);
  held.Press(ModifierKey::LeftControl, AltGrRuleTime(0x11, WindowsFlags(0x1D), 500));
  held.Press(ModifierKey::RightAlt, AltGrRuleTime(0xE4, WindowsFlags(0x68), 500));
  EXPECT_TRUE(held.IsDown(ModifierKey::LeftControl));
}

}  // namespace rvx51
