/*
 * Checks a set of board files against the boards attached, previews what storing it would change,
 * and saves the attached boards as a new set. Files and boards meet through the file name made
 * from a serial, which the check and the save build with the same function. A preview runs the
 * check first and reads the boards only when there is something to store; the line functions then
 * turn that preview into text without going back to the boards. Saving fills a hidden folder
 * beside the set's place and hands it over once every file is written.
 */
#include "device/cockpit_set.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "device/cockpit_read.h"
#include "files/board_record.h"
#include "files/serial_file_name.h"
#include "files/utf8_path.h"
#include "model/image_diff.h"
#include "model/shown_serial.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

// Boards without a serial all get the same name, so two of them collide just as two equal serials
// do.
std::string FileNameOf(const std::optional<std::string>& serial) { return SerialFileName(serial) + ".xml"; }

std::string Counted(int count, const char* one) { return std::to_string(count) + " " + one + (count == 1 ? "" : "s"); }

}  // namespace

// The separator depends on what has been joined so far, not on the position, so empty texts at the
// front leave no stray comma.
std::string JoinedTexts(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

// Appends to both vectors without clearing them. A board left out has no place in the list, hence
// entry -1.
void AttachedBoards(const BoardSession& session, std::vector<AttachedBoard>& listed,
                    std::vector<AttachedBoard>& leftOut) {
  for (int entry = 0; entry < session.ListedCount(); ++entry) {
    const ListedBoard& board = session.Members()[static_cast<std::size_t>(entry)];
    listed.push_back({entry, board.serial, board.text});
  }
  for (const ListedBoard& board : session.LeftOut()) leftOut.push_back({-1, board.serial, board.text});
}

SetCheck CheckSetStore(const BoardSession& session, const SetPlace& place, const std::vector<std::string>& refused) {
  std::vector<AttachedBoard> listed;
  std::vector<AttachedBoard> leftOut;
  AttachedBoards(session, listed, leftOut);
  // The boards left out count as attached here; otherwise their files would be reported as missing
  // from the cockpit.
  std::set<std::string> attached;  // the file names of every board attached
  for (const std::vector<AttachedBoard>* boards : {&listed, &leftOut}) {
    for (const AttachedBoard& board : *boards) attached.insert(FileNameOf(board.serial));
  }
  FolderCheck folder = CheckFolderStore(place.folder, listed, leftOut, refused, false);
  // Filled by position, in the order of SetCheck's fields: blocked becomes failed, and failed
  // becomes partial. Reordering the struct would swap meanings silently.
  SetCheck check{std::move(folder.stores), std::move(folder.lines), {}, {}, folder.blocked, folder.failed};
  for (const AttachedBoard& board : listed) {
    std::error_code error;
    // A file whose presence cannot be determined counts as absent, since exists then returns false
    // instead of throwing.
    if (fs::exists(place.folder / PathFromUtf8(FileNameOf(board.serial)), error)) continue;
    check.lines.push_back(board.listed + ": attached, not in the set");
    check.extra.push_back(board.listed);
    check.partial = true;
  }
  for (const SetFile& file : SetFiles(place.folder)) {
    // The file's own name is compared, not the serial taken from it, so it must match what
    // FileNameOf gives exactly.
    if (!attached.contains(Utf8OfPath(file.file.filename())))
      check.missing.push_back(file.serial ? ShownSerial(*file.serial) : kNoSerialText);
  }
  return check;
}

StoreChange ChangeOfStore(const BoardMemory& held, const ConfigImage& stored,
                          const std::optional<NamedInputs>& fileNames) {
  StoreChange change;
  ImageComparison compared = CompareImages(held.image, stored);
  change.keys = compared.keys;
  // The differences hold key lines and setting lines together: 8 lines with 5 keys leave 3
  // settings. This must be counted before the lines are moved out and before the name lines join
  // them.
  change.settings = static_cast<int>(compared.differences.size()) - compared.keys;
  change.lines = std::move(compared.differences);
  // A file without names adds no line, so the names kept for the board do not show up as removed.
  if (fileNames) {
    for (std::string& line : NameDifferences(held.names, *fileNames)) {
      change.lines.push_back(std::move(line));
      ++change.names;
    }
  }
  return change;
}

std::string StoreChangeText(const StoreChange& change) {
  // Past this point there is at least one line, so at least one count is above zero and
  // parts.front() exists.
  if (change.None()) return "stays as it is";
  std::vector<std::string> parts;
  if (change.settings > 0) parts.push_back(Counted(change.settings, "setting"));
  if (change.keys > 0) parts.push_back(Counted(change.keys, "key"));
  if (change.names > 0) parts.push_back(Counted(change.names, "name"));
  std::string text = parts.front();
  // The last part is joined with "and", those before it with commas: 3, 5 and 1 give "3 settings,
  // 5 keys and 1 name". The verb follows the total number of lines, so a lone key gives "1 key
  // changes".
  for (std::size_t i = 1; i < parts.size(); ++i) text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  const bool one = change.lines.size() == 1;
  return text + (one ? " changes" : " change");
}

SetPreview PreviewSetStore(BoardSession& session, const SetPlace& place, const std::vector<std::string>& refused,
                           std::chrono::milliseconds wait) {
  SetPreview preview{CheckSetStore(session, place, refused), {}, {}};
  // With nothing that could be stored, no board is locked or read.
  if (preview.check.failed || preview.check.stores.empty()) return preview;
  CockpitRead read = ReadCockpit(session, wait);
  for (FolderStore& store : preview.check.stores) {
    // entries and cockpit run in parallel, so the position found in one indexes the other. Boards
    // read that the set has no file for are passed over.
    const auto found = std::find(read.entries.begin(), read.entries.end(), store.board.entry);
    if (found == read.entries.end()) {
      preview.unread.push_back(store.board.listed);
      continue;
    }
    CockpitBoard& board = read.cockpit[static_cast<std::size_t>(found - read.entries.begin())];
    BoardMemory held{board.image, board.names};
    // Without heldGroups the held image is compared with itself, which leaves only names to
    // differ. stored may then refer into held, so held is moved away only after the change is
    // worked out.
    const ConfigImage& stored = store.details.heldGroups ? store.image : held.image;
    StoreChange change = ChangeOfStore(held, stored, store.details.names);
    preview.boards.push_back({store, std::move(held), std::move(change)});
  }
  return preview;
}

std::vector<std::string> PreviewLines(const SetPreview& preview) {
  std::vector<std::string> lines;
  for (const SetBoardPreview& board : preview.boards)
    lines.push_back(board.store.board.listed + ": " + StoreChangeText(board.change));
  for (const std::string& board : preview.unread) lines.push_back(board + ": cannot be read; left as it is");
  for (const std::string& board : preview.check.missing) lines.push_back(board + ": in the set, not attached");
  for (const std::string& board : preview.check.extra)
    lines.push_back(board + ": attached, not in the set; left as it is");
  return lines;
}

// A board the set would not change adds no line here, unlike in PreviewLines, where it is said to
// stay as it is.
std::vector<std::string> SetDifferenceLines(const SetPreview& preview) {
  std::vector<std::string> lines;
  for (const SetBoardPreview& board : preview.boards) {
    for (const std::string& line : board.change.lines) lines.push_back(board.store.board.listed + ": " + line);
  }
  for (const std::string& board : preview.unread) lines.push_back(board + ": cannot be read; cannot be compared");
  for (const std::string& board : preview.check.missing)
    lines.push_back(board + ": in the set, not attached; cannot be compared");
  for (const std::string& board : preview.check.extra) lines.push_back(board + ": not in the set");
  return lines;
}

Result SaveCockpitAsSet(BoardSession& session, const SetPlace& place, bool replace, std::chrono::milliseconds wait) {
  const std::string notSaved = "Set " + place.name + " not saved";
  const CockpitRead read = ReadCockpit(session, wait);
  // Boards left out of the list make the read fail too, so more boards than the list holds cannot
  // be saved as a set.
  if (!read.result.ok) return {false, notSaved + ": every board attached goes into a set; " + read.result.text};
  fs::path made = place.folder;
  // A set folder "sets/C172" is prepared as "sets/.C172.new", next to its final place.
  made.replace_filename("." + Utf8OfPath(place.folder.filename()) + ".new");
  std::error_code error;
  // Clears what an interrupted save may have left, whose files would otherwise look like duplicate
  // serials below. The call after it overwrites error, so just the creation is checked.
  fs::remove_all(made, error);
  fs::create_directories(made, error);
  if (error) return {false, notSaved, Utf8OfPath(made) + ": " + error.message()};
  Result saved{true, ""};
  std::vector<std::string> boards;
  for (std::size_t i = 0; i < read.cockpit.size() && saved.ok; ++i) {
    const ListedBoard& board = session.Members()[static_cast<std::size_t>(read.entries[i])];
    const fs::path file = made / PathFromUtf8(FileNameOf(board.serial));
    // The folder started empty, so a file already there was written for an earlier board in this
    // loop; writing again would lose that board.
    if (fs::exists(file, error)) {
      saved = {false, notSaved + ": " + board.text + ": another board has the same serial number"};
      break;
    }
    const CockpitBoard& held = read.cockpit[i];
    const Result written = SaveConfigFile(file, held.image, held.names, BoardRecordOf(board.serial), AtLink::Refuse);
    if (!written.ok) saved = {false, notSaved + ": " + board.text + ": " + written.text, written.detail};
    boards.push_back(board.text);
  }
  if (saved.ok) {
    // The set's place is touched only now, with every file written; a failure above leaves an
    // existing set as it was.
    saved = PlaceSet(made, place, replace);
    if (saved.ok) saved.text += ": " + JoinedTexts(boards);
    for (const std::string& line : read.namesUnread) saved.text += "; " + line;
  }
  // Drops a half-filled folder after a failure. Its own error is ignored and does not change the
  // result.
  fs::remove_all(made, error);
  return saved;
}

std::string SetStoredText(const std::string& set, const std::vector<std::string>& stored,
                          const std::vector<std::string>& notStored) {
  // With nothing stored and A and B refused, the text reads "Set C172 stored on no board; not
  // stored: A, B".
  std::string text = "Set " + set + " stored" + (stored.empty() ? " on no board" : " on " + JoinedTexts(stored));
  if (!notStored.empty()) text += "; not stored: " + JoinedTexts(notStored);
  return text;
}

}  // namespace rvx51
