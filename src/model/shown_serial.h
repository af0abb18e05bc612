#pragma once

#include <string>
#include <string_view>

namespace rvx51 {

// A serial number as text a person reads on one line, left to right: each control character
// as \xNN, each character that turns text around or breaks a line (U+202E, U+2028 ...) and
// each code point that is no character as \uNNNN (\UNNNNNNNN beyond U+FFFF), and the
// backslash as \\, so that two serials never show alike. Hex digits in capitals.
std::wstring ShownSerial(std::wstring_view serial);

}  // namespace rvx51
