/*
 * Keeps the names of a board's inputs in a configuration file per serial, and reads them back.
 * BoardNamesPath names the file for reading and writing alike; a board without a serial has no
 * path, so reading gives no names and keeping writes nothing, both as successes. The overloads
 * without a folder take NamesFolder(), and those with an optional one settle its absence before
 * passing on. After a failed read, UnreadableBoardNames picks up the path and bytes, and
 * SetAsideBoardNames renames a file out of the way.
 */
#include "files/name_store.h"

#include <filesystem>
#include <system_error>

#include "files/backups.h"
#include "files/board_record.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51 {

std::optional<std::string> BoardNamesPath(const std::string& folder, const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return std::nullopt;
  return Utf8OfPath(PathFromUtf8(folder) / PathFromUtf8(SerialFileName(serial) + ".xml"));
}

Result KeptBoardNames(const std::string& folder, const std::optional<std::string>& serial, NamedInputs& names) {
  // Cleared first, so that a missing file or a failed load never leaves the caller with another
  // board's names.
  names = {};
  std::optional<std::string> path = BoardNamesPath(folder, serial);
  if (!path) return {true, {}};
  std::error_code error;
  if (!std::filesystem::exists(PathFromUtf8(*path), error) && !error) {
    // Kept by a build that named even the longest serials whole.
    const std::string uncut = Utf8OfPath(PathFromUtf8(folder) / PathFromUtf8(UncutSerialFileName(serial) + ".xml"));
    // Equal names mean the serial was not cut, so there is no second place to look.
    if (uncut == *path || !std::filesystem::exists(PathFromUtf8(uncut), error) || error) return {true, {}};
    path = uncut;
  }
  // Loading needs an image to fill; only the names are wanted here, so this one is dropped.
  ConfigImage scratch = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(*path, scratch, &details);
  if (!loaded.ok) return {false, status::kNamesNotRead, *path + ": " + TextWithDetail(loaded)};
  names = details.names.value_or(NamedInputs{});
  return {true, {}};
}

Result KeptBoardNames(const std::optional<std::string>& folder, const std::optional<std::string>& serial,
                      NamedInputs& names) {
  names = {};
  return folder ? KeptBoardNames(*folder, serial, names) : Result{true, {}};
}

Result KeptBoardNames(const std::optional<std::string>& serial, NamedInputs& names) {
  return KeptBoardNames(NamesFolder(), serial, names);
}

std::optional<UnreadableNames> UnreadableBoardNames(const std::optional<std::string>& folder,
                                                    const std::optional<std::string>& serial, const Result& read) {
  if (read.ok || !folder) return std::nullopt;
  const std::optional<std::string> path = BoardNamesPath(*folder, serial);
  if (!path) return std::nullopt;
  UnreadableNames unreadable{*path, {}};
  std::string why;
  bool opened = false;
  // The path is returned even when the bytes cannot be read.
  if (std::optional<std::string> bytes = ReadSmallFile(PathFromUtf8(*path), why, opened)) unreadable.bytes = *bytes;
  return unreadable;
}

Result SetAsideBoardNames(const std::string& path, std::time_t now) {
  std::tm utc{};
  char time[32] = "";
  if (gmtime_r(&now, &utc) != nullptr) std::strftime(time, sizeof time, "%Y%m%dT%H%M%SZ", &utc);
  const std::filesystem::path from = PathFromUtf8(path);
  const std::string stem = Utf8OfPath(from.parent_path() / from.stem()) + ".unreadable-" + time;
  std::error_code error;
  // Tries NAME.unreadable-TIME.xml, then the same with -1 up to -99. A rename can replace an
  // existing file, hence the look beforehand; symlink_status makes a dangling link count as taken
  // too.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string to = stem + (attempt == 0 ? std::string() : "-" + std::to_string(attempt)) + ".xml";
    // The board's lock is held: no Store of this program makes the name meanwhile.
    if (std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(to), error))) continue;
    std::filesystem::rename(from, PathFromUtf8(to), error);
    if (error) return {false, status::kNamesNotKept, path + ": cannot be moved aside: " + error.message()};
    return {true, to};
  }
  return {false, status::kNamesNotKept, path + ": cannot be moved aside: every name taken"};
}

Result KeepBoardNames(const std::string& folder, const std::optional<std::string>& serial, const ConfigImage& stored,
                      const NamedInputs& names) {
  const std::optional<std::string> path = BoardNamesPath(folder, serial);
  if (!path) return {true, {}};
  std::error_code error;
  // Empty names still go on to be written when a file exists, or the old names would come back at
  // the next read. If the check itself fails, the save is tried and reports its own error.
  if (names.Empty() && !std::filesystem::exists(PathFromUtf8(*path), error) && !error) return {true, {}};
  std::filesystem::create_directories(PathFromUtf8(folder), error);
  if (error) return {false, status::kNamesNotKept, folder + ": " + error.message()};
  // Never through a link: the folder is the utility's own.
  const Result saved = SaveConfigFile(*path, stored, names, BoardRecordOf(serial), AtLink::Refuse);
  if (!saved.ok) return {false, status::kNamesNotKept, *path + ": " + saved.detail};
  return {true, {}};
}

Result KeepBoardNames(const std::optional<std::string>& folder, const std::optional<std::string>& serial,
                      const ConfigImage& stored, const NamedInputs& names) {
  // Tested before the folder, so a board without a serial succeeds even when it has names and
  // there is no folder.
  if (!serial || serial->empty()) return {true, {}};
  // Without a place for names, a board without names loses nothing.
  if (!folder) return names.Empty() ? Result{true, {}} : Result{false, status::kNamesNotKept, status::kNoNamesFolder};
  return KeepBoardNames(*folder, serial, stored, names);
}

Result KeepBoardNames(const std::optional<std::string>& serial, const ConfigImage& stored, const NamedInputs& names) {
  return KeepBoardNames(NamesFolder(), serial, stored, names);
}

}  // namespace rvx51
