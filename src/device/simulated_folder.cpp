// Simulated boards that come and go with the files of a folder.
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "device/simulated_board.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

namespace fs = std::filesystem;

// The folder's board files. Names starting with '.' (the atomic save's temporary files
// and the boards' lock files among them) never count; a folder under a board's name is no
// board, and `folders` takes why. Returns why the folder could not be read, if it could not.
std::string AddBoardFiles(const std::string& folder, std::vector<std::string>& files,
                          std::map<std::string, std::string>& folders) {
  std::error_code error;
  for (fs::directory_iterator it(PathFromUtf8(folder), error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = Utf8OfPath(path.filename());
    if (name.starts_with('.') || path.extension() != ".xml") continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders[Utf8OfPath(path)] = Utf8OfPath(path) + status::kFolderNotBoardFile + status::kBoardNotStarted;
      continue;
    }
    if (!it->is_regular_file(typeError)) continue;
    files.push_back(Utf8OfPath(path));
  }
  return error ? folder + status::kCantReadFolder + error.message() + ")" : std::string();
}

}  // namespace

void SimulatedBackend::Watch(const std::string& folder) { folders_.push_back(folder); }

std::vector<RefusedFile> SimulatedBackend::RefusedFiles() const {
  std::vector<RefusedFile> refusals;
  for (const auto& [file, refusal] : refused_) refusals.push_back({file, refusal.why});
  return refusals;
}

std::vector<std::string> SimulatedBackend::Refusals() const {
  std::vector<std::string> whys;
  for (const auto& [file, refusal] : refused_) whys.push_back(refusal.why);
  return whys;
}

void SimulatedBackend::Rescan() {
  std::vector<std::string> files;
  std::map<std::string, std::string> unreadable;  // why, by folder, or by a folder under a board's name
  for (const std::string& folder : folders_) {
    if (std::string why = AddBoardFiles(folder, files, unreadable); !why.empty()) unreadable[folder] = std::move(why);
  }
  std::sort(files.begin(), files.end());
  const auto listed = [&files](const std::string& file) {
    return std::binary_search(files.begin(), files.end(), file);
  };

  std::erase_if(boards_, [&](const std::shared_ptr<SimulatedBoard>& board) {
    if (!fromFolders_.contains(board->path) || listed(board->path)) return false;
    board->present = false;  // a handle still open on it fails from now on
    fromFolders_.erase(board->path);
    return true;
  });
  std::erase_if(refused_, [&](const auto& refusal) { return !listed(refusal.first); });
  for (auto& [folder, why] : unreadable) refused_[folder] = {std::nullopt, std::move(why)};

  for (const std::string& file : files) {
    const auto same = [&](const std::shared_ptr<SimulatedBoard>& board) { return board->path == file; };
    if (std::any_of(boards_.begin(), boards_.end(), same)) continue;
    std::string why;
    const auto serial = SerialOfBoardFile(file, why);
    if (!serial) {
      why.insert(0, file + ": ").append(status::kBoardNotStarted);
      refused_[file] = {std::nullopt, std::move(why)};
      continue;
    }
    // Boards are told apart by serial number; this is looked at again on every listing.
    const auto clash =
        std::find_if(boards_.begin(), boards_.end(), [&](const auto& board) { return board->serial == *serial; });
    if (clash != boards_.end()) {
      refused_[file] = {std::nullopt, file + status::kSameSerialAs + (*clash)->path + status::kBoardNotStarted};
      continue;
    }
    const std::optional<FileStamp> written = StampOf(file);
    const auto refusal = refused_.find(file);
    if (refusal != refused_.end() && refusal->second.written == written) continue;
    // Gone since the folder was read: it must not be created again.
    std::shared_ptr<SimulatedBoard> board;
    if (const Result made = SimulatedBoardFromFile(file, board, false, true); !made.ok) {
      refused_[file] = {written, made.text};
      continue;
    }
    refused_.erase(file);
    fromFolders_.insert(file);
    ApplyMisbehaviour(*board);
    boards_.push_back(std::move(board));
  }
}

}  // namespace rvx51
