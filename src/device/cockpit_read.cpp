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

CockpitRead ReadCockpit(BoardSession& session, std::chrono::milliseconds wait, std::atomic<int>* done) {
  CockpitRead read;
  const int listed = session.ListedCount();
  if (listed == 0 && session.LeftOut().empty()) {
    read.result = {false, status::kNoDevice};
    return read;
  }
  struct BoardRead {
    ConfigImage image = InitialImage();
    bool ok = false;
  };
  std::vector<BoardRead> boards(static_cast<std::size_t>(listed));
  std::vector<int> all(static_cast<std::size_t>(listed));
  for (int entry = 0; entry < listed; ++entry) all[static_cast<std::size_t>(entry)] = entry;
  SideBySide(
      session, all,
      [&boards, wait](std::size_t i, BoardSession& board) { boards[i].ok = board.Fetch(boards[i].image, wait).ok; },
      [&](std::size_t i, const Result& /*opened*/) {
        const ListedBoard& listedBoard = session.Members()[i];
        if (!boards[i].ok) {
          read.unread.push_back(listedBoard.text);
          return;
        }
        // Names that cannot be read leave the board's inputs unnamed; its keys still count.
        NamedInputs names;
        const int entry = static_cast<int>(i);
        if (const Result kept = KeptBoardNames(session.FoldersOf(entry).names, listedBoard.serial, names); !kept.ok)
          read.namesUnread.push_back(listedBoard.text + ": " + TextWithDetail(kept));
        read.cockpit.push_back({listedBoard.text, boards[i].image, std::move(names)});
        read.entries.push_back(entry);
      },
      done);
  for (const ListedBoard& left : session.LeftOut()) read.unread.push_back(left.text);
  read.result = {read.unread.empty(), CockpitReadText(static_cast<int>(read.cockpit.size()), read.unread)};
  return read;
}

}  // namespace rvx51
