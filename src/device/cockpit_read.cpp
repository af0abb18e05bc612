/*
 * Opens the boards of a session's list, reads them side by side and gathers what came back into
 * one result. OpenCockpit touches the session and leaves ReadOpenedCockpit to work from what it
 * collected, so the two can run apart; ReadCockpit runs them in a row. List entry, index into the
 * opened boards and index into the read buffers are one number throughout. LatestKnown later
 * merges such a read with an earlier one.
 */
#include "device/cockpit_read.h"

#include "device/side_by_side.h"
#include "files/name_store.h"
#include "model/status_texts.h"

namespace rvx51 {

std::string CockpitReadText(int read, const std::vector<std::string>& unread) {
  std::string text = std::to_string(read) + (read == 1 ? status::kBoardRead : status::kBoardsRead);
  if (unread.empty()) return text;
  text += status::kNotRead;
  for (std::size_t i = 0; i < unread.size(); ++i) text += (i > 0 ? ", " : "") + unread[i];
  return text;
}

OpenedCockpit OpenCockpit(BoardSession& session) {
  OpenedCockpit opened;
  const int listed = session.ListedCount();
  opened.leftOut = session.LeftOut();
  // With nothing listed but some boards left out, the read still runs and names those as unread
  // instead of saying that there is no device.
  opened.none = listed == 0 && opened.leftOut.empty();
  std::vector<int> all(static_cast<std::size_t>(listed));
  for (int entry = 0; entry < listed; ++entry) {
    all[static_cast<std::size_t>(entry)] = entry;
    opened.boards.push_back({session.Members()[static_cast<std::size_t>(entry)], session.FoldersOf(entry).names});
  }
  opened.sessions = OpenSideBySide(session, all);
  return opened;
}

CockpitRead ReadOpenedCockpit(OpenedCockpit opened, std::chrono::milliseconds wait, std::atomic<int>* done) {
  CockpitRead read;
  if (opened.none) {
    read.result = {false, status::kNoDevice};
    return read;
  }
  struct BoardRead {
    ConfigImage image = InitialImage();
    bool ok = false;
  };
  // One slot a board, sized before the threads start: each thread writes its own element and the
  // vector never moves under them.
  std::vector<BoardRead> boards(opened.boards.size());
  RunSideBySide(
      std::move(opened.sessions),
      [&boards, wait](std::size_t i, BoardSession& board) { boards[i].ok = board.Fetch(boards[i].image, wait).ok; },
      [&](std::size_t i, const Result& /*opened*/) {
        // This part appends to vectors all boards share without a lock, so it relies on being
        // called for one board at a time, in index order.
        const CockpitBoardToRead& board = opened.boards[i];
        if (!boards[i].ok) {
          read.unread.push_back(board.listed.text);
          return;
        }
        // Names that cannot be read leave the board's inputs unnamed; its keys still count.
        NamedInputs names;
        if (const Result kept = KeptBoardNames(board.namesFolder, board.listed.serial, names); !kept.ok)
          read.namesUnread.push_back(board.listed.text + ": " + TextWithDetail(kept));
        read.cockpit.push_back({board.listed.text, boards[i].image, std::move(names)});
        // i is the list entry, because OpenCockpit pushed the boards from entry 0 upwards without
        // a gap.
        read.entries.push_back(static_cast<int>(i));
      },
      done);
  for (const ListedBoard& left : opened.leftOut) read.unread.push_back(left.text);
  // Names that could not be read do not make the result fail; they are told in namesUnread alone.
  read.result = {read.unread.empty(), CockpitReadText(static_cast<int>(read.cockpit.size()), read.unread)};
  return read;
}

CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait, std::atomic<int>* done) {
  return ReadOpenedCockpit(OpenCockpit(session), wait, done);
}

KnownCockpit LatestKnown(const KnownCockpit& earlier, const CockpitRead& now,
                         const std::vector<std::string>& listTexts) {
  const auto find = [&listTexts](const Cockpit& cockpit, const std::vector<int>& entries,
                                 int entry) -> const CockpitBoard* {
    // Entry and text must both match: if entry 1 was "B" and the list now shows "C" there, the old
    // reading is dropped.
    for (std::size_t board = 0; board < cockpit.size() && board < entries.size(); ++board)
      if (entries[board] == entry && cockpit[board].name == listTexts[static_cast<std::size_t>(entry)])
        return &cockpit[board];
    return nullptr;
  };
  KnownCockpit known;
  for (int entry = 0; entry < static_cast<int>(listTexts.size()); ++entry) {
    const CockpitBoard* board = find(now.cockpit, now.entries, entry);
    // The new reading wins; the earlier one fills in where this read gave nothing for the entry.
    if (board == nullptr) board = find(earlier.cockpit, earlier.entries, entry);
    if (board == nullptr) continue;
    known.cockpit.push_back(*board);
    known.entries.push_back(entry);
  }
  return known;
}

}  // namespace rvx51
