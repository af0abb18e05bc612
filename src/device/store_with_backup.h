#pragma once

#include <chrono>
#include <ctime>
#include <optional>

#include "device/board_check.h"
#include "device/board_session.h"
#include "device/transfer_runner.h"
#include "files/backups.h"
#include "model/named_inputs.h"

namespace rvx51 {

// What a Store is to write, and how.
struct StoreRequest {
  // What the board is sent; nothing sends back what it held (a file that sets none of its groups).
  std::optional<ConfigImage> image;
  std::chrono::milliseconds wait{0};  // for another program that holds the board
  std::time_t now = 0;                // the backup's time
  // The names kept for the board once the write worked; nothing keeps the ones kept for it before.
  std::optional<NamedInputs> names;
  // Cancels the Store until it begins writing: cancelled, it writes nothing and says so.
  TransferToken* token = nullptr;
  // What the board must still hold, read under the lock (see HoldsSame); else nothing is backed
  // up or written. Nothing stores over whatever it holds.
  std::optional<BoardMemory> expected = std::nullopt;
  // The backups folder as the command's first Store listed it, for a command of several Stores
  // (see BackupListing); nothing lists it for this Store alone.
  BackupListing* listing = nullptr;
};

// What a Store did.
struct StoreOutcome {
  // The Store as a whole, as the status bar says it: done, or why nothing (or only part) was
  // written; a Store done whose names could not be kept adds why.
  Result result;
  std::optional<ConfigImage> stored;  // what the board was sent, once the write worked
  // The backup of what the board held (one saved before, when the board still held what its
  // newest backup holds); nothing when none was saved.
  std::optional<SavedBackup> backup;
  // Keeping the names once the write worked: ok when kept; else why not (no folder, a board
  // without a serial), or not ok and no text when the write never came to it.
  Result names;
  bool changedElsewhere = false;  // the board no longer held what the request expected
};

// Every Store, the window's and the command line's: reads the selected board, makes sure what
// it held is in a backup, and only then writes the request's image. When the board cannot be
// read or locked, the backup cannot be saved or there is no folder for backups, nothing is
// written and the result says why. The three steps hold the board's lock together (waiting up
// to request.wait for another program); a write that fails part way names the backup. The
// backup holds the input names this PC kept for the board; once the write worked, the request's
// names (else those kept) are kept for it with what was written (see KeepBoardNames).
StoreOutcome StoreWithBackup(BoardSession& session, const StoreRequest& request);

}  // namespace rvx51
