#include "files/backups.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <system_error>

#include "files/atomic_write.h"
#include "files/board_record.h"
#include "files/config_file.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

constexpr int kSequenceDigits = 6;  // padded, so that a listing of the folder sorts them too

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
    const bool kept = (c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z') ||
                      (c.code >= '0' && c.code <= '9') || c.code == '-' || c.code == '_';
    name += kept ? static_cast<char>(c.code) : '_';
    at += c.bytes;
  }
  return name;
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
    auto serial = SerialOfFileName(serialName);
    const bool cut = !serial && IsCutSerialFileName(serialName);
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
  if (backup.serialCut) return backup.serialName == SerialFileName(serial);
  return backup.serial == (serial && !serial->empty() ? serial : std::nullopt);
}

namespace {

// Board by board, newest first; the legacy names last, newest first by their time.
bool ListedBefore(const Backup& a, const Backup& b) {
  if (a.legacy != b.legacy) return b.legacy;
  // A board's backups named before lower case was encoded are listed with its others.
  const auto boardName = [](const Backup& backup) {
    return backup.serialCut ? backup.serialName : SerialFileName(backup.serial);
  };
  if (!a.legacy && (a.serial != b.serial || a.serialCut != b.serialCut) && boardName(a) != boardName(b))
    return boardName(a) < boardName(b);
  if (a.legacy && a.time != b.time) return a.time > b.time;
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  if (a.time != b.time) return a.time > b.time;
  return a.serialName < b.serialName;
}

// The board's own backups (legacy ones are never its) out of a list, newest first.
// By serial number: a board's backups named before lower case was encoded are its own too.
std::vector<Backup> OwnBackups(std::vector<Backup> backups, const std::optional<std::string>& serial) {
  std::erase_if(backups, [&](const Backup& b) { return !IsBackupOf(b, serial); });
  return backups;
}

// A backup's whole content; nothing when it cannot be read.
std::optional<std::string> FileText(const std::string& path) {
  std::string why;
  bool opened = false;
  return ReadSmallFile(PathFromUtf8(path), why, opened);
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
  const std::string serialName = SerialFileName(serial);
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
  if (!IsCutSerialFileName(serialName) &&
      SerialOfFileName(serialName) != std::optional<std::optional<std::string>>(board)) {
    return {{}, "the board's serial number cannot be written in a backup's name"};
  }
  return {{},
          std::string("the board's backups are numbered up to ") + std::to_string(sequence - 1) +
              ": a higher number does not fit a backup's name"};
}

// Removes the board's backups beyond what is kept: of each run of backups alike the oldest,
// then of those the oldest and the newest kBackupsKept. Only backups older than `saved`.
// Returns the paths removed.
std::vector<std::string> Prune(const std::vector<Backup>& newestFirst, long long saved) {
  std::vector<const Backup*> kept;
  std::vector<std::string> removed;
  std::optional<std::string> previous;
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
    std::optional<std::string> text = FileText(it->path);
    const bool alike = text && previous && *text == *previous;
    previous = std::move(text);
    std::error_code ignored;
    if (alike && it->sequence < saved) {
      fs::remove(PathFromUtf8(it->path), ignored);
      removed.push_back(it->path);
    } else {
      kept.push_back(&*it);
    }
  }
  // kept runs oldest first: the first stays, and the last kBackupsKept.
  for (std::size_t k = 1; k + kBackupsKept < kept.size(); ++k) {
    std::error_code ignored;
    if (kept[k]->sequence < saved) {
      fs::remove(PathFromUtf8(kept[k]->path), ignored);
      removed.push_back(kept[k]->path);
    }
  }
  return removed;
}

}  // namespace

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
                  std::time_t now, SavedBackup& saved, const NamedInputs& names, std::string_view unreadableNames,
                  BackupListing* listing) {
  saved = {};
  std::unique_lock<std::mutex> shared;
  if (listing != nullptr) shared = std::unique_lock(listing->guard);
  const auto refused = [&folder](std::string why) {
    return Result{false, status::kCantSaveBackupIn + folder, std::move(why)};
  };
  std::error_code error;
  fs::create_directories(PathFromUtf8(folder), error);
  if (error) return refused(FolderFailure(folder, error));
  const std::optional<std::string> text = ConfigFileText(image, names, BoardRecordOf(serial), unreadableNames);
  if (!text) return refused("cannot make the document");
  // The order comes from the board's count, which no clock moves; the time is for people. A
  // folder that cannot be listed would start the count again and never prune.
  BackupListing own;
  BackupListing& known = listing != nullptr ? *listing : own;
  if (!known.listed || known.folder != folder) {
    known.folder = folder;
    known.backups.clear();
    known.listed = false;
    if (const Result list = ListBackups(folder, known.backups); !list.ok) return refused(list.detail);
    known.listed = true;
  }
  const std::vector<Backup> before = OwnBackups(known.backups, serial);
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
  // Listed afresh only when no listing is kept: another program's backups of this board made
  // meanwhile then count too.
  if (listing == nullptr) {
    if (!ListBackups(folder, known.backups).ok) return {true, {}};
  } else if (std::optional<Backup> added = BackupOfName(saved.path)) {
    known.backups.insert(std::upper_bound(known.backups.begin(), known.backups.end(), *added, ListedBefore), *added);
  }
  const std::vector<std::string> removed = Prune(OwnBackups(known.backups, serial), sequence);
  std::erase_if(known.backups, [&](const Backup& backup) {
    return std::find(removed.begin(), removed.end(), backup.path) != removed.end();
  });
  return {true, {}};
}

}  // namespace rvx51
