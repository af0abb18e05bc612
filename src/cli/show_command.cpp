#include <filesystem>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/config_printer.h"
#include "cli/status_line.h"
#include "files/assignment_sheet.h"
#include "files/config_file.h"
#include "files/utf8_path.h"

namespace rvx51::cli {

namespace {

constexpr std::string_view kBoardPrefix = "board:";

struct ShowOptions {
  bool raw = false;
  bool board = false;
  std::string format = "text";
  bool all = false;
  std::vector<std::string> operands;  // FILE or board:SERIAL each
};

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
ImageToShow FindImage(const ShowOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (!options.board) return FileImage(options.operands.front(), io);
  const Boards boards = PickBoard(boardOptions, io);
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
Sheet SheetBoards(const ShowOptions& options, const BoardOptions& boardOptions, Io& io) {
  std::vector<SheetBoard> sheet;
  std::unique_ptr<BoardSession> session;
  int noBoards = kExitFailure;  // why FindBoards found none
  const auto boards = [&]() -> BoardSession* {
    if (!session) {
      Boards found = FindBoards(boardOptions, io);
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
  if (options.all) {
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
  if (options.board) {
    if (boards() == nullptr) return {std::nullopt, noBoards};
    if (const int code = SelectBySerial(*session, boardOptions, io); code != kExitOk) return {std::nullopt, code};
    if (!addSelected()) return failed;
  }
  for (const std::string& operand : options.operands) {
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

int ShowSheet(const ShowOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (!options.all && options.operands.empty() && !options.board) {
    io.err << "show: " << kGiveWhatToShow << '\n';
    return kExitUsage;
  }
  const Sheet sheet = SheetBoards(options, boardOptions, io);
  if (!sheet.boards) return sheet.exitCode;
  io.out << (options.format == "html" ? AssignmentsHtml(*sheet.boards, SheetDate()) : AssignmentsCsv(*sheet.boards));
  return sheet.exitCode;
}

// Each configuration under its board's or file's name, then the keys more than one of them sends.
int ShowSeveral(const ShowOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (options.board) {
    io.err << "show: " << kGiveWhatToShow << '\n';
    return kExitUsage;
  }
  const Sheet sheet = SheetBoards(options, boardOptions, io);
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

int Show(const ShowOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (options.format != "text") return ShowSheet(options, boardOptions, io);
  if (options.all || options.operands.size() > 1) {
    if (options.raw) {
      io.err << "show: --raw prints one configuration; give one FILE or --board\n";
      return kExitUsage;
    }
    return ShowSeveral(options, boardOptions, io);
  }
  if (options.board != options.operands.empty()) {
    io.err << "show: " << (options.board ? "--board takes no FILE" : "too few arguments") << '\n';
    return kExitUsage;
  }
  const ImageToShow shown = FindImage(options, boardOptions, io);
  if (!shown.image) return shown.exitCode;
  // The raw form stays three lines of bytes for scripts; the note goes to the error stream.
  if (shown.programStart) PrintMissingGroups(options.raw ? io.err : io.out);
  if (options.raw) {
    PrintRawConfiguration(io.out, *shown.image);
  } else {
    PrintConfiguration(io.out, *shown.image, shown.names);
  }
  return kExitOk;
}

}  // namespace

void AddShowCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<ShowOptions>();
  CLI::App& show = line.AddCommand(
      {
          .name = "show",
          .synopsis = "show [--raw] FILE\n[--simulate=FILE]... show [--raw] --board [--serial S]\n"
                      "[--simulate=FILE]... show [--format=html|csv] FILE|board:SERIAL...\n"
                      "[--simulate=FILE]... show [--format=html|csv] --all",
          .summary = "print the configuration saved in FILE, or read from the board; as an HTML sheet to print "
                     "or a CSV table of the keys; for several files and boards at once, ending with the keys more "
                     "than one of them sends",
      },
      [options, &boards](Io& io) { return Show(*options, boards, io); });
  CLI::Option* raw = AddFlag(show, "--raw", options->raw, "print its bytes, one line per array");
  CLI::Option* board = AddFlag(show, "--board", options->board, "read it from the board instead of a file");
  CLI::Option* format =
      AddChoice(show, "--format", options->format, {"text", "html", "csv"}, "FORMAT",
                "text (the default), html (a sheet of the assignments: one board a printed page) or "
                "csv (one row per key in use); the date on the sheet is SOURCE_DATE_EPOCH's when set");
  CLI::Option* all = AddFlag(show, "--all", options->all, "every board attached");
  CLI::Option* operands = line.AddOperands(show, options->operands, 0, 64);
  line.Excludes(show, raw, format, "--raw prints bytes; it takes no --format");
  line.Excludes(show, all, board, kGiveWhatToShow);
  line.Excludes(show, all, operands, kGiveWhatToShow);
  line.Needs(show, boards.serialOption, board, "--serial picks a board; use it with --board");
}

}  // namespace rvx51::cli
