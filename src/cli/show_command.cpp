#include "cli/show_command.h"

#include <optional>

#include "cli/board_access.h"
#include "cli/config_printer.h"
#include "cli/status_line.h"
#include "files/config_file.h"

namespace rvx51::cli {

namespace {

struct ImageToShow {
  std::optional<ConfigImage> image;  // none when it could not be had, and said why
  int exitCode = kExitOk;
  bool programStart = false;  // the file held no groups: the image is the program-start one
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

// The image saved in FILE, or read from the board with --board.
ImageToShow FindImage(const Arguments& args, Io& io) {
  ConfigImage image = InitialImage();
  if (!args.Has("board")) {
    LoadDetails details;
    const LoadStatus status = LoadConfigFile(args.operands.front(), image, &details);
    if (status == LoadStatus::Loaded) return {image, kExitOk, !details.heldGroups};
    PrintFileStatus(io.err, StatusText(status), args.operands.front(), details.why);
    return {std::nullopt, kExitFailure};
  }
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return {std::nullopt, boards.exitCode};
  const BoardStatus read = boards.session->Fetch(image, kCommandLockWait);
  PrintBoardStatus(io.err, read.text, read.detail);
  if (!read.ok) return {std::nullopt, kExitFailure};
  return {image};
}

int Show(const Arguments& args, Io& io) {
  const bool board = args.Has("board");
  if (board != args.operands.empty()) {
    io.err << "show: " << (board ? "--board takes no FILE" : "too few arguments") << '\n';
    return kExitUsage;
  }
  if (!board && args.Has("serial")) {
    io.err << "show: --serial picks a board; use it with --board\n";
    return kExitUsage;
  }
  const ImageToShow shown = FindImage(args, io);
  if (!shown.image) return shown.exitCode;
  // The raw form stays three lines of bytes for scripts; the note goes to the error stream.
  if (shown.programStart) PrintMissingGroups(args.Has("raw") ? io.err : io.out);
  if (args.Has("raw")) {
    PrintRawConfiguration(io.out, *shown.image);
  } else {
    PrintConfiguration(io.out, *shown.image);
  }
  return kExitOk;
}

}  // namespace

Command ShowCommand() {
  return {
      .name = "show",
      .synopsis = "show [--raw] FILE\n[--simulate=FILE]... show [--raw] --board [--serial S]",
      .summary = "print the configuration saved in FILE, or read from the board",
      .options = {{.name = "raw", .help = "print its bytes, one line per array"},
                  {.name = "board", .help = "read it from the board instead of a file"}},
      .minOperands = 0,
      .maxOperands = 1,
      .run = Show,
  };
}

}  // namespace rvx51::cli
