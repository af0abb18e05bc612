#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/assignment_sheet.h"
#include "model/result.h"

namespace rvx51 {

// A set is a cockpit kept whole: a folder of board files, one per board, named and written as
// `fetch --all` writes them, with the set's name (what the person typed) in a small file beside
// them, so that a name cut short in the folder's name is still known whole.

// The file in a set's folder that holds its name; not a board file, so that the folder still
// serves `store --all` and --simulate.
inline constexpr const char* kSetNameFile = "set-name.txt";

// Where a set is, and what it is called.
struct SetPlace {
  std::filesystem::path folder;
  std::string name;
};

// The set a person's argument names: one holding a path separator of the system is the folder
// itself (called by its name file, else by the folder's own name); any other is a set's name,
// its folder in the sets folder (see SetFolderName). Nothing when the name breaks the input-name
// rule, or there is no sets folder, and `why` says so.
std::optional<SetPlace> SetOfArgument(const std::string& given, std::string& why);

// The set a name typed by a person names (a path separator in it is part of the name), in the
// sets folder; nothing when the name breaks the input-name rule, or there is no sets folder, and
// `why` says so.
std::optional<SetPlace> SetOfName(const std::string& name, std::string& why);

// A set's name as its folder's name: encoded as a serial in a board's file name, cut (never
// within a %XX) to a length every file system takes.
std::string SetFolderName(const std::string& name);

// The name a set's folder holds in its name file; nothing when it has none.
std::optional<std::string> SetNameIn(const std::filesystem::path& folder);

// A board file of a set: the file and the serial its name encodes (empty inside for the board
// without one).
struct SetFile {
  std::filesystem::path file;
  std::optional<std::string> serial;
};

// The board files in a set's folder (every *.xml not hidden), in name order. Files whose names
// the encoding never makes are left out and named in `strange`, with why.
std::vector<SetFile> SetFiles(const std::filesystem::path& folder, std::vector<std::string>* strange = nullptr);

// A set as `set list` shows it.
struct SavedSet {
  SetPlace place;
  std::vector<SetFile> boards;
  std::time_t saved = 0;  // when its name file was written
};

// Every set in the sets folder, by name; none when the folder does not exist yet.
Result ListSets(const std::filesystem::path& sets, std::vector<SavedSet>& found);

// A set's time of saving as a person reads it: "2027-01-03 19:30", local time.
std::string SavedTimeText(std::time_t saved);

// Puts the folder `made` (filled beside the set's folder, name file included) in place of the
// set's folder: one that exists is replaced only when `replace` is set and it is a set, or empty.
// On failure the set's folder is as it was and `made` is left for the caller to remove.
Result PlaceSet(const std::filesystem::path& made, const SetPlace& place, bool replace);

// Removes a set's folder with its files; a folder without a name file is no set and is kept.
Result RemoveSet(const SetPlace& place);

// A board named with the set its configuration came from: "PEDESTAL (C172)".
std::string BoardOfSetText(const std::string& board, const std::string& set);

// The boards of a set's sheet, in the order of their files, each named with the set
// ("PEDESTAL (C172)") and with its file's input names. Fails at a file that does not load (the
// detail names it); files whose names the encoding never makes are left out, named in `strange`.
Result SetSheetBoards(const SetPlace& place, std::vector<SheetBoard>& boards, std::vector<std::string>& strange);

// What a board file of a set is shown as (the window's title, a sheet's heading): its board
// named with the set, "PEDESTAL (C172)"; nothing for a file that is no board of a set.
std::optional<std::string> SetBoardOfFile(const std::filesystem::path& file);

}  // namespace rvx51
