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

// Whether a toolkit key code is Shift, Alt or Control, whose own key-down capture ignores.
bool IsModifierKeyCode(int wxKeyCode);

}  // namespace rvx51
