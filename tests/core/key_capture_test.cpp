#include "keys/key_capture.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <vector>

namespace rvx51 {
namespace {

// X hardware keycodes of a PC keyboard (evdev code + 8).
// clang-format off
constexpr unsigned kLeftCtrl = 37, kLeftAlt = 64, kRightShift = 62, kRightAlt = 108,
                   kLeftWindows = 133, kRightWindows = 134, kA = 38, kF5 = 71, kEsc = 9;
// clang-format on

// The bits come from the key-down's own state and nothing else; the key from its position.
TEST(CaptureKeyDown, TheEventsStateAndThePositionsUsage) {
  struct Case {
    const char* name;
    KeyDown key;
    Byte modifier;
    Byte usageId;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {"Shift+A", {'A', kA, 0x02}, 0x02, 0x04, " shft+A"},
      {"Ctrl+F5", {WXK_F5, kF5, 0x01}, 0x01, 0x3E, " ctl+F5"},
      {"all three with Esc", {WXK_ESCAPE, kEsc, 0x07}, 0x07, 0x29, " alt+ctl+shft+Esc"},
      {"no modifier in the state, none stored", {WXK_F5 + 4, 75, 0x00}, 0x00, 0x42, " F9"},
      {"the menu key is Application", {WXK_MENU, 135, 0x00}, 0x00, 0x65, " App"},
      {"keypad Enter is not Enter", {WXK_NUMPAD_ENTER, 104, 0x00}, 0x00, 0x58, " NumEnter"},
      {"the key left of 1", {'`', 49, 0x00}, 0x00, 0x35, " ^key"},
      {"the ISO key left of Z, with Shift", {'\\', 94, 0x02}, 0x02, 0x64, " shft+\\|key"},
      {"Mute", {WXK_NONE, 121, 0x00}, 0x00, 0x7F, " Mute"},
      {"keypad =", {WXK_NONE, 125, 0x00}, 0x00, 0x67, " Num="},
      {"Hangul is Lang1", {WXK_NONE, 130, 0x00}, 0x00, 0x90, " Lang1"},
      {"Henkan is International4", {WXK_NONE, 100, 0x00}, 0x00, 0x8A, " Intl4"},
      {"RO is International1", {WXK_NONE, 97, 0x00}, 0x00, 0x87, " Intl1"},
      {"no hardware keycode: the toolkit's code", {'B', 0, 0x06}, 0x06, 0x05, " alt+shft+B"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto captured = CaptureKeyDown(c.key);
    ASSERT_TRUE(captured.has_value()) << c.name;
    EXPECT_TRUE(captured->Available()) << c.name;
    EXPECT_EQ(captured->modifier, c.modifier) << c.name;
    EXPECT_EQ(captured->usageId, c.usageId) << c.name;
    EXPECT_EQ(captured->text, c.text) << c.name;
  }
}

// A key the board sends nothing for is not taken: the Windows keys (whatever is held with them),
// keys the tables do not know.
TEST(CaptureKeyDown, KeysWithoutAUsageAreNotAvailable) {
  const KeyDown keys[] = {{WXK_WINDOWS_LEFT, kLeftWindows, 0x00},
                          {WXK_ALT, kLeftWindows, 0x02},
                          {WXK_WINDOWS_RIGHT, kRightWindows, 0x00},
                          {WXK_NONE, 255, 0x00},
                          {WXK_WINDOWS_LEFT, 0, 0x00},
                          {0x00F6, 0, 0x00}};
  for (const KeyDown& key : keys) {
    const auto captured = CaptureKeyDown(key);
    ASSERT_TRUE(captured.has_value()) << "X keycode " << key.position;
    EXPECT_FALSE(captured->Available()) << "X keycode " << key.position;
  }
}

TEST(CaptureKeyDown, ModifierKeysAloneWait) {
  for (const KeyDown& key :
       {KeyDown{WXK_NONE, kRightAlt, 0}, KeyDown{WXK_ALT, kLeftAlt, 0}, KeyDown{WXK_SHIFT, kRightShift, 0x02},
        KeyDown{WXK_CONTROL, kLeftCtrl, 0}, KeyDown{WXK_SHIFT, 0, 0}})
    EXPECT_FALSE(CaptureKeyDown(key).has_value()) << "X keycode " << key.position;
}

// Windows sends a left Control press, with AltGr's own time stamp, ahead of each AltGr press: the
// system's state then holds left Control down, but it is AltGr's, not the person's.
TEST(HeldModifierKeys, AltGrsOwnLeftControlIsToldFromThePersons) {
  struct Press {
    bool down;
    ModifierKey key;
    long time;
  };
  const Press fakeControl{true, ModifierKey::LeftControl, 500};
  const Press altGr{true, ModifierKey::RightAlt, 500};
  struct Case {
    const char* name;
    std::vector<Press> presses;
    bool altGrDown;
    bool altGrs;  // where the system sends a left Control with AltGr
  };
  const Case cases[] = {
      {"AltGr", {fakeControl, altGr}, true, true},
      {"left Control held, then AltGr", {{true, ModifierKey::LeftControl, 100}, fakeControl, altGr}, true, false},
      {"left Control, then AltGr a moment later", {{true, ModifierKey::LeftControl, 480}, altGr}, true, false},
      {"left Control and AltGr without time stamps",
       {{true, ModifierKey::LeftControl, 0}, {true, ModifierKey::RightAlt, 0}},
       true,
       false},
      {"AltGr released", {fakeControl, altGr, {false, ModifierKey::RightAlt, 0}}, false, false},
      {"Shift between the two presses", {fakeControl, {true, ModifierKey::LeftShift, 500}, altGr}, true, false},
  };
  for (const Case& c : cases) {
    for (bool sendsLeftControl : {true, false}) {
      HeldModifierKeys held(sendsLeftControl);
      for (const Press& p : c.presses) {
        if (p.down)
          held.Press(p.key, p.time);
        else
          held.Release(p.key);
      }
      EXPECT_EQ(held.LeftControlIsAltGrs(c.altGrDown), sendsLeftControl && c.altGrs) << c.name;
    }
  }
}

TEST(HeldModifierKeys, ClearForgetsEveryKey) {
  HeldModifierKeys held;
  held.Press(ModifierKey::RightAlt);
  held.Press(ModifierKey::LeftShift);
  held.Press(ModifierKey::None);
  EXPECT_TRUE(held.IsDown(ModifierKey::RightAlt) && held.IsDown(ModifierKey::LeftShift));
  held.Clear();
  EXPECT_FALSE(held.IsDown(ModifierKey::RightAlt) || held.IsDown(ModifierKey::LeftShift));
}

}  // namespace
}  // namespace rvx51
