#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rvx51 {

// Each byte of text that kept does not take, as %XX (upper-case hex); the others as they are.
// Every name the utility makes out of a serial number or a device path is written this way.
std::string PercentEncoded(std::string_view text, bool (*kept)(unsigned char));

// The board's part of a file's name (a backup, the names kept for a board, a file of `fetch
// --all`, a board of a cockpit folder), one to one with its full serial number on every file
// system: every byte of the serial's UTF-8 other than ASCII capitals, digits, '_' and '-' as
// %XX, so lower-case letters too, since Windows and FAT ignore case; a name that would be a
// Windows device name (CON, NUL, COM1, LPT1, ...) with its first letter as %XX; "%no-serial",
// which the encoding never makes, for a board without one.
// A serial whose encoding would pass kMaxSerialNameBytes (a name must fit the file system's 255
// bytes with what follows it) is named by its encoding cut to kCutSerialNameBytes, "%~" and 16
// hex digits of a hash of the whole serial: still one name per serial, but the serial itself is
// no longer in the name (IsCutSerialFileName).
std::string SerialFileName(const std::optional<std::string>& serial);
inline constexpr std::size_t kMaxSerialNameBytes = 200;
inline constexpr std::size_t kCutSerialNameBytes = 180;
bool IsCutSerialFileName(std::string_view name);
// The encoding without the cut, as builds before the cut named every serial: their files are read.
std::string UncutSerialFileName(const std::optional<std::string>& serial);

// The serial number SerialFileName made name from, or an older build did (lower-case letters
// as they are): an empty optional inside for a board without one; nothing at all when the
// encoding never makes name, and then `why` (when given) says what in name the encoding never
// makes.
std::optional<std::optional<std::string>> SerialOfFileName(std::string_view name, std::string* why = nullptr);

}  // namespace rvx51
