#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "model/config_image.h"

namespace rvx51 {

// How many backups of one board are kept; older ones are removed as new ones are saved.
constexpr std::size_t kBackupsKept = 50;

// $XDG_STATE_HOME/rvx51/backups, or $HOME/.local/state/rvx51/backups when the first is unset,
// empty or relative; nothing when neither is set.
std::optional<std::string> BackupFolder();

// The board's part of a backup's name: its serial with every character other than ASCII
// letters, digits, '-' and '_' made '_'; "no-serial" for a board without one.
std::string BackupSerialName(const std::optional<std::wstring>& serial);

struct Backup {
  std::string path;
  std::string serialName;
  std::string time;  // YYYYMMDD-HHMMSS, local time
  int sequence = 0;  // 0, or the N of a "-N" added for a second backup in the same second
};

// The backups in folder, newest first; of one board only when serialName is given.
std::vector<Backup> ListBackups(const std::string& folder, const std::optional<std::string>& serialName = {});

// Saves image as a new backup of the board in folder (created when missing), named
// SERIAL-YYYYMMDD-HHMMSS.xml after `now`, never replacing a file: a second backup in the same
// second gets -1, -2 and so on. Then removes the board's oldest backups beyond kBackupsKept,
// never the one just saved.
// Returns the new backup's path, or nothing when it could not be saved.
std::optional<std::string> SaveBackup(const std::string& folder, const std::string& serialName,
                                      const ConfigImage& image, std::time_t now);

}  // namespace rvx51
