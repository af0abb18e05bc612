#include "cli/cockpit_folder.h"

#include <ctime>
#include <map>
#include <system_error>

#include "cli/board_access.h"
#include "cli/status_line.h"
#include "device/store_with_backup.h"
#include "files/board_record.h"
#include "files/serial_file_name.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace fs = std::filesystem;

std::vector<FolderBoard> FolderBoards(const BoardSession& session, const fs::path& folder, Io& io, bool& failed,
                                      std::set<std::string>* names) {
  std::map<std::string, int> uses;
  std::vector<FolderBoard> boards;
  const std::vector<std::string> entries = session.EntryTexts();
  for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
    const std::string name = SerialFileName(session.Members()[static_cast<std::size_t>(entry)].serial) + ".xml";
    ++uses[name];
    boards.push_back({entry, entries[static_cast<std::size_t>(entry)], folder / name});
  }
  if (names != nullptr) {
    for (const auto& [name, count] : uses) names->insert(name);
  }
  std::erase_if(boards, [&](const FolderBoard& board) {
    if (uses[Utf8OfPath(board.file.filename())] == 1) return false;
    io.err << board.serial << ": another board has the same serial number; neither is taken\n";
    failed = true;
    return true;
  });
  return boards;
}

bool SelectFolderBoard(BoardSession& session, const FolderBoard& board, Io& io) {
  if (session.SelectedEntry() == board.entry) return true;
  const Result selected = session.Select(board.entry);
  if (!selected.ok) io.err << board.serial << ": " << selected.text << '\n';
  return selected.ok;
}

std::optional<std::string> SelectedRecord(const BoardSession& session) {
  const std::optional<BoardRef> board = session.SelectedBoard();
  return BoardRecordOf(board ? board->serial : std::nullopt);
}

bool FetchInto(BoardSession& session, const fs::path& folder, const fs::path& shown, Io& io) {
  bool failed = false;
  for (const ListedBoard& board : session.LeftOut()) {
    io.err << board.text << kLeftOut << "not saved\n";
    failed = true;
  }
  for (const FolderBoard& board : FolderBoards(session, folder, io, failed)) {
    if (!SelectFolderBoard(session, board, io)) {
      failed = true;
      continue;
    }
    ConfigImage image = InitialImage();
    NamedInputs names;
    const BoardFetch fetched = FetchWithNames(session, image, names);
    const Result& read = fetched.result;
    std::error_code linkError;
    if (!read.ok) {
      io.err << board.serial << ": ";
      PrintResult(io.err, read);
    } else if (fs::is_symlink(fs::symlink_status(board.file, linkError))) {
      // It may lead anywhere, out of DIR; a link made after this look is replaced, never followed.
      io.err << board.serial << ": " << Utf8OfPath(board.file) << " is a symbolic link; not saved\n";
    } else if (const Result saved = SaveConfigFile(board.file, image, names, SelectedRecord(session), AtLink::Refuse);
               !saved.ok) {
      io.err << board.serial << ": ";
      PrintFileResult(io.err, saved, Utf8OfPath(board.file));
    } else {
      // Names that could not be read are said; the configuration is saved without them.
      if (!fetched.namesRead) io.err << board.serial << ": " << read.text << '\n';
      io.err << board.serial << ": saved in " << Utf8OfPath(shown / board.file.filename()) << '\n';
      continue;
    }
    failed = true;
  }
  return !failed;
}

StoreEnd StoreFile(BoardSession& session, const ConfigImage& file, const LoadDetails& details, SavedBackup& backup,
                   BackupListing* listing) {
  StoreOutcome outcome = StoreWithBackup(session, {.image = details.heldGroups ? std::optional(file) : std::nullopt,
                                                   .wait = kCommandLockWait,
                                                   .now = std::time(nullptr),
                                                   .names = details.names,
                                                   .listing = listing});
  backup = outcome.backup.value_or(SavedBackup{});
  return {std::move(outcome.result), outcome.names.ok};
}

std::string BackupLine(const SavedBackup& backup) {
  return backup.path + (backup.existing ? status::kBoardStillHeldIt : "");
}

}  // namespace rvx51::cli
