#include "model/shown_serial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    EXPECT_EQ(ShownSerial(serial), shown);
  }
  // A number beyond Unicode fits only where wchar_t has 32 bits (not Windows' 16).
  if constexpr (sizeof(wchar_t) == 4)
    EXPECT_EQ(ShownSerial(std::wstring(1, static_cast<wchar_t>(0x110000))), L"\\U00110000");
}

// The board list cuts a serial to what a board reports, then escapes what is left, so the
// escapes are never cut in two.
TEST(ShownSerial, TheListCutsBeforeItEscapes) {
  const std::pair<std::optional<std::wstring>, std::wstring> cases[] = {
      {L"0123456789ABCD\n", L"0123456789ABCD\\x0A"},
      {L"0123456789ABCDE\n", L"0123456789ABCDE"},
      {L"\u202E123456789ABCDEFG", L"\\u202E123456789ABCDE"},
      {std::nullopt, L"(no serial)"},
      {L"", L"(no serial)"},
  };
  for (const auto& [serial, listed] : cases) {
    SCOPED_TRACE(testing::PrintToString(serial.value_or(L"(none)")));
    EXPECT_EQ(ListedSerial(serial), listed);
  }
}

}  // namespace
}  // namespace rvx51
