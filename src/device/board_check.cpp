/*
 * Compares what the selected board holds now, and the names kept for it, with what was remembered
 * of it earlier. CheckBoard takes the board's contents through the session's Fetch and looks the
 * names up by serial, then HoldsSame sets the two memories side by side. BoardMemories holds the
 * remembered side, one entry per board, and the texts at the end word a found change for the user.
 */
#include "device/board_check.h"

#include <algorithm>

#include "files/name_store.h"

namespace rvx51 {

bool HoldsSame(const BoardMemory& remembered, const BoardMemory& now) {
  // A copy takes the remembered firmware bytes, so a differing firmware version alone still counts
  // as the same.
  ConfigImage held = now.image;
  held.configuration[ConfigByte::FirmwareHigh] = remembered.image.configuration[ConfigByte::FirmwareHigh];
  held.configuration[ConfigByte::FirmwareLow] = remembered.image.configuration[ConfigByte::FirmwareLow];
  return held == remembered.image && now.names == remembered.names;
}

BoardCheck CheckBoard(BoardSession& session, const BoardMemory& remembered, std::chrono::milliseconds wait) {
  BoardCheck check;
  check.read = session.Fetch(check.now.image, wait);
  // look keeps its initial Unread here, and the names are not looked up.
  if (!check.read.ok) return check;
  const std::optional<BoardRef> board = session.SelectedBoard();
  // Names kept in a file that cannot be read are none, as a Fetch takes them.
  KeptBoardNames(session.FoldersOf(session.SelectedEntry()).names, board ? board->serial : std::nullopt,
                 check.now.names);
  check.look = HoldsSame(remembered, check.now) ? BoardLook::Same : BoardLook::Changed;
  return check;
}

void BoardMemories::Remember(const BoardRef& board, BoardMemory memory) {
  const auto known =
      std::find_if(boards_.begin(), boards_.end(), [&](const auto& entry) { return SameBoard(entry.first, board); });
  if (known != boards_.end()) {
    known->second = std::move(memory);
  } else {
    boards_.emplace_back(board, std::move(memory));
  }
}

const BoardMemory* BoardMemories::Of(const BoardRef& board) const {
  const auto known =
      std::find_if(boards_.begin(), boards_.end(), [&](const auto& entry) { return SameBoard(entry.first, board); });
  // Points into the vector: a later Remember that adds a board may leave it dangling.
  return known != boards_.end() ? &known->second : nullptr;
}

}  // namespace rvx51

namespace rvx51 {

std::string ChangedElsewhereQuestion(const std::string& board) {
  return board + " was changed by another program since it was read here. Store the pages over it?";
}

std::string ChangedOnBoardSource(const std::string& board) { return board + " (changed on the board)"; }

std::string ChangedElsewhereNotice(const std::string& board) {
  return board + " was changed by another program: Fetch shows what it holds now";
}

}  // namespace rvx51
