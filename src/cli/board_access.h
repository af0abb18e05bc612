#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"

namespace rvx51::cli {

// --simulate and --serial: accepted before or after any command, used by those that reach
// a board.
std::vector<OptionSpec> BoardOptions();

struct Boards {
  std::unique_ptr<BoardSession> session;  // null when there is no board to work with
  int exitCode = kExitOk;                 // why not, when session is null
};

// The boards present (USB, or one simulated board per --simulate FILE), enumerated. Tells
// io.err about refused FILEs, a board it may not open, and having no board at all.
Boards FindBoards(const Arguments& args, Io& io);

// Selects the board --serial names, or the only one present, in an enumerated session.
// Returns an exit code, kExitOk when a board is selected; nothing is read or written.
int SelectBySerial(BoardSession& session, const Arguments& args, Io& io);

// SelectBySerial for a serial given otherwise than by --serial; null as when none was given.
int SelectSerial(BoardSession& session, const std::string* serial, Io& io);

// FindBoards, then SelectBySerial.
Boards PickBoard(const Arguments& args, Io& io);

}  // namespace rvx51::cli
