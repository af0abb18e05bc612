#pragma once

#include <optional>
#include <string>

#include "keys/platform_keys.h"
#include "model/config_image.h"

namespace rvx51 {

// Which of the six modifier keys went down and not yet up, from the presses and releases the
// window saw. Never the source of a captured combination's bits (a menu or another window may
// take a release): it only tells, where AltGr comes with a left Control press of its own time
// (Windows), that this left Control is AltGr's and not the person's.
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
  // Whether a left Control that the system reports down is only AltGr's, while AltGr is down.
  bool LeftControlIsAltGrs(bool altGrDown) const {
    return altGrSendsLeftControl_ && altGrDown && !IsDown(ModifierKey::LeftControl);
  }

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
  unsigned position;  // X hardware keycode (KeyPositionOfEvent), 0 when the event has none
  // The modifier bits (0x01 Control, 0x02 Shift, 0x04 Alt, AltGr as Alt) of the keys down at
  // this very key-down, from the event's own state.
  Byte modifiers;
};

// A captured combination: the modifier bits and the usage to store, and the key text to show.
// Usage 0: the board sends nothing for the key, which is not taken.
struct CapturedKey {
  Byte modifier;
  Byte usageId;
  std::string text;
  bool Available() const { return usageId != 0; }
};

// Nothing for a modifier key (capture waits for the next key); any other key by its physical
// position where the event has one, by the toolkit's code otherwise.
std::optional<CapturedKey> CaptureKeyDown(const KeyDown& key);

}  // namespace rvx51
