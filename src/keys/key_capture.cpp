/*
 * Keeps the modifier keys that are down as bits of one number, and turns a key-down into the
 * modifier bits, usage id and text of a combination.
 */
#include "keys/key_capture.h"

#include "model/key_tables.h"

namespace rvx51 {

void HeldModifierKeys::Set(ModifierKey key, bool down) {
  if (key == ModifierKey::None) return;
  const unsigned mask = 1u << static_cast<unsigned>(key);
  held_ = down ? held_ | mask : held_ & ~mask;
}

void HeldModifierKeys::Press(ModifierKey key, long time) {
  // With left Control at time 500 and right Alt also at 500, the Control press came from AltGr, so
  // left Control goes back to its state before that press.
  if (altGrSendsLeftControl_ && key == ModifierKey::RightAlt && lastWasLeftControl_ && time != 0 &&
      time == leftControlTime_)
    Set(ModifierKey::LeftControl, leftControlWasDown_);
  lastWasLeftControl_ = key == ModifierKey::LeftControl;
  if (lastWasLeftControl_) {
    leftControlTime_ = time;
    // Read before Set below, which would make it true every time.
    leftControlWasDown_ = IsDown(key);
  }
  Set(key, true);
}

bool HeldModifierKeys::IsDown(ModifierKey key) const {
  return key != ModifierKey::None && (held_ & (1u << static_cast<unsigned>(key))) != 0;
}

std::optional<CapturedKey> CaptureKeyDown(const KeyDown& key) {
  if (ModifierKeyOf(key.keyCode, key.position) != ModifierKey::None) return std::nullopt;
  // A position known to either table decides alone, even if its usage is 0; the toolkit's code
  // serves only unknown positions.
  const bool placed = VirtualKeyFromHardwareCode(key.position) != 0 || UsageFromHardwareCode(key.position) != 0;
  const int usage =
      placed ? UsageFromHardwareCode(key.position) : UsageIdOfVirtualKey(VirtualKeyFromToolkitCode(key.keyCode));
  const auto usageId = static_cast<Byte>(usage);
  return CapturedKey{key.modifiers, usageId, KeyText(key.modifiers, NameOfUsage(usageId))};
}

}  // namespace rvx51
