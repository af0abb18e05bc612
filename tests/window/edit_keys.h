#pragma once

// The editing tests' frame driven by real key events from the X server (XTest).
#include "edits_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keys_test.h"

namespace {

constexpr unsigned kCtrl = XKeyboard::Code(KEY_LEFTCTRL), kShift = XKeyboard::Code(KEY_LEFTSHIFT),
                   kZ = XKeyboard::Code(KEY_Z), kY = XKeyboard::Code(KEY_Y), k4 = XKeyboard::Code(KEY_4),
                   k2 = XKeyboard::Code(KEY_2), kEsc = XKeyboard::Code(KEY_ESC);

// Real keys for an editing fixture: the X server sends them to the window under the pointer (no
// window manager).
template <class Base>
class KeysOn : public WithXKeys<Base> {
 protected:
  // Presses the keys in order and releases them in reverse, then waits for `done`.
  bool Chord(std::initializer_list<unsigned> keys, const std::function<bool()>& done) {
    for (unsigned key : keys) this->keyboard.Down(key);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) this->keyboard.Up(*key);
    return WaitUntil(done);
  }
};
using Keys = KeysOn<OneBoardEdits>;

}  // namespace
