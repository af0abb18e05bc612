#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "device/board_session.h"

namespace rvx51 {

// Every Store, the window's and the command line's: reads the selected board, saves what it
// held as a backup, and only then writes what compose makes of the image it held. When the
// board cannot be read, the backup cannot be saved or there is no folder for backups, nothing
// is written and the text says why. The three steps hold the board's lock together (waiting
// up to `wait` for another program); a write that fails part way names the backup. backup,
// when given, takes the path of the backup saved before the write, or is cleared when none was.
Result StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                       std::chrono::milliseconds wait, std::string* backup = nullptr,
                       std::time_t now = std::time(nullptr));

}  // namespace rvx51
