#pragma once

namespace rvx51 {

// The key tables are indexed by Windows virtual key codes, which GTK key events do not carry:
// there the raw key code is the keyval and the raw flags are the X hardware keycode.

// Virtual key code that Windows reports, with a UK layout, for the key at the physical
// position of an X hardware keycode (Linux evdev code + 8); 0 for a position without one.
// The board sends positions and the PC applies its own layout, so the position is what counts.
int VirtualKeyFromHardwareCode(unsigned xKeycode);

// Virtual key code of a toolkit key code (wxKeyCode, or an ASCII letter, digit or UK
// punctuation character); 0 when it has none.
int VirtualKeyFromToolkitCode(int wxKeyCode);

// Virtual key code of a key event: the hardware position when the raw flags carry a known
// one, otherwise the toolkit key code.
int VirtualKeyFromKeyEvent(int wxKeyCode, unsigned rawFlags);

// The six keys whose state makes the modifier bits. Right Alt is AltGr on most European
// layouts; the Windows keys are none of them.
enum class ModifierKey { None, LeftControl, LeftShift, LeftAlt, RightControl, RightShift, RightAlt };

// Which of the six keys an event's key is, from its physical position: the toolkit's key code
// names Super WXK_ALT and AltGr nothing under GTK, so it decides only when the event carries
// no hardware keycode.
ModifierKey ModifierKeyOf(int wxKeyCode, unsigned rawFlags);

}  // namespace rvx51
