#pragma once

namespace rvx51 {

// The key tables are indexed by Windows virtual key codes, which GTK key events do not carry:
// there the raw key code is the keyval and the raw flags are the X hardware keycode. Keys are
// named by their physical position in X hardware keycodes on every build: a Windows key event's
// scan code is turned into one at the edge (KeyPositionOfEvent), and the rules stay shared.

// Virtual key code that Windows reports, with a UK layout, for the key at the physical
// position of an X hardware keycode (Linux evdev code + 8); 0 for a position without one.
// The board sends positions and the PC applies its own layout, so the position is what counts.
int VirtualKeyFromHardwareCode(unsigned xKeycode);

// HID usage id of the key at the physical position of an X hardware keycode; 0 for a position
// whose key the board does not send (the Windows keys among them) or without a key.
int UsageFromHardwareCode(unsigned xKeycode);

// Virtual key code of a toolkit key code (wxKeyCode, or an ASCII letter, digit or UK
// punctuation character); 0 when it has none.
int VirtualKeyFromToolkitCode(int wxKeyCode);

// Virtual key code of a key event: the hardware position when the raw flags carry a known
// one, otherwise the toolkit key code.
int VirtualKeyFromKeyEvent(int wxKeyCode, unsigned rawFlags);

// The X hardware keycode of the key at the position of a Windows key message: its lParam holds
// the set-1 scan code in bits 16-23 and the extended-key bit in bit 24. Pause and NumLock share
// a scan code, so the virtual key tells them apart. 0 for a position without a key, and for a
// scan code of F13 to F24 whose virtual key is not that key's.
unsigned HardwareCodeFromWindowsKey(int virtualKey, unsigned lParam);

// Wine (its X11 driver, seen with Wine 8) passes the AltGr key of an X layout whose AltGr is
// ISO_Level3_Shift (German and most European ones) as an OEM key code of its own with a made-up
// scan code, and without Windows' fake left Control: it stands at Right Alt's position.
inline constexpr int kWineAltGrKey = 0xE4;
inline constexpr unsigned kWineAltGrScan = 0x68;
bool IsWineAltGr(int virtualKey, unsigned lParam);

// The time stamp the AltGr rule of HeldModifierKeys compares: 0 (no rule) for Wine's AltGr,
// which brings no fake left Control to take back.
long AltGrRuleTime(int rawKeyCode, unsigned rawFlags, long time);

// The position of a toolkit key event, as an X hardware keycode, from its raw key code and raw
// flags: the flags themselves under GTK, the scan code under Windows. 0 when it has none.
unsigned KeyPositionOfEvent(int rawKeyCode, unsigned rawFlags);

// The six keys whose state makes the modifier bits. Right Alt is AltGr on most European
// layouts; the Windows keys are none of them.
enum class ModifierKey { None, LeftControl, LeftShift, LeftAlt, RightControl, RightShift, RightAlt };

// Which of the six keys an event's key is, from its physical position: the toolkit's key code
// names Super WXK_ALT and AltGr nothing under GTK, so it decides only when the event carries
// no hardware keycode.
ModifierKey ModifierKeyOf(int wxKeyCode, unsigned rawFlags);

// Windows sends a left Control press, stamped with AltGr's own time, ahead of every AltGr press.
extern const bool kAltGrSendsLeftControl;

}  // namespace rvx51
