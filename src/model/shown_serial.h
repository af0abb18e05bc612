#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rvx51 {

// What the board list, and every text naming a board, shows for a board without a serial number.
inline constexpr const char* kNoSerialText = "(no serial)";

// Serial numbers are UTF-8 inside the utility. A board reports a wide string, which may hold
// what is no character (half a surrogate pair, a number beyond U+10FFFF): SerialFromWide
// keeps each such number too, in UTF-8's long form, so that no two serials become one and
// ShownSerial can still name it. WideFromSerial turns one back for a wide-string interface.
std::string SerialFromWide(std::wstring_view serial);
std::wstring WideFromSerial(std::string_view serial);

// One character of a serial: its number and the bytes it takes. A byte that begins no
// character counts as one character of its own, numbered 0xDC00 + the byte.
struct SerialCharacter {
  char32_t code;
  std::size_t bytes;
};
SerialCharacter NextSerialCharacter(std::string_view serial, std::size_t at);

// The first `count` characters of serial.
std::string_view FirstSerialCharacters(std::string_view serial, std::size_t count);

// Whether text is UTF-8 as the standard has it: characters only, each in its shortest form.
bool IsUtf8(std::string_view text);

// A serial number as text a person reads on one line, left to right: each control character
// as \xNN, each character that turns text around or breaks a line (U+202E, U+2028 ...) and
// each code point that is no character as \uNNNN (\UNNNNNNNN beyond U+FFFF), and the
// backslash as \\, so that two serials never show alike. Hex digits in capitals.
std::string ShownSerial(std::string_view serial);
// The serial that ShownSerial shows as shown, when there is one: nothing when shown holds an
// escape ShownSerial never writes.
std::optional<std::string> SerialOfShown(std::string_view shown);

// A person's name for an input (already a clean name, see CleanInputName) as a terminal, a
// CSV or an HTML sheet prints it: each character that turns text around (U+202E ...) as
// \uNNNN, so that a name cannot reorder the line it is printed in; the rest as it is.
std::string ShownName(std::string_view name);

}  // namespace rvx51
