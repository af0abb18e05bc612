#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"
#include "model/named_inputs.h"

namespace rvx51::cli {

// --simulate and --serial: accepted before or after any command, used by those that reach
// a board.
struct BoardOptions {
  std::vector<std::string> simulate;    // a simulated board's FILE each, in place of USB
  std::optional<std::string> serial;    // the board to work with
  CLI::Option* serialOption = nullptr;  // what the rules of a command that takes no --serial name
};
void AddBoardOptions(CLI::App& program, BoardOptions& boards);

struct Boards {
  std::unique_ptr<BoardSession> session;  // null when there is no board to work with
  int exitCode = kExitOk;                 // why not, when session is null
  std::vector<std::string> refused = {};  // files named on io.err as giving no simulated board
};

// The boards present (USB, or one simulated board per --simulate FILE), enumerated. Tells
// io.err about refused FILEs, a board it may not open, and having no board at all.
Boards FindBoards(const BoardOptions& boards, Io& io);

// Selects the board --serial names, or the only one present, in an enumerated session.
// Returns an exit code, kExitOk when a board is selected; nothing is read or written.
int SelectBySerial(BoardSession& session, const BoardOptions& boards, Io& io);

// How the command line names a board: the word a person is told to use when several are attached.
enum class BoardNaming {
  SerialOption,  // --serial S
  BoardOperand,  // board:S
};

// SelectBySerial for a serial given otherwise than by --serial; null as when none was given.
int SelectSerial(BoardSession& session, const std::string* serial, Io& io,
                 BoardNaming naming = BoardNaming::SerialOption);

// FindBoards, then SelectBySerial.
Boards PickBoard(const BoardOptions& boards, Io& io);

// A Fetch of the selected board, and the input names this PC keeps for it.
struct BoardFetch {
  Result result;  // the Fetch's; names that cannot be read add kNamesNotRead and why to its text
  bool namesRead = true;
};
BoardFetch FetchWithNames(BoardSession& session, ConfigImage& image, NamedInputs& names);

}  // namespace rvx51::cli
