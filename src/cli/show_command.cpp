#include "cli/show_command.h"

#include <filesystem>
#include <optional>

#include "cli/board_access.h"
#include "cli/config_printer.h"
#include "cli/status_line.h"
#include "files/assignment_sheet.h"
#include "files/config_file.h"
#include "files/utf8_path.h"

namespace rvx51::cli {

namespace {

constexpr std::string_view kBoardPrefix = "board:";

struct ImageToShow {
  std::optional<ConfigImage> image;  // none when it could not be had, and said why
  int exitCode = kExitOk;
  bool programStart = false;  // the file held no groups: the image is the program-start one
  NamedInputs names = {};     // the file's, or those this PC keeps for the board
};

// Said before the table, so that nobody takes the program start's values for the file's.
void PrintMissingGroups(std::ostream& out) {
  out << "The file holds no";
  const char* separator = " ";
  for (const char* group : kGroupNames) {
    out << separator << group;
    separator = ", ";
  }
  out << " group; shown as a program start holds them\n";
}

ImageToShow FileImage(const std::string& path, Io& io) {
  ConfigImage image = InitialImage();
  LoadDetails details;
  const Result loaded = LoadConfigFile(PathFromUtf8(path), image, &details);
  PrintNameNotes(io.err, path, details.nameNotes);
  if (loaded.ok) return {image, kExitOk, !details.heldGroups, details.names.value_or(NamedInputs{})};
  PrintFileResult(io.err, loaded, path);
  return {std::nullopt, kExitFailure};
}

// Reads the board selected in the session, under its lock, with the names kept for it.
ImageToShow SelectedBoardImage(BoardSession& session, Io& io) {
  ConfigImage image = InitialImage();
  NamedInputs names;
  const Result read = FetchWithNames(session, image, names).result;
  PrintResult(io.err, read);
  if (!read.ok) return {std::nullopt, kExitFailure};
  return {image, kExitOk, false, names};
}

// The image saved in FILE, or read from the board with --board.
ImageToShow FindImage(const Arguments& args, Io& io) {
  if (!args.Has("board")) return FileImage(args.operands.front(), io);
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return {std::nullopt, boards.exitCode};
  return SelectedBoardImage(*boards.session, io);
}

std::string SelectedSerial(const BoardSession& session) { return session.EntryTexts()[session.SelectedEntry()]; }

// The boards of a sheet, and how the command ends.
struct Sheet {
  std::optional<std::vector<SheetBoard>> boards;  // none when one cannot be had, and said why
  int exitCode = kExitOk;
};

// Every FILE and board:SERIAL operand in order, every board attached with --all, or the board
// --board picks. With --all, boards left out (more than 16 attached) fail the command, though
// the sheet of the others is made.
Sheet SheetBoards(const Arguments& args, Io& io) {
  std::vector<SheetBoard> sheet;
  std::unique_ptr<BoardSession> session;
  int noBoards = kExitFailure;  // why FindBoards found none
  const auto boards = [&]() -> BoardSession* {
    if (!session) {
      Boards found = FindBoards(args, io);
      noBoards = found.exitCode;
      session = std::move(found.session);
    }
    return session.get();
  };
  // The board selected, read; one that is busy or fails fails the sheet.
  const auto addSelected = [&]() {
    const ImageToShow shown = SelectedBoardImage(*session, io);
    if (!shown.image) return false;
    sheet.push_back({SelectedSerial(*session), *shown.image, shown.names});
    return true;
  };
  Sheet failed{std::nullopt, kExitFailure};  // not const: each return moves it
  if (args.Has("all")) {
    if (boards() == nullptr) return {std::nullopt, noBoards};
    const int count = static_cast<int>(session->EntryTexts().size());
    for (int entry = 0; entry < count; ++entry) {
      if (session->SelectedEntry() != entry && !session->Select(entry).ok) {
        io.err << session->EntryTexts()[entry] << ": cannot be opened\n";
        return failed;
      }
      if (!addSelected()) return failed;
    }
    return {sheet, session->LeftOut().empty() ? kExitOk : kExitFailure};
  }
  if (args.Has("board")) {
    if (boards() == nullptr) return {std::nullopt, noBoards};
    if (const int code = SelectBySerial(*session, args, io); code != kExitOk) return {std::nullopt, code};
    if (!addSelected()) return failed;
  }
  for (const std::string& operand : args.operands) {
    if (operand.starts_with(kBoardPrefix)) {
      if (boards() == nullptr) return {std::nullopt, noBoards};
      const std::string serial = operand.substr(kBoardPrefix.size());
      const int code = SelectSerial(*session, serial.empty() ? nullptr : &serial, io, BoardNaming::BoardOperand);
      if (code != kExitOk) return {std::nullopt, code};
      if (!addSelected()) return failed;
      continue;
    }
    const ImageToShow shown = FileImage(operand, io);
    if (!shown.image) return failed;
    sheet.push_back({Utf8OfPath(PathFromUtf8(operand).filename()), *shown.image, shown.names});
  }
  return {sheet, kExitOk};
}

constexpr std::string_view kGiveWhatToShow = "give FILE or board:SERIAL operands, --board, or --all";

int ShowSheet(const Arguments& args, Io& io, const std::string& format) {
  if (!args.Has("all") && args.operands.empty() && !args.Has("board")) {
    io.err << "show: " << kGiveWhatToShow << '\n';
    return kExitUsage;
  }
  const Sheet sheet = SheetBoards(args, io);
  if (!sheet.boards) return sheet.exitCode;
  io.out << (format == "html" ? AssignmentsHtml(*sheet.boards, SheetDate()) : AssignmentsCsv(*sheet.boards));
  return sheet.exitCode;
}

// Each configuration under its board's or file's name, then the keys more than one of them sends.
int ShowSeveral(const Arguments& args, Io& io) {
  if (args.Has("board")) {
    io.err << "show: " << kGiveWhatToShow << '\n';
    return kExitUsage;
  }
  const Sheet sheet = SheetBoards(args, io);
  if (!sheet.boards) return sheet.exitCode;
  const char* separator = "";
  for (const SheetBoard& board : *sheet.boards) {
    io.out << separator << "== " << board.name << " ==\n";
    PrintConfiguration(io.out, board.image, board.names);
    separator = "\n";
  }
  if (const std::string same = SameKeysOnSeveralBoards(*sheet.boards); !same.empty()) io.out << '\n' << same;
  return sheet.exitCode;
}

int Show(const Arguments& args, Io& io) {
  const std::string format = args.Has("format") ? args.Values("format").front() : "text";
  if (format != "text") return ShowSheet(args, io, format);
  const bool board = args.Has("board");
  if (args.Has("all") || args.operands.size() > 1) {
    if (args.Has("raw")) {
      io.err << "show: --raw prints one configuration; give one FILE or --board\n";
      return kExitUsage;
    }
    return ShowSeveral(args, io);
  }
  if (board != args.operands.empty()) {
    io.err << "show: " << (board ? "--board takes no FILE" : "too few arguments") << '\n';
    return kExitUsage;
  }
  const ImageToShow shown = FindImage(args, io);
  if (!shown.image) return shown.exitCode;
  // The raw form stays three lines of bytes for scripts; the note goes to the error stream.
  if (shown.programStart) PrintMissingGroups(args.Has("raw") ? io.err : io.out);
  if (args.Has("raw")) {
    PrintRawConfiguration(io.out, *shown.image);
  } else {
    PrintConfiguration(io.out, *shown.image, shown.names);
  }
  return kExitOk;
}

}  // namespace

Command ShowCommand() {
  return {
      .name = "show",
      .synopsis =
          "show [--raw] FILE\n[--simulate=FILE]... show [--raw] --board [--serial S]\n"
          "[--simulate=FILE]... show [--format=html|csv] FILE|board:SERIAL...\n"
          "[--simulate=FILE]... show [--format=html|csv] --all",
      .summary =
          "print the configuration saved in FILE, or read from the board; as an HTML sheet to print "
          "or a CSV table of the keys; for several files and boards at once, ending with the keys more "
          "than one of them sends",
      .options = {{.name = "raw", .help = "print its bytes, one line per array"},
                  {.name = "board", .help = "read it from the board instead of a file"},
                  {.name = "format",
                   .takesValue = true,
                   .help = "text (the default), html (a sheet of the assignments: one board a printed page) or "
                           "csv (one row per key in use); the date on the sheet is SOURCE_DATE_EPOCH's when set",
                   .valueName = "FORMAT",
                   .choices = {"text", "html", "csv"}},
                  {.name = "all", .help = "every board attached"}},
      .minOperands = 0,
      .maxOperands = 64,
      .excludes = {{"raw", "format", "--raw prints bytes; it takes no --format"},
                   {"all", "board", kGiveWhatToShow},
                   {"all", kOperands, kGiveWhatToShow}},
      .needs = {{"serial", "board", "--serial picks a board; use it with --board"}},
      .run = Show,
  };
}

}  // namespace rvx51::cli
