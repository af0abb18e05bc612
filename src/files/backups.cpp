#include "files/backups.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#include <wx/string.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <system_error>

#include "files/atomic_write.h"
#include "files/config_file.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNoSerialName = "%no-serial";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr int kSequenceDigits = 6;  // padded, so that a listing of the folder sorts them too

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool KeptInName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string UtcTimeText(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool IsUtcTimeText(std::string_view text) {
  return text.size() == 16 && AllDigits(text.substr(0, 8)) && text[8] == 'T' && AllDigits(text.substr(9, 6)) &&
         text[15] == 'Z';
}

// The name the utility's first backups gave a board: anything but letters, digits, '-' and
// '_' made '_', so that several serials shared one name.
std::string LegacySerialName(const std::optional<std::wstring>& serial) {
  if (!serial || serial->empty()) return "no-serial";
  std::string name;
  for (const wchar_t c : *serial)
    name += c < 0x80 && KeptInName(static_cast<unsigned char>(c)) ? static_cast<char>(c) : '_';
  return name;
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
  std::string encoded;
  for (const char c : piece) {
    encoded += '%';
    encoded += kHexDigits[static_cast<unsigned char>(c) >> 4];
    encoded += kHexDigits[static_cast<unsigned char>(c) & 0xF];
  }
  const wxString character = wxString::FromUTF8(piece.data(), piece.size());
  if (length != expected || character.empty() || character.utf8_string() != piece) {
    return "byte 0x" + encoded.substr(1, 2) + " must be written " + encoded.substr(0, 3);
  }
  return "'" + wxString(ShownSerial(character.ToStdWstring())).utf8_string() + "' must be written " + encoded;
}

// A backup's name, read from the right: serial names may hold '-'.
std::optional<Backup> ParseName(const fs::path& path) {
  std::string name = path.filename().string();
  if (!name.ends_with(".xml")) return std::nullopt;
  const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
  const auto timeDash = stem.rfind('-');
  if (timeDash != std::string_view::npos && IsUtcTimeText(stem.substr(timeDash + 1))) {
    const auto sequenceDash = timeDash == 0 ? std::string_view::npos : stem.rfind('-', timeDash - 1);
    if (sequenceDash == std::string_view::npos) return std::nullopt;
    const std::string_view sequence = stem.substr(sequenceDash + 1, timeDash - sequenceDash - 1);
    const std::string_view serialName = stem.substr(0, sequenceDash);
    auto serial = SerialOfBackupName(serialName);
    if (!AllDigits(sequence) || sequence.size() > 18 || !serial) return std::nullopt;
    return Backup{path.string(),
                  std::string(serialName),
                  std::move(*serial),
                  std::stoll(std::string(sequence)),
                  std::string(stem.substr(timeDash + 1)),
                  false};
  }
  static const std::regex kLegacy(R"(([A-Za-z0-9_-]+)-(\d{8}-\d{6})(?:-(\d{1,9}))?\.xml)");
  std::smatch match;
  if (!std::regex_match(name, match, kLegacy)) return std::nullopt;
  return Backup{path.string(), match[1], std::nullopt, match[3].matched ? std::stoll(match[3]) : 0, match[2], true};
}

// Board by board, newest first; the legacy names last, newest first by their time.
bool ListedBefore(const Backup& a, const Backup& b) {
  if (a.legacy != b.legacy) return b.legacy;
  if (!a.legacy && a.serialName != b.serialName) return a.serialName < b.serialName;
  if (a.legacy && a.time != b.time) return a.time > b.time;
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  if (a.time != b.time) return a.time > b.time;
  return a.serialName < b.serialName;
}

// Moves from to a name nobody has taken; never replaces a file, even one made meanwhile.
bool MoveToNewName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Filesystems without RENAME_NOREPLACE: a hard link fails the same way on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The board's own backups (legacy ones are never its), newest first.
std::vector<Backup> BackupsNamed(const std::string& folder, const std::string& serialName) {
  std::vector<Backup> backups;
  ListBackups(folder, backups);
  std::erase_if(backups, [&](const Backup& b) { return b.legacy || b.serialName != serialName; });
  return backups;
}

}  // namespace

std::optional<std::string> BackupFolder() {
  // A relative path is not a valid value: it would put backups wherever a program started.
  std::string base = Environment("XDG_STATE_HOME");
  if (!base.starts_with('/')) {
    const std::string home = Environment("HOME");
    if (!home.starts_with('/')) return std::nullopt;
    base = home + "/.local/state";
  }
  return base + "/rvx51/backups";
}

std::string BackupSerialName(const std::optional<std::wstring>& serial) {
  if (!serial || serial->empty()) return std::string(kNoSerialName);
  std::string name;
  for (const char c : wxString(*serial).utf8_string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInName(byte)) {
      name += c;
    } else {
      name += '%';
      name += kHexDigits[byte >> 4];
      name += kHexDigits[byte & 0xF];
    }
  }
  return name;
}

std::optional<std::optional<std::wstring>> SerialOfBackupName(std::string_view name, std::string* why) {
  std::string scratch;
  std::string& wrong = why != nullptr ? *why : scratch;
  wrong.clear();
  if (name == kNoSerialName) return std::optional<std::wstring>();
  if (name.empty()) {
    wrong = "an empty name";
    return std::nullopt;
  }
  std::string utf8;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (KeptInName(c)) {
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
    // Only the one name the encoding makes: a byte it keeps as it is never comes as %XX.
    if (KeptInName(byte)) {
      wrong = "'" + std::string(escape) + "' must be written '" + static_cast<char>(byte) + "'";
      return std::nullopt;
    }
    utf8 += static_cast<char>(byte);
    i += 2;
  }
  const wxString serial = wxString::FromUTF8(utf8.data(), utf8.size());
  if (serial.empty() || serial.utf8_string() != utf8) {
    wrong = "the bytes of its %XX are not UTF-8";
    return std::nullopt;
  }
  return std::optional<std::wstring>(serial.ToStdWstring());
}

Result ListBackups(const std::string& folder, std::vector<Backup>& backups) {
  backups.clear();
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error == std::errc::no_such_file_or_directory) return {true, {}};  // no backup saved yet
  // Stepping with an error code: a folder that fails part way ends the list, never throws.
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    if (std::optional<Backup> backup = ParseName(it->path())) backups.push_back(std::move(*backup));
  }
  std::sort(backups.begin(), backups.end(), ListedBefore);
  if (error) return {false, status::kCantListBackups, error.message()};
  return {true, {}};
}

std::vector<Backup> BackupsOfBoard(const std::vector<Backup>& list,
                                   const std::function<bool(const std::optional<std::wstring>&)>& isBoard,
                                   const std::optional<std::wstring>& legacyOf) {
  std::vector<Backup> found;
  const std::string legacyName = LegacySerialName(legacyOf);
  std::copy_if(list.begin(), list.end(), std::back_inserter(found), [&](const Backup& backup) {
    return backup.legacy ? backup.serialName == legacyName : isBoard(backup.serial);
  });
  return found;
}

std::optional<std::string> SaveBackup(const std::string& folder, const std::string& serialName,
                                      const ConfigImage& image, std::time_t now) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return std::nullopt;
  const std::optional<std::string> text = ConfigFileText(image);
  if (!text) return std::nullopt;
  const std::optional<std::string> temporary = WriteTemporaryFile(folder, *text);
  if (!temporary) return std::nullopt;
  // The order comes from the board's count, which no clock moves; the time is for people.
  const std::vector<Backup> before = BackupsNamed(folder, serialName);
  long long sequence = before.empty() ? 1 : before.front().sequence + 1;
  std::optional<std::string> saved;
  for (int attempt = 0; attempt < 1000 && !saved; ++attempt, ++sequence) {
    char number[32];
    std::snprintf(number, sizeof number, "%0*lld", kSequenceDigits, sequence);
    const std::string path = folder + "/" + serialName + "-" + number + "-" + UtcTimeText(now) + ".xml";
    if (MoveToNewName(*temporary, path)) {
      saved = path;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!saved) {
    ::unlink(temporary->c_str());
    return std::nullopt;
  }
  const long long savedSequence = sequence - 1;
  SyncDirectory(folder);
  const std::vector<Backup> kept = BackupsNamed(folder, serialName);
  for (std::size_t k = kBackupsKept; k < kept.size(); ++k) {
    if (kept[k].sequence < savedSequence) fs::remove(kept[k].path, error);
  }
  return saved;
}

}  // namespace rvx51
