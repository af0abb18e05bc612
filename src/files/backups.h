#pragma once

#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/serial_file_name.h"
#include "files/user_folders.h"  // BackupFolder, which most who list backups need too
#include "model/config_image.h"
#include "model/named_inputs.h"
#include "model/result.h"

namespace rvx51 {

// How many of a board's newest backups are kept besides its oldest; older ones are removed as
// new ones are saved.
constexpr std::size_t kBackupsKept = 50;

// SERIALNAME-SEQUENCE-YYYYMMDDTHHMMSSZ.xml, or a name of the utility's first backups,
// SERIAL-YYYYMMDD-HHMMSS[-N].xml (local time, a serial made safe one way), kept apart.
struct Backup {
  std::string path;
  std::string serialName;             // as in the file's name
  std::optional<std::string> serial;  // the board's full serial number; not for a legacy or cut name
  bool serialCut = false;             // the name holds a cut serial (IsCutSerialFileName): known by it
  long long sequence = 0;             // the board's count of backups; the -N of a legacy name
  std::string time;                   // YYYYMMDDTHHMMSSZ in UTC; YYYYMMDD-HHMMSS local in a legacy name
  bool legacy = false;
};

// The backups in folder, into backups: board by board, each board's newest (highest sequence)
// first, then the backups of legacy names as a group of their own, newest first. A folder that
// cannot be read (a missing folder is no error: no backup was saved yet) lists what was read
// before the error; the detail is the system's reason.
Result ListBackups(const std::string& folder, std::vector<Backup>& backups);

// The backups of the boards `isBoard` takes (by full serial number) out of list, in its order,
// then the legacy backups whose name the serial `legacyOf` was given once; a backup under a cut
// name counts when it is legacyOf's.
std::vector<Backup> BackupsOfBoard(const std::vector<Backup>& list,
                                   const std::function<bool(const std::optional<std::string>&)>& isBoard,
                                   const std::optional<std::string>& legacyOf);

// The backup that holds what a board held before a Store.
struct SavedBackup {
  std::string path;
  bool existing = false;  // the board's newest backup held it already: none was saved
};

// The backup's name of the file at path, as ListBackups reads it; nothing for a name it skips.
std::optional<Backup> BackupOfName(const std::string& path);

// Whether backup is one of the board whose full serial number is serial (never a legacy one).
bool IsBackupOf(const Backup& backup, const std::optional<std::string>& serial);

// The backups of one folder as a command of several Stores (store --all) listed them once: each
// Store takes its board's from here, and adds or drops what it saved or pruned, rather than
// listing the folder shared by every board again.
struct BackupListing {
  std::string folder;  // the folder listed; another folder is listed afresh
  std::vector<Backup> backups;
  bool listed = false;
  // Stores run side by side share one listing: one backup at a time goes through it.
  std::mutex guard;
};

// Saves image, with the names its inputs had, as a new backup of the board whose full serial number is serial, in
// folder (created when missing), named after the board, a sequence number one above the highest of its backups and
// `now` in UTC; never replacing a file, and only under a name that ListBackups reads back as this board's backup of
// that number. When the board's newest backup holds exactly what this one would, none is saved: `saved` names that one.
// After a new backup, the board's backups are pruned: of a run of backups alike, the oldest is kept; then the board's
// oldest and newest kBackupsKept. Never the one just saved nor a newer one, never a legacy one. On failure nothing is
// saved; the text is "Can't save a backup in FOLDER", the detail why: the system's reason (a folder that cannot be
// made, listed or written), or that no name fits. unreadableNames, the bytes of names kept for the
// board that could not be read, go into the backup with it (see ConfigFileText). listing, when
// given, is the folder's listing kept across the Stores of one command.
Result SaveBackup(const std::string& folder, const std::optional<std::string>& serial, const ConfigImage& image,
                  std::time_t now, SavedBackup& saved, const NamedInputs& names = {},
                  std::string_view unreadableNames = {}, BackupListing* listing = nullptr);

}  // namespace rvx51
