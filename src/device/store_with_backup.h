#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "device/board_session.h"
#include "device/transfer_runner.h"
#include "files/backups.h"
#include "model/named_inputs.h"

namespace rvx51 {

// Every Store, the window's and the command line's: reads the selected board, makes sure what
// it held is in a backup, and only then writes what compose makes of the image it held. When the
// board cannot be read or locked, the backup cannot be saved or there is no folder for backups,
// nothing is written and the text says why. The three steps hold the board's lock together
// (waiting up to `wait` for another program); a write that fails part way names the backup.
// backup, when given, takes the backup of what the board held (one saved before, when the board
// still held what its newest backup holds), or is cleared when there is none.
// The backup holds the input names this PC kept for the board; once the write worked, names
// (when given; else those kept) are kept for it with what was written (see KeepBoardNames).
// Names that cannot be kept (no folder, a board without a serial) leave the Store done: its text
// adds why, and namesKept, when given, says whether they were kept.
// A Store cancelled through token before its first write writes nothing and says so.
Result StoreWithBackup(BoardSession& session, const std::function<ConfigImage(const ConfigImage& held)>& compose,
                       std::chrono::milliseconds wait, SavedBackup* backup = nullptr,
                       std::time_t now = std::time(nullptr), const NamedInputs* names = nullptr,
                       bool* namesKept = nullptr, TransferToken* token = nullptr);

}  // namespace rvx51
