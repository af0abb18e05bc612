#pragma once

#include <optional>
#include <string>

#include "keys/platform_keys.h"
#include "model/config_image.h"

namespace rvx51 {

// Which of the six modifier keys are down, kept from their own presses and releases: AltGr
// sets no Alt flag in the toolkit's events, so the flags alone cannot say it is held.
// Where AltGr comes with a left Control press of its own time (Windows), that press is taken
// back when AltGr follows it, so that AltGr holds what it holds on every build.
class HeldModifierKeys {
 public:
  explicit HeldModifierKeys(bool altGrSendsLeftControl = false) : altGrSendsLeftControl_(altGrSendsLeftControl) {}
  // `time` is the event's time stamp; 0 when the event has none.
  void Press(ModifierKey key, long time = 0);
  void Release(ModifierKey key) { Set(key, false); }
  void Clear() {
    held_ = 0;
    lastWasLeftControl_ = false;
  }
  bool IsDown(ModifierKey key) const;
  // 0x01 Control, 0x02 Shift, 0x04 Alt; left and right set the same bit.
  Byte Bits() const;

 private:
  void Set(ModifierKey key, bool down);
  bool altGrSendsLeftControl_;
  unsigned held_ = 0;
  // The last press, when it was left Control's: its time and whether left Control was down before.
  bool lastWasLeftControl_ = false;
  long leftControlTime_ = 0;
  bool leftControlWasDown_ = false;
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
  unsigned rawFlags;  // position as an X hardware keycode (KeyPositionOfEvent), 0 when the event has none
  bool ctrl, shift, alt;
  long time;  // the event's time stamp, 0 when it has none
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
