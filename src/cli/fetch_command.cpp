/*
 * Reads board configurations through a session and saves them as files: one picked board into one
 * file, or the listed boards into a folder. AddFetchCommand binds the parsed options to a
 * FetchOptions, which Fetch receives when the command runs and hands on to FetchAll for --all.
 * Both paths fetch the image and the names, then save them with the record of the session's
 * selected board, so the right board must be selected before either step. Messages written here go
 * to io.err, leaving io.out alone.
 */
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/cockpit_folder.h"
#include "cli/commands.h"
#include "cli/status_line.h"
#include "files/board_record.h"
#include "files/config_file.h"
#include "files/folder_store.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace {

namespace fs = std::filesystem;

struct FetchOptions {
  bool all = false;
  bool replace = false;               // with --all: the board files DIR holds already
  std::vector<std::string> operands;  // FILE, or DIR with --all
};

// The record of the board the session has selected.
std::optional<std::string> SelectedRecord(const BoardSession& session) {
  // With no board selected, the record is asked for without a serial.
  const std::optional<BoardRef> board = session.SelectedBoard();
  return BoardRecordOf(board ? board->serial : std::nullopt);
}

// fetch --all DIR: every board listed saved as DIR/NAME.xml. The boards left out fail it.
int FetchAll(const FetchOptions& options, const BoardOptions& boardOptions, Io& io) {
  const fs::path folder = PathFromUtf8(options.operands.front());
  // A copy of an earlier set is replaced only when the person says so.
  std::error_code error;
  // Looked at before the boards are sought, so a refusal reads no board and leaves the folder as
  // it was. One file held shows as "(a.xml)", two or more as "(a.xml, ...)".
  if (const auto held = BoardFilesIn(folder, error); !held.empty() && !options.replace) {
    io.err << Utf8OfPath(folder) << ": holds board files already (" << Utf8OfPath(held.front().filename())
           << (held.size() > 1 ? ", ..." : "") << "); nothing fetched: to replace them, add --replace\n";
    return kExitFailure;
  }
  const Boards boards = FindBoards(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  // A folder that exists already is no error.
  fs::create_directories(folder, error);
  if (error) {
    io.err << status::kCantSave << ": " << Utf8OfPath(folder) << ": " << error.message() << '\n';
    return kExitFailure;
  }
  // Once true it stays true: one board's trouble lets the others still be saved, but the command
  // ends with kExitFailure.
  bool failed = false;
  for (const ListedBoard& board : boards.session->LeftOut()) {
    io.err << board.text << kLeftOut << "not saved\n";
    failed = true;
  }
  for (const FolderBoard& board : FolderBoards(*boards.session, folder, io, failed)) {
    if (!SelectFolderBoard(*boards.session, board, io)) {
      failed = true;
      continue;
    }
    // Made afresh for each board, so nothing read from one can end up in the next one's file.
    ConfigImage image = InitialImage();
    NamedInputs names;
    const BoardFetch fetched = FetchWithNames(*boards.session, image, names);
    const Result& read = fetched.result;
    // Taking an error code keeps the look from throwing; a file not there yet is no link, and the
    // save goes ahead.
    std::error_code linkError;
    if (!read.ok) {
      io.err << board.serial << ": ";
      PrintResult(io.err, read);
    } else if (fs::is_symlink(fs::symlink_status(board.file, linkError))) {
      // It may lead anywhere, out of DIR; a link made after this look is replaced, never followed.
      io.err << board.serial << ": " << Utf8OfPath(board.file) << " is a symbolic link; not saved\n";
    } else if (const Result saved =
                   SaveConfigFile(board.file, image, names, SelectedRecord(*boards.session), AtLink::Refuse);
               !saved.ok) {
      io.err << board.serial << ": ";
      PrintFileResult(io.err, saved, Utf8OfPath(board.file));
    } else {
      // Names that could not be read are said; the configuration is saved without them.
      if (!fetched.namesRead) io.err << board.serial << ": " << read.text << '\n';
      io.err << board.serial << ": saved in " << Utf8OfPath(board.file) << '\n';
      continue;
    }
    // Reached when the read failed, a link was in the way or the save failed; a saved board has
    // continued past it, even without its names.
    failed = true;
  }
  return failed ? kExitFailure : kExitOk;
}

int Fetch(const FetchOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (options.all) return FetchAll(options, boardOptions, io);
  const Boards boards = PickBoard(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  ConfigImage image = InitialImage();
  NamedInputs names;
  // Only read.ok decides whether to save; namesRead is not consulted.
  const Result read = FetchWithNames(*boards.session, image, names).result;
  PrintResult(io.err, read);
  if (!read.ok) return kExitFailure;
  const std::string& file = options.operands.front();
  if (const Result saved = SaveConfigFile(PathFromUtf8(file), image, names, SelectedRecord(*boards.session));
      !saved.ok) {
    PrintFileResult(io.err, saved, file);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

void AddFetchCommand(CommandLine& line, const BoardOptions& boards) {
  // Shared with the run function, because the option hooks write into these fields after this
  // function has returned. The boards are held by reference and must outlive the run.
  auto options = std::make_shared<FetchOptions>();
  // The newline in the synopsis parts its two forms, which the usage prints on a line each.
  CLI::App& fetch = line.AddCommand(
      {
          .name = "fetch",
          .synopsis = "[--simulate=FILE]... fetch [--serial S] FILE\n[--simulate=FILE]... fetch --all [--replace] DIR",
          .summary = "read the board's configuration and save it in FILE, with the input names this PC keeps for the "
                     "board and the board's serial; with --all, every board attached, each as DIR/SERIAL.xml "
                     "(serials encoded as the backups encode them), which --simulate=DIR takes back; a DIR that "
                     "holds board files already is left alone unless --replace is given",
      },
      [options, &boards](Io& io) { return Fetch(*options, boards, io); });
  CLI::Option* all =
      AddFlag(fetch, "--all", options->all, "every board attached, into the folder DIR (created when missing)");
  CLI::Option* replace =
      AddFlag(fetch, "--replace", options->replace, "with --all: replace the board files DIR holds already");
  // Exactly one operand, FILE or DIR, which is what lets both paths call front() unchecked.
  line.AddOperands(fetch, options->operands, 1, 1);
  line.Excludes(fetch, all, boards.serialOption, kAllTakesNoSerial);
  // Checked after parsing: "fetch --replace x.xml" ends as a usage error before Fetch runs.
  line.Needs(fetch, replace, all, "--replace is for --all");
}

}  // namespace rvx51::cli
