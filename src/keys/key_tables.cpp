/*
 * Holds the keys' names, virtual key codes and usage ids, and composes the text of a key button.
 * Two compact lists are expanded once into a single list of keys, from which three arrays are
 * filled during static initialisation: usage by virtual key, name by virtual key and name by
 * usage. The lookup functions then only index these arrays, and pass names through the translation
 * at each call. A key added to either list therefore reaches all the lookups that its codes allow.
 */
#include "keys/key_tables.h"

#include <wx/translation.h>

#include <string>
#include <vector>

namespace rvx51 {

namespace {

// A key's name in the user's language: the catalogue is wxWidgets', its texts UTF-8 here.
std::string Translated(const std::string& name) {
  // Empty text skips the lookup, because gettext catalogues keep their header under the empty
  // string.
  return name.empty() ? name : wxGetTranslation(wxString::FromUTF8(name)).utf8_string();
}

constexpr int kNone = -1;  // the key has no virtual key code

struct NamedKey {
  const char* name;
  int virtualKey;
  int usageId;
};

// A key with kNone can be named by its usage id but not found by a virtual key code. Enter stands
// here twice: usages 0x28 and 0x58 both show that name, while virtual key 0x0D gives 0x28.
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
    {"#~key", 0xDE, 0x32}, {"\\key", kNone, 0x31}, {"^key", kNone, 0x35}, {"Enter", kNone, 0x58},
};

// Runs of keys whose names, virtual key codes and usage ids go in step.
struct KeyRun {
  const char* prefix;
  char firstLabel;  // letter or digit appended to the prefix, or 0 for a numbered run
  int firstNumber;
  int count;
  int firstVirtualKey;
  int firstUsageId;
};

// The digit 0 needs runs of its own: its virtual key code comes before that of 1, but its usage id
// comes after that of 9.
constexpr KeyRun kKeyRuns[] = {
    {"", 'A', 0, 26, 0x41, 0x04},      // A..Z
    {"", '1', 0, 9, 0x31, 0x1E},       // 1..9
    {"", '0', 0, 1, 0x30, 0x27},       // 0
    {"F", 0, 1, 12, 0x70, 0x3A},       // F1..F12
    {"Num", '1', 0, 9, 0x61, 0x59},    // Num1..Num9
    {"Num", '0', 0, 1, 0x60, 0x62},    // Num0
};

struct Key {
  std::string name;
  int virtualKey;
  int usageId;
};

std::vector<Key> AllKeys() {
  std::vector<Key> keys;
  for (const KeyRun& run : kKeyRuns) {
    for (int i = 0; i < run.count; ++i) {
      std::string name = run.prefix;
      // In the F run, i = 4 gives the name F5, virtual key 0x74 and usage 0x3E.
      name += run.firstLabel != 0 ? std::string(1, static_cast<char>(run.firstLabel + i))
                                  : std::to_string(run.firstNumber + i);
      keys.push_back({name, run.firstVirtualKey + i, run.firstUsageId + i});
    }
  }
  for (const NamedKey& key : kNamedKeys) keys.push_back({key.name, key.virtualKey, key.usageId});
  return keys;
}

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = AllKeys();
  return keys;
}

std::array<Byte, kVirtualKeyCodes> BuildUsageIds() {
  // The table starts zeroed, so a virtual key code without a key gives usage 0, which means that
  // the board sends nothing for it.
  std::array<Byte, kVirtualKeyCodes> table{};
  for (const Key& key : Keys())
    if (key.virtualKey != kNone) table[key.virtualKey] = static_cast<Byte>(key.usageId);
  return table;
}

template <std::size_t N>
std::array<std::string, N> BuildNames(bool byVirtualKey) {
  std::array<std::string, N> table;
  for (const Key& key : Keys()) {
    // Shift, for example, is stored at 0x10 in the table by virtual key, but its usage 0xE1 is
    // skipped in the table by usage.
    const int index = byVirtualKey ? key.virtualKey : key.usageId;
    // The modifier keys' own usage ids have no name: a slot never shows them.
    if (index == kNone || (!byVirtualKey && index >= 0xE0)) continue;
    table[index] = Translated(key.name);
  }
  return table;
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

// There is no range check here, so kUsageIds has to cover each value a Byte can hold.
std::string NameOfUsage(Byte usageId) { return Translated(InvKeyCodeArray[usageId]); }

// The leading blank is part of the text, and ShowSharedKeys cuts it off again with Mid(1). Alt and
// Shift with F5 give " alt+shft+F5"; modifier bits other than these three masks leave no trace in
// the text.
std::string KeyText(Byte modifier, const std::string& name) {
  std::string text = " ";
  if (modifier & kModAlt) text += "alt+";
  if (modifier & kModCtrl) text += "ctl+";
  if (modifier & kModShift) text += "shft+";
  return text + name;
}

std::string SlotKeyText(const ConfigImage& image, int slot) {
  return KeyText(image.modifier[slot], NameOfUsage(image.usageId[slot]));
}

}  // namespace rvx51
