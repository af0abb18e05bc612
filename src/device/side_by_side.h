#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "device/board_session.h"

namespace rvx51 {

// One session per board listed in `session`, for work on every board side by side: each holds
// its board open (every board is opened before any request starts: on Linux an open waits while
// a request to any board is pending) and lists that board alone. They share the session's
// backend, whose calls they make one at a time; `session` must outlive them and stay unused
// while they work. A board that cannot be opened as listed has a session with no board open,
// whose transfers say so.
std::vector<std::unique_ptr<BoardSession>> SessionsPerBoard(BoardSession& session);

// Runs work(entry, its session) for every board on a thread of its own and returns when all
// are done. Each thread holds its own board's lock at most: never two.
void OnEveryBoard(std::vector<std::unique_ptr<BoardSession>>& boards,
                  const std::function<void(int entry, BoardSession& board)>& work);

}  // namespace rvx51
