#pragma once

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "device/board_session.h"
#include "model/config_image.h"
#include "model/named_inputs.h"
#include "model/pages_origin.h"
#include "model/result.h"

namespace rvx51 {

// What a board held when the pages were read from it, or after the last Store to it from here,
// with the names this PC kept for it then.
struct BoardMemory {
  ConfigImage image = InitialImage();
  NamedInputs names;
};

// Whether the board holds what was remembered: every byte but the firmware version, which the
// board keeps as its own whatever is stored, and the same names kept for it.
bool HoldsSame(const BoardMemory& remembered, const BoardMemory& now);

enum class BoardLook {
  Same,     // the board holds what was remembered
  Changed,  // another program stored to it, or changed the names kept for it
  Unread,   // it could not be read (busy, gone, silent): `read` says why
};

struct BoardCheck {
  BoardLook look = BoardLook::Unread;
  Result read;
  BoardMemory now;  // what it holds now, when read
};

// Reads the selected board under its lock, releases it, and compares what it holds and the
// names kept for it with what was remembered. Touches no page and no window, so that it may run
// wherever the session's transfers run.
BoardCheck CheckBoard(BoardSession& session, const BoardMemory& remembered, std::chrono::milliseconds wait);

// What a window remembers of each board it read or stored, told apart by path and full serial.
class BoardMemories {
 public:
  void Remember(const BoardRef& board, BoardMemory memory);
  const BoardMemory* Of(const BoardRef& board) const;

 private:
  std::vector<std::pair<BoardRef, BoardMemory>> boards_;
};

}  // namespace rvx51

namespace rvx51 {

// What a Store asks when the board no longer holds what it was remembered to hold; `board` as
// the board list names it.
std::string ChangedElsewhereQuestion(const std::string& board);
// The window's title source and its status once a look on activation found the board changed.
std::string ChangedOnBoardSource(const std::string& board);
std::string ChangedElsewhereNotice(const std::string& board);

}  // namespace rvx51
