#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "device/board_session.h"

// fetch --all and store --all: a folder of a cockpit's files, one per board, named after it.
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

inline constexpr std::string_view kAllTakesNoSerial = "--all takes every board; no --serial";

// What store --all and fetch --all say of a board beyond the first 16, after its serial.
inline constexpr const char* kLeftOut = ": left out (more than 16 attached); ";

}  // namespace rvx51::cli
