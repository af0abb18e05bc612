#include "model/shown_serial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/board_session.h"

namespace rvx51 {
namespace {

// What a terminal, a spreadsheet or the status bar would break a line at, or run right to
// left from, shows as an escape; every other character as it is.
TEST(ShownSerial, ControlAndLayoutCharactersShowAsEscapes) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"BRD0042", L"BRD0042"},
      {L"A\nB", L"A\\x0AB"},
      {std::wstring(L"A\0B", 3), L"A\\x00B"},
      {L"\t\r\x1B\x7F", L"\\x09\\x0D\\x1B\\x7F"},
      {std::wstring{L'A', 0x85, L'B', 0x9F}, L"A\\x85B\\x9F"},  // C1 controls, NEL among them
      {L"\u202ECBA", L"\\u202ECBA"},                            // right-to-left override
      {L"\x202A\x202B\x202C\x202D", L"\\u202A\\u202B\\u202C\\u202D"},
      {L"\x200E\x200F\x061C", L"\\u200E\\u200F\\u061C"},                   // marks
      {L"\x2066\x2067\x2068\x2069", L"\\u2066\\u2067\\u2068\\u2069"},      // isolates
      {L"A\u2028B\u2029", L"A\\u2028B\\u2029"},                            // line and paragraph separators
      {L"\xD800", L"\\uD800"},                                             // half a surrogate pair
      {L"A\\x0AB", L"A\\\\x0AB"},                                          // the escape typed out stays apart from it
      {L"\x00E9\x00A0\x2030\U0001F600", L"\x00E9\x00A0\x2030\U0001F600"},  // letters, no-break space, signs
      {L"\x2065\x206A\x202F\x2027", L"\x2065\x206A\x202F\x2027"},          // the neighbours of the ranges
      {L"", L""},
  };
  for (const auto& [serial, shown] : cases) {
    SCOPED_TRACE(testing::PrintToString(serial));
    EXPECT_EQ(ShownSerial(SerialFromWide(serial)), SerialFromWide(shown));
  }
  // A number beyond Unicode fits only where wchar_t has 32 bits (not Windows' 16).
  if constexpr (sizeof(wchar_t) == 4) {
    EXPECT_EQ(ShownSerial(SerialFromWide(std::wstring(1, static_cast<wchar_t>(0x110000)))), "\\U00110000");
  }
}

// The board list cuts a serial to what a board reports, then escapes what is left, so the
// escapes are never cut in two.
TEST(ShownSerial, TheListCutsBeforeItEscapes) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"0123456789ABCD\n", "0123456789ABCD\\x0A"},
      {"0123456789ABCDE\n", "0123456789ABCDE"},
      {"\u202E123456789ABCDEFG", "\\u202E123456789ABCDE"},
      {"\u00DCbung \u2708 \U0001F600\xED\xA0\x80"
       "ABCDEFGH",
       "\u00DCbung \u2708 \U0001F600\\uD800ABCDE"},
      {std::nullopt, "(no serial)"},
      {"", "(no serial)"},
  };
  for (const auto& [serial, listed] : cases) {
    SCOPED_TRACE(testing::PrintToString(serial.value_or("(none)")));
    EXPECT_EQ(ListedSerial(serial), listed);
  }
}

// A board's wide serial becomes UTF-8 once, as it comes in. Every wide string keeps its own
// UTF-8, what is no character included, and comes back from it unchanged.
TEST(SerialFromWide, EveryWideSerialKeepsItsOwnUtf8) {
  std::vector<std::pair<std::wstring, std::string>> cases = {
      {L"BRD0042", "BRD0042"},
      {L"\x00DC"
       L"bung \x2708",
       "\u00DCbung \u2708"},
      {L"\U0001F600", "\U0001F600"},  // a surrogate pair where wide strings are UTF-16
      {std::wstring(L"A\0B", 3), std::string("A\0B", 3)},
      {L"\xD800", "\xED\xA0\x80"},  // half a surrogate pair, kept apart from U+FFFD
      {L"\xFFFD", "\uFFFD"},
      {L"", ""},
  };
  std::wstring noCharacter{static_cast<wchar_t>(0xD800)};
  // Numbers beyond Unicode fit only where wchar_t has 32 bits (not Windows' 16).
  if constexpr (sizeof(wchar_t) == 4) {
    cases.push_back({std::wstring(1, static_cast<wchar_t>(0x110000)), "\xF4\x90\x80\x80"});
    cases.push_back({std::wstring(1, static_cast<wchar_t>(0x7FFFFFFF)), "\xFD\xBF\xBF\xBF\xBF\xBF"});
    noCharacter += static_cast<wchar_t>(0x110000);
    noCharacter += static_cast<wchar_t>(0x7FFFFFFF);
  }
  for (const auto& [wide, utf8] : cases) {
    SCOPED_TRACE(testing::PrintToString(utf8));
    EXPECT_EQ(SerialFromWide(wide), utf8);
    EXPECT_EQ(WideFromSerial(utf8), wide);
    EXPECT_EQ(IsUtf8(utf8), wide.find_first_of(noCharacter) == std::wstring::npos);
  }
  // Bytes that begin no character count one each and show as such, never as a control.
  EXPECT_EQ(ShownSerial("A\x85\xC3"), "A\\uDC85\\uDCC3");
  EXPECT_FALSE(IsUtf8("\xC0\x80"));  // a NUL in too long a form
}

}  // namespace
}  // namespace rvx51
