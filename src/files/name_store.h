#pragma once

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

// Keeps names for the board after `stored` was stored to it, replacing what was kept. Nothing
// is written for a board without a serial, nor while it has no names and none were kept. On
// failure the text is kNamesNotKept and the detail the system's reason.
Result KeepBoardNames(const std::optional<std::string>& serial, const ConfigImage& stored, const NamedInputs& names);
Result KeepBoardNames(const std::string& folder, const std::optional<std::string>& serial, const ConfigImage& stored,
                      const NamedInputs& names);

}  // namespace rvx51
