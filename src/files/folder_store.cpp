/*
 * Decides, before any board is written, which file of a folder goes to which attached board.
 * CheckFolderStore asks BoardFilesIn whether the folder holds a board file at all, lists it again
 * into a map by name, counts the boards behind each file name, then loads and checks the file of
 * each board. One FolderCheck collects stores and lines along the way. A blocking problem does not
 * end the loops: the stores are cleared at the end, so the boards and files after it still get
 * their lines.
 */
#include "files/folder_store.h"

#include <algorithm>
#include <map>
#include <set>

#include "files/board_record.h"
#include "files/serial_file_name.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

// What store --all says of a board beyond the first 16, after its serial.
constexpr const char* kLeftOut = ": left out (more than 16 attached); ";

std::string FileName(const AttachedBoard& board) { return SerialFileName(board.serial) + ".xml"; }

// Whether path is one of the files already named (under any spelling of its folder).
bool NamedAlready(const fs::path& path, const std::vector<std::string>& named) {
  return std::any_of(named.begin(), named.end(), [&](const std::string& file) {
    std::error_code error;
    // With an error code, equivalent gives false when it cannot compare, so such a file counts as
    // not yet named and gets a line of its own.
    return fs::equivalent(path, PathFromUtf8(file), error);
  });
}

std::string LoadFailure(const Result& loaded, const fs::path& file) {
  return loaded.text + ": " + Utf8OfPath(file) + (loaded.detail.empty() ? "" : ": " + loaded.detail);
}

}  // namespace

std::optional<std::optional<std::string>> SerialOfFolderFile(const fs::path& file, std::string* why) {
  const std::string name = Utf8OfPath(file.stem());
  std::optional<std::string> record;
  // Only a cut name needs the file opened. If the load fails, record stays empty and
  // SerialOfRecordedFile decides without it.
  if (IsCutSerialFileName(name)) {
    ConfigImage image = InitialImage();
    LoadDetails details;
    if (LoadConfigFile(file, image, &details).ok) record = details.board;
  }
  return SerialOfRecordedFile(name, record, why);
}

std::vector<fs::path> BoardFilesIn(const fs::path& folder, std::error_code& error) {
  std::vector<fs::path> files;
  // increment(error) in place of ++ keeps a folder that fails midway from throwing: the loop ends,
  // and error tells the caller.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = Utf8OfPath(path.filename());
    if (name.starts_with('.') || path.extension() != ".xml") continue;
    if (SerialOfFolderFile(path)) files.push_back(path);
  }
  // Directory order is unspecified; sorting gives the same list on each run.
  std::sort(files.begin(), files.end());
  return files;
}

FolderCheck CheckFolderStore(const fs::path& folder, const std::vector<AttachedBoard>& boards,
                             const std::vector<AttachedBoard>& leftOut, const std::vector<std::string>& refused,
                             bool anyBoard) {
  FolderCheck check;
  std::error_code error;
  if (BoardFilesIn(folder, error).empty()) {
    check.lines.push_back(Utf8OfPath(folder) + ": no board files here; nothing stored");
    check.blocked = check.failed = true;
    return check;
  }
  // Names are matched to serials byte for byte from the folder's own listing: asking for a
  // board's file by name would find pedestal.xml for PEDESTAL where names ignore case.
  std::map<std::string, fs::path> files;  // the configuration files, by name
  // Names that encode no serial are taken in too, so that the last loop can report them.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8OfPath(it->path().filename());
    if (!name.starts_with('.') && it->path().extension() == ".xml") files.emplace(name, it->path());
  }
  // Two boards with one file name count 2, and both are skipped below: failed is set but not
  // blocked, so other boards can still be stored. The keys also tell the last loop which files
  // belong to a listed board.
  std::map<std::string, int> uses;
  for (const AttachedBoard& board : boards) ++uses[FileName(board)];
  for (const AttachedBoard& board : boards) {
    const fs::path file = folder / PathFromUtf8(FileName(board));
    if (uses[FileName(board)] > 1) {
      check.lines.push_back(board.listed + ": another board has the same serial number; neither is taken");
      check.failed = true;
      continue;
    }
    if (!files.contains(FileName(board))) {
      check.lines.push_back(board.listed + ": no file " + Utf8OfPath(file) + "; the board is left as it is");
      continue;
    }
    FolderStore store{board, file, InitialImage(), {}};
    const Result loaded = LoadConfigFile(file, store.image, &store.details);
    if (!loaded.ok) {
      check.lines.push_back(board.listed + ": nothing stored: " + LoadFailure(loaded, file));
      check.blocked = check.failed = true;
      continue;
    }
    // This must follow the load, which fills details.board, the record compared with the board's
    // own serial.
    if (const auto refusal = RecordRefusal(Utf8OfPath(file), store.details.board, board.serial, anyBoard)) {
      check.lines.push_back(board.listed + ": " + *refusal);
      check.blocked = check.failed = true;
      continue;
    }
    check.stores.push_back(std::move(store));
  }
  std::map<std::string, std::string> leftOutNames;  // listed serial, by file name
  for (const AttachedBoard& board : leftOut) {
    const fs::path file = folder / PathFromUtf8(FileName(board));
    check.lines.push_back(board.listed + kLeftOut + (files.contains(FileName(board)) ? Utf8OfPath(file) + " " : "") +
                          "not stored");
    leftOutNames[FileName(board)] = board.listed;
    check.failed = true;
  }
  // The files of no board, each named once: the folder may be the one --simulate refused them
  // from, which has said why.
  for (const auto& [name, path] : files) {
    if (uses.contains(name) || leftOutNames.contains(name)) continue;
    // Set before the check for files already named: such a file adds no second line but still
    // fails the command.
    check.failed = true;
    if (NamedAlready(path, refused)) continue;
    std::string why;
    if (!SerialOfFolderFile(path, &why)) {
      check.lines.push_back(Utf8OfPath(path) + ": " + status::kNameNotSerial + why + "; nothing stored");
    } else {
      check.lines.push_back(Utf8OfPath(path) + ": no board attached has this serial number; nothing stored");
    }
  }
  // With three boards where only the second's file fails to load, the first and third are in
  // stores by now; clearing drops them, while the lines stay to say why.
  if (check.blocked) {
    check.lines.push_back(Utf8OfPath(folder) + ": nothing stored on any board: each file must load and be its board's");
    check.stores.clear();
  }
  return check;
}

}  // namespace rvx51
