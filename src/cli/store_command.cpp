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
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"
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
  std::vector<std::string> operands;  // FILE, DIR with --all, or BACKUP
};

// Whether path is one of the files already named (under any spelling of its folder).
bool NamedAlready(const fs::path& path, const std::vector<std::string>& named) {
  return std::any_of(named.begin(), named.end(), [&](const std::string& file) {
    std::error_code error;
    return fs::equivalent(path, PathFromUtf8(file), error);
  });
}

// store --all DIR: each board listed whose file DIR/NAME.xml exists stores it, laid over what
// it holds, with its own backup and under its own lock; a file without a board is an error.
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
  bool failed = false;
  std::set<std::string> taken;  // the names of the boards listed
  for (const FolderBoard& board : FolderBoards(*boards.session, folder, io, failed, &taken)) {
    if (!fs::exists(board.file, error)) {
      io.err << board.serial << ": no file " << Utf8OfPath(board.file) << "; the board is left as it is\n";
      continue;
    }
    ConfigImage file = InitialImage();
    LoadDetails details;
    const Result loaded = LoadConfigFile(board.file, file, &details);
    if (!loaded.ok) {
      io.err << board.serial << ": nothing stored: ";
      PrintFileResult(io.err, loaded, Utf8OfPath(board.file));
      failed = true;
      continue;
    }
    if (!SelectFolderBoard(*boards.session, board, io)) {
      failed = true;
      continue;
    }
    SavedBackup backup;
    const Result stored = StoreFile(*boards.session, file, details, backup);
    if (!backup.path.empty()) {
      io.err << board.serial << ": backup of the board before the store: " << BackupLine(backup) << '\n';
    }
    io.err << board.serial << ": ";
    PrintResult(io.err, stored);
    failed = failed || !stored.ok;
  }
  std::map<std::string, std::string> leftOut;  // listed serial, by file name
  for (const ListedBoard& board : boards.session->LeftOut())
    leftOut[SerialFileName(board.serial) + ".xml"] = board.text;
  // The files of no board listed, each named once: the folder may be the one --simulate
  // refused them from, and FindBoards has said why.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = Utf8OfPath(path.filename());
    if (name.starts_with('.') || path.extension() != ".xml" || taken.contains(name)) continue;
    failed = true;
    if (NamedAlready(path, boards.refused)) continue;
    std::string why;
    if (const auto board = leftOut.find(name); board != leftOut.end()) {
      io.err << board->second << kLeftOut << Utf8OfPath(path) << " not stored\n";
    } else if (!SerialOfBoardFile(Utf8OfPath(path), why)) {
      io.err << Utf8OfPath(path) << ": " << why << "; nothing stored\n";
    } else {
      io.err << Utf8OfPath(path) << ": no board attached has this serial number; nothing stored\n";
    }
  }
  return failed ? kExitFailure : kExitOk;
}

// A loaded file to the selected board, as every store: laid over what the board holds (as Fetch,
// Load, Store in the window: what the file lacks keeps what the board holds), after a backup.
int StoreLoaded(BoardSession& session, const ConfigImage& file, const LoadDetails& details, Io& io) {
  SavedBackup backup;
  const Result stored = StoreFile(session, file, details, backup);
  // On the error stream with the status: the exit status alone says whether the board was
  // written, whatever became of the standard output.
  if (!backup.path.empty()) io.err << "Backup of the board before the store: " << BackupLine(backup) << '\n';
  PrintResult(io.err, stored);
  return stored.ok ? kExitOk : kExitFailure;
}

int Store(const FileToBoard& options, const BoardOptions& boardOptions, Io& io) {
  if (options.all) return StoreAll(options, boardOptions, io);
  // The file first: a bad one must not reach the board, nor even open it.
  const std::string& path = options.operands.front();
  ConfigImage file = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(PathFromUtf8(path), file, &details);
  if (!loaded.ok) {
    PrintFileResult(io.err, loaded, path);
    return kExitFailure;
  }
  const Boards boards = PickBoard(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  return StoreLoaded(*boards.session, file, details, io);
}

// restore BACKUP: store it to the board its name names, or to the one --serial names.
int Restore(const FileToBoard& options, const BoardOptions& boardOptions, Io& io) {
  const std::string& path = options.operands.front();
  ConfigImage file = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(PathFromUtf8(path), file, &details);
  if (!loaded.ok) {
    PrintFileResult(io.err, loaded, path);
    return kExitFailure;
  }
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
    return StoreLoaded(session, file, details, io);
  }
  const std::vector<int> entries = session.EntriesOf(named->serial);
  const std::string serial = named->serial ? ShownSerial(*named->serial) : kNoSerialText;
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
  return StoreLoaded(session, file, details, io);
}

}  // namespace

void AddStoreCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<FileToBoard>();
  CLI::App& store = line.AddCommand(
      {
          .name = "store",
          .synopsis = "[--simulate=FILE]... store [--serial S] FILE\n[--simulate=FILE]... store --all DIR",
          .summary = "write the configuration saved in FILE to the board, over what it holds, after saving "
                     "what it holds as a backup; a bad FILE writes nothing. FILE's input names, when it has any, are "
                     "kept for the board. With --all, each board attached whose file DIR/SERIAL.xml (as fetch --all "
                     "saves it) exists, one after the other",
      },
      [options, &boards](Io& io) { return Store(*options, boards, io); });
  CLI::Option* all = AddFlag(store, "--all", options->all, "every board attached, from the folder DIR");
  line.AddOperands(store, options->operands, 1, 1);
  line.Excludes(store, all, boards.serialOption, kAllTakesNoSerial);
}

void AddRestoreCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<FileToBoard>();
  CLI::App& restore = line.AddCommand(
      {
          .name = "restore",
          .synopsis = "[--simulate=FILE]... restore [--serial S] BACKUP",
          .summary = "store BACKUP, as backups lists it, to the board its name gives (the board's full serial; "
                     "%no-serial: the one board attached without a serial), with the same lock and backup as store; "
                     "--serial picks the board instead, and is needed for a file of a former naming or renamed, or "
                     "when several boards match",
      },
      [options, &boards](Io& io) { return Restore(*options, boards, io); });
  line.AddOperands(restore, options->operands, 1, 1);
}

}  // namespace rvx51::cli
