/*
 * Translates between the numberings a key event can arrive in: X hardware keycodes, Linux evdev
 * codes, Windows virtual keys with scan codes, and toolkit key codes. Evdev codes are the hub:
 * Windows messages are turned into them and handed on as X keycodes, and a compile-time map leads
 * from there to virtual key codes. Physical position takes precedence, and the toolkit code is
 * used where an event brings no usable position. Throughout, 0 means that there is no such key, so
 * callers test for it before using a result. Apart from constant tables there is no state, and
 * calls may come in any order.
 */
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

// Physical key (evdev code) -> what Windows reports for it with the UK layout. Left and right
// modifiers report the generic codes, as a Windows key event does; keypad keys report their
// keypad codes, since the position and not the NumLock state names the key.
// clang-format off
constexpr CodePair kEvdevToVirtualKey[] = {
    {KEY_ESC, vk::Escape},
    {KEY_F1, vk::F1},       {KEY_F2, vk::F1 + 1},   {KEY_F3, vk::F1 + 2},   {KEY_F4, vk::F1 + 3},
    {KEY_F5, vk::F1 + 4},   {KEY_F6, vk::F1 + 5},   {KEY_F7, vk::F1 + 6},   {KEY_F8, vk::F1 + 7},
    {KEY_F9, vk::F1 + 8},   {KEY_F10, vk::F1 + 9},  {KEY_F11, vk::F1 + 10}, {KEY_F12, vk::F1 + 11},
    {KEY_F13, vk::F1 + 12}, {KEY_F14, vk::F1 + 13}, {KEY_F15, vk::F1 + 14}, {KEY_F16, vk::F1 + 15},
    {KEY_F17, vk::F1 + 16}, {KEY_F18, vk::F1 + 17}, {KEY_F19, vk::F1 + 18}, {KEY_F20, vk::F1 + 19},
    {KEY_F21, vk::F1 + 20}, {KEY_F22, vk::F1 + 21}, {KEY_F23, vk::F1 + 22}, {KEY_F24, vk::F1 + 23},

    {KEY_GRAVE, vk::Oem8}, {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'}, {KEY_4, '4'}, {KEY_5, '5'}, {KEY_6, '6'},
    {KEY_7, '7'}, {KEY_8, '8'}, {KEY_9, '9'}, {KEY_0, '0'}, {KEY_MINUS, vk::OemMinus}, {KEY_EQUAL, vk::OemPlus},
    {KEY_BACKSPACE, vk::Back},

    {KEY_TAB, vk::Tab}, {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'},
    {KEY_U, 'U'}, {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_LEFTBRACE, vk::Oem4}, {KEY_RIGHTBRACE, vk::Oem6},
    {KEY_ENTER, vk::Return},

    {KEY_CAPSLOCK, vk::Capital}, {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'},
    {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'}, {KEY_L, 'L'}, {KEY_SEMICOLON, vk::Oem1}, {KEY_APOSTROPHE, vk::Oem3},
    {KEY_BACKSLASH, vk::Oem7},

    {KEY_LEFTSHIFT, vk::Shift}, {KEY_102ND, vk::Oem5}, {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'},
    {KEY_B, 'B'}, {KEY_N, 'N'}, {KEY_M, 'M'}, {KEY_COMMA, vk::OemComma}, {KEY_DOT, vk::OemPeriod},
    {KEY_SLASH, vk::Oem2}, {KEY_RIGHTSHIFT, vk::Shift},

    {KEY_LEFTCTRL, vk::Control}, {KEY_LEFTMETA, vk::LWin}, {KEY_LEFTALT, vk::Menu}, {KEY_SPACE, vk::Space},
    {KEY_RIGHTALT, vk::Menu}, {KEY_RIGHTMETA, vk::RWin}, {KEY_COMPOSE, vk::Apps}, {KEY_RIGHTCTRL, vk::Control},

    {KEY_SYSRQ, vk::Snapshot}, {KEY_SCROLLLOCK, vk::Scroll}, {KEY_PAUSE, vk::Pause},
    {KEY_INSERT, vk::Insert}, {KEY_HOME, vk::Home}, {KEY_PAGEUP, vk::Prior},
    {KEY_DELETE, vk::Delete}, {KEY_END, vk::End}, {KEY_PAGEDOWN, vk::Next},
    {KEY_UP, vk::Up}, {KEY_LEFT, vk::Left}, {KEY_DOWN, vk::Down}, {KEY_RIGHT, vk::Right},

    {KEY_NUMLOCK, vk::NumLock}, {KEY_KPSLASH, vk::Divide}, {KEY_KPASTERISK, vk::Multiply},
    {KEY_KPMINUS, vk::Subtract}, {KEY_KPPLUS, vk::Add}, {KEY_KPENTER, vk::Return}, {KEY_KPDOT, vk::Decimal},
    {KEY_KP0, vk::Numpad0},     {KEY_KP1, vk::Numpad0 + 1}, {KEY_KP2, vk::Numpad0 + 2}, {KEY_KP3, vk::Numpad0 + 3},
    {KEY_KP4, vk::Numpad0 + 4}, {KEY_KP5, vk::Numpad0 + 5}, {KEY_KP6, vk::Numpad0 + 6}, {KEY_KP7, vk::Numpad0 + 7},
    {KEY_KP8, vk::Numpad0 + 8}, {KEY_KP9, vk::Numpad0 + 9},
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
};
// Non-extended scan codes from 0x54 up are looked up here only, so F11, F12 and the 102nd key need
// entries although their evdev numbers equal their scan codes.
constexpr CodePair kHighScanToEvdev[] = {
    {0x54, KEY_SYSRQ}, {0x56, KEY_102ND},  {0x57, KEY_F11},  {0x58, KEY_F12},
    {0x64, KEY_F13},   {0x65, KEY_F14},  {0x66, KEY_F15},    {0x67, KEY_F16},  {0x68, KEY_F17},  {0x69, KEY_F18},
    {0x6A, KEY_F19},   {0x6B, KEY_F20},  {0x6C, KEY_F21},    {0x6D, KEY_F22},  {0x6E, KEY_F23},  {0x76, KEY_F24},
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

// Turns the pair list into an array indexed by evdev code; positions that are not listed stay 0.
// As this runs at compile time, an entry with an evdev code of 248 or more stops the build instead
// of writing past the array. Target codes must fit in a byte.
constexpr std::array<unsigned char, kEvdevCodes> BuildEvdevMap() {
  std::array<unsigned char, kEvdevCodes> map{};
  for (const CodePair& pair : kEvdevToVirtualKey) map[pair.from] = static_cast<unsigned char>(pair.to);
  return map;
}

// Being constexpr, the map is ready before any dynamic initialiser runs.
constexpr std::array<unsigned char, kEvdevCodes> kEvdevMap = BuildEvdevMap();

}  // namespace

// Keycode 38, for example, is evdev code 30, KEY_A, and gives 'A' (0x41). Keycodes below 8 or
// above 255 give 0.
int VirtualKeyFromHardwareCode(unsigned xKeycode) {
  if (xKeycode < kXKeycodeOffset || xKeycode - kXKeycodeOffset >= kEvdevMap.size()) return 0;
  return kEvdevMap[xKeycode - kXKeycodeOffset];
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

long AltGrRuleTime(int rawKeyCode, unsigned rawFlags, long time) {
#ifdef _WIN32
  // Only in a Windows build are the raw values a virtual key and an lParam; elsewhere they are a
  // keyval and a keycode, to which this test does not apply.
  if (IsWineAltGr(rawKeyCode, rawFlags)) return 0;
#else
  (void)rawKeyCode;
  (void)rawFlags;
#endif
  return time;
}

// Exceptions known by their virtual key come first, then the scan code is looked up. Right Control
// arrives as extended 0x1D, becomes evdev code 97 and returns 105.
unsigned HardwareCodeFromWindowsKey(int virtualKey, unsigned lParam) {
  // Pause sends NumLock's scan code, Ctrl+Pause (Break, VK_CANCEL) one of its own.
  if (virtualKey == vk::Pause || virtualKey == vk::Cancel) return KEY_PAUSE + kXKeycodeOffset;
  const int scan = static_cast<int>((lParam >> 16) & 0xFF);
  const bool extended = (lParam >> 24) & 1;
  // This has to come before the table lookup, which would take scan code 0x68 for F17.
  if (IsWineAltGr(virtualKey, lParam)) return KEY_RIGHTALT + kXKeycodeOffset;
  // Below 0x54 a plain scan code already is the evdev code: 0x1E is 30, KEY_A.
  int evdev = 0;
  if (extended)
    evdev = Find(kExtendedScanToEvdev, scan);
  else if (scan >= 0x54)
    evdev = Find(kHighScanToEvdev, scan);
  else
    evdev = scan;
  // The zero test precedes the offset; otherwise an unknown key would come out as 8 and pass for a
  // real position.
  return evdev != 0 ? static_cast<unsigned>(evdev) + kXKeycodeOffset : 0;
}

// Gives both builds the same numbering, so the result suits VirtualKeyFromHardwareCode and
// ModifierKeyOf on either.
unsigned KeyPositionOfEvent([[maybe_unused]] int rawKeyCode, unsigned rawFlags) {
#ifdef _WIN32
  return HardwareCodeFromWindowsKey(rawKeyCode, rawFlags);
#else
  return rawFlags;
#endif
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
