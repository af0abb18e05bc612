#include "files/serial_file_name.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "model/shown_serial.h"

namespace rvx51 {

namespace {

constexpr std::string_view kNoSerialName = "%no-serial";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kCutMark = "%~";  // '~' is always %7E otherwise: no whole encoding holds it

bool KeptNone(unsigned char) { return false; }

// What a board's name keeps as it is: capitals, digits, '-' and '_'. Lower-case letters are
// written %XX, so that two serials that differ only in case keep two names on a file system
// that ignores case (NTFS, FAT).
bool KeptInName(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

// What the utility's first backups and its names before lower case was encoded kept as it is;
// still read.
bool KeptInOldName(unsigned char c) { return KeptInName(c) || (c >= 'a' && c <= 'z'); }

// Windows' reserved device names: a file named CON or CON.xml is the console, not a file. The
// name of a board whose serial is one of them starts with its first letter as %XX.
bool IsDeviceName(std::string_view name) {
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices)) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' && name[3] <= '9';
}

// What is wrong with the byte at i of a board's name, which the encoding writes as %XX: the
// character it begins, shown as a serial is, and how to write it.
std::string UnencodedWhy(std::string_view name, std::size_t i) {
  const auto lead = static_cast<unsigned char>(name[i]);
  const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t length = 1;
  while (length < expected && i + length < name.size() && (static_cast<unsigned char>(name[i + length]) & 0xC0) == 0x80)
    ++length;
  const std::string piece(name.substr(i, length));
  const std::string encoded = PercentEncoded(piece, KeptNone);
  if (length != expected || !IsUtf8(piece)) {
    return "byte 0x" + encoded.substr(1, 2) + " must be written " + encoded.substr(0, 3);
  }
  return "'" + ShownSerial(piece) + "' must be written " + encoded;
}

}  // namespace

std::string PercentEncoded(std::string_view text, bool (*kept)(unsigned char)) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kept(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0xF];
    }
  }
  return encoded;
}

std::string UncutSerialFileName(const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return std::string(kNoSerialName);
  std::string name = PercentEncoded(*serial, KeptInName);
  if (IsDeviceName(name)) name.replace(0, 1, PercentEncoded(name.substr(0, 1), KeptNone));
  return name;
}

std::string SerialFileName(const std::optional<std::string>& serial) {
  std::string name = UncutSerialFileName(serial);
  if (name.size() <= kMaxSerialNameBytes) return name;
  // Cut before an escape, never inside one, so that the part kept still reads as the encoding.
  std::size_t cut = kCutSerialNameBytes;
  while (cut > 0 && (name[cut - 1] == '%' || (cut > 1 && name[cut - 2] == '%'))) --cut;
  name.resize(cut);
  // FNV-1a over the serial's bytes: the same on every system and build.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : *serial) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  name += kCutMark;
  for (int shift = 60; shift >= 0; shift -= 4) name += kHexDigits[(hash >> shift) & 0xF];
  return name;
}

bool IsCutSerialFileName(std::string_view name) {
  constexpr std::size_t kTail = 18;  // the mark and 16 hex digits
  if (name.size() < kTail) return false;
  const std::string_view tail = name.substr(name.size() - kTail);
  return tail.starts_with(kCutMark) && tail.substr(2).find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::optional<std::optional<std::string>> SerialOfFileName(std::string_view name, std::string* why) {
  std::string scratch;
  std::string& wrong = why != nullptr ? *why : scratch;
  wrong.clear();
  if (name == kNoSerialName) return std::optional<std::string>();
  if (name.empty()) {
    wrong = "an empty name";
    return std::nullopt;
  }
  if (IsCutSerialFileName(name)) {
    wrong = "a serial number cut to fit a file's name: the whole one is not in it";
    return std::nullopt;
  }
  std::string utf8;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (KeptInOldName(c)) {
      utf8 += name[i];
      continue;
    }
    if (c != '%') {
      wrong = UnencodedWhy(name, i);
      return std::nullopt;
    }
    const std::string_view escape = name.substr(i, 3);
    const auto high = escape.size() == 3 ? kHexDigits.find(name[i + 1]) : std::string_view::npos;
    const auto low = escape.size() == 3 ? kHexDigits.find(name[i + 2]) : std::string_view::npos;
    if (high == std::string_view::npos || low == std::string_view::npos) {
      wrong = "'" + std::string(escape) + "' is not % and two hex digits in capitals";
      return std::nullopt;
    }
    const auto byte = static_cast<unsigned char>(high << 4 | low);
    // Only the one name the encoding makes: a byte it keeps as it is never comes as %XX, but
    // for the first letter of a device name.
    if (KeptInName(byte) && !(i == 0 && IsDeviceName(std::string(1, static_cast<char>(byte)).append(name.substr(3))))) {
      wrong = "'" + std::string(escape) + "' must be written '" + static_cast<char>(byte) + "'";
      return std::nullopt;
    }
    utf8 += static_cast<char>(byte);
    i += 2;
  }
  if (!IsUtf8(utf8)) {
    wrong = "the bytes of its %XX are not UTF-8";
    return std::nullopt;
  }
  return std::optional<std::string>(std::move(utf8));
}

}  // namespace rvx51
