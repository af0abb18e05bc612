#include "model/key_tables.h"

#include <wx/translation.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rvx51 {

namespace {

// A key's name in the user's language: the catalogue is wxWidgets', its texts UTF-8 here.
std::string Translated(const std::string& name) {
  return name.empty() ? name : wxGetTranslation(wxString::FromUTF8(name)).utf8_string();
}

// The key names are ASCII: case is folded byte by byte, other bytes of UTF-8 stay as they are.
std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr int kNone = -1;  // the key has no virtual key code

struct NamedKey {
  const char* name;
  int virtualKey;
  int usageId;
  const char* description = nullptr;  // the usage's name where the short name abbreviates it
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Bspc", 0x08, 0x2A},  {"Tab", 0x09, 0x2B},   {"Enter", 0x0D, 0x28}, {"Shift", 0x10, 0xE1},
    {"Ctrl", 0x11, 0xE0},  {"Alt", 0x12, 0xE2},   {"Pause", 0x13, 0x48}, {"CapL", 0x14, 0x39},
    {"Esc", 0x1B, 0x29},   {"Spc", 0x20, 0x2C},   {"PgUp", 0x21, 0x4B},  {"PgDn", 0x22, 0x4E},
    {"End", 0x23, 0x4D},   {"Home", 0x24, 0x4A},  {"Left", 0x25, 0x50},  {"Up", 0x26, 0x52},
    {"Right", 0x27, 0x4F}, {"Down", 0x28, 0x51},  {"Ins", 0x2D, 0x49},   {"Del", 0x2E, 0x4C},
    {"Num*", 0x6A, 0x55},  {"Num+", 0x6B, 0x57},  {"Num-", 0x6D, 0x56},  {"Num.", 0x6E, 0x63},
    {"Num/", 0x6F, 0x54},  {"NumL", 0x90, 0x53},  {"ScrL", 0x91, 0x47},  {";key", 0xBA, 0x33},
    {"=+key", 0xBB, 0x2E}, {",<key", 0xBC, 0x36}, {"-_key", 0xBD, 0x2D}, {".>key", 0xBE, 0x37},
    {"/?key", 0xBF, 0x38}, {"'@key", 0xC0, 0x34}, {"[key", 0xDB, 0x2F},  {"]key", 0xDD, 0x30},
    {"#~key", 0xDE, 0x32}, {"\\key", kNone, 0x31}, {"^key", kNone, 0x35}, {"NumEnter", kNone, 0x58},
};
// clang-format on

// The rest of the keyboard page up to 0xA4, the last usage id the board sends, named after the
// HID usage tables in at most 8 characters (" alt+ctl+shft+" and the name fill a key button).
// clang-format off
constexpr NamedKey kHidKeys[] = {
    {"PrtSc", kNone, 0x46, "Print Screen"},     {"\\|key", kNone, 0x64, "Non-US \\ and |"},
    {"App", kNone, 0x65, "Application"},        {"Power", kNone, 0x66},
    {"Num=", kNone, 0x67, "Keypad ="},          {"Exec", kNone, 0x74, "Execute"},
    {"Help", kNone, 0x75},                      {"Menu", kNone, 0x76},
    {"Select", kNone, 0x77},                    {"Stop", kNone, 0x78},
    {"Again", kNone, 0x79},                     {"Undo", kNone, 0x7A},
    {"Cut", kNone, 0x7B},                       {"Copy", kNone, 0x7C},
    {"Paste", kNone, 0x7D},                     {"Find", kNone, 0x7E},
    {"Mute", kNone, 0x7F},                      {"VolUp", kNone, 0x80, "Volume Up"},
    {"VolDn", kNone, 0x81, "Volume Down"},      {"LCap", kNone, 0x82, "Locking Caps Lock"},
    {"LNum", kNone, 0x83, "Locking Num Lock"}, {"LScr", kNone, 0x84, "Locking Scroll Lock"},
    {"Num,", kNone, 0x85, "Keypad Comma"},      {"KpEq", kNone, 0x86, "Keypad Equal Sign (AS/400)"},
    {"Erase", kNone, 0x99, "Alternate Erase"}, {"SysRq", kNone, 0x9A, "SysReq/Attention"},
    {"Cancel", kNone, 0x9B},                    {"Clear", kNone, 0x9C},
    {"Prior", kNone, 0x9D},                     {"Return", kNone, 0x9E},
    {"Sep", kNone, 0x9F, "Separator"},          {"Out", kNone, 0xA0},
    {"Oper", kNone, 0xA1},                      {"ClrAgn", kNone, 0xA2, "Clear/Again"},
    {"CrSel", kNone, 0xA3, "CrSel/Props"},      {"ExSel", kNone, 0xA4},
};
// clang-format on

// Runs of keys whose names, virtual key codes and usage ids go in step.
struct KeyRun {
  const char* prefix;
  char firstLabel;  // letter or digit appended to the prefix, or 0 for a numbered run
  int firstNumber;
  int count;
  int firstVirtualKey;
  int firstUsageId;
  const char* description = nullptr;  // the usage's name before its number, where it differs

  constexpr int virtualKey(int i) const { return firstVirtualKey == kNone ? kNone : firstVirtualKey + i; }
};

constexpr KeyRun kKeyRuns[] = {
    {"", 'A', 0, 26, 0x41, 0x04},    // A..Z
    {"", '1', 0, 9, 0x31, 0x1E},     // 1..9
    {"", '0', 0, 1, 0x30, 0x27},     // 0
    {"F", 0, 1, 12, 0x70, 0x3A},     // F1..F12
    {"Num", '1', 0, 9, 0x61, 0x59},  // Num1..Num9
    {"Num", '0', 0, 1, 0x60, 0x62},  // Num0
};

// The HID usage tables' runs beyond the key table. F13 to F24 have the virtual key codes Windows
// gives them (VK_F13 0x7C to VK_F24 0x87), so that capture takes them.
constexpr KeyRun kHidKeyRuns[] = {
    {"F", 0, 13, 12, 0x7C, 0x68},                      // F13..F24
    {"Intl", 0, 1, 9, kNone, 0x87, "International "},  // Intl1..Intl9
    {"Lang", 0, 1, 9, kNone, 0x90, "LANG"},            // Lang1..Lang9
};

struct Key {
  std::string name;
  int virtualKey;
  int usageId;
  std::string description;
  bool fromUsageTables;  // named after the HID usage tables, beyond the key table
};

template <std::size_t Runs, std::size_t Named>
void AddKeys(const KeyRun (&runs)[Runs], const NamedKey (&named)[Named], bool fromUsageTables, std::vector<Key>& keys) {
  for (const KeyRun& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      const std::string label = run.firstLabel != 0 ? std::string(1, static_cast<char>(run.firstLabel + i))
                                                    : std::to_string(run.firstNumber + i);
      keys.push_back({run.prefix + label, run.virtualKey(i), run.firstUsageId + i,
                      run.description != nullptr ? run.description + label : std::string(), fromUsageTables});
    }
  }
  for (const NamedKey& key : named)
    keys.push_back(
        {key.name, key.virtualKey, key.usageId, key.description != nullptr ? key.description : "", fromUsageTables});
}

std::vector<Key> AllKeys() {
  std::vector<Key> keys;
  AddKeys(kKeyRuns, kNamedKeys, false, keys);
  AddKeys(kHidKeyRuns, kHidKeys, true, keys);
  return keys;
}

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = AllKeys();
  return keys;
}

std::array<Byte, kVirtualKeyCodes> BuildUsageIds() {
  std::array<Byte, kVirtualKeyCodes> table{};
  for (const Key& key : Keys())
    if (key.virtualKey != kNone) table[key.virtualKey] = static_cast<Byte>(key.usageId);
  return table;
}

template <std::size_t N>
std::array<std::string, N> BuildNames(bool byVirtualKey) {
  std::array<std::string, N> table;
  for (const Key& key : Keys()) {
    const int index = byVirtualKey ? key.virtualKey : key.usageId;
    // The modifier keys' own usage ids have no name: a slot never shows them.
    if (index == kNone || (!byVirtualKey && index >= 0xE0)) continue;
    table[index] = Translated(key.name);
  }
  return table;
}

std::vector<ChoosableKey> BuildChoosableKeys() {
  std::vector<const Key*> sendable;
  for (const Key& key : Keys())
    if (key.usageId >= kFirstSendableUsage && key.usageId <= kLastSendableUsage) sendable.push_back(&key);
  std::stable_sort(sendable.begin(), sendable.end(), [](const Key* a, const Key* b) {
    return a->fromUsageTables != b->fromUsageTables ? b->fromUsageTables : a->usageId < b->usageId;
  });
  std::vector<ChoosableKey> keys;
  keys.reserve(sendable.size());
  for (const Key* key : sendable)
    keys.push_back({static_cast<Byte>(key->usageId), Translated(key->name), Translated(key->description)});
  return keys;
}

}  // namespace

const std::array<Byte, kVirtualKeyCodes> UsageIDArray = BuildUsageIds();
const std::array<std::string, kVirtualKeyCodes> KeyCodeArray = BuildNames<kVirtualKeyCodes>(true);
const std::array<std::string, kUsageIds> InvKeyCodeArray = BuildNames<kUsageIds>(false);

Byte UsageIdOfVirtualKey(int virtualKey) {
  return virtualKey >= 0 && virtualKey < kVirtualKeyCodes ? UsageIDArray[virtualKey] : 0;
}

std::string NameOfVirtualKey(int virtualKey) {
  return virtualKey >= 0 && virtualKey < kVirtualKeyCodes ? Translated(KeyCodeArray[virtualKey]) : std::string();
}

std::string NameOfUsage(Byte usageId) { return Translated(InvKeyCodeArray[usageId]); }

std::string KeyText(Byte modifier, const std::string& name) {
  // Capture stores only left-hand bits; a file or a board may hold any.
  const Byte shown = LeftHandModifier(modifier);
  std::string text = " ";
  if (shown & kModAlt) text += "alt+";
  if (shown & kModCtrl) text += "ctl+";
  if (shown & kModShift) text += "shft+";
  if (shown & kModGui) text += "gui+";
  return text + name;
}

std::string SlotKeyText(const ConfigImage& image, int slot) {
  return KeyText(image.modifier[slot], NameOfUsage(image.usageId[slot]));
}

const std::vector<ChoosableKey>& ChoosableKeys() {
  static const std::vector<ChoosableKey> keys = BuildChoosableKeys();
  return keys;
}

std::vector<int> KeysMatching(const std::vector<ChoosableKey>& keys, const std::string& filter) {
  const std::string wanted = Lowered(Trimmed(filter));
  std::vector<int> matching;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    const ChoosableKey& key = keys[static_cast<std::size_t>(i)];
    if (wanted.empty() || Lowered(key.name).find(wanted) != std::string::npos ||
        Lowered(key.description).find(wanted) != std::string::npos)
      matching.push_back(i);
  }
  return matching;
}

int BestMatch(const std::vector<ChoosableKey>& keys, const std::vector<int>& matching, const std::string& filter) {
  const std::string wanted = Lowered(Trimmed(filter));
  for (int i : matching)
    if (Lowered(keys[static_cast<std::size_t>(i)].name) == wanted) return i;
  return matching.empty() ? -1 : matching.front();
}

Byte ModifierBits(bool ctrl, bool shift, bool alt) {
  return static_cast<Byte>((ctrl ? kModCtrl : 0) | (shift ? kModShift : 0) | (alt ? kModAlt : 0));
}

}  // namespace rvx51
