#include "device/side_by_side.h"

#include <mutex>
#include <thread>

namespace rvx51 {

namespace {

// The backend of a session, lent to sessions of one board each: their listings and opens come
// one at a time.
class LentBackend final : public HidBackend {
 public:
  LentBackend(HidBackend& backend, std::shared_ptr<std::mutex> turn) : backend_(backend), turn_(std::move(turn)) {}
  std::vector<DeviceEntry> ListBoards() override {
    const std::lock_guard<std::mutex> hold(*turn_);
    return backend_.ListBoards();
  }
  OpenResult Open(const std::string& path) override {
    const std::lock_guard<std::mutex> hold(*turn_);
    return backend_.Open(path);
  }
  const char* Unavailable() const override { return backend_.Unavailable(); }

 private:
  HidBackend& backend_;
  std::shared_ptr<std::mutex> turn_;
};

}  // namespace

std::vector<std::unique_ptr<BoardSession>> SessionsPerBoard(BoardSession& session) {
  auto turn = std::make_shared<std::mutex>();
  std::vector<std::unique_ptr<BoardSession>> boards;
  for (int entry = 0; entry < session.ListedCount(); ++entry) {
    const ListedBoard& listed = session.Members()[static_cast<std::size_t>(entry)];
    FoundBoards found;
    found.present = {{listed.path, listed.ids, listed.serial}};
    found.listed = {listed};
    OpenResult opened = session.Backend().Open(listed.path);
    if (opened.device && opened.device->Ids() == listed.ids && opened.device->SerialNumber() == listed.serial) {
      opened.device->PrepareLock();
      found.last = std::move(opened.device);
    }
    auto board = std::make_unique<BoardSession>(std::make_unique<LentBackend>(session.Backend(), turn));
    board->Adopt(std::move(found));
    boards.push_back(std::move(board));
  }
  return boards;
}

void OnEveryBoard(std::vector<std::unique_ptr<BoardSession>>& boards,
                  const std::function<void(int entry, BoardSession& board)>& work) {
  std::vector<std::thread> workers;
  workers.reserve(boards.size());
  for (std::size_t entry = 0; entry < boards.size(); ++entry) {
    workers.emplace_back([&work, &boards, entry] { work(static_cast<int>(entry), *boards[entry]); });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace rvx51
