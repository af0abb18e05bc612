#include <algorithm>

#include "cli/commands.h"
#include "cli/status_line.h"
#include "device/board_session.h"
#include "device/simulated_board.h"
#include "files/backups.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace {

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
std::vector<std::string> BackupFolders(const BoardOptions& options) {
  std::vector<std::string> folders;
  for (const std::string& simulated : options.simulate) {
    const std::optional<std::string> folder = BoardSession::FoldersFor(SimulatedKeepingFolderOf(simulated)).backups;
    if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end()) folders.push_back(*folder);
  }
  if (folders.empty() && options.simulate.empty()) {
    if (const std::optional<std::string> folder = BackupFolder()) folders.push_back(*folder);
  }
  return folders;
}

int ListBackupFiles(const BoardOptions& options, Io& io) {
  const std::vector<std::string> folders = BackupFolders(options);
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
  if (options.serial) {
    // The board's full serial, as it is or as list would show it whole, or the serial as list prints it.
    const std::string& given = *options.serial;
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

void AddBackupsCommand(CommandLine& line, const BoardOptions& boards) {
  line.AddCommand(
      {
          .name = "backups",
          .synopsis = "[--simulate=FILE]... backups [--serial S]",
          .summary = "print the backups saved before each store, board by board, newest first, one path a line; "
                     "with --serial, that board's only (its full serial or as list prints it); needs no board. "
                     "Restore one with: restore BACKUP",
      },
      [&boards](Io& io) { return ListBackupFiles(boards, io); });
}

}  // namespace rvx51::cli
