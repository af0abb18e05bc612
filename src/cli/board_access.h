#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"
#include "model/named_inputs.h"

namespace rvx51::cli {

// --simulate and --serial: accepted before or after any command, used by those that reach
// a board.
std::vector<OptionSpec> BoardOptions();

struct Boards {
  std::unique_ptr<BoardSession> session;  // null when there is no board to work with
  int exitCode = kExitOk;                 // why not, when session is null
  std::vector<std::string> refused = {};  // files named on io.err as giving no simulated board
};

// The boards present (USB, or one simulated board per --simulate FILE), enumerated. Tells
// io.err about refused FILEs, a board it may not open, and having no board at all.
Boards FindBoards(const Arguments& args, Io& io);

// Selects the board --serial names, or the only one present, in an enumerated session.
// Returns an exit code, kExitOk when a board is selected; nothing is read or written.
int SelectBySerial(BoardSession& session, const Arguments& args, Io& io);

// How the command line names a board: the word a person is told to use when several are attached.
enum class BoardNaming {
  SerialOption,  // --serial S
  BoardOperand,  // board:S
};

// SelectBySerial for a serial given otherwise than by --serial; null as when none was given.
int SelectSerial(BoardSession& session, const std::string* serial, Io& io,
                 BoardNaming naming = BoardNaming::SerialOption);

// FindBoards, then SelectBySerial.
Boards PickBoard(const Arguments& args, Io& io);

// A Fetch of the selected board, and the input names this PC keeps for it.
struct BoardFetch {
  Result result;  // the Fetch's; names that cannot be read add kNamesNotRead and why to its text
  bool namesRead = true;
};
BoardFetch FetchWithNames(BoardSession& session, ConfigImage& image, NamedInputs& names);

}  // namespace rvx51::cli
