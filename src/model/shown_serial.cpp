/*
 * Converts serial numbers between a device's wide string, the byte string used inside the utility
 * and the escaped text a person reads. NextSerialCharacter does the decoding for the walks over a
 * string, which advance by the byte count it returns; that is at least 1, so they end on malformed
 * input too. AppendCode is the encoder. SerialOfShown undoes the escapes, then runs ShownSerial on
 * its result, so a change to the escapes must be made in both.
 */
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

constexpr char32_t kLoneByteBase = 0xDC00;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Surrogate halves and numbers beyond Unicode: a wide string from a device may hold them.
bool IsNoCharacter(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF; }

bool IsLayout(char32_t c) {
  return std::any_of(kLayoutCharacters.begin(), kLayoutCharacters.end(),
                     [c](const Range& range) { return c >= range.first && c <= range.last; });
}

// Writes exactly `digits` digits, leading zeros included; higher digits would be lost, so the
// caller picks a width that fits.
void AppendHex(std::string& text, char32_t c, int digits) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(c >> shift) & 0xF];
}

// UTF-8's long form as first written: up to six bytes, numbers up to 0x7FFFFFFF.
void AppendCode(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
    return;
  }
  int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : c < 0x200000 ? 3 : c < 0x4000000 ? 4 : 5;
  // The cast keeps the low byte as the lead's marker: for extra = 2, 0xFF00 >> 3 is 0x1FE0, giving
  // 0xE0. U+20AC thus becomes E2 82 AC, six bits in each byte after the lead.
  const auto lead = static_cast<unsigned char>(0xFF00 >> (extra + 1));
  text += static_cast<char>(lead | (c >> (6 * extra)));
  while (extra-- > 0) text += static_cast<char>(0x80 | ((c >> (6 * extra)) & 0x3F));
}

// How many bytes follow a lead byte, or -1 for a byte that begins no character.
int FollowingBytes(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  if (lead < 0xFE) return 5;
  return -1;
}

}  // namespace

std::string SerialFromWide(std::wstring_view serial) {
  std::string text;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    auto c = static_cast<char32_t>(serial[i]);
    // Where wide strings are UTF-16, a surrogate pair is one character.
    if constexpr (sizeof(wchar_t) == 2) {
      // A half without its partner is kept as a number of its own. The pair D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = 0x1F600.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < serial.size() && serial[i + 1] >= 0xDC00 && serial[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(serial[i + 1]) - 0xDC00);
        ++i;
      }
    }
    AppendCode(text, c);
  }
  return text;
}

std::wstring WideFromSerial(std::string_view serial) {
  std::wstring wide;
  for (std::size_t at = 0; at < serial.size();) {
    const SerialCharacter c = NextSerialCharacter(serial, at);
    if (sizeof(wchar_t) == 2 && c.code > 0xFFFF && c.code <= 0x10FFFF) {
      wide += static_cast<wchar_t>(0xD800 + ((c.code - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((c.code - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(c.code);
    }
    at += c.bytes;
  }
  return wide;
}

// `at` must be below serial.size(); it is read unchecked.
SerialCharacter NextSerialCharacter(std::string_view serial, std::size_t at) {
  const auto lead = static_cast<unsigned char>(serial[at]);
  const int following = FollowingBytes(lead);
  if (following == 0) return {lead, 1};
  // A character cut off by the end yields its lead alone: a final E2 82 comes out as 0xDCE2, then
  // 0xDC82.
  if (following < 0 || at + static_cast<std::size_t>(following) >= serial.size()) return {kLoneByteBase + lead, 1};
  // Drops the lead's length marker: with two bytes following, 0x3F >> 2 is 0x0F, which leaves four
  // bits.
  char32_t code = lead & (0x3F >> following);
  for (int k = 1; k <= following; ++k) {
    const auto next = static_cast<unsigned char>(serial[at + static_cast<std::size_t>(k)]);
    // Takes only the lead, so the byte that broke the sequence is decoded afresh: C3 41 gives
    // 0xDCC3, then "A".
    if ((next & 0xC0) != 0x80) return {kLoneByteBase + lead, 1};
    code = code << 6 | (next & 0x3F);
  }
  return {code, static_cast<std::size_t>(following) + 1};
}

std::string_view FirstSerialCharacters(std::string_view serial, std::size_t count) {
  std::size_t at = 0;
  for (; count > 0 && at < serial.size(); --count) at += NextSerialCharacter(serial, at).bytes;
  return serial.substr(0, at);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const SerialCharacter c = NextSerialCharacter(text, at);
    if (c.bytes == 1 && c.code >= 0x80) return false;  // a byte that begins no character
    // Encoding the number again exposes overlong forms: C0 80 decodes to 0, which needs one byte,
    // not two.
    std::string shortest;
    AppendCode(shortest, c.code);
    if (IsNoCharacter(c.code) || shortest.size() != c.bytes) return false;
    at += c.bytes;
  }
  return true;
}

std::string ShownSerial(std::string_view serial) {
  std::string shown;
  for (std::size_t at = 0; at < serial.size();) {
    const SerialCharacter next = NextSerialCharacter(serial, at);
    const char32_t c = next.code;
    if (c == U'\\') {
      shown += "\\\\";
    } else if (IsControl(c)) {
      shown += "\\x";
      AppendHex(shown, c, 2);
    } else if (IsLayout(c) || IsNoCharacter(c)) {
      shown += c > 0xFFFF ? "\\U" : "\\u";
      AppendHex(shown, c, c > 0xFFFF ? 8 : 4);
    } else {
      shown += serial.substr(at, next.bytes);
    }
    at += next.bytes;
  }
  return shown;
}

std::optional<std::string> SerialOfShown(std::string_view shown) {
  std::string serial;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] != '\\') {
      serial += shown[at];
      continue;
    }
    const char kind = at + 1 < shown.size() ? shown[at + 1] : '\0';
    if (kind == '\\') {
      serial += '\\';
      ++at;
      continue;
    }
    const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
    // A backslash at the very end puts at + 2 past the size, where substr would throw; min
    // prevents that.
    const std::string_view hex = shown.substr(std::min(shown.size(), at + 2), digits);
    // Checked before std::stoul, which would itself accept a sign, leading blanks or "0x".
    if (digits == 0 || hex.size() != digits || hex.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
      return std::nullopt;
    }
    const auto code = static_cast<char32_t>(std::stoul(std::string(hex), nullptr, 16));
    if (code >= kLoneByteBase + 0x80 && code <= kLoneByteBase + 0xFF) {
      serial += static_cast<char>(code - kLoneByteBase);
    } else {
      AppendCode(serial, code);
    }
    // Skips the kind letter and the digits; the loop's own step covers the backslash.
    at += 1 + digits;
  }
  // Only the one text ShownSerial makes: a character it shows as it is never comes escaped.
  if (ShownSerial(serial) != shown) return std::nullopt;
  return serial;
}

std::string ShownName(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const SerialCharacter next = NextSerialCharacter(name, at);
    // Four digits are enough, as the highest layout character is U+2069. Backslashes stay single
    // here, so unlike ShownSerial's text this one cannot be reliably turned back.
    if (IsLayout(next.code)) {
      shown += "\\u";
      AppendHex(shown, next.code, 4);
    } else {
      shown += name.substr(at, next.bytes);
    }
    at += next.bytes;
  }
  return shown;
}

}  // namespace rvx51
