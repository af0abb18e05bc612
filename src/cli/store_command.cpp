#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "cli/cockpit_folder.h"
#include "cli/commands.h"
#include "cli/status_line.h"
#include "device/cockpit_set.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/board_record.h"
#include "files/config_file.h"
#include "files/folder_store.h"
#include "files/serial_file_name.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

// store and restore: a configuration file to a board, laid over what it holds, after a backup.
namespace rvx51::cli {

namespace {

namespace fs = std::filesystem;

struct FileToBoard {
  bool all = false;                   // store --all
  bool anyBoard = false;              // a file that records another board goes all the same
  std::vector<std::string> operands;  // FILE, DIR with --all, or BACKUP
};

// store --all DIR: each board listed whose file DIR/NAME.xml exists stores it, laid over what
// it holds, with its own backup and under its own lock; every file is checked before any board
// is written (see CheckFolderStore).
int StoreAll(const FileToBoard& options, const BoardOptions& boardOptions, Io& io) {
  const fs::path folder = PathFromUtf8(options.operands.front());
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    io.err << status::kCantLoadFile << ": " << Utf8OfPath(folder) << ": " << (error ? error.message() : "not a folder")
           << '\n';
    return kExitFailure;
  }
  const Boards boards = FindBoards(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  std::vector<AttachedBoard> listed;
  std::vector<AttachedBoard> leftOut;
  AttachedBoards(*boards.session, listed, leftOut);
  const FolderCheck check = CheckFolderStore(folder, listed, leftOut, boards.refused, options.anyBoard);
  for (const std::string& line : check.lines) io.err << line << '\n';
  const std::vector<StoreEnd> ends = StoreEach(*boards.session, check.stores, io, true);
  const bool stored = std::all_of(ends.begin(), ends.end(), [](const StoreEnd& end) { return end.Done(); });
  return check.failed || !stored ? kExitFailure : kExitOk;
}

// A file that records another board than the selected one goes there only with --any-board.
bool RecordRefused(const BoardSession& session, const std::string& path, const LoadDetails& details,
                   const FileToBoard& options, Io& io) {
  const std::optional<BoardRef> target = session.SelectedBoard();
  const auto refusal = RecordRefusal(path, details.board, target ? target->serial : std::nullopt, options.anyBoard);
  if (refusal) io.err << *refusal << '\n';
  return refusal.has_value();
}

// A loaded file to the selected board, as every store: laid over what the board holds (as Fetch,
// Load, Store in the window: what the file lacks keeps what the board holds), after a backup.
int StoreLoaded(BoardSession& session, const ConfigImage& file, const LoadDetails& details, Io& io) {
  SavedBackup backup;
  const StoreEnd stored = StoreFile(session, file, details, backup);
  // On the error stream with the status: the exit status alone says whether the board was
  // written and its names kept, whatever became of the standard output.
  if (!backup.path.empty()) io.err << "Backup of the board before the store: " << BackupLine(backup) << '\n';
  PrintResult(io.err, stored.result);
  return stored.Done() ? kExitOk : kExitFailure;
}

// The file a store or restore sends, loaded; its name notes and why it did not load said on io.err.
bool LoadToStore(const std::string& path, ConfigImage& file, LoadDetails& details, Io& io) {
  const Result loaded = LoadConfigFile(PathFromUtf8(path), file, &details);
  PrintNameNotes(io.err, path, details.nameNotes);
  if (!loaded.ok) PrintFileResult(io.err, loaded, path);
  return loaded.ok;
}

int Store(const FileToBoard& options, const BoardOptions& boardOptions, Io& io) {
  if (options.all) return StoreAll(options, boardOptions, io);
  // The file first: a bad one must not reach the board, nor even open it.
  const std::string& path = options.operands.front();
  ConfigImage file = InitialImage();
  LoadDetails details;
  if (!LoadToStore(path, file, details, io)) return kExitFailure;
  const Boards boards = PickBoard(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  if (RecordRefused(*boards.session, path, details, options, io)) return kExitFailure;
  return StoreLoaded(*boards.session, file, details, io);
}

// restore BACKUP: store it to the board its name names, or to the one --serial names.
int Restore(const FileToBoard& options, const BoardOptions& boardOptions, Io& io) {
  const std::string& path = options.operands.front();
  ConfigImage file = InitialImage();
  LoadDetails details;
  if (!LoadToStore(path, file, details, io)) return kExitFailure;
  // A backup holds the names the board had: none is none, not "keep the names kept now" (those
  // go into the backup this Store makes first).
  if (!details.names) details.names = NamedInputs{};
  const std::optional<Backup> named = BackupOfName(path);
  if (!boardOptions.serial && (!named || named->legacy)) {
    io.err << "restore: " << path << " is not named as the backups now are (SERIAL-NUMBER-TIME.xml), "
           << "so it names no board: give the board with --serial S\n";
    return kExitUsage;
  }
  const Boards boards = FindBoards(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  if (boardOptions.serial) {
    if (const int code = SelectBySerial(session, boardOptions, io); code != kExitOk) return code;
    if (RecordRefused(session, path, details, options, io)) return kExitFailure;
    return StoreLoaded(session, file, details, io);
  }
  std::vector<int> entries;
  for (int entry = 0; entry < session.ListedCount(); ++entry)
    if (IsBackupOf(*named, session.Members()[static_cast<std::size_t>(entry)].serial)) entries.push_back(entry);
  const std::string serial = named->serialCut ? named->serialName
                             : named->serial  ? ShownSerial(*named->serial)
                                              : kNoSerialText;
  if (entries.empty()) {
    io.err << "No board attached has serial " << serial << ", which the backup's name gives: nothing stored\n";
    return kExitFailure;
  }
  if (entries.size() > 1) {
    io.err << entries.size() << " boards attached have serial " << serial
           << ", which the backup's name gives: pick one with --serial\n";
    return kExitUsage;
  }
  if (entries.front() != session.SelectedEntry()) {
    if (const Result selected = session.Select(entries.front()); !selected.ok) {
      PrintStatus(io.err, selected.text);
      return kExitFailure;
    }
  }
  if (RecordRefused(session, path, details, options, io)) return kExitFailure;
  return StoreLoaded(session, file, details, io);
}

}  // namespace

constexpr const char* kAnyBoardHelp = "store a file that records another board all the same (a twin panel's keys, say)";

void AddStoreCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<FileToBoard>();
  CLI::App& store = line.AddCommand(
      {
          .name = "store",
          .synopsis = "[--simulate=FILE]... store [--serial S] [--any-board] FILE\n"
                      "[--simulate=FILE]... store --all [--any-board] DIR",
          .summary = "write the configuration saved in FILE to the board, over what it holds, after saving "
                     "what it holds as a backup; a bad FILE writes nothing. FILE's input names, when it has any, are "
                     "kept for the board. A FILE that records another board is refused unless --any-board is given. "
                     "With --all, each board attached whose file DIR/SERIAL.xml (as fetch --all saves it) exists, side "
                     "by side, once every file has loaded and fits its board; a DIR without board files "
                     "stores nothing",
      },
      [options, &boards](Io& io) { return Store(*options, boards, io); });
  CLI::Option* all = AddFlag(store, "--all", options->all, "every board attached, from the folder DIR");
  AddFlag(store, "--any-board", options->anyBoard, kAnyBoardHelp);
  line.AddOperands(store, options->operands, 1, 1);
  line.Excludes(store, all, boards.serialOption, kAllTakesNoSerial);
}

void AddRestoreCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<FileToBoard>();
  CLI::App& restore = line.AddCommand(
      {
          .name = "restore",
          .synopsis = "[--simulate=FILE]... restore [--serial S] [--any-board] BACKUP",
          .summary = "store BACKUP, as backups lists it, to the board its name gives (the board's full serial; "
                     "%no-serial: the one board attached without a serial), with the same lock and backup as store; "
                     "--serial picks the board instead, and is needed for a file of a former naming or renamed, or "
                     "when several boards match; a backup that records another board goes to it only with "
                     "--any-board",
      },
      [options, &boards](Io& io) { return Restore(*options, boards, io); });
  AddFlag(restore, "--any-board", options->anyBoard, kAnyBoardHelp);
  line.AddOperands(restore, options->operands, 1, 1);
}

}  // namespace rvx51::cli
