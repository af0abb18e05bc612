#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/config_image.h"

namespace rvx51 {

constexpr int kVirtualKeyCodes = 248;  // Windows virtual key codes 0..247 have entries
constexpr int kUsageIds = 256;

// Modifier bits as in a USB HID keyboard report.
constexpr Byte kModCtrl = 0x01;
constexpr Byte kModShift = 0x02;
constexpr Byte kModAlt = 0x04;
constexpr Byte kModGui = 0x08;
// The right-hand Control, Shift, Alt and GUI bits are the left-hand ones shifted by this.
constexpr int kRightHandShift = 4;
// The right-hand bits moved onto the left-hand ones: what a program is sent, Control from
// either key alike; the GUI bits stay.
constexpr Byte LeftHandModifier(Byte modifier) {
  return static_cast<Byte>((modifier | modifier >> kRightHandShift) & (kModCtrl | kModShift | kModAlt | kModGui));
}

// Virtual key code -> HID usage id (0: the key has none).
extern const std::array<Byte, kVirtualKeyCodes> UsageIDArray;
// Virtual key code -> key name (empty for unnamed keys).
extern const std::array<std::string, kVirtualKeyCodes> KeyCodeArray;
// HID usage id -> key name (empty for unnamed usage ids).
extern const std::array<std::string, kUsageIds> InvKeyCodeArray;

// Usage id of a virtual key code; codes 248 and above have none.
Byte UsageIdOfVirtualKey(int virtualKey);
// Name of a virtual key code; codes 248 and above have none.
std::string NameOfVirtualKey(int virtualKey);
// Name of a usage id, in the language of the user (empty for unnamed usage ids).
std::string NameOfUsage(Byte usageId);

// " " + "alt+" + "ctl+" + "shft+" + "gui+" (each when its left- or right-hand bit is set) + name.
std::string KeyText(Byte modifier, const std::string& name);

// Key text of a key slot of the image.
std::string SlotKeyText(const ConfigImage& image, int slot);

// The keys of the HID keyboard page that the board sends, to choose one by name.
constexpr int kFirstSendableUsage = 0x04;
constexpr int kLastSendableUsage = 0xA4;
struct ChoosableKey {
  Byte usageId;
  std::string name;         // as the key text shows it
  std::string description;  // the usage's name where the short name abbreviates it, else empty
};
// The key table's keys first, then those named after the HID usage tables; each part by usage id.
const std::vector<ChoosableKey>& ChoosableKeys();
// Positions in `keys` of those whose name or description holds `filter`, ignoring case and the
// blanks around it; every position for an empty filter.
std::vector<int> KeysMatching(const std::vector<ChoosableKey>& keys, const std::string& filter);
// Among `matching`, the key named exactly `filter` (ignoring case), else the first; -1 for none.
int BestMatch(const std::vector<ChoosableKey>& keys, const std::vector<int>& matching, const std::string& filter);
// The modifier bits of the three modifier keys, as capture stores them.
Byte ModifierBits(bool ctrl, bool shift, bool alt);

}  // namespace rvx51
