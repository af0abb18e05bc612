#pragma once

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

// Reads every board of an enumerated session into memory, each under its lock (see Fetch),
// and selects again the board selected before. Nothing but the session's selection is touched
// on the way; with no board at all the result says so.
CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait);

// The result's text for `read` boards read and the boards not read.
std::string CockpitReadText(int read, const std::vector<std::string>& unread);

}  // namespace rvx51
