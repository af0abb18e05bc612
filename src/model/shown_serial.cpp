#include "model/shown_serial.h"

#include <algorithm>
#include <array>

namespace rvx51 {

namespace {

struct Range {
  char32_t first, last;
};

// Marks and embeddings of the bidirectional algorithm, and the two separators that end a line.
constexpr std::array<Range, 5> kLayoutCharacters{{
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200E, 0x200F},  // left-to-right and right-to-left marks
    {0x2028, 0x2029},  // line and paragraph separators
    {0x202A, 0x202E},  // embeddings and overrides
    {0x2066, 0x2069},  // isolates
}};

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Surrogate halves and numbers beyond Unicode: a wide string from a device may hold them.
bool IsNoCharacter(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF; }

bool IsLayout(char32_t c) {
  return std::any_of(kLayoutCharacters.begin(), kLayoutCharacters.end(),
                     [c](const Range& range) { return c >= range.first && c <= range.last; });
}

void AppendHex(std::wstring& text, char32_t c, int digits) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(c >> shift) & 0xF];
}

}  // namespace

std::wstring ShownSerial(std::wstring_view serial) {
  std::wstring shown;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    const wchar_t w = serial[i];
    const auto c = static_cast<char32_t>(w);
    // Where wide strings are UTF-16, a surrogate pair is one character.
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < serial.size() && serial[i + 1] >= 0xDC00 && serial[i + 1] <= 0xDFFF) {
        shown += serial.substr(i, 2);
        ++i;
        continue;
      }
    }
    if (c == U'\\') {
      shown += L"\\\\";
    } else if (IsControl(c)) {
      shown += L"\\x";
      AppendHex(shown, c, 2);
    } else if (IsLayout(c) || IsNoCharacter(c)) {
      shown += c > 0xFFFF ? L"\\U" : L"\\u";
      AppendHex(shown, c, c > 0xFFFF ? 8 : 4);
    } else {
      shown += w;
    }
  }
  return shown;
}

}  // namespace rvx51
