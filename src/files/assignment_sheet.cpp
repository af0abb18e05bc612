#include "files/assignment_sheet.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/atomic_write.h"
#include "files/system_reason.h"
#include "keys/key_use.h"
#include "model/board_inputs.h"
#include "model/key_tables.h"
#include "model/setting_table.h"
#include "model/setting_words.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// Black on white, small enough that sixteen rows and eleven columns fit a landscape page; the
// three columns of names a board with named inputs adds wrap their text.
constexpr std::string_view kStyle = R"(<style>
body { font-family: sans-serif; font-size: 10pt; color: #000; background: #fff; margin: 1em; }
h1 { font-size: 14pt; margin: 0 0 0.2em 0; }
h2 { font-size: 11pt; margin: 0.8em 0 0.3em 0; }
p.made { margin: 0 0 0.5em 0; color: #333; }
table { border-collapse: collapse; margin-bottom: 0.5em; }
th, td { border: 1px solid #888; padding: 1px 5px; text-align: left; }
th { background: #e8e8e8; }
section.board { margin-bottom: 2em; }
div.lower { display: flex; gap: 3em; align-items: flex-start; }
div.lower > div:first-child { flex: none; }
table.channels th, table.channels td, table.switches th, table.switches td { white-space: nowrap; }
table.channels td.name, table.switches td.name { white-space: normal; min-width: 5em; max-width: 12em; }
@page { size: landscape; margin: 10mm; }
@media print {
  body { margin: 0; font-size: 7.5pt; }
  h2 { margin: 0.5em 0 0.2em 0; }
  th, td { padding: 0 4px; }
  section.board { break-after: page; page-break-after: always; margin: 0; }
  section.board:last-of-type { break-after: auto; page-break-after: auto; }
}
</style>
)";

// Escapes the text but not the tag: callers pass plain text, since text escaped beforehand would
// be escaped twice and show its entities on the page.
std::string Cell(const std::string& text, const char* tag = "td") {
  return std::string("<") + tag + ">" + HtmlEscaped(text) + "</" + tag + ">";
}

// Where a name column stands in a row of a page's table: before the first key of each input,
// whose keys follow it. A page's rows hold one input (switch inputs) or three (channels).
bool StartsInput(const Setting& setting) { return setting.slot >= 0 && SlotColumn(setting.slot) % 2 == 1; }
std::string NameHeading(const Setting& setting) {
  const AutorepeatInput kind = InputOfSlot(setting.slot).kind;
  return kind == INPUT_L ? "Name" : InputLetter(kind) + std::string(" name");
}

// A page's settings once as paragraphs ("Enable Switches: yes"), then a table of its rows, one
// column per setting; a setting not in use, and a key the board does not send, is left empty.
// A board with named inputs gets a column of its inputs' names before each input's keys.
void RowTable(std::string& html, const SheetBoard& board, int page, const char* title, const char* htmlClass,
              const char* label) {
  const ConfigImage& image = board.image;
  const bool named = !board.names.Empty();
  html += std::string("<h2>") + title + "</h2>\n";
  for (const Setting* setting : RowOfPage(page, 0))
    html += "<p>" + HtmlEscaped(SettingHeading(*setting) + ": " + SettingWithUnit(*setting, image)) + "</p>\n";
  html += std::string("<table class=\"") + htmlClass + "\">\n<tr>" + Cell(label, "th");
  for (const Setting* setting : RowOfPage(page, 1)) {
    if (named && StartsInput(*setting)) html += Cell(NameHeading(*setting), "th");
    html += Cell(SettingHeading(*setting), "th");
  }
  html += "</tr>\n";
  for (int row = 1; row <= kChannels; ++row) {
    html += "<tr>" + Cell(std::to_string(row));
    for (const Setting* setting : RowOfPage(page, row)) {
      if (named && StartsInput(*setting))
        html += "<td class=\"name\">" + HtmlEscaped(ShownName(board.names.Of(InputOfSlot(setting->slot)))) + "</td>";
      html += Cell(SettingInUse(*setting, image) ? SettingWithUnit(*setting, image) : std::string());
    }
    html += "</tr>\n";
  }
  html += "</table>\n";
}

// "channel 1 A, channel 5 L", or "none".
std::string AutorepeatText(const ConfigImage& image) {
  std::string text;
  for (const BoardInput input : AutorepeatInputs(image))
    text += (text.empty() ? "" : ", ") + ("channel " + std::to_string(input.channel) + " ") + InputLetter(input.kind);
  return text.empty() ? "none" : text;
}

void Parameters(std::string& html, const ConfigImage& image) {
  html += "<h2>Parameters</h2>\n<table class=\"parameters\">\n";
  // An entry numbered 0 shows its own heading and value. One with another number becomes the row
  // that lists the autorepeat inputs together, so a second such entry in the list would repeat
  // that row.
  for (const Setting* setting : ParameterList())
    html += "<tr>" +
            (setting->number == 0 ? Cell(SettingHeading(*setting), "th") + Cell(SettingWithUnit(*setting, image))
                                  : Cell("Autorepeat on", "th") + Cell(AutorepeatText(image))) +
            "</tr>\n";
  html += "</table>\n";
}

void SameKeys(std::string& html, const SheetBoard& board) {
  html += "<h2>Inputs that send the same keys</h2>\n";
  const std::vector<SharedCombination> shared = SharedCombinations(board.image);
  if (shared.empty()) {
    html += "<p>None.</p>\n";
    return;
  }
  html += "<table class=\"same-keys\">\n<tr>" + Cell("Keys", "th") + Cell("Inputs", "th") + "</tr>\n";
  for (const SharedCombination& group : shared)
    html += "<tr>" + Cell(KeyWords(group.combination.modifier, group.combination.usageId)) +
            Cell(JoinedInputNames(group.slots, board.names)) + "</tr>\n";
  html += "</table>\n";
}

// The combinations more than one board of the sheet sends, each with every input sending it.
void SameKeysOnBoards(std::string& html, const std::vector<SheetBoard>& boards) {
  html += "<div class=\"cockpit\">\n<h2>" + std::string(status::kSameKeysOnSeveralBoards) + "</h2>\n";
  const std::vector<CockpitConflict> conflicts = CockpitConflicts(boards);
  if (conflicts.empty()) {
    html += "<p>None.</p>\n</div>\n";
    return;
  }
  html += "<table class=\"same-keys\">\n<tr>" + Cell("Keys", "th") + Cell("Inputs", "th") + "</tr>\n";
  for (const CockpitConflict& conflict : conflicts) {
    std::string inputs;
    // A sender refers to its board through the sheet's list, so BoardInputText needs the same
    // boards that CockpitConflicts was given.
    for (const CockpitSlot& sender : conflict.senders)
      inputs += (inputs.empty() ? "" : ", ") + BoardInputText(boards, sender);
    html +=
        "<tr>" + Cell(KeyWords(conflict.combination.modifier, conflict.combination.usageId)) + Cell(inputs) + "</tr>\n";
  }
  html += "</table>\n</div>\n";
}

// A cell a spreadsheet would take for a formula (a key text "=+key", a serial or file name
// starting "-" or "@") gets a leading ' and stays text; then quoted where RFC 4180 needs it.
std::string CsvField(const std::string& text) {
  // The apostrophe goes in before the quoting, so that it ends up inside the quotes: -a,b becomes
  // '-a,b and then "'-a,b". Text such as =+key, with no comma, quote or line break, gets the
  // apostrophe and no quotes.
  std::string cell =  // not const: returned by move
      !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos ? "'" + text : text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// Works in one pass over the input, so the ampersands of the entities it writes are not escaped
// again. Both kinds of quote are replaced too, which lets the result stand inside an attribute
// value. Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string HtmlEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string AssignmentsHtml(const std::vector<SheetBoard>& boards, const std::string& date, const std::string& set) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  if (!set.empty()) {
    html += HtmlEscaped(set) + " - ";
  } else if (boards.size() == 1) {
    html += HtmlEscaped(boards.front().name) + " - ";
  }
  html += "RVX51 key assignments</title>\n";
  html += kStyle;
  html += "</head>\n<body>\n";
  for (const SheetBoard& board : boards) {
    html += "<section class=\"board\">\n<h1>" + HtmlEscaped(board.name) + "</h1>\n<p class=\"made\">Key assignments, " +
            HtmlEscaped(date) + "</p>\n";
    RowTable(html, board, kChannelsPage, "Channels", "channels", "Channel");
    // Side by side below the channels, so that a board fits one landscape page.
    html += "<div class=\"lower\">\n<div>\n";
    RowTable(html, board, kSwitchesPage, "Switch inputs", "switches", "Switch");
    html += "</div>\n<div>\n";
    Parameters(html, board.image);
    SameKeys(html, board);
    html += "</div>\n</div>\n</section>\n";
  }
  if (boards.size() > 1) SameKeysOnBoards(html, boards);
  return html + "</body>\n</html>\n";
}

std::string AssignmentsCsv(const std::vector<SheetBoard>& boards) {
  // The same columns whether or not any input has a name, so that a script reads every sheet alike.
  std::string csv = "board,page,number,input,name,function,key,modifier,usage_id\r\n";
  for (const SheetBoard& board : boards) {
    const ConfigImage& image = board.image;
    for (int slot = 0; slot < kKeySlots; ++slot) {
      if (!SlotInUse(image, slot)) continue;
      const bool channel = SlotColumn(slot) <= kChannelKeyColumns;
      const int number = SlotChannel(slot);
      const std::string function =
          channel ? ChannelFunctionWords(image.configuration[ConfigByte::ChannelFunction + number - 1])
                  : SwitchFunctionWords(image.configuration[ConfigByte::SwitchFunction + number - 1]);
      const std::string fields[] = {board.name,
                                    channel ? "1" : "2",
                                    std::to_string(number),
                                    InputName(slot),
                                    ShownName(board.names.Of(InputOfSlot(slot))),
                                    function,
                                    SlotKeyWords(image, slot),
                                    std::to_string(image.modifier[slot]),
                                    std::to_string(image.usageId[slot])};
      std::string row;
      for (const std::string& field : fields) {
        if (!row.empty()) row += ',';
        row += CsvField(field);
      }
      csv += row + "\r\n";
    }
  }
  return csv;
}

// Gives the date as year-month-day, or an empty string when the time cannot be split into a
// calendar date.
std::string SheetDate() {
  std::time_t when = std::time(nullptr);
  bool utc = false;
  // SOURCE_DATE_EPOCH is the reproducible builds convention: a fixed time in seconds since 1970
  // makes repeated exports of the same boards identical. It is read as UTC so that the time zone
  // of the machine does not change the date; 86400 gives 1970-01-02 everywhere.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good value look out of range.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole text must be a number that fits and is not negative. Anything else, such as 12x or
    // -1, is ignored and the current local date is used.
    if (errno == 0 && *end == '\0' && seconds >= 0) {
      when = static_cast<std::time_t>(seconds);
      utc = true;
    }
  }
  std::tm parts{};
  if (utc ? gmtime_r(&when, &parts) == nullptr : localtime_r(&when, &parts) == nullptr) return "";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

Result ExportAssignments(const std::filesystem::path& path, const std::vector<SheetBoard>& boards,
                         const std::string& set) {
  if (WriteFileAtomically(path, AssignmentsHtml(boards, SheetDate(), set))) return {true, status::kAssignmentsExported};
  return {false, status::kAssignmentsNotExported, SystemReason(errno)};
}

}  // namespace rvx51
