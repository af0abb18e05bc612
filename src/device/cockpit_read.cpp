#include "device/cockpit_read.h"

#include <memory>
#include <thread>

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
    std::unique_ptr<HidDevice> device;  // null: not opened, or no longer the board listed
    ConfigImage image = InitialImage();
    bool ok = false;
  };
  std::vector<BoardRead> boards(static_cast<std::size_t>(listed));
  for (int entry = 0; entry < listed; ++entry) {
    const ListedBoard& board = session.Members()[static_cast<std::size_t>(entry)];
    OpenResult opened = session.Backend().Open(board.path);
    if (opened.device && opened.device->Ids() == board.ids && opened.device->SerialNumber() == board.serial) {
      opened.device->PrepareLock();
      boards[static_cast<std::size_t>(entry)].device = std::move(opened.device);
    }
  }
  std::vector<std::thread> readers;
  for (BoardRead& board : boards) {
    if (!board.device) {
      if (done != nullptr) ++*done;
      continue;
    }
    readers.emplace_back([&board, wait, done] {
      const LockResult locked = board.device->Lock(wait);
      board.ok = locked.outcome == LockOutcome::Locked && ReadWholeImage(*board.device, board.image);
      if (done != nullptr) ++*done;
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (int entry = 0; entry < listed; ++entry) {
    BoardRead& board = boards[static_cast<std::size_t>(entry)];
    const ListedBoard& listedBoard = session.Members()[static_cast<std::size_t>(entry)];
    if (!board.ok) {
      read.unread.push_back(listedBoard.text);
      continue;
    }
    // Names that cannot be read leave the board's inputs unnamed; its keys still count.
    NamedInputs names;
    if (const Result kept = KeptBoardNames(session.FoldersOf(entry).names, listedBoard.serial, names); !kept.ok)
      read.namesUnread.push_back(listedBoard.text + ": " + TextWithDetail(kept));
    read.cockpit.push_back({listedBoard.text, board.image, std::move(names)});
    read.entries.push_back(entry);
  }
  for (const ListedBoard& left : session.LeftOut()) read.unread.push_back(left.text);
  read.result = {read.unread.empty(), CockpitReadText(static_cast<int>(read.cockpit.size()), read.unread)};
  return read;
}

}  // namespace rvx51
