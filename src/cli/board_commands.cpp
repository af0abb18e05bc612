#include "cli/board_commands.h"

#include <wx/string.h>

#include <algorithm>

#include "cli/board_access.h"
#include "cli/status_line.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"

namespace rvx51::cli {

namespace {

int List(const Arguments& args, Io& io) {
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  // With --serial, list answers whether that board is present.
  if (args.Has("serial")) {
    const int code = SelectBySerial(session, args, io);
    if (code == kExitOk) io.out << args.Values("serial").front() << '\n';
    return code;
  }
  for (const std::wstring& entry : session.EntryTexts()) io.out << wxString(entry).utf8_string() << '\n';
  return kExitOk;
}

int Fetch(const Arguments& args, Io& io) {
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  ConfigImage image = InitialImage();
  const BoardStatus read = boards.session->Fetch(image, kCommandLockWait);
  PrintBoardStatus(io.err, read.text, read.detail);
  if (!read.ok) return kExitFailure;
  std::string why;
  const SaveStatus saved = SaveConfigFile(args.operands.front(), image, &why);
  if (saved != SaveStatus::Saved) {
    PrintFileStatus(io.err, StatusText(saved), args.operands.front(), why);
    return kExitFailure;
  }
  return kExitOk;
}

int Store(const Arguments& args, Io& io) {
  // The file first: a bad one must not reach the board, nor even open it.
  ConfigImage file = InitialImage();
  LoadDetails details;
  const LoadStatus loaded = LoadConfigFile(args.operands.front(), file, &details);
  if (loaded != LoadStatus::Loaded) {
    PrintFileStatus(io.err, StatusText(loaded), args.operands.front(), details.why);
    return kExitFailure;
  }
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  // As Fetch, Load, Store in the window: what the file lacks keeps what the board holds.
  const StoreOutcome stored = StoreWithBackup(
      *boards.session, [&](const ConfigImage& held) { return details.heldGroups ? file : held; }, kCommandLockWait);
  // On the error stream with the status: the exit status alone says whether the board was
  // written, whatever became of the standard output.
  if (!stored.backup.empty()) io.err << "Backup of the board before the store: " << stored.backup << '\n';
  PrintBoardStatus(io.err, stored.text, stored.detail);
  return stored.ok ? kExitOk : kExitFailure;
}

int ListBackupFiles(const Arguments& args, Io& io) {
  const std::optional<std::string> folder = BackupFolder();
  if (!folder) {
    io.err << "No backup folder: neither XDG_STATE_HOME nor HOME is an absolute path\n";
    return kExitFailure;
  }
  const BackupList list = ListBackups(*folder);
  if (!list.error.empty()) {
    io.err << "Can't list the backups: " << list.error << '\n';
    return kExitFailure;
  }
  std::vector<Backup> shown = list.backups;
  if (args.Has("serial")) {
    // The board's full serial, or the serial as list prints it.
    const std::wstring wanted = wxString::FromUTF8(args.Values("serial").front()).ToStdWstring();
    const auto isBoard = [&](const std::optional<std::wstring>& serial) {
      return (serial && *serial == wanted) || ListedSerial(serial) == wanted;
    };
    const bool noSerial = wanted == ListedSerial(std::nullopt);
    shown = BackupsOfBoard(list.backups, isBoard, noSerial ? std::nullopt : std::optional<std::wstring>(wanted));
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
      .synopsis = "[--simulate=FILE]... fetch [--serial S] FILE",
      .summary = "read the board's configuration and save it in FILE",
      .options = {},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Fetch,
  };
}

Command StoreCommand() {
  return {
      .name = "store",
      .synopsis = "[--simulate=FILE]... store [--serial S] FILE",
      .summary =
          "write the configuration saved in FILE to the board, over what it holds, after saving "
          "what it holds as a backup; a bad FILE writes nothing",
      .options = {},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Store,
  };
}

Command BackupsCommand() {
  return {
      .name = "backups",
      .synopsis = "backups [--serial S]",
      .summary =
          "print the backups saved before each store, board by board, newest first, one path a line; "
          "with --serial, that board's only (its full serial or as list prints it); needs no board. "
          "Restore one with: store BACKUPFILE",
      .options = {},
      .run = ListBackupFiles,
  };
}

}  // namespace rvx51::cli
