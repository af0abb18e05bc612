#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"
#include "files/backups.h"
#include "files/config_file.h"

// fetch --all, store --all and a set: a folder of a cockpit's files, one per board, named after it.
namespace rvx51::cli {

// A board of a cockpit folder: its list entry, what names it and its file, DIR/NAME.xml, NAME
// being its full serial encoded as the backups encode it.
struct FolderBoard {
  int entry;
  std::string serial;  // as listed
  std::filesystem::path file;
};

// The boards listed, each with its file in folder. Boards that share a serial cannot be told
// apart by their files: they are named and left out, and `failed` is set. `names` takes the
// file name of every board listed, those left out included.
std::vector<FolderBoard> FolderBoards(const BoardSession& session, const std::filesystem::path& folder, Io& io,
                                      bool& failed, std::set<std::string>* names = nullptr);

// Selects a folder's board in the session; says why not on io.err.
bool SelectFolderBoard(BoardSession& session, const FolderBoard& board, Io& io);

// The record of the board the session has selected, for the files written from it.
std::optional<std::string> SelectedRecord(const BoardSession& session);

// Every board listed saved in its file in folder, with the names this PC keeps for it; each
// board's trouble, and the boards left out (more than 16 attached), said on io.err. Each file
// saved is named as it will be found in `shown` (the folder, unless it is filled to be moved).
// Returns whether every board was saved.
bool FetchInto(BoardSession& session, const std::filesystem::path& folder, const std::filesystem::path& shown, Io& io);

// The exit status of a Store: a Store that left the names unkept did not do all it was asked.
struct StoreEnd {
  Result result;
  bool namesKept = false;
  bool Done() const { return result.ok && namesKept; }
};

// A loaded file to the selected board, after a backup, with the file's input names kept for the
// board once it is written; a file that names no input leaves the names kept for it as they are.
// A listing of the backups folder made once serves every Store of one command.
StoreEnd StoreFile(BoardSession& session, const ConfigImage& file, const LoadDetails& details, SavedBackup& backup,
                   BackupListing* listing = nullptr);

// The backup of what the board held, for the line before a store's status.
std::string BackupLine(const SavedBackup& backup);

inline constexpr std::string_view kAllTakesNoSerial = "--all takes every board; no --serial";

// What store --all and fetch --all say of a board beyond the first 16, after its serial.
inline constexpr const char* kLeftOut = ": left out (more than 16 attached); ";

}  // namespace rvx51::cli
