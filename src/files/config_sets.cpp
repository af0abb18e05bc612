/*
 * Keeps named sets of board files as folders, where the name file marks a folder as a set and
 * holds the name in full. A name or path from a person first becomes a SetPlace, which saving,
 * removing and reading then work on. Saving expects a folder already filled by the caller:
 * PlaceSet adds the name file and renames the folder into place. Listing and the sheet both go
 * through SetFiles, so they agree on which files are boards and in what order. No state is held
 * between calls; what is on disk decides.
 */
#include "files/config_sets.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "files/atomic_write.h"
#include "files/config_file.h"
#include "files/folder_store.h"
#include "files/serial_file_name.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "model/named_inputs.h"
#include "model/shown_serial.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

// Well under what every file system takes for one name (255), leaving room for the ".new" and
// ".old" folders a save makes beside it.
constexpr std::size_t kMaxSetFolderName = 120;

bool IsSet(const fs::path& folder) { return SetNameIn(folder).has_value(); }

// The directory test comes first because is_empty is also true for a regular file of zero bytes.
bool IsEmptyFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}

// The system's reason goes into the detail; with no error given the detail stays empty.
Result Refused(const std::string& text, const std::error_code& error = {}) {
  return {false, text, error ? error.message() : std::string()};
}

}  // namespace

// Two long names that agree in their first 120 encoded characters get the same folder. PlaceSet
// catches this by comparing the full name in the name file, so one can't replace the other.
std::string SetFolderName(const std::string& name) {
  std::string folder = SerialFileName(name);
  if (folder.size() <= kMaxSetFolderName) return folder;
  // With the cut at 120, a % at index 118 needs 118 to 120 and so moves the cut back to 118; one
  // at 117 ends at 119 and stays whole.
  std::size_t cut = kMaxSetFolderName;
  // A %XX is kept whole or left out whole.
  if (const std::size_t last = folder.rfind('%', cut - 1); last != std::string::npos && last + 3 > cut) cut = last;
  return folder.substr(0, cut);
}

std::optional<SetPlace> SetOfArgument(const std::string& given, std::string& why) {
  const fs::path path = PathFromUtf8(given);
  // A bare "C172" has no parent path and is looked up as a name, while "./C172" is taken as a
  // folder.
  if (path.has_parent_path()) {
    // "kept/" is the folder kept, as "kept" is.
    const fs::path folder = path.has_filename() ? path : path.parent_path();
    return SetPlace{folder, SetNameIn(folder).value_or(Utf8OfPath(folder.filename()))};
  }
  return SetOfName(given, why);
}

std::optional<SetPlace> SetOfName(const std::string& name, std::string& why) {
  // A name that cleaning would alter is refused, not silently corrected, so the set is called
  // exactly what was typed.
  if (name.empty() || CleanInputName(name) != name) {
    why = "a set's name is text of up to " + std::to_string(kMaxInputNameChars) +
          " characters, not blanks alone, without control characters";
    return std::nullopt;
  }
  const std::optional<std::string> sets = SetsFolder();
  if (!sets) {
    why = "there is no folder for sets (neither XDG_DATA_HOME nor HOME is an absolute path)";
    return std::nullopt;
  }
  return SetPlace{PathFromUtf8(*sets) / PathFromUtf8(SetFolderName(name)), name};
}

std::optional<std::string> SetNameIn(const fs::path& folder) {
  std::ifstream file(folder / kSetNameFile, std::ios::binary);
  if (!file) return std::nullopt;
  std::string name;
  // The result of the read isn't checked: an empty name file gives an empty name, and the folder
  // still counts as a set.
  std::getline(file, name);
  // A name file written on Windows by a person's editor ends its line in CR LF.
  if (name.ends_with('\r')) name.pop_back();
  return name;
}

std::vector<SetFile> SetFiles(const fs::path& folder, std::vector<std::string>* strange) {
  std::vector<SetFile> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = Utf8OfPath(path.filename());
    if (name.starts_with('.') || path.extension() != ".xml") continue;
    std::string why;
    // Two levels of optional: the outer is empty when the file name is none the encoding makes,
    // the inner when the board has no serial.
    const auto serial = SerialOfFolderFile(path, &why);
    if (serial) {
      files.push_back({path, *serial});
    } else if (strange != nullptr) {
      strange->push_back(Utf8OfPath(path) + ": " + why);
    }
  }
  // Directory iteration has no defined order, so sorting is what keeps lists and sheets the same
  // from run to run.
  std::sort(files.begin(), files.end(), [](const SetFile& a, const SetFile& b) { return a.file < b.file; });
  return files;
}

Result ListSets(const fs::path& sets, std::vector<SavedSet>& found) {
  std::error_code error;
  if (!fs::exists(sets, error)) return {true, ""};
  for (fs::directory_iterator it(sets, error), end; !error && it != end; it.increment(error)) {
    const fs::path& folder = it->path();
    const std::optional<std::string> name = SetNameIn(folder);
    // Skipping hidden folders also keeps out the ".NAME.old" folder that PlaceSet sets aside,
    // which still holds a name file.
    if (!name || Utf8OfPath(folder.filename()).starts_with('.')) continue;
    SavedSet set{{folder, *name}, SetFiles(folder)};
    std::error_code timeError;
    const auto written = fs::last_write_time(folder / kSetNameFile, timeError);
    // When the time can't be read the set is listed all the same, with saved left at 0.
    if (!timeError) {
      set.saved = std::chrono::system_clock::to_time_t(
          std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
    }
    found.push_back(std::move(set));
  }
  if (error) return Refused("Can't read the sets", error);
  std::sort(found.begin(), found.end(),
            [](const SavedSet& a, const SavedSet& b) { return a.place.name < b.place.name; });
  return {true, ""};
}

std::string SavedTimeText(std::time_t saved) {
  std::tm parts{};
  if (localtime_r(&saved, &parts) == nullptr) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

Result PlaceSet(const fs::path& made, const SetPlace& place, bool replace) {
  std::error_code error;
  if (!WriteFileAtomically(made / kSetNameFile, place.name + "\n"))
    return {false, "Can't save the set's name", std::error_code(errno, std::generic_category()).message()};
  const bool exists = fs::exists(place.folder, error);
  if (exists) {
    if (!replace) return {false, "the set " + place.name + " exists; --replace replaces it"};
    // A different name here means two names were cut to one folder, or a path was given to another
    // set's folder; even with replace set it is kept.
    if (const std::optional<std::string> other = SetNameIn(place.folder); other && *other != place.name)
      return {false, "the folder " + Utf8OfPath(place.folder) + " holds the set " + *other + "; nothing replaced"};
    if (!IsSet(place.folder) && !IsEmptyFolder(place.folder))
      return {false, Utf8OfPath(place.folder) + " is no set (it has no " + kSetNameFile + "); nothing replaced"};
    fs::path old = place.folder;
    // For a folder "C172" this is ".C172.old" in the same parent, so the renames stay within one
    // file system.
    old.replace_filename("." + Utf8OfPath(place.folder.filename()) + ".old");
    // A leftover from an earlier replacement must go first, as a folder can't be renamed onto one
    // that has files in it.
    fs::remove_all(old, error);
    fs::rename(place.folder, old, error);
    if (error) return Refused("Can't replace the set", error);
    fs::rename(made, place.folder, error);
    if (error) {
      // A separate error code, so that putting the old set back doesn't overwrite the reason
      // reported below.
      std::error_code ignored;
      fs::rename(old, place.folder, ignored);
      return Refused("Can't replace the set", error);
    }
    // The new set is already in place, so failing to delete the old one doesn't turn the result
    // into a failure.
    fs::remove_all(old, error);
    return {true, "Set " + place.name + " replaced"};
  }
  fs::create_directories(place.folder.parent_path(), error);
  fs::rename(made, place.folder, error);
  if (error) return Refused("Can't save the set", error);
  return {true, "Set " + place.name + " saved"};
}

Result RemoveSet(const SetPlace& place) {
  std::error_code error;
  if (!fs::is_directory(place.folder, error)) return {false, "no set " + place.name};
  // This guards the recursive delete below: a path given by a person may lead to a folder that has
  // nothing to do with sets.
  if (!IsSet(place.folder))
    return {false, Utf8OfPath(place.folder) + " is no set (it has no " + kSetNameFile + "); nothing removed"};
  fs::remove_all(place.folder, error);
  if (error) return Refused("Can't remove the set " + place.name, error);
  return {true, "Set " + place.name + " removed"};
}

std::string BoardOfSetText(const std::string& board, const std::string& set) { return board + " (" + set + ")"; }

Result SetSheetBoards(const SetPlace& place, std::vector<SheetBoard>& boards, std::vector<std::string>& strange) {
  for (const SetFile& file : SetFiles(place.folder, &strange)) {
    // Each board starts from a fresh initial image, so a file that loads without holding the
    // groups shows initial values, not those of the board before it.
    SheetBoard board{
        BoardOfSetText(file.serial ? ShownSerial(*file.serial) : kNoSerialText, place.name), InitialImage(), {}};
    LoadDetails details;
    // A failure stops at this file, and the boards read before it stay in the caller's list.
    if (Result loaded = LoadConfigFile(file.file, board.image, &details); !loaded.ok) {
      loaded.detail = Utf8OfPath(file.file) + (loaded.detail.empty() ? "" : ": " + loaded.detail);
      return loaded;
    }
    board.names = details.names.value_or(NamedInputs{});
    boards.push_back(std::move(board));
  }
  return {true, ""};
}

std::optional<std::string> SetBoardOfFile(const fs::path& file) {
  if (file.extension() != ".xml") return std::nullopt;
  const std::optional<std::string> set = SetNameIn(file.parent_path());
  const auto serial = SerialOfFolderFile(file);
  if (!set || !serial) return std::nullopt;
  return BoardOfSetText(*serial ? ShownSerial(**serial) : kNoSerialText, *set);
}

}  // namespace rvx51
