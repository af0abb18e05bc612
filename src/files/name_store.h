#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "model/config_image.h"
#include "model/named_inputs.h"
#include "model/result.h"

namespace rvx51 {

// A board keeps no names for its inputs, so this PC keeps them, one file per board in
// NamesFolder(), named as the board's backups name it (SerialFileName): the configuration
// last stored to the board from here, with its names. A board without a serial keeps none.

// The file that keeps the names of the board whose full serial number is serial; nothing for a
// board without one.
std::optional<std::string> BoardNamesPath(const std::string& folder, const std::optional<std::string>& serial);

// The names kept for the board, into names: all empty when none are kept (no serial, no folder,
// no file yet). A file that cannot be read gives empty names and a result that is not ok,
// with the system's reason or what is wrong with the file as its detail.
Result KeptBoardNames(const std::optional<std::string>& serial, NamedInputs& names);
Result KeptBoardNames(const std::string& folder, const std::optional<std::string>& serial, NamedInputs& names);
// In folder when there is one (see BoardSession::FoldersOf); none kept without one.
Result KeptBoardNames(const std::optional<std::string>& folder, const std::optional<std::string>& serial,
                      NamedInputs& names);

// Names kept for a board in a file that cannot be read, which a Store must not write over.
struct UnreadableNames {
  std::string path;   // the file
  std::string bytes;  // what it holds, when it can be read at all
};
// The board's file of names, when it is there and cannot be read; read is KeptBoardNames' result.
std::optional<UnreadableNames> UnreadableBoardNames(const std::optional<std::string>& folder,
                                                    const std::optional<std::string>& serial, const Result& read);

// Moves the board's unreadable file of names beside it, as "NAME.unreadable-YYYYMMDDTHHMMSSZ.xml"
// (never over another file), so that names can be kept again; on success the text is the new
// path, on failure the detail says why.
Result SetAsideBoardNames(const std::string& path, std::time_t now);

// Keeps names for the board after `stored` was stored to it, replacing what was kept. Nothing
// is written for a board without a serial, nor while it has no names and none were kept. On
// failure the text is kNamesNotKept and the detail the system's reason.
Result KeepBoardNames(const std::optional<std::string>& serial, const ConfigImage& stored, const NamedInputs& names);
Result KeepBoardNames(const std::string& folder, const std::optional<std::string>& serial, const ConfigImage& stored,
                      const NamedInputs& names);
// In folder when there is one; without one, names that are not empty are not kept (kNoNamesFolder).
Result KeepBoardNames(const std::optional<std::string>& folder, const std::optional<std::string>& serial,
                      const ConfigImage& stored, const NamedInputs& names);

}  // namespace rvx51
