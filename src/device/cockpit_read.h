#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "device/board_session.h"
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

// Reads every board of an enumerated session into memory, side by side: every board is opened
// first (on Linux opening a device node waits while any request to a board is pending), then
// each is locked and read on a thread of its own, so a silent board costs one time-out however
// many there are and no thread holds two boards' locks. The session itself, its selection
// included, is only read; with no board at all the result says so. `done`, when given, counts
// the boards finished as they finish.
CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait, std::atomic<int>* done = nullptr);

// The result's text for `read` boards read and the boards not read.
std::string CockpitReadText(int read, const std::vector<std::string>& unread);

}  // namespace rvx51
