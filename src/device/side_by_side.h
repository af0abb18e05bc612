#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "device/board_session.h"
#include "model/result.h"

namespace rvx51 {

// A transfer to one board of several, run beside the others' on a thread of its own, with a
// session of its own that lists that board alone, selected and open: a Fetch, or a Store with
// its backup, runs on it as on any session, under that board's lock only.
using BoardWork = std::function<void(std::size_t index, BoardSession& board)>;
// What the calling thread does with a board once its transfer is over; `opened` is not ok when
// the board could not be opened (the text says why, as Select says it) and no work ran on it.
using BoardFinished = std::function<void(std::size_t index, const Result& opened)>;

// Runs work for each of `entries` of an enumerated session at once, so that boards that do not
// answer cost one time-out between them, and no thread ever holds two boards' locks. Every
// board is opened, its lock prepared, before the first transfer starts: on Linux opening a
// device node waits while a request to any board is pending. finished runs on the calling
// thread for each entry in the order given, as soon as it and every one before it are over,
// so that what a command prints keeps the boards' order. The session, its selection included,
// is only read; its backend is reached by one board at a time and never to open anything.
// `done`, when given, counts the boards over as they end.
void SideBySide(BoardSession& session, const std::vector<int>& entries, const BoardWork& work,
                const BoardFinished& finished, std::atomic<int>* done = nullptr);

// SideBySide in its two halves, for a caller whose session goes on while the boards are moved:
// OpenSideBySide opens them on the session's thread, RunSideBySide moves them on any thread and
// reaches the session no more (only a board whose transfer failed asks the backend, one board
// at a time, whether the board is still there).
struct OpenedBoards {
  std::vector<Result> opened;                         // as SideBySide's `opened`
  std::vector<std::unique_ptr<BoardSession>> boards;  // null where not opened
};
OpenedBoards OpenSideBySide(BoardSession& session, const std::vector<int>& entries);
void RunSideBySide(OpenedBoards opened, const BoardWork& work, const BoardFinished& finished,
                   std::atomic<int>* done = nullptr);

}  // namespace rvx51
