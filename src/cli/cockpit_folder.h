#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/folder_store.h"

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

// One board's part of a folder command, run beside the others' (see SideBySide) with the board
// on a session of its own, saying what it has to say on an Io of its own; null for a board that
// needs no transfer. True when the board did all it was asked.
using FolderWork = std::function<bool(std::size_t index, BoardSession* board, Io& io)>;

// Runs work for each of boards: at once for those `opens` wants (all when null), on the calling
// thread for the others. What each says reaches io in the boards' order, each board's as soon
// as it and those before it are over. A board that cannot be opened is named on io.err with
// why, and did not do what it was asked. Returns what each work returned.
std::vector<bool> TransferEach(BoardSession& session, const std::vector<FolderBoard>& boards, Io& io,
                               const FolderWork& work, const std::function<bool(std::size_t)>& opens = nullptr);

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

// Each file checked to be stored, to its board, side by side (see TransferEach): each board's
// file-name notes when `sayNameNotes`, the line of its backup and its result, after its serial.
// The backups folder is listed once for them all. A board that cannot be opened stores nothing.
std::vector<StoreEnd> StoreEach(BoardSession& session, const std::vector<FolderStore>& stores, Io& io,
                                bool sayNameNotes);

inline constexpr std::string_view kAllTakesNoSerial = "--all takes every board; no --serial";

// What store --all and fetch --all say of a board beyond the first 16, after its serial.
inline constexpr const char* kLeftOut = ": left out (more than 16 attached); ";

}  // namespace rvx51::cli
