#include "cli/board_commands.h"

#include <wx/string.h>

#include "cli/board_access.h"
#include "cli/status_line.h"
#include "files/config_file.h"

namespace rvx51::cli {

namespace {

int List(const Arguments& args, Io& io) {
  const Boards boards = FindBoards(args, io);
  if (!boards.session) return boards.exitCode;
  BoardSession& session = *boards.session;
  // With --serial, list answers whether that board is present.
  if (args.Has("serial")) {
    const int code = SelectBySerial(session, args, io);
    if (code == kExitOk) io.out << args.Values("serial").front() << '\n';
    return code;
  }
  for (const std::wstring& entry : session.EntryTexts()) io.out << wxString(entry).utf8_string() << '\n';
  return kExitOk;
}

int Fetch(const Arguments& args, Io& io) {
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  ConfigImage image = InitialImage();
  const BoardStatus read = boards.session->Read(image);
  PrintStatus(io.err, read.text);
  if (!read.ok) return kExitFailure;
  const SaveStatus saved = SaveConfigFile(args.operands.front(), image);
  if (saved != SaveStatus::Saved) {
    PrintStatus(io.err, StatusText(saved));
    return kExitFailure;
  }
  return kExitOk;
}

int Store(const Arguments& args, Io& io) {
  // The file first: a bad one must not reach the board, nor even open it.
  ConfigImage image = InitialImage();
  const LoadStatus loaded = LoadConfigFile(args.operands.front(), image);
  if (loaded != LoadStatus::Loaded) {
    PrintStatus(io.err, StatusText(loaded));
    return kExitFailure;
  }
  const Boards boards = PickBoard(args, io);
  if (!boards.session) return boards.exitCode;
  const BoardStatus written = boards.session->Write(image);
  PrintStatus(io.err, written.text);
  return written.ok ? kExitOk : kExitFailure;
}

}  // namespace

Command ListCommand() {
  return {
      .name = "list",
      .synopsis = "[--simulate=FILE]... list [--serial S]",
      .summary = "print the serial number of each board present, one a line; with --serial, only that board",
      .options = {},
      .run = List,
  };
}

Command FetchCommand() {
  return {
      .name = "fetch",
      .synopsis = "[--simulate=FILE]... fetch [--serial S] FILE",
      .summary = "read the board's configuration and save it in FILE",
      .options = {},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Fetch,
  };
}

Command StoreCommand() {
  return {
      .name = "store",
      .synopsis = "[--simulate=FILE]... store [--serial S] FILE",
      .summary = "write the configuration saved in FILE to the board; a bad FILE writes nothing",
      .options = {},
      .minOperands = 1,
      .maxOperands = 1,
      .run = Store,
  };
}

}  // namespace rvx51::cli
