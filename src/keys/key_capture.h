#pragma once

#include <optional>
#include <string>

#include "keys/platform_keys.h"
#include "model/config_image.h"

namespace rvx51 {

// Which of the six modifier keys are down, kept from their own presses and releases: AltGr
// sets no Alt flag in the toolkit's events, so the flags alone cannot say it is held.
class HeldModifierKeys {
 public:
  void Press(ModifierKey key) { Set(key, true); }
  void Release(ModifierKey key) { Set(key, false); }
  void Clear() { held_ = 0; }
  bool IsDown(ModifierKey key) const;
  // 0x01 Control, 0x02 Shift, 0x04 Alt; left and right set the same bit.
  Byte Bits() const;

 private:
  void Set(ModifierKey key, bool down);
  unsigned held_ = 0;
};

// The key last pressed while it is held, to tell the toolkit's repeats of a held key (a press
// without a release between) from a new press. Keys are told apart by any number that names
// them in both their press and their release, such as the X hardware keycode.
class HeldKey {
 public:
  // True for a new press, false for a repeat of the key held.
  bool Press(unsigned key) {
    const bool fresh = key != held_;
    held_ = key;
    return fresh;
  }
  void Release(unsigned key) {
    if (key == held_) held_ = 0;
  }
  void Clear() { held_ = 0; }

 private:
  unsigned held_ = 0;
};

// One key-down as the toolkit reports it.
struct KeyDown {
  int keyCode;        // toolkit key code
  unsigned rawFlags;  // X hardware keycode, 0 when the event has none
  bool ctrl, shift, alt;
};

// A captured combination: the modifier bits to store and the key text to show.
struct CapturedKey {
  Byte modifier;
  std::string text;
};

// Records a modifier key's press in `held` and returns nothing for it (capture waits for the
// next key). Any other key is captured with the bits of the held keys and of the toolkit's
// flags, but for the Control flag GTK adds to AltGr.
std::optional<CapturedKey> CaptureKeyDown(const KeyDown& key, HeldModifierKeys& held);

}  // namespace rvx51
