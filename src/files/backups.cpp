#include "files/backups.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

#include "files/atomic_write.h"
#include "files/config_file.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNoSerialName = "%no-serial";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kCutMark = "%~";  // '~' is always %7E otherwise: no whole encoding holds it
constexpr int kSequenceDigits = 6;           // padded, so that a listing of the folder sorts them too

#ifndef _WIN32
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}
#endif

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
std::string LegacySerialName(const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return "no-serial";
  std::string name;
  for (std::size_t at = 0; at < serial->size();) {
    const SerialCharacter c = NextSerialCharacter(*serial, at);
    name += c.code < 0x80 && KeptInOldName(static_cast<unsigned char>(c.code)) ? static_cast<char>(c.code) : '_';
    at += c.bytes;
  }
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
  if (length != expected || !IsUtf8(piece)) {
    return "byte 0x" + encoded.substr(1, 2) + " must be written " + encoded.substr(0, 3);
  }
  return "'" + ShownSerial(piece) + "' must be written " + encoded;
}

}  // namespace

// A backup's name, read from the right: serial names may hold '-'.
std::optional<Backup> BackupOfName(const std::string& file) {
  const fs::path path = PathFromUtf8(file);
  std::string name = Utf8OfPath(path.filename());
  if (!name.ends_with(".xml")) return std::nullopt;
  const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
  const auto timeDash = stem.rfind('-');
  if (timeDash != std::string_view::npos && IsUtcTimeText(stem.substr(timeDash + 1))) {
    const auto sequenceDash = timeDash == 0 ? std::string_view::npos : stem.rfind('-', timeDash - 1);
    if (sequenceDash == std::string_view::npos) return std::nullopt;
    const std::string_view sequence = stem.substr(sequenceDash + 1, timeDash - sequenceDash - 1);
    const std::string_view serialName = stem.substr(0, sequenceDash);
    auto serial = SerialOfBackupName(serialName);
    const bool cut = !serial && IsCutSerialName(serialName);
    if (!AllDigits(sequence) || sequence.size() > 18 || (!serial && !cut)) return std::nullopt;
    return Backup{Utf8OfPath(path),
                  std::string(serialName),
                  cut ? std::nullopt : std::move(*serial),
                  cut,
                  std::stoll(std::string(sequence)),
                  std::string(stem.substr(timeDash + 1)),
                  false};
  }
  static const std::regex kLegacy(R"(([A-Za-z0-9_-]+)-(\d{8}-\d{6})(?:-(\d{1,9}))?\.xml)");
  std::smatch match;
  if (!std::regex_match(name, match, kLegacy)) return std::nullopt;
  return Backup{Utf8OfPath(path), match[1], std::nullopt, false, match[3].matched ? std::stoll(match[3]) : 0,
                match[2],         true};
}

bool IsBackupOf(const Backup& backup, const std::optional<std::string>& serial) {
  if (backup.legacy) return false;
  if (backup.serialCut) return backup.serialName == BackupSerialName(serial);
  return backup.serial == (serial && !serial->empty() ? serial : std::nullopt);
}

namespace {

// Board by board, newest first; the legacy names last, newest first by their time.
bool ListedBefore(const Backup& a, const Backup& b) {
  if (a.legacy != b.legacy) return b.legacy;
  // A board's backups named before lower case was encoded are listed with its others.
  const auto boardName = [](const Backup& backup) {
    return backup.serialCut ? backup.serialName : BackupSerialName(backup.serial);
  };
  if (!a.legacy && (a.serial != b.serial || a.serialCut != b.serialCut) && boardName(a) != boardName(b))
    return boardName(a) < boardName(b);
  if (a.legacy && a.time != b.time) return a.time > b.time;
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  if (a.time != b.time) return a.time > b.time;
  return a.serialName < b.serialName;
}

// Moves from to a name nobody has taken; never replaces a file, even one made meanwhile.
bool MoveToNewName(const std::string& from, const std::string& to) {
#ifdef _WIN32
  // Without MOVEFILE_REPLACE_EXISTING a taken name fails the move (EEXIST).
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  SetErrnoFromWindows(GetLastError());
  return false;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Filesystems without RENAME_NOREPLACE: a hard link fails the same way on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

// The board's own backups (legacy ones are never its) out of a list, newest first.
// By serial number: a board's backups named before lower case was encoded are its own too.
std::vector<Backup> OwnBackups(std::vector<Backup> backups, const std::optional<std::string>& serial) {
  std::erase_if(backups, [&](const Backup& b) { return !IsBackupOf(b, serial); });
  return backups;
}

// A backup's whole content; nothing when it cannot be read.
std::optional<std::string> FileText(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream text;
  if (!(text << in.rdbuf())) return std::nullopt;
  return std::move(text).str();
}

// Why folder could not be made. mkdir says "File exists" on a symbolic link to nothing, which
// would send the person looking for a file: name the link.
std::string FolderFailure(const std::string& folder, const std::error_code& error) {
  if (error == std::errc::file_exists) {
    for (fs::path part = PathFromUtf8(folder); part.has_relative_path(); part = part.parent_path()) {
      std::error_code ignored;
      if (fs::is_symlink(fs::symlink_status(part, ignored)) && !fs::exists(part, ignored)) {
        return Utf8OfPath(part) + ": a symbolic link to nothing";
      }
    }
  }
  return error.message();
}

std::string ClockText(std::time_t now) {
  std::tm utc{};
  if (gmtime_r(&now, &utc) == nullptr) return std::to_string(now) + " seconds from 1970";
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// The path of the board's backup numbered sequence, taken at now, when ListBackups reads it
// back as just that; otherwise, in `why`, what no name can hold.
struct NameOrWhy {
  std::string path;
  std::string why;
};
NameOrWhy BackupPath(const std::string& folder, const std::optional<std::string>& serial, long long sequence,
                     std::time_t now) {
  const std::string serialName = BackupSerialName(serial);
  const std::optional<std::string> board = serial && !serial->empty() ? serial : std::nullopt;
  const std::string time = UtcTimeText(now);
  char number[32];
  std::snprintf(number, sizeof number, "%0*lld", kSequenceDigits, sequence);
  const std::string path =
      Utf8OfPath(PathFromUtf8(folder) / PathFromUtf8(serialName + "-" + number + "-" + time + ".xml"));
  const std::optional<Backup> read = BackupOfName(path);
  if (read && read->serialName == serialName && IsBackupOf(*read, serial) && read->sequence == sequence &&
      read->time == time) {
    return {path, {}};
  }
  if (!IsUtcTimeText(time)) return {{}, "the clock reads " + ClockText(now) + ", which a backup's name cannot hold"};
  if (!IsCutSerialName(serialName) &&
      SerialOfBackupName(serialName) != std::optional<std::optional<std::string>>(board)) {
    return {{}, "the board's serial number cannot be written in a backup's name"};
  }
  return {{},
          std::string("the board's backups are numbered up to ") + std::to_string(sequence - 1) +
              ": a higher number does not fit a backup's name"};
}

// Removes the board's backups beyond what is kept: of each run of backups alike the oldest,
// then of those the oldest and the newest kBackupsKept. Only backups older than `saved`.
void Prune(const std::vector<Backup>& newestFirst, long long saved) {
  std::vector<const Backup*> kept;
  std::optional<std::string> previous;
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
    std::optional<std::string> text = FileText(it->path);
    const bool alike = text && previous && *text == *previous;
    previous = std::move(text);
    std::error_code ignored;
    if (alike && it->sequence < saved) {
      fs::remove(PathFromUtf8(it->path), ignored);
    } else {
      kept.push_back(&*it);
    }
  }
  // kept runs oldest first: the first stays, and the last kBackupsKept.
  for (std::size_t k = 1; k + kBackupsKept < kept.size(); ++k) {
    std::error_code ignored;
    if (kept[k]->sequence < saved) fs::remove(PathFromUtf8(kept[k]->path), ignored);
  }
}

}  // namespace

#ifdef _WIN32
namespace {
// A folder of the user's from the known-folder API, which follows a folder the user moved.
std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id, const char* below) {
  wchar_t* known = nullptr;
  std::optional<std::string> folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &known) == S_OK && known != nullptr)
    folder = Utf8FromWide(known) + below;
  CoTaskMemFree(known);
  return folder;
}
}  // namespace

// The user's local application data (%LOCALAPPDATA%) keeps what belongs to this PC's boards.
std::optional<std::string> BackupFolder() { return KnownFolder(FOLDERID_LocalAppData, "\\rvx51\\backups"); }
// The roaming application data (%APPDATA%) keeps what the person wrote.
std::optional<std::string> NamesFolder() { return KnownFolder(FOLDERID_RoamingAppData, "\\rvx51\\names"); }
#else
namespace {
// $VARIABLE, or $HOME/fallback when that is unset, empty or relative: a relative path is not a
// valid value, it would put files wherever a program started.
std::optional<std::string> XdgFolder(const char* variable, const char* fallback, const char* below) {
  std::string base = Environment(variable);
  if (!base.starts_with('/')) {
    const std::string home = Environment("HOME");
    if (!home.starts_with('/')) return std::nullopt;
    base = home + fallback;
  }
  return base + below;
}
}  // namespace

std::optional<std::string> BackupFolder() { return XdgFolder("XDG_STATE_HOME", "/.local/state", "/rvx51/backups"); }
std::optional<std::string> NamesFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share", "/rvx51/names"); }
#endif

std::string BackupSerialName(const std::optional<std::string>& serial) {
  std::string name = UncutSerialName(serial);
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

bool IsCutSerialName(std::string_view name) {
  const std::size_t mark = name.size() >= 18 ? name.size() - 18 : std::string_view::npos;
  return mark != std::string_view::npos && name.substr(mark, 2) == kCutMark &&
         name.substr(mark + 2).find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::string UncutSerialName(const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return std::string(kNoSerialName);
  std::string name;
  for (const char c : *serial) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInName(byte)) {
      name += c;
    } else {
      name += '%';
      name += kHexDigits[byte >> 4];
      name += kHexDigits[byte & 0xF];
    }
  }
  if (IsDeviceName(name)) {
    const auto first = static_cast<unsigned char>(name[0]);
    name.replace(0, 1, {'%', kHexDigits[first >> 4], kHexDigits[first & 0xF]});
  }
  return name;
}

std::optional<std::optional<std::string>> SerialOfBackupName(std::string_view name, std::string* why) {
  std::string scratch;
  std::string& wrong = why != nullptr ? *why : scratch;
  wrong.clear();
  if (name == kNoSerialName) return std::optional<std::string>();
  if (name.empty()) {
    wrong = "an empty name";
    return std::nullopt;
  }
  if (IsCutSerialName(name)) {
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

Result ListBackups(const std::string& folder, std::vector<Backup>& backups) {
  backups.clear();
  std::error_code error;
  fs::directory_iterator it(PathFromUtf8(folder), error);
  if (error == std::errc::no_such_file_or_directory) return {true, {}};  // no backup saved yet
  // Stepping with an error code: a folder that fails part way ends the list, never throws.
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    if (std::optional<Backup> backup = BackupOfName(Utf8OfPath(it->path()))) backups.push_back(std::move(*backup));
  }
  std::sort(backups.begin(), backups.end(), ListedBefore);
  if (error) return {false, status::kCantListBackups, error.message()};
  return {true, {}};
}

std::vector<Backup> BackupsOfBoard(const std::vector<Backup>& list,
                                   const std::function<bool(const std::optional<std::string>&)>& isBoard,
                                   const std::optional<std::string>& legacyOf) {
  std::vector<Backup> found;
  const std::string legacyName = LegacySerialName(legacyOf);
  std::copy_if(list.begin(), list.end(), std::back_inserter(found), [&](const Backup& backup) {
    if (backup.serialCut) return legacyOf && IsBackupOf(backup, legacyOf);
    return backup.legacy ? backup.serialName == legacyName : isBoard(backup.serial);
  });
  return found;
}

Result SaveBackup(const std::string& folder, const std::optional<std::string>& serial, const ConfigImage& image,
                  std::time_t now, SavedBackup& saved, const NamedInputs& names, std::string_view unreadableNames) {
  saved = {};
  const auto refused = [&folder](std::string why) {
    return Result{false, status::kCantSaveBackupIn + folder, std::move(why)};
  };
  std::error_code error;
  fs::create_directories(PathFromUtf8(folder), error);
  if (error) return refused(FolderFailure(folder, error));
  const std::optional<std::string> text = ConfigFileText(image, names, unreadableNames);
  if (!text) return refused("cannot make the document");
  // The order comes from the board's count, which no clock moves; the time is for people. A
  // folder that cannot be listed would start the count again and never prune.
  const std::string serialName = BackupSerialName(serial);
  std::vector<Backup> listed;
  if (const Result list = ListBackups(folder, listed); !list.ok) return refused(list.detail);
  const std::vector<Backup> before = OwnBackups(std::move(listed), serial);
  // A backup of what the newest one holds would push out one that matters.
  if (!before.empty() && FileText(before.front().path) == text) {
    saved = {before.front().path, true};
    return {true, {}};
  }
  long long sequence = before.empty() ? 1 : before.front().sequence + 1;
  NameOrWhy name = BackupPath(folder, serial, sequence, now);
  if (name.path.empty()) return refused(name.why);
  const std::optional<std::string> temporary = WriteTemporaryFile(folder, *text);
  if (!temporary) return refused(SystemReason(errno));
  std::string why = "every name taken";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (MoveToNewName(*temporary, name.path)) {
      saved.path = name.path;
      break;
    }
    if (errno != EEXIST) {
      why = SystemReason(errno);
      break;
    }
    name = BackupPath(folder, serial, ++sequence, now);  // another program took the name meanwhile
    if (name.path.empty()) {
      why = name.why;
      break;
    }
  }
  if (saved.path.empty()) {
    std::error_code ignored;
    fs::remove(PathFromUtf8(*temporary), ignored);
    return refused(why);
  }
  SyncDirectory(folder);
  if (ListBackups(folder, listed).ok) Prune(OwnBackups(std::move(listed), serial), sequence);
  return {true, {}};
}

}  // namespace rvx51
