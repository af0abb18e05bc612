#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/config_file.h"
#include "model/config_image.h"

namespace rvx51 {

// The serial of the board whose file in a folder is file: what its base name encodes, or for a
// name cut to fit, what the file's board record says (see SerialOfRecordedFile).
std::optional<std::optional<std::string>> SerialOfFolderFile(const std::filesystem::path& file,
                                                             std::string* why = nullptr);

// The files in folder named as `rvx51-cli fetch --all` names a board's file: NAME.xml, NAME a
// full serial as the backups encode it (see SerialFileName). A folder that cannot be read
// gives what was read before the error.
std::vector<std::filesystem::path> BoardFilesIn(const std::filesystem::path& folder, std::error_code& error);

// A board attached, as a folder's files are matched to it.
struct AttachedBoard {
  int entry = -1;                     // in the board list; -1 for one left out of it
  std::optional<std::string> serial;  // full, as the board reported it
  std::string listed;                 // as the list shows it
};

// A file that is to be stored, and the board it goes to.
struct FolderStore {
  AttachedBoard board;
  std::filesystem::path file;
  ConfigImage image = InitialImage();
  LoadDetails details;
};

// What store --all DIR finds before it writes any board.
struct FolderCheck {
  std::vector<FolderStore> stores;  // in the order of the board list
  std::vector<std::string> lines;   // what is said before the first store, one a line
  bool blocked = false;             // nothing may be stored anywhere
  bool failed = false;              // the command fails, after storing what it may
};

// Matches the files in folder to the boards listed and left out (past the 16 listed), loading
// each. A folder of board files is one cockpit: when it holds no board file at all, or any file
// of a board fails to load or records another board (unless anyBoard), nothing is stored at
// all. A board without a file is left as it is; a file of no board listed (`refused` names the
// files already said to give no simulated board), boards that share a serial, and boards left
// out fail the command without stopping the others.
FolderCheck CheckFolderStore(const std::filesystem::path& folder, const std::vector<AttachedBoard>& boards,
                             const std::vector<AttachedBoard>& leftOut, const std::vector<std::string>& refused,
                             bool anyBoard);

}  // namespace rvx51
