#include "cli/board_commands.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "cli/board_access.h"
#include "cli/status_line.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace {

int List(const Arguments& args, Io& io) {
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  // With --serial, list answers whether that board is present.
  if (args.Has("serial")) {
    const int code = SelectBySerial(session, args, io);
    if (code == kExitOk) io.out << session.EntryTexts()[session.SelectedEntry()] << '\n';
    return code;
  }
  for (const std::string& entry : session.EntryTexts()) io.out << entry << '\n';
  return kExitOk;
}

namespace fs = std::filesystem;

// The backup of what the board held, for the line before a store's status.
std::string BackupLine(const SavedBackup& backup) {
  return backup.path + (backup.existing ? status::kBoardStillHeldIt : "");
}

// A board of a cockpit folder: its list entry, what names it and its file, DIR/NAME.xml, NAME
// being its full serial encoded as the backups encode it.
struct CockpitBoard {
  int entry;
  std::string serial;  // as listed
  fs::path file;
};

// The boards listed, each with its file in folder. Boards that share a serial cannot be told
// apart by their files: they are named and left out, and `failed` is set. `names` takes the
// file name of every board listed, those left out included.
std::vector<CockpitBoard> CockpitBoards(const BoardSession& session, const fs::path& folder, Io& io, bool& failed,
                                        std::set<std::string>* names = nullptr) {
  std::map<std::string, int> uses;
  std::vector<CockpitBoard> boards;
  const std::vector<std::string> entries = session.EntryTexts();
  for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
    const std::string name = SerialFileName(session.Members()[static_cast<std::size_t>(entry)].serial) + ".xml";
    ++uses[name];
    boards.push_back({entry, entries[static_cast<std::size_t>(entry)], folder / name});
  }
  if (names != nullptr) {
    for (const auto& [name, count] : uses) names->insert(name);
  }
  std::erase_if(boards, [&](const CockpitBoard& board) {
    if (uses[Utf8OfPath(board.file.filename())] == 1) return false;
    io.err << board.serial << ": another board has the same serial number; neither is taken\n";
    failed = true;
    return true;
  });
  return boards;
}

// Whether path is one of the files already named (under any spelling of its folder).
bool NamedAlready(const fs::path& path, const std::vector<std::string>& named) {
  return std::any_of(named.begin(), named.end(), [&](const std::string& file) {
    std::error_code error;
    return fs::equivalent(path, PathFromUtf8(file), error);
  });
}

// Selects a cockpit board in the session; says why not on io.err.
bool SelectCockpitBoard(BoardSession& session, const CockpitBoard& board, Io& io) {
  if (session.SelectedEntry() == board.entry) return true;
  const Result selected = session.Select(board.entry);
  if (!selected.ok) io.err << board.serial << ": " << selected.text << '\n';
  return selected.ok;
}

constexpr OptionRule kAllTakesNoSerial{"all", "serial", "--all takes every board; no --serial"};

// What store --all and fetch --all say of a board beyond the first 16, after its serial.
constexpr const char* kLeftOut = ": left out (more than 16 attached); ";

// fetch --all DIR: every board listed saved as DIR/NAME.xml. The boards left out fail it.
int FetchAll(const Arguments& args, Io& io) {
  const fs::path folder = PathFromUtf8(args.operands.front());
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    io.err << status::kCantSave << ": " << Utf8OfPath(folder) << ": " << error.message() << '\n';
    return kExitFailure;
  }
  bool failed = false;
  for (const ListedBoard& board : boards.session->LeftOut()) {
    io.err << board.text << kLeftOut << "not saved\n";
    failed = true;
  }
  for (const CockpitBoard& board : CockpitBoards(*boards.session, folder, io, failed)) {
    if (!SelectCockpitBoard(*boards.session, board, io)) {
      failed = true;
      continue;
    }
    ConfigImage image = InitialImage();
    NamedInputs names;
    const BoardFetch fetched = FetchWithNames(*boards.session, image, names);
    const Result& read = fetched.result;
    std::error_code linkError;
    if (!read.ok) {
      io.err << board.serial << ": ";
      PrintResult(io.err, read);
    } else if (fs::is_symlink(fs::symlink_status(board.file, linkError))) {
      // It may lead anywhere, out of DIR; a link made after this look is replaced, never followed.
      io.err << board.serial << ": " << Utf8OfPath(board.file) << " is a symbolic link; not saved\n";
    } else if (const Result saved = SaveConfigFile(board.file, image, names, AtLink::Refuse); !saved.ok) {
      io.err << board.serial << ": ";
      PrintFileResult(io.err, saved, Utf8OfPath(board.file));
    } else {
      // Names that could not be read are said; the configuration is saved without them.
      if (!fetched.namesRead) io.err << board.serial << ": " << read.text << '\n';
      io.err << board.serial << ": saved in " << Utf8OfPath(board.file) << '\n';
      continue;
    }
    failed = true;
  }
  return failed ? kExitFailure : kExitOk;
}

// A loaded file to the selected board, after a backup, with the file's input names kept for the
// board once it is written; a file that names no input leaves the names kept for it as they are.
// The exit status of a Store: a Store that left the names unkept did not do all it was asked.
struct StoreEnd {
  Result result;
  bool namesKept = false;
  bool Done() const { return result.ok && namesKept; }
};

StoreEnd StoreFile(BoardSession& session, const ConfigImage& file, const LoadDetails& details, SavedBackup& backup,
                   BackupListing* listing = nullptr) {
  StoreOutcome outcome = StoreWithBackup(session, {.image = details.heldGroups ? std::optional(file) : std::nullopt,
                                                   .wait = kCommandLockWait,
                                                   .now = std::time(nullptr),
                                                   .names = details.names,
                                                   .listing = listing});
  backup = outcome.backup.value_or(SavedBackup{});
  return {std::move(outcome.result), outcome.names.ok};
}

// store --all DIR: each board listed whose file DIR/NAME.xml exists stores it, laid over what
// it holds, with its own backup and under its own lock; a file without a board is an error.
int StoreAll(const Arguments& args, Io& io) {
  const fs::path folder = PathFromUtf8(args.operands.front());
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    io.err << status::kCantLoadFile << ": " << Utf8OfPath(folder) << ": " << (error ? error.message() : "not a folder")
           << '\n';
    return kExitFailure;
  }
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  bool failed = false;
  // The backups folder, listed once for every board: it is shared by all of them.
  BackupListing listing;
  std::set<std::string> taken;  // the names of the boards listed
  for (const CockpitBoard& board : CockpitBoards(*boards.session, folder, io, failed, &taken)) {
    if (!fs::exists(board.file, error)) {
      io.err << board.serial << ": no file " << Utf8OfPath(board.file) << "; the board is left as it is\n";
      continue;
    }
    ConfigImage file = InitialImage();
    LoadDetails details;
    const Result loaded = LoadConfigFile(board.file, file, &details);
    PrintNameNotes(io.err, Utf8OfPath(board.file), details.nameNotes);
    if (!loaded.ok) {
      io.err << board.serial << ": nothing stored: ";
      PrintFileResult(io.err, loaded, Utf8OfPath(board.file));
      failed = true;
      continue;
    }
    if (!SelectCockpitBoard(*boards.session, board, io)) {
      failed = true;
      continue;
    }
    SavedBackup backup;
    const StoreEnd stored = StoreFile(*boards.session, file, details, backup, &listing);
    if (!backup.path.empty()) {
      io.err << board.serial << ": backup of the board before the store: " << BackupLine(backup) << '\n';
    }
    io.err << board.serial << ": ";
    PrintResult(io.err, stored.result);
    failed = failed || !stored.Done();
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
  const StoreEnd stored = StoreFile(session, file, details, backup);
  // On the error stream with the status: the exit status alone says whether the board was
  // written and its names kept, whatever became of the standard output.
  if (!backup.path.empty()) io.err << "Backup of the board before the store: " << BackupLine(backup) << '\n';
  PrintResult(io.err, stored.result);
  return stored.Done() ? kExitOk : kExitFailure;
}

int Fetch(const Arguments& args, Io& io) {
  if (args.Has("all")) return FetchAll(args, io);
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  ConfigImage image = InitialImage();
  NamedInputs names;
  const Result read = FetchWithNames(*boards.session, image, names).result;
  PrintResult(io.err, read);
  if (!read.ok) return kExitFailure;
  if (const Result saved = SaveConfigFile(PathFromUtf8(args.operands.front()), image, names); !saved.ok) {
    PrintFileResult(io.err, saved, args.operands.front());
    return kExitFailure;
  }
  return kExitOk;
}

int Store(const Arguments& args, Io& io) {
  if (args.Has("all")) return StoreAll(args, io);
  // The file first: a bad one must not reach the board, nor even open it.
  ConfigImage file = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(PathFromUtf8(args.operands.front()), file, &details);
  PrintNameNotes(io.err, args.operands.front(), details.nameNotes);
  if (!loaded.ok) {
    PrintFileResult(io.err, loaded, args.operands.front());
    return kExitFailure;
  }
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  return StoreLoaded(*boards.session, file, details, io);
}

// restore BACKUP: store it to the board its name names, or to the one --serial names.
int Restore(const Arguments& args, Io& io) {
  const std::string& path = args.operands.front();
  ConfigImage file = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(PathFromUtf8(path), file, &details);
  PrintNameNotes(io.err, path, details.nameNotes);
  if (!loaded.ok) {
    PrintFileResult(io.err, loaded, path);
    return kExitFailure;
  }
  // A backup holds the names the board had: none is none, not "keep the names kept now" (those
  // go into the backup this Store makes first).
  if (!details.names) details.names = NamedInputs{};
  const std::optional<Backup> named = BackupOfName(path);
  if (!args.Has("serial") && (!named || named->legacy)) {
    io.err << "restore: " << path << " is not named as the backups now are (SERIAL-NUMBER-TIME.xml), "
           << "so it names no board: give the board with --serial S\n";
    return kExitUsage;
  }
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  if (args.Has("serial")) {
    if (const int code = SelectBySerial(session, args, io); code != kExitOk) return code;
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
  return StoreLoaded(session, file, details, io);
}

// A serial as list prints it, cut to 15 characters, can stand for several boards: their
// backups are listed board by board, and each board is named with how many it has.
void SayBoardsAlike(const std::string& given, const std::vector<Backup>& shown, Io& io) {
  std::vector<std::pair<std::string, int>> boards;  // full serial and backups, in the order listed
  for (const Backup& backup : shown) {
    if (backup.legacy || !backup.serial) continue;
    if (boards.empty() || boards.back().first != *backup.serial) boards.push_back({*backup.serial, 0});
    ++boards.back().second;
  }
  if (boards.size() < 2) return;
  io.err << given << " stands for " << boards.size()
         << " boards whose serials begin alike; their backups follow board by board:\n";
  for (const auto& [serial, count] : boards)
    io.err << "  " << ShownSerial(serial) << ": " << count << (count == 1 ? " backup" : " backups") << '\n';
}

// The backups of the boards --simulate names are their own (BoardSession::FoldersOf); without
// it, the real boards'.
std::vector<std::string> BackupFolders(const Arguments& args) {
  std::vector<std::string> folders;
  for (const std::string& simulated : args.Values("simulate")) {
    const std::optional<std::string> folder = BoardSession::FoldersFor(SimulatedKeepingFolderOf(simulated)).backups;
    if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end()) folders.push_back(*folder);
  }
  if (folders.empty() && args.Values("simulate").empty()) {
    if (const std::optional<std::string> folder = BackupFolder()) folders.push_back(*folder);
  }
  return folders;
}

int ListBackupFiles(const Arguments& args, Io& io) {
  const std::vector<std::string> folders = BackupFolders(args);
  if (folders.empty()) {
    PrintStatus(io.err, status::kNoBackupFolder);
    return kExitFailure;
  }
  std::vector<Backup> backups;
  for (const std::string& folder : folders) {
    std::vector<Backup> listed;
    if (const Result result = ListBackups(folder, listed); !result.ok) {
      PrintFileResult(io.err, result, folder);
      return kExitFailure;
    }
    backups.insert(backups.end(), listed.begin(), listed.end());
  }
  std::vector<Backup> shown = backups;
  if (args.Has("serial")) {
    // The board's full serial, as it is or as list would show it whole, or the serial as list prints it.
    const std::string& given = args.Values("serial").front();
    const std::string wanted = IsUtf8(given) ? given : std::string();  // text that is no UTF-8 names no board
    const auto isBoard = [&](const std::optional<std::string>& serial) {
      return (serial && (*serial == wanted || ShownSerial(*serial) == wanted)) || ListedSerial(serial) == wanted;
    };
    const bool noSerial = wanted == ListedSerial(std::nullopt);
    shown = BackupsOfBoard(backups, isBoard, noSerial ? std::nullopt : std::optional<std::string>(wanted));
    SayBoardsAlike(given, shown, io);
    if (std::any_of(shown.begin(), shown.end(), [](const Backup& b) { return b.legacy; })) {
      io.err << "The last ones were saved under a former naming, which gave boards whose serials differ only in "
                "characters other than letters, digits, - and _ one name: they may be another board's\n";
    }
  }
  for (const Backup& backup : shown) io.out << backup.path << '\n';
  return kExitOk;
}

}  // namespace

Command ListCommand() {
  return {
      .name = "list",
      .synopsis = "[--simulate=FILE]... list [--serial S]",
      .summary = "print the serial number of each board present, one a line; with --serial, only that board",
      .options = {},
      .run = List,
  };
}

Command FetchCommand() {
  return {
      .name = "fetch",
      .synopsis = "[--simulate=FILE]... fetch [--serial S] FILE\n[--simulate=FILE]... fetch --all DIR",
      .summary =
          "read the board's configuration and save it in FILE, with the input names this PC keeps for the "
          "board; with --all, every board attached, each as DIR/SERIAL.xml (serials encoded as the backups "
          "encode them), which --simulate=DIR takes back",
      .options = {{.name = "all", .help = "every board attached, into the folder DIR (created when missing)"}},
      .minOperands = 1,
      .maxOperands = 1,
      .excludes = {kAllTakesNoSerial},
      .run = Fetch,
  };
}

Command StoreCommand() {
  return {
      .name = "store",
      .synopsis = "[--simulate=FILE]... store [--serial S] FILE\n[--simulate=FILE]... store --all DIR",
      .summary =
          "write the configuration saved in FILE to the board, over what it holds, after saving "
          "what it holds as a backup; a bad FILE writes nothing. FILE's input names, when it has any, are "
          "kept for the board. With --all, each board attached whose file DIR/SERIAL.xml (as fetch --all "
          "saves it) exists, one after the other",
      .options = {{.name = "all", .help = "every board attached, from the folder DIR"}},
      .minOperands = 1,
      .maxOperands = 1,
      .excludes = {kAllTakesNoSerial},
      .run = Store,
  };
}

Command BackupsCommand() {
  return {
      .name = "backups",
      .synopsis = "[--simulate=FILE]... backups [--serial S]",
      .summary =
          "print the backups saved before each store, board by board, newest first, one path a line; "
          "with --serial, that board's only (its full serial or as list prints it); needs no board. "
          "Restore one with: restore BACKUP",
      .options = {},
      .run = ListBackupFiles,
  };
}

Command RestoreCommand() {
  return {
      .name = "restore",
      .synopsis = "[--simulate=FILE]... restore [--serial S] BACKUP",
      .summary =
          "store BACKUP, as backups lists it, to the board its name gives (the board's full serial; "
          "%no-serial: the one board attached without a serial), with the same lock and backup as store; "
          "--serial picks the board instead, and is needed for a file of a former naming or renamed, or "
          "when several boards match",
      .options = {},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Restore,
  };
}

}  // namespace rvx51::cli
