#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "device/board_session.h"
#include "device/side_by_side.h"
#include "keys/cockpit.h"
#include "model/result.h"

namespace rvx51 {

// What reading every board attached gave: the boards read, and those that could not be.
struct CockpitRead {
  Cockpit cockpit;                  // in the order of the board list
  std::vector<int> entries;         // the board list entry of each board read
  std::vector<std::string> unread;  // named as the list shows them; the boards left out too
  Result result;                    // "3 boards read", "2 boards read; not read: OVERHEAD"; not ok when any was unread
  // A line for each board read whose kept names cannot be read: "PEDESTAL: the input names
  // kept for the board cannot be read: PATH: REASON"; its inputs count unnamed.
  std::vector<std::string> namesUnread = {};
};

// The boards of an enumerated session opened for a read, each on a session of its own (see
// OpenSideBySide), with what the read needs to know of it, so that the read can run while the
// session goes on elsewhere.
struct CockpitBoardToRead {
  ListedBoard listed;
  std::optional<std::string> namesFolder;
};
struct OpenedCockpit {
  OpenedBoards sessions;
  std::vector<CockpitBoardToRead> boards;  // in the order of the board list
  std::vector<ListedBoard> leftOut;
  bool none = false;  // no board at all, left out or not
};

// Opens every board of the session's list; the session is only read.
OpenedCockpit OpenCockpit(BoardSession& session);

// Reads each opened board into memory, side by side: every board locked and read on a thread
// of its own, so a silent board costs one time-out however many there are and no thread holds
// two boards' locks; a board whose lock is not had within `wait` is not read. The boards are
// closed before it returns. With no board at all the result says so. `done`, when given,
// counts the boards finished as they finish.
CockpitRead ReadOpenedCockpit(OpenedCockpit opened, std::chrono::milliseconds wait, std::atomic<int>* done = nullptr);

// Both in one: every board of an enumerated session read into memory.
CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait, std::atomic<int>* done = nullptr);

// What the window knows each board of its list holds: the boards read now, and for each board
// that `now` could not read what an earlier read gave, while the list still shows that board at
// the same entry. A board read whose entry no longer names it (the list changed meanwhile) is
// left out. In the order of the list, whose texts are `listTexts`.
struct KnownCockpit {
  Cockpit cockpit;
  std::vector<int> entries;
};
KnownCockpit LatestKnown(const KnownCockpit& earlier, const CockpitRead& now,
                         const std::vector<std::string>& listTexts);

// The result's text for `read` boards read and the boards not read.
std::string CockpitReadText(int read, const std::vector<std::string>& unread);

}  // namespace rvx51
