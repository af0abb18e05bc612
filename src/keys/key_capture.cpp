#include "keys/key_capture.h"

#include "model/key_tables.h"

namespace rvx51 {

namespace {
Byte BitOf(ModifierKey key) {
  switch (key) {
    case ModifierKey::LeftControl:
    case ModifierKey::RightControl: return kModCtrl;
    case ModifierKey::LeftShift:
    case ModifierKey::RightShift: return kModShift;
    case ModifierKey::LeftAlt:
    case ModifierKey::RightAlt: return kModAlt;
    case ModifierKey::None: break;
  }
  return 0;
}
}  // namespace

void HeldModifierKeys::Set(ModifierKey key, bool down) {
  if (key == ModifierKey::None) return;
  const unsigned mask = 1u << static_cast<unsigned>(key);
  held_ = down ? held_ | mask : held_ & ~mask;
}

void HeldModifierKeys::Press(ModifierKey key, long time) {
  if (altGrSendsLeftControl_ && key == ModifierKey::RightAlt && lastWasLeftControl_ && time != 0 &&
      time == leftControlTime_)
    Set(ModifierKey::LeftControl, leftControlWasDown_);
  lastWasLeftControl_ = key == ModifierKey::LeftControl;
  if (lastWasLeftControl_) {
    leftControlTime_ = time;
    leftControlWasDown_ = IsDown(key);
  }
  Set(key, true);
}

bool HeldModifierKeys::IsDown(ModifierKey key) const {
  return key != ModifierKey::None && (held_ & (1u << static_cast<unsigned>(key))) != 0;
}

Byte HeldModifierKeys::Bits() const {
  Byte bits = 0;
  for (ModifierKey key : {ModifierKey::LeftControl, ModifierKey::LeftShift, ModifierKey::LeftAlt,
                          ModifierKey::RightControl, ModifierKey::RightShift, ModifierKey::RightAlt})
    if (held_ & (1u << static_cast<unsigned>(key))) bits |= BitOf(key);
  return bits;
}

std::optional<CapturedKey> CaptureKeyDown(const KeyDown& key, HeldModifierKeys& held) {
  const ModifierKey modifierKey = ModifierKeyOf(key.keyCode, key.rawFlags);
  if (modifierKey != ModifierKey::None) {
    held.Press(modifierKey, key.time);
    return std::nullopt;
  }
  // The toolkit's flags are the keyboard's state at this very event, so they also cover a key
  // held down before the window got the keyboard; but GTK reports AltGr as Control and Alt, so
  // while AltGr is held the Control flag is not taken (a Control key held too is in `held`).
  Byte modifier = held.Bits();
  if (key.alt) modifier |= kModAlt;
  if (key.shift) modifier |= kModShift;
  if (key.ctrl && (key.rawFlags == 0 || !held.IsDown(ModifierKey::RightAlt))) modifier |= kModCtrl;
  const int virtualKey = VirtualKeyFromKeyEvent(key.keyCode, key.rawFlags);
  return CapturedKey{modifier, KeyText(modifier, NameOfVirtualKey(virtualKey))};
}

}  // namespace rvx51
