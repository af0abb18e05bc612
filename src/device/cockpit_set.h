#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "device/board_check.h"
#include "device/board_session.h"
#include "files/config_sets.h"
#include "files/folder_store.h"
#include "model/result.h"

namespace rvx51 {

// The boards listed and those left out, as a folder's files are matched to them.
void AttachedBoards(const BoardSession& session, std::vector<AttachedBoard>& listed,
                    std::vector<AttachedBoard>& leftOut);

// A set against the boards attached, before anything is written: each file loaded and matched
// to its board as store --all matches a folder's, and what keeps the set from being stored whole.
struct SetCheck {
  std::vector<FolderStore> stores;   // in the order of the board list
  std::vector<std::string> lines;    // what does not match, one a line, in store --all's words
  std::vector<std::string> missing;  // boards of the set not attached, by their files' serials
  std::vector<std::string> extra;    // boards attached that the set lacks, as listed
  bool failed = false;               // a file that does not load or records another board: nothing is stored
  bool partial = false;              // a board missing, extra, left out, or a file of no board
};

SetCheck CheckSetStore(const BoardSession& session, const SetPlace& place, const std::vector<std::string>& refused);

// What storing a board's file would change on it, in diff's words: the settings, then the names.
struct StoreChange {
  std::vector<std::string> lines;
  int settings = 0;  // lines of settings other than keys
  int keys = 0;
  int names = 0;
  bool None() const { return lines.empty(); }
};

// `stored` is what the board would hold, the file laid over `held`; `fileNames` the file's names,
// nothing for a file that names no input (the names kept stay).
StoreChange ChangeOfStore(const BoardMemory& held, const ConfigImage& stored,
                          const std::optional<NamedInputs>& fileNames);

// "3 settings, 5 keys and 1 name change", "stays as it is".
std::string StoreChangeText(const StoreChange& change);

// One board of a set, read before its Store.
struct SetBoardPreview {
  FolderStore store;
  BoardMemory held;  // what it holds now, with the names kept for it
  StoreChange change;
};

// What storing a set would do, each board read side by side (see ReadCockpit).
struct SetPreview {
  SetCheck check;
  std::vector<SetBoardPreview> boards;  // those of check.stores that were read
  std::vector<std::string> unread;      // boards of check.stores that could not be read, with why
  // Whether anything keeps the set from being stored whole: a Store of only part asks first.
  bool Partial() const { return check.partial || !unread.empty(); }
};

// Runs where the session's transfers run: never on the window's thread.
SetPreview PreviewSetStore(BoardSession& session, const SetPlace& place, const std::vector<std::string>& refused,
                           std::chrono::milliseconds wait);

// The preview as one line a board: "PEDESTAL: 3 settings and 5 keys change", "OVERHEAD: stays as
// it is", "RADIO: in the set, not attached; left out", "GLARESHIELD: attached, not in the set;
// left as it is".
std::vector<std::string> PreviewLines(const SetPreview& preview);

// What storing the set would change, board by board, as set diff says it: "PEDESTAL: LINE".
std::vector<std::string> SetDifferenceLines(const SetPreview& preview);

// Every board attached read side by side and written into the set's folder, named and recorded
// as fetch --all writes them, with the names kept for each; the set is replaced only with
// `replace`. Nothing is saved unless every board attached was read.
Result SaveCockpitAsSet(BoardSession& session, const SetPlace& place, bool replace, std::chrono::milliseconds wait);

// "Set C172 stored on PEDESTAL, OVERHEAD; not stored: GLARESHIELD".
std::string SetStoredText(const std::string& set, const std::vector<std::string>& stored,
                          const std::vector<std::string>& notStored);

// Texts joined with ", ".
std::string JoinedTexts(const std::vector<std::string>& texts);

}  // namespace rvx51
