#include "device/side_by_side.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace rvx51 {

namespace {

// What a board's own session reaches of the backend: its listing (a failed transfer asks
// whether the board left) one board at a time, its keeping folder as looked up beforehand, and
// no opening at all, since the board is open already and an open could wait on another board.
class OneBoardBackend final : public HidBackend {
 public:
  OneBoardBackend(HidBackend& shared, std::shared_ptr<std::mutex> guard, std::optional<std::string> keeping)
      : shared_(shared), guard_(std::move(guard)), keeping_(std::move(keeping)) {}
  std::vector<DeviceEntry> ListBoards() override {
    const std::lock_guard held(*guard_);
    return shared_.ListBoards();
  }
  OpenResult Open(const std::string& /*path*/) override { return {nullptr, OpenError::Failed}; }
  std::optional<std::string> KeepingFolder(const std::string& /*path*/) const override { return keeping_; }

 private:
  HidBackend& shared_;
  std::shared_ptr<std::mutex> guard_;
  std::optional<std::string> keeping_;
};

}  // namespace

OpenedBoards OpenSideBySide(BoardSession& session, const std::vector<int>& entries) {
  auto backendGuard = std::make_shared<std::mutex>();
  OpenedBoards opened{std::vector<Result>(entries.size()), std::vector<std::unique_ptr<BoardSession>>(entries.size())};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::unique_ptr<HidDevice> device;
    opened.opened[i] = session.OpenEntry(entries[i], device);
    if (!opened.opened[i].ok) continue;
    device->PrepareLock();
    const ListedBoard& listed = session.Members()[static_cast<std::size_t>(entries[i])];
    opened.boards[i] = std::make_unique<BoardSession>(std::make_unique<OneBoardBackend>(
        session.Backend(), backendGuard, session.Backend().KeepingFolder(listed.path)));
    FoundBoards found;
    found.present.push_back({listed.path, listed.ids, listed.serial});
    found.listed.push_back(listed);
    found.last = std::move(device);
    opened.boards[i]->Adopt(std::move(found));
  }
  return opened;
}

void SideBySide(BoardSession& session, const std::vector<int>& entries, const BoardWork& work,
                const BoardFinished& finished, std::atomic<int>* done) {
  RunSideBySide(OpenSideBySide(session, entries), work, finished, done);
}

void RunSideBySide(OpenedBoards opened, const BoardWork& work, const BoardFinished& finished, std::atomic<int>* done) {
  std::vector<std::unique_ptr<BoardSession>>& boards = opened.boards;
  const std::size_t count = boards.size();
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<bool> over(count, false);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < count; ++i) {
    if (!boards[i]) {
      over[i] = true;
      if (done != nullptr) ++*done;
      continue;
    }
    workers.emplace_back([&, i] {
      work(i, *boards[i]);
      boards[i].reset();  // the board closed, its lock let go, as soon as its transfer is over
      if (done != nullptr) ++*done;
      const std::lock_guard held(mutex);
      over[i] = true;
      changed.notify_all();
    });
  }
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock held(mutex);
      changed.wait(held, [&] { return over[i]; });
    }
    finished(i, opened.opened[i]);
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace rvx51
