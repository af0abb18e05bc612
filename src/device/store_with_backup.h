#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "device/board_session.h"

namespace rvx51 {

struct StoreOutcome {
  bool ok;
  std::string text;         // for the status bar
  std::string backup;       // the backup saved before the write; empty when none was
  std::string detail = {};  // the path and reason behind a failure, when known
};

// Every Store, the window's and the command line's: reads the selected board, saves what it
// held as a backup, and only then writes what compose makes of the image it held. When the
// board cannot be read, the backup cannot be saved or there is no folder for backups, nothing
// is written and the text says why. The three steps hold the board's lock together (waiting
// up to `wait` for another program); a write that fails part way names the backup.
StoreOutcome StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                             std::chrono::milliseconds wait, std::time_t now = std::time(nullptr));

}  // namespace rvx51
