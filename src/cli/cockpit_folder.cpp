/*
 * Moves configurations between a cockpit's boards and a folder that holds one file per board.
 * FolderBoards pairs each list entry with its file, and TransferEach runs a piece of work for each
 * pair, some on workers with a session of their own, the rest on the calling thread. FetchInto and
 * StoreEach are built on it, and StoreFile does the store of a single board. Workers share no
 * output stream: what they say is held back and passed on in the boards' order.
 */
#include "cli/cockpit_folder.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <sstream>
#include <system_error>

#include "cli/board_access.h"
#include "cli/status_line.h"
#include "device/side_by_side.h"
#include "device/store_with_backup.h"
#include "files/board_record.h"
#include "files/serial_file_name.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace fs = std::filesystem;

std::vector<FolderBoard> FolderBoards(const BoardSession& session, const fs::path& folder, Io& io, bool& failed,
                                      std::set<std::string>* names) {
  // Counted by file name, not by serial, since the file is what two boards would fight over.
  std::map<std::string, int> uses;
  std::vector<FolderBoard> boards;
  const std::vector<std::string> entries = session.EntryTexts();
  for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
    // EntryTexts and Members are read with the same index, so both must list the boards in the
    // same order.
    const std::string name = SerialFileName(session.Members()[static_cast<std::size_t>(entry)].serial) + ".xml";
    ++uses[name];
    boards.push_back({entry, entries[static_cast<std::size_t>(entry)], folder / name});
  }
  if (names != nullptr) {
    for (const auto& [name, count] : uses) names->insert(name);
  }
  // Every board of a shared name goes, not just the later ones: with files A, A and B, both A are
  // named and dropped and B stays.
  std::erase_if(boards, [&](const FolderBoard& board) {
    if (uses[Utf8OfPath(board.file.filename())] == 1) return false;
    io.err << board.serial << ": another board has the same serial number; neither is taken\n";
    failed = true;
    return true;
  });
  return boards;
}

std::vector<bool> TransferEach(BoardSession& session, const std::vector<FolderBoard>& boards, Io& io,
                               const FolderWork& work, const std::function<bool(std::size_t)>& opens) {
  // Filled on the side that collects, not by the workers: vector<bool> packs its bits, so two
  // threads setting neighbours would race. Each worker sets the plain bool of its own Opened
  // instead.
  std::vector<bool> done(boards.size(), false);
  struct Opened {
    std::size_t board;
    std::ostringstream out, err;
    bool done = false;  // written by the board's worker alone
  };
  // Complete before SideBySide starts, as the workers write into its elements and growth would
  // move them. Index k here and in entries is the same board; opened[k].board leads back to its
  // index in boards.
  std::vector<Opened> opened;
  std::vector<int> entries;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    if (opens && !opens(i)) continue;
    opened.push_back({.board = i, .out = {}, .err = {}});
    entries.push_back(boards[i].entry);
  }
  std::size_t next = 0;  // the first board not yet over
  // Runs the boards that need no session, from next up to until, writing straight to io.
  const auto workHere = [&](std::size_t until) {
    for (; next < until; ++next) done[next] = work(next, nullptr, io);
  };
  SideBySide(
      session, entries,
      [&](std::size_t k, BoardSession& board) {
        Io own{opened[k].out, opened[k].err};
        opened[k].done = work(opened[k].board, &board, own);
      },
      [&](std::size_t k, const Result& open) {
        // Of boards 0 to 3 with 1 and 3 opened, k = 0 runs board 0 here, then passes on what 1
        // said; k = 1 does the same for 2 and 3. This needs one call for each k, in rising order:
        // a skipped k would hand its board to workHere without a session.
        const std::size_t i = opened[k].board;
        workHere(i);
        if (!open.ok) io.err << boards[i].serial << ": " << open.text << '\n';
        io.out << opened[k].out.str();
        io.err << opened[k].err.str();
        io.err.flush();
        done[i] = open.ok && opened[k].done;
        next = i + 1;
      });
  // The boards after the last opened one, or all of them when none was opened.
  workHere(boards.size());
  return done;
}

std::optional<std::string> SelectedRecord(const BoardSession& session) {
  const std::optional<BoardRef> board = session.SelectedBoard();
  return BoardRecordOf(board ? board->serial : std::nullopt);
}

namespace {

// A board's configuration, with the names kept for it, saved in its file of a folder.
bool FetchToFile(BoardSession& session, const FolderBoard& board, const fs::path& shown, Io& io) {
  ConfigImage image = InitialImage();
  NamedInputs names;
  const BoardFetch fetched = FetchWithNames(session, image, names);
  const Result& read = fetched.result;
  // Only there to keep symlink_status from throwing: a file not there yet, or a look that fails,
  // does not count as a link, and the save then reports its own trouble.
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
    return true;
  }
  return false;
}

}  // namespace

// A board left out or dropped for its serial makes the result false, but the others are still
// saved.
bool FetchInto(BoardSession& session, const fs::path& folder, const fs::path& shown, Io& io) {
  bool failed = false;
  for (const ListedBoard& board : session.LeftOut()) {
    io.err << board.text << kLeftOut << "not saved\n";
    failed = true;
  }
  const std::vector<FolderBoard> boards = FolderBoards(session, folder, io, failed);
  // No opens is given, so each board comes with a session and the pointer can be dereferenced.
  const std::vector<bool> saved = TransferEach(session, boards, io, [&](std::size_t i, BoardSession* board, Io& own) {
    return FetchToFile(*board, boards[i], shown, own);
  });
  // With no board listed and none left out this is true, as all_of is for an empty range.
  return !failed && std::all_of(saved.begin(), saved.end(), [](bool done) { return done; });
}

StoreEnd StoreFile(BoardSession& session, const ConfigImage& file, const LoadDetails& details, SavedBackup& backup,
                   BackupListing* listing) {
  // A file that held no groups passes no image, only its names.
  StoreOutcome outcome = StoreWithBackup(session, {.image = details.heldGroups ? std::optional(file) : std::nullopt,
                                                   .wait = kCommandLockWait,
                                                   .now = std::time(nullptr),
                                                   .names = details.names,
                                                   .listing = listing});
  // Without a backup the path is left empty, which StoreEach takes as the sign to print no backup
  // line.
  backup = outcome.backup.value_or(SavedBackup{});
  return {std::move(outcome.result), outcome.names.ok};
}

std::vector<StoreEnd> StoreEach(BoardSession& session, const std::vector<FolderStore>& stores, Io& io,
                                bool sayNameNotes) {
  std::vector<FolderBoard> boards;
  boards.reserve(stores.size());
  for (const FolderStore& store : stores) boards.push_back({store.board.entry, store.board.listed, store.file});
  // Sized up front so that each worker writes only its own element. A board that cannot be opened
  // keeps the initial StoreEnd, whose namesKept is false, so Done() is false for it.
  std::vector<StoreEnd> ends(stores.size());
  BackupListing backups;  // the backups folder, listed once for every board: it is shared by all of them
  TransferEach(session, boards, io, [&](std::size_t i, BoardSession* board, Io& own) {
    const FolderStore& store = stores[i];
    const std::string& serial = store.board.listed;
    if (sayNameNotes) PrintNameNotes(own.err, Utf8OfPath(store.file), store.details.nameNotes);
    SavedBackup backup;
    ends[i] = StoreFile(*board, store.image, store.details, backup, &backups);
    // Said before the result and whatever the result is, so that a failed store still tells where
    // the earlier configuration went.
    if (!backup.path.empty())
      own.err << serial << ": backup of the board before the store: " << BackupLine(backup) << '\n';
    own.err << serial << ": ";
    PrintResult(own.err, ends[i].result);
    return ends[i].Done();
  });
  return ends;
}

std::string BackupLine(const SavedBackup& backup) {
  return backup.path + (backup.existing ? status::kBoardStillHeldIt : "");
}

}  // namespace rvx51::cli
