/*
 * Looks for the boards and prints their serial texts, one a line, or, when a serial is given, just
 * the text of the board it selects. A code from a failed search or selection is passed on
 * unchanged.
 */
#include "cli/commands.h"

namespace rvx51::cli {

namespace {

int List(const BoardOptions& options, Io& io) {
  const Boards boards = FindBoards(options, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  // With --serial, list answers whether that board is present.
  if (options.serial) {
    const int code = SelectBySerial(session, options, io);
    if (code == kExitOk) io.out << session.EntryTexts()[session.SelectedEntry()] << '\n';
    return code;
  }
  for (const std::string& entry : session.EntryTexts()) io.out << entry << '\n';
  return kExitOk;
}

}  // namespace

// The command keeps a reference to boards, so boards must outlive every run of line.
void AddListCommand(CommandLine& line, const BoardOptions& boards) {
  line.AddCommand(
      {
          .name = "list",
          .synopsis = "[--simulate=FILE]... list [--serial S]",
          .summary = "print the serial number of each board present, one a line; with --serial, only that board",
      },
      [&boards](Io& io) { return List(boards, io); });
}

}  // namespace rvx51::cli
