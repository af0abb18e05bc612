#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "files/utf8_path.h"
#include "keys/cockpit.h"
#include "model/config_image.h"
#include "model/result.h"

namespace rvx51 {

// One board of a sheet: what names it (its serial, or the file it came from), its image and
// the names of its inputs.
using SheetBoard = CockpitBoard;

// A page a builder prints and keeps beside the panel: for each board its channels, switch
// inputs and parameters, the keys of every slot in use, and the inputs that send the same keys;
// a board with named inputs has a column of names before each input's keys. Self-contained (no
// script, nothing fetched), one board to a printed page, landscape; every text escaped. `date`
// is printed as given ("2026-12-16"). A sheet of several boards ends with the keys more than
// one board sends. A sheet of a set is titled with the set's name (`set`, else the only
// board's name).
std::string AssignmentsHtml(const std::vector<SheetBoard>& boards, const std::string& date,
                            const std::string& set = "");

// Saves the sheet of boards, dated today (see SheetDate), in the file at path, replacing it
// whole or not at all. On failure the detail is the system's reason.
// A set's sheet is titled with the set's name.
Result ExportAssignments(const std::filesystem::path& path, const std::vector<SheetBoard>& boards,
                         const std::string& set = "");
// A path given as text is UTF-8 on every system.
inline Result ExportAssignments(const std::string& path, const std::vector<SheetBoard>& boards) {
  return ExportAssignments(PathFromUtf8(path), boards);
}

// One row per slot in use, after a header row: board, page, number, input, name (the input's,
// empty when it has none), function, key, modifier, usage_id; quoted
// as RFC 4180 has it, lines ending in CR LF. A cell that begins with = + - @, a tab or a CR
// begins with ' instead, so that no spreadsheet runs it.
std::string AssignmentsCsv(const std::vector<SheetBoard>& boards);

// The date a sheet is made, YYYY-MM-DD: SOURCE_DATE_EPOCH's (UTC) when that is set to a number
// of seconds, so that a sheet can be made again byte for byte, else today's.
std::string SheetDate();

// Text for HTML element content and attribute values: & < > " ' escaped.
std::string HtmlEscaped(const std::string& text);

}  // namespace rvx51
