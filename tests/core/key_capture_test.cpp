/*
 * Checks which modifier bits and which text are stored when a key is pressed in the capture
 * window. Each case is a list of key events that Press plays through one HeldModifierKeys, and the
 * result of the last key down is compared. Hardware keycodes tell left from right and AltGr from
 * Alt, while the toolkit's flags fill in for keys pressed before the window could see them. The
 * cases with time stamps cover the extra Control press that Windows sends with AltGr. The bits are
 * 1 for Control, 2 for Shift and 4 for Alt.
 */
#include "keys/key_capture.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <vector>

namespace rvx51 {
namespace {

// X hardware keycodes of a PC keyboard (evdev code + 8).
// clang-format off
constexpr unsigned kLeftCtrl = 37, kLeftShift = 50, kLeftAlt = 64, kRightCtrl = 105, kRightShift = 62,
                   kRightAlt = 108, kLeftWindows = 133, kA = 38, kF5 = 71, kEsc = 9;
// clang-format on

struct Step {
  bool down;
  int keyCode;
  unsigned xKeycode;
  bool ctrl = false, shift = false, alt = false;  // the toolkit's flags on the event
  // Two events with time 0 don't count as simultaneous, so steps that leave it out never look like
  // a Control press sent along with AltGr.
  long time = 0;
};

struct Case {
  const char* name;
  std::vector<Step> steps;  // the last one is the key that is captured
  Byte modifier;
  const char* text;
};

// Runs the steps through the held keys as the frame's key handlers do.
std::optional<CapturedKey> Press(const std::vector<Step>& steps, bool altGrSendsLeftControl = false) {
  // New for every call, so no key stays held from one case to the next.
  HeldModifierKeys held(altGrSendsLeftControl);
  std::optional<CapturedKey> captured;
  for (const Step& s : steps) {
    // Key downs reach the held keys through CaptureKeyDown, which both notes a modifier and
    // decides whether a key was captured. Each one overwrites the result, so a modifier pressed
    // last leaves it empty; a release leaves the result alone.
    if (s.down)
      captured = CaptureKeyDown({s.keyCode, s.xKeycode, s.ctrl, s.shift, s.alt, s.time}, held);
    else
      held.Release(ModifierKeyOf(s.keyCode, s.xKeycode));
  }
  return captured;
}

// Held keys come first and flags second. With only AltGr held, the Control flag that GTK sets is
// left out and the result is 0x04; with left Ctrl held as well it counts, giving 0x05. The Windows
// key arrives with the code for Alt, and only its hardware keycode, 133, shows that it is no
// modifier.
TEST(CaptureKeyDown, BitsFromTheKeysHeld) {
  // clang-format off
  const Case cases[] = {
      {"AltGr held with A: no Alt flag, still Alt",
       {{true, WXK_NONE, kRightAlt}, {true, 'A', kA}}, 0x04, " alt+A"},
      {"AltGr pressed and released, then A",
       {{true, WXK_NONE, kRightAlt}, {false, WXK_NONE, kRightAlt}, {true, 'A', kA}}, 0x00, " A"},
      {"right Ctrl and right Shift with F5",
       {{true, WXK_CONTROL, kRightCtrl}, {true, WXK_SHIFT, kRightShift}, {true, WXK_F5, kF5}}, 0x03,
       " ctl+shft+F5"},
      {"left Ctrl released, right Ctrl still held",
       {{true, WXK_CONTROL, kLeftCtrl},
        {true, WXK_CONTROL, kRightCtrl},
        {false, WXK_CONTROL, kLeftCtrl},
        {true, WXK_ESCAPE, kEsc}},
       0x01, " ctl+Esc"},
      {"all six held", {{true, WXK_CONTROL, kLeftCtrl}, {true, WXK_SHIFT, kLeftShift}, {true, WXK_ALT, kLeftAlt},
                        {true, WXK_CONTROL, kRightCtrl}, {true, WXK_SHIFT, kRightShift}, {true, WXK_NONE, kRightAlt},
                        {true, WXK_F5, kF5}}, 0x07, " alt+ctl+shft+F5"},
      {"AltGr with A as GTK reports it: Control and Alt flags, only AltGr held",
       {{true, WXK_NONE, kRightAlt}, {true, 'A', kA, true, false, true}}, 0x04, " alt+A"},
      {"Shift held since before the window had the keyboard: only the flag says so",
       {{true, 'A', kA, false, true, false}}, 0x02, " shft+A"},
      {"Ctrl held since before the window had the keyboard", {{true, WXK_F5, kF5, true, false, false}}, 0x01,
       " ctl+F5"},
      {"left Ctrl held with AltGr: both bits",
       {{true, WXK_CONTROL, kLeftCtrl}, {true, WXK_NONE, kRightAlt}, {true, 'A', kA, true, false, true}}, 0x05,
       " alt+ctl+A"},
      {"the Windows key is a key, not a modifier", {{true, WXK_ALT, kLeftWindows}}, 0x00, " "},
      {"Shift held with the Windows key", {{true, WXK_SHIFT, kLeftShift}, {true, WXK_ALT, kLeftWindows}}, 0x02,
       " shft+"},
      {"no hardware keycode: the toolkit's code and flags", {{true, WXK_ALT, 0}, {true, 'B', 0, false, true}}, 0x06,
       " alt+shft+B"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto captured = Press(c.steps);
    ASSERT_TRUE(captured.has_value()) << c.name;
    EXPECT_EQ(captured->modifier, c.modifier) << c.name;
    // The prefixes come in the order alt, ctl, shft, whatever order the keys were pressed in. A
    // key without a name leaves just the prefixes.
    EXPECT_EQ(captured->text, c.text) << c.name;
  }
}

// Windows sends a left Control press with AltGr's own time stamp ahead of each AltGr press (and
// its release with AltGr's); the Control and Alt flags are both set while AltGr is held.
TEST(CaptureKeyDown, AltGrsOwnLeftControlIsTakenBackWhereTheSystemSendsIt) {
  // Shares time 500 with the AltGr press below. That equal stamp, with no other press between, is
  // what marks it as sent by the system.
  const Step fakeControl{true, WXK_CONTROL, kLeftCtrl, false, false, false, 500};
  const Step altGr{true, WXK_ALT, kRightAlt, true, false, false, 500};
  const Step aUnderAltGr{true, 'A', kA, true, false, true, 510};
  const Step altGrUp{false, WXK_ALT, kRightAlt};
  const Step controlUp{false, WXK_CONTROL, kLeftCtrl};
  struct WindowsCase {
    const char* name;
    std::vector<Step> steps;
    Byte windows;  // with the fake Control taken back
    Byte other;    // where no build sends one, both Control presses count
  };
  // In the second row left Control is already down from time 100, so taking back the press at 500
  // must not release it: 0x05. In the third the stamps are 480 and 500, so that Control was
  // pressed by hand and stays. In the last row Shift comes between the two presses, so Control
  // counts there too: 1 + 2 + 4 = 0x07.
  const WindowsCase cases[] = {
      {"AltGr with A", {fakeControl, altGr, aUnderAltGr}, 0x04, 0x05},
      {"left Control held, then AltGr with A",
       {{true, WXK_CONTROL, kLeftCtrl, false, false, false, 100}, fakeControl, altGr, aUnderAltGr},
       0x05,
       0x05},
      {"left Control, then AltGr a moment later",
       {{true, WXK_CONTROL, kLeftCtrl, false, false, false, 480}, altGr, aUnderAltGr},
       0x05,
       0x05},
      {"left Control and AltGr without time stamps",
       {{true, WXK_CONTROL, kLeftCtrl}, {true, WXK_ALT, kRightAlt, true}, aUnderAltGr},
       0x05,
       0x05},
      {"AltGr pressed and released, then A",
       {fakeControl, altGr, controlUp, altGrUp, {true, 'A', kA, false, false, false, 600}},
       0x00,
       0x00},
      {"Shift between the two presses", {fakeControl, {true, WXK_SHIFT, kLeftShift}, altGr, aUnderAltGr}, 0x07, 0x07},
  };
  for (const WindowsCase& c : cases) {
    // The same steps run with and without the handling for Windows, so a rule that leaked into the
    // other mode would show up.
    const auto windows = Press(c.steps, true);
    const auto other = Press(c.steps, false);
    ASSERT_TRUE(windows.has_value() && other.has_value()) << c.name;
    EXPECT_EQ(windows->modifier, c.windows) << c.name;
    EXPECT_EQ(other->modifier, c.other) << c.name;
  }
  EXPECT_EQ(Press({fakeControl, altGr, aUnderAltGr}, true)->text, " alt+A");
}

TEST(CaptureKeyDown, ModifierKeysAloneWait) {
  // A modifier alone captures nothing, so that it can still be combined with the next key. The
  // last step has no hardware keycode and is recognized by the toolkit's code.
  for (const Step& s :
       {Step{true, WXK_NONE, kRightAlt}, Step{true, WXK_ALT, kLeftAlt}, Step{true, WXK_SHIFT, kRightShift},
        Step{true, WXK_CONTROL, kLeftCtrl}, Step{true, WXK_SHIFT, 0}})
    EXPECT_FALSE(Press({s}).has_value()) << "X keycode " << s.xKeycode;
}

TEST(HeldModifierKeys, ClearForgetsEveryKey) {
  HeldModifierKeys held;
  held.Press(ModifierKey::RightAlt);
  held.Press(ModifierKey::LeftShift);
  // None stands for a key that is no modifier and adds no bit, so the sum stays 4 + 2.
  held.Press(ModifierKey::None);
  EXPECT_EQ(held.Bits(), 0x06);
  held.Clear();
  EXPECT_EQ(held.Bits(), 0x00);
}

}  // namespace
}  // namespace rvx51
