#include "keys/platform_keys.h"

#include <linux/input-event-codes.h>
#include <wx/defs.h>

#include <array>
#include <cstddef>

namespace rvx51 {

namespace {

// Windows virtual key codes, named where the number alone would not say which key.
namespace vk {
// For runs only the first code is named, and the tables add to it: F1 + 12 is F13, 0x7C. Letters
// and digits need no names, since their virtual key codes equal their upper-case ASCII codes.
constexpr int Cancel = 0x03, Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10, Control = 0x11,
              Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Select = 0x29, Execute = 0x2B,
              Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F, LWin = 0x5B, RWin = 0x5C, Apps = 0x5D,
              Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D, Decimal = 0x6E,
              Divide = 0x6F, F1 = 0x70, NumLock = 0x90, Scroll = 0x91, Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC,
              OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD,
              Oem7 = 0xDE, Oem8 = 0xDF;
}  // namespace vk

// One entry of a translation table; the table's name says which numbering each side uses. No entry
// may map to 0, because Find returns that for a miss.
struct CodePair {
  int from;
  int to;
};

// Physical key (evdev code) -> what Windows reports for it with the UK layout, and the HID usage
// the key at that position sends (0: none the board sends). Left and right modifiers report the
// generic codes, as a Windows key event does; keypad keys report their keypad codes, since the
// position and not the NumLock state names the key. The key left of 1 and the ISO key left of Z
// have virtual key codes that name no key of the key table, but usages of their own.
struct PositionKey {
  int evdev;
  int virtualKey;
  int usage;
};
// clang-format off
constexpr PositionKey kPositionKeys[] = {
    {KEY_ESC, vk::Escape, 0x29},
    {KEY_F1, vk::F1, 0x3A},       {KEY_F2, vk::F1 + 1, 0x3B},   {KEY_F3, vk::F1 + 2, 0x3C},
    {KEY_F4, vk::F1 + 3, 0x3D},   {KEY_F5, vk::F1 + 4, 0x3E},   {KEY_F6, vk::F1 + 5, 0x3F},
    {KEY_F7, vk::F1 + 6, 0x40},   {KEY_F8, vk::F1 + 7, 0x41},   {KEY_F9, vk::F1 + 8, 0x42},
    {KEY_F10, vk::F1 + 9, 0x43},  {KEY_F11, vk::F1 + 10, 0x44}, {KEY_F12, vk::F1 + 11, 0x45},
    {KEY_F13, vk::F1 + 12, 0x68}, {KEY_F14, vk::F1 + 13, 0x69}, {KEY_F15, vk::F1 + 14, 0x6A},
    {KEY_F16, vk::F1 + 15, 0x6B}, {KEY_F17, vk::F1 + 16, 0x6C}, {KEY_F18, vk::F1 + 17, 0x6D},
    {KEY_F19, vk::F1 + 18, 0x6E}, {KEY_F20, vk::F1 + 19, 0x6F}, {KEY_F21, vk::F1 + 20, 0x70},
    {KEY_F22, vk::F1 + 21, 0x71}, {KEY_F23, vk::F1 + 22, 0x72}, {KEY_F24, vk::F1 + 23, 0x73},

    {KEY_GRAVE, vk::Oem8, 0x35}, {KEY_1, '1', 0x1E}, {KEY_2, '2', 0x1F}, {KEY_3, '3', 0x20}, {KEY_4, '4', 0x21},
    {KEY_5, '5', 0x22}, {KEY_6, '6', 0x23}, {KEY_7, '7', 0x24}, {KEY_8, '8', 0x25}, {KEY_9, '9', 0x26},
    {KEY_0, '0', 0x27}, {KEY_MINUS, vk::OemMinus, 0x2D}, {KEY_EQUAL, vk::OemPlus, 0x2E},
    {KEY_BACKSPACE, vk::Back, 0x2A},

    {KEY_TAB, vk::Tab, 0x2B}, {KEY_Q, 'Q', 0x14}, {KEY_W, 'W', 0x1A}, {KEY_E, 'E', 0x08}, {KEY_R, 'R', 0x15},
    {KEY_T, 'T', 0x17}, {KEY_Y, 'Y', 0x1C}, {KEY_U, 'U', 0x18}, {KEY_I, 'I', 0x0C}, {KEY_O, 'O', 0x12},
    {KEY_P, 'P', 0x13}, {KEY_LEFTBRACE, vk::Oem4, 0x2F}, {KEY_RIGHTBRACE, vk::Oem6, 0x30},
    {KEY_ENTER, vk::Return, 0x28},

    {KEY_CAPSLOCK, vk::Capital, 0x39}, {KEY_A, 'A', 0x04}, {KEY_S, 'S', 0x16}, {KEY_D, 'D', 0x07},
    {KEY_F, 'F', 0x09}, {KEY_G, 'G', 0x0A}, {KEY_H, 'H', 0x0B}, {KEY_J, 'J', 0x0D}, {KEY_K, 'K', 0x0E},
    {KEY_L, 'L', 0x0F}, {KEY_SEMICOLON, vk::Oem1, 0x33}, {KEY_APOSTROPHE, vk::Oem3, 0x34},
    {KEY_BACKSLASH, vk::Oem7, 0x32},

    {KEY_LEFTSHIFT, vk::Shift, 0xE1}, {KEY_102ND, vk::Oem5, 0x64}, {KEY_Z, 'Z', 0x1D}, {KEY_X, 'X', 0x1B},
    {KEY_C, 'C', 0x06}, {KEY_V, 'V', 0x19}, {KEY_B, 'B', 0x05}, {KEY_N, 'N', 0x11}, {KEY_M, 'M', 0x10},
    {KEY_COMMA, vk::OemComma, 0x36}, {KEY_DOT, vk::OemPeriod, 0x37}, {KEY_SLASH, vk::Oem2, 0x38},
    {KEY_RIGHTSHIFT, vk::Shift, 0xE5},

    {KEY_LEFTCTRL, vk::Control, 0xE0}, {KEY_LEFTMETA, vk::LWin, 0}, {KEY_LEFTALT, vk::Menu, 0xE2},
    {KEY_SPACE, vk::Space, 0x2C}, {KEY_RIGHTALT, vk::Menu, 0xE6}, {KEY_RIGHTMETA, vk::RWin, 0},
    {KEY_COMPOSE, vk::Apps, 0x65}, {KEY_RIGHTCTRL, vk::Control, 0xE4},

    {KEY_SYSRQ, vk::Snapshot, 0x46}, {KEY_SCROLLLOCK, vk::Scroll, 0x47}, {KEY_PAUSE, vk::Pause, 0x48},
    {KEY_INSERT, vk::Insert, 0x49}, {KEY_HOME, vk::Home, 0x4A}, {KEY_PAGEUP, vk::Prior, 0x4B},
    {KEY_DELETE, vk::Delete, 0x4C}, {KEY_END, vk::End, 0x4D}, {KEY_PAGEDOWN, vk::Next, 0x4E},
    {KEY_UP, vk::Up, 0x52}, {KEY_LEFT, vk::Left, 0x50}, {KEY_DOWN, vk::Down, 0x51}, {KEY_RIGHT, vk::Right, 0x4F},

    {KEY_NUMLOCK, vk::NumLock, 0x53}, {KEY_KPSLASH, vk::Divide, 0x54}, {KEY_KPASTERISK, vk::Multiply, 0x55},
    {KEY_KPMINUS, vk::Subtract, 0x56}, {KEY_KPPLUS, vk::Add, 0x57}, {KEY_KPENTER, vk::Return, 0x58},
    {KEY_KPDOT, vk::Decimal, 0x63},
    {KEY_KP0, vk::Numpad0, 0x62},     {KEY_KP1, vk::Numpad0 + 1, 0x59}, {KEY_KP2, vk::Numpad0 + 2, 0x5A},
    {KEY_KP3, vk::Numpad0 + 3, 0x5B}, {KEY_KP4, vk::Numpad0 + 4, 0x5C}, {KEY_KP5, vk::Numpad0 + 5, 0x5D},
    {KEY_KP6, vk::Numpad0 + 6, 0x5E}, {KEY_KP7, vk::Numpad0 + 7, 0x5F}, {KEY_KP8, vk::Numpad0 + 8, 0x60},
    {KEY_KP9, vk::Numpad0 + 9, 0x61},

    // Keys beyond the 105 of an ISO keyboard that some keyboards have, as Linux's HID driver names them.
    {KEY_KPEQUAL, 0, 0x67}, {KEY_KPCOMMA, 0, 0x85}, {KEY_MUTE, 0, 0x7F}, {KEY_VOLUMEUP, 0, 0x80},
    {KEY_VOLUMEDOWN, 0, 0x81}, {KEY_POWER, 0, 0x66}, {KEY_OPEN, 0, 0x74}, {KEY_HELP, 0, 0x75},
    {KEY_MENU, 0, 0x76}, {KEY_FRONT, 0, 0x77}, {KEY_STOP, 0, 0x78}, {KEY_AGAIN, 0, 0x79},
    {KEY_UNDO, 0, 0x7A}, {KEY_CUT, 0, 0x7B}, {KEY_COPY, 0, 0x7C}, {KEY_PASTE, 0, 0x7D}, {KEY_FIND, 0, 0x7E},
    {KEY_RO, 0, 0x87}, {KEY_KATAKANAHIRAGANA, 0, 0x88}, {KEY_YEN, 0, 0x89}, {KEY_HENKAN, 0, 0x8A},
    {KEY_MUHENKAN, 0, 0x8B}, {KEY_KPJPCOMMA, 0, 0x8C}, {KEY_HANGEUL, 0, 0x90}, {KEY_HANJA, 0, 0x91},
    {KEY_KATAKANA, 0, 0x92}, {KEY_HIRAGANA, 0, 0x93}, {KEY_ZENKAKUHANKAKU, 0, 0x94},
};
// clang-format on

// Toolkit key codes, for events without a hardware keycode. A punctuation character stands for
// the UK key that carries it, shifted or not; keypad keys give keypad codes in both NumLock states.
// clang-format off
constexpr CodePair kToolkitToVirtualKey[] = {
    {WXK_BACK, vk::Back}, {WXK_TAB, vk::Tab}, {WXK_RETURN, vk::Return}, {WXK_ESCAPE, vk::Escape},
    {WXK_SPACE, vk::Space}, {WXK_DELETE, vk::Delete}, {WXK_CANCEL, vk::Cancel}, {WXK_CLEAR, vk::Clear},
    {WXK_SHIFT, vk::Shift}, {WXK_ALT, vk::Menu}, {WXK_CONTROL, vk::Control}, {WXK_MENU, vk::Apps},
    {WXK_PAUSE, vk::Pause}, {WXK_CAPITAL, vk::Capital}, {WXK_END, vk::End}, {WXK_HOME, vk::Home},
    {WXK_LEFT, vk::Left}, {WXK_UP, vk::Up}, {WXK_RIGHT, vk::Right}, {WXK_DOWN, vk::Down},
    {WXK_SELECT, vk::Select}, {WXK_EXECUTE, vk::Execute}, {WXK_SNAPSHOT, vk::Snapshot}, {WXK_PRINT, vk::Snapshot},
    {WXK_INSERT, vk::Insert}, {WXK_HELP, vk::Help}, {WXK_NUMLOCK, vk::NumLock}, {WXK_SCROLL, vk::Scroll},
    {WXK_PAGEUP, vk::Prior}, {WXK_PAGEDOWN, vk::Next},
    {WXK_WINDOWS_LEFT, vk::LWin}, {WXK_WINDOWS_RIGHT, vk::RWin}, {WXK_WINDOWS_MENU, vk::Apps},

    {WXK_MULTIPLY, vk::Multiply}, {WXK_ADD, vk::Add}, {WXK_SEPARATOR, vk::Separator},
    {WXK_SUBTRACT, vk::Subtract}, {WXK_DECIMAL, vk::Decimal}, {WXK_DIVIDE, vk::Divide},
    {WXK_NUMPAD_SPACE, vk::Space}, {WXK_NUMPAD_TAB, vk::Tab}, {WXK_NUMPAD_ENTER, vk::Return},
    {WXK_NUMPAD_INSERT, vk::Numpad0},       {WXK_NUMPAD_END, vk::Numpad0 + 1},   {WXK_NUMPAD_DOWN, vk::Numpad0 + 2},
    {WXK_NUMPAD_PAGEDOWN, vk::Numpad0 + 3}, {WXK_NUMPAD_LEFT, vk::Numpad0 + 4},  {WXK_NUMPAD_BEGIN, vk::Numpad0 + 5},
    {WXK_NUMPAD_RIGHT, vk::Numpad0 + 6},    {WXK_NUMPAD_HOME, vk::Numpad0 + 7},  {WXK_NUMPAD_UP, vk::Numpad0 + 8},
    {WXK_NUMPAD_PAGEUP, vk::Numpad0 + 9},   {WXK_NUMPAD_DELETE, vk::Decimal},
    {WXK_NUMPAD_MULTIPLY, vk::Multiply}, {WXK_NUMPAD_ADD, vk::Add}, {WXK_NUMPAD_SEPARATOR, vk::Separator},
    {WXK_NUMPAD_SUBTRACT, vk::Subtract}, {WXK_NUMPAD_DECIMAL, vk::Decimal}, {WXK_NUMPAD_DIVIDE, vk::Divide},

    {'-', vk::OemMinus}, {'_', vk::OemMinus}, {'=', vk::OemPlus}, {'+', vk::OemPlus},
    {'[', vk::Oem4}, {'{', vk::Oem4}, {']', vk::Oem6}, {'}', vk::Oem6},
    {';', vk::Oem1}, {':', vk::Oem1}, {'\'', vk::Oem3}, {'@', vk::Oem3}, {'#', vk::Oem7}, {'~', vk::Oem7},
    {'`', vk::Oem8}, {'\\', vk::Oem5}, {'|', vk::Oem5},
    {',', vk::OemComma}, {'<', vk::OemComma}, {'.', vk::OemPeriod}, {'>', vk::OemPeriod},
    {'/', vk::Oem2}, {'?', vk::Oem2},
};
// clang-format on

// Set-1 scan codes of Windows key messages -> evdev codes, where the two differ: the extended
// (0xE0-prefixed) keys, and the keys beyond F12. Below F12 set 1 and evdev number keys alike.
// clang-format off
constexpr CodePair kExtendedScanToEvdev[] = {
    {0x1C, KEY_KPENTER}, {0x1D, KEY_RIGHTCTRL}, {0x35, KEY_KPSLASH}, {0x37, KEY_SYSRQ}, {0x38, KEY_RIGHTALT},
    {0x45, KEY_NUMLOCK}, {0x46, KEY_PAUSE},     {0x47, KEY_HOME},    {0x48, KEY_UP},    {0x49, KEY_PAGEUP},
    {0x4B, KEY_LEFT},    {0x4D, KEY_RIGHT},     {0x4F, KEY_END},     {0x50, KEY_DOWN},  {0x51, KEY_PAGEDOWN},
    {0x52, KEY_INSERT},  {0x53, KEY_DELETE},    {0x5B, KEY_LEFTMETA}, {0x5C, KEY_RIGHTMETA}, {0x5D, KEY_COMPOSE},
    {0x20, KEY_MUTE},    {0x2E, KEY_VOLUMEDOWN}, {0x30, KEY_VOLUMEUP}, {0x5E, KEY_POWER},
};
constexpr CodePair kHighScanToEvdev[] = {
    {0x54, KEY_SYSRQ}, {0x56, KEY_102ND},  {0x57, KEY_F11},  {0x58, KEY_F12},
    {0x64, KEY_F13},   {0x65, KEY_F14},  {0x66, KEY_F15},    {0x67, KEY_F16},  {0x68, KEY_F17},  {0x69, KEY_F18},
    {0x6A, KEY_F19},   {0x6B, KEY_F20},  {0x6C, KEY_F21},    {0x6D, KEY_F22},  {0x6E, KEY_F23},  {0x76, KEY_F24},
    {0x59, KEY_KPEQUAL}, {0x70, KEY_KATAKANAHIRAGANA}, {0x73, KEY_RO}, {0x79, KEY_HENKAN}, {0x7B, KEY_MUHENKAN},
    {0x7D, KEY_YEN},     {0x7E, KEY_KPCOMMA},  {0xF1, KEY_HANJA},  {0xF2, KEY_HANGEUL},
};
// clang-format on

template <std::size_t N>
int Find(const CodePair (&pairs)[N], int from) {
  // The first match wins, so a duplicate further down a table has no effect.
  for (const CodePair& pair : pairs)
    if (pair.from == from) return pair.to;
  return 0;
}

// X keycodes end at 255, which leaves evdev codes 0 to 247 and a map of 248 entries.
constexpr unsigned kXKeycodeOffset = 8;  // X numbers keys as evdev code + 8
constexpr int kEvdevCodes = 256 - kXKeycodeOffset;

struct PositionCodes {
  unsigned char virtualKey;
  unsigned char usage;
};

constexpr std::array<PositionCodes, kEvdevCodes> BuildEvdevMap() {
  std::array<PositionCodes, kEvdevCodes> map{};
  for (const PositionKey& key : kPositionKeys)
    map[key.evdev] = {static_cast<unsigned char>(key.virtualKey), static_cast<unsigned char>(key.usage)};
  return map;
}

constexpr std::array<PositionCodes, kEvdevCodes> kEvdevMap = BuildEvdevMap();

const PositionCodes* CodesAt(unsigned xKeycode) {
  if (xKeycode < kXKeycodeOffset || xKeycode - kXKeycodeOffset >= kEvdevMap.size()) return nullptr;
  return &kEvdevMap[xKeycode - kXKeycodeOffset];
}

}  // namespace

int VirtualKeyFromHardwareCode(unsigned xKeycode) {
  const PositionCodes* codes = CodesAt(xKeycode);
  return codes != nullptr ? codes->virtualKey : 0;
}

int UsageFromHardwareCode(unsigned xKeycode) {
  const PositionCodes* codes = CodesAt(xKeycode);
  return codes != nullptr ? codes->usage : 0;
}

// Contiguous ranges are computed and the rest is looked up. Lower-case letters are folded to upper
// case because virtual key codes exist only for those.
int VirtualKeyFromToolkitCode(int wxKeyCode) {
  if (wxKeyCode >= 'A' && wxKeyCode <= 'Z') return wxKeyCode;
  if (wxKeyCode >= 'a' && wxKeyCode <= 'z') return wxKeyCode - 'a' + 'A';
  if (wxKeyCode >= '0' && wxKeyCode <= '9') return wxKeyCode;
  if (wxKeyCode >= WXK_NUMPAD0 && wxKeyCode <= WXK_NUMPAD9) return vk::Numpad0 + (wxKeyCode - WXK_NUMPAD0);
  // WXK_F13 lies 12 after WXK_F1 and gives 0x70 + 12 = 0x7C.
  if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F24) return vk::F1 + (wxKeyCode - WXK_F1);
  return Find(kToolkitToVirtualKey, wxKeyCode);
}

// Position wins over the character: on a French layout the key right of Tab types A but is still
// reported as 'Q'. The flags are read as an X keycode; a Windows lParam holding a scan code is at
// least 0x10000, beyond the map, and so falls through to the toolkit code.
int VirtualKeyFromKeyEvent(int wxKeyCode, unsigned rawFlags) {
  const int fromPosition = VirtualKeyFromHardwareCode(rawFlags);
  return fromPosition != 0 ? fromPosition : VirtualKeyFromToolkitCode(wxKeyCode);
}

// The nine-bit mask covers the scan code and the extended bit, so an extended 0x68 does not match.
// The virtual key is needed too, because plain 0x68 is also F17's scan code.
bool IsWineAltGr(int virtualKey, unsigned lParam) {
  return virtualKey == kWineAltGrKey && ((lParam >> 16) & 0x1FF) == kWineAltGrScan;
}

unsigned HardwareCodeFromWindowsKey(int virtualKey, unsigned lParam) {
  // Pause sends NumLock's scan code, Ctrl+Pause (Break, VK_CANCEL) one of its own.
  if (virtualKey == vk::Pause || virtualKey == vk::Cancel) return KEY_PAUSE + kXKeycodeOffset;
  const int scan = static_cast<int>((lParam >> 16) & 0xFF);
  const bool extended = (lParam >> 24) & 1;
  if (IsWineAltGr(virtualKey, lParam)) return KEY_RIGHTALT + kXKeycodeOffset;
  int evdev = 0;
  if (extended)
    evdev = Find(kExtendedScanToEvdev, scan);
  else if (scan >= 0x54)
    evdev = Find(kHighScanToEvdev, scan);
  else
    evdev = scan;
  // Wine lends the scan codes of F13 and up to the keys of an X layout it cannot place (the
  // German layout's umlauts): a key there that Windows would not call F13 to F24 is not placed.
  if (evdev >= KEY_F13 && evdev <= KEY_F24 && virtualKey != 0 && virtualKey != vk::F1 + 12 + (evdev - KEY_F13))
    return 0;
  return evdev != 0 ? static_cast<unsigned>(evdev) + kXKeycodeOffset : 0;
}

// The flags must already be an X keycode, as KeyPositionOfEvent returns; an unconverted lParam
// with a scan code would end in None.
ModifierKey ModifierKeyOf(int wxKeyCode, unsigned rawFlags) {
  if (rawFlags != 0) {
    // A known position is final, with no fallback to the toolkit code. Left Super, keycode 133, is
    // evdev code 125 and yields None even when the toolkit calls it WXK_ALT. Values below 8 wrap
    // round to large numbers and also reach the default.
    switch (rawFlags - kXKeycodeOffset) {
      case KEY_LEFTCTRL: return ModifierKey::LeftControl;
      case KEY_LEFTSHIFT: return ModifierKey::LeftShift;
      case KEY_LEFTALT: return ModifierKey::LeftAlt;
      case KEY_RIGHTCTRL: return ModifierKey::RightControl;
      case KEY_RIGHTSHIFT: return ModifierKey::RightShift;
      case KEY_RIGHTALT: return ModifierKey::RightAlt;
      default: return ModifierKey::None;
    }
  }
  // Without a position the two sides cannot be told apart, so the left key stands for both.
  switch (wxKeyCode) {
    case WXK_CONTROL: return ModifierKey::LeftControl;
    case WXK_SHIFT: return ModifierKey::LeftShift;
    case WXK_ALT: return ModifierKey::LeftAlt;
    default: return ModifierKey::None;
  }
}

}  // namespace rvx51
