#include "keys/key_capture.h"

#include "keys/key_tables.h"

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
    held.Press(modifierKey);
    return std::nullopt;
  }
  Byte modifier = held.Bits();
  if (key.rawFlags == 0) {
    if (key.alt) modifier |= kModAlt;
    if (key.ctrl) modifier |= kModCtrl;
    if (key.shift) modifier |= kModShift;
  }
  const int virtualKey = VirtualKeyFromKeyEvent(key.keyCode, key.rawFlags);
  return CapturedKey{modifier, KeyText(modifier, NameOfVirtualKey(virtualKey))};
}

}  // namespace rvx51
