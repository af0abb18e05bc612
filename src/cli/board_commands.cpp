#include "cli/board_commands.h"

#include <wx/string.h>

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
  const BoardStatus read = boards.session->Read(image);
  PrintStatus(io.err, read.text);
  if (!read.ok) return kExitFailure;
  const SaveStatus saved = SaveConfigFile(args.operands.front(), image);
  if (saved != SaveStatus::Saved) {
    PrintStatus(io.err, StatusText(saved));
    return kExitFailure;
  }
  return kExitOk;
}

int Store(const Arguments& args, Io& io) {
  // The file first: a bad one must not reach the board, nor even open it.
  ConfigImage file = InitialImage();
  bool heldGroups = false;
  const LoadStatus loaded = LoadConfigFile(args.operands.front(), file, &heldGroups);
  if (loaded != LoadStatus::Loaded) {
    PrintStatus(io.err, StatusText(loaded));
    return kExitFailure;
  }
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  // As Fetch, Load, Store in the window: what the file lacks keeps what the board holds.
  const StoreOutcome stored =
      StoreWithBackup(*boards.session, [&](const ConfigImage& held) { return heldGroups ? file : held; });
  if (!stored.backup.empty()) io.out << "Backup of the board before the store: " << stored.backup << '\n';
  PrintStatus(io.err, stored.text);
  return stored.ok ? kExitOk : kExitFailure;
}

int ListBackupFiles(const Arguments& args, Io& io) {
  const std::optional<std::string> folder = BackupFolder();
  if (!folder) {
    io.err << "No backup folder: neither XDG_STATE_HOME nor HOME is set\n";
    return kExitFailure;
  }
  std::optional<std::string> serialName;
  if (args.Has("serial")) {
    serialName = BackupSerialName(wxString::FromUTF8(args.Values("serial").front()).ToStdWstring());
  }
  for (const Backup& backup : ListBackups(*folder, serialName)) io.out << backup.path << '\n';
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
          "print the backups saved before each store, newest first, one path a line; with --serial, "
          "that board's only; needs no board. Restore one with: store BACKUPFILE",
      .options = {},
      .run = ListBackupFiles,
  };
}

}  // namespace rvx51::cli
