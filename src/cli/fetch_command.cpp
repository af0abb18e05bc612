#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "cli/cockpit_folder.h"
#include "cli/commands.h"
#include "cli/status_line.h"
#include "device/side_by_side.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"

namespace rvx51::cli {

namespace {

namespace fs = std::filesystem;

struct FetchOptions {
  bool all = false;
  std::vector<std::string> operands;  // FILE, or DIR with --all
};

// A board of its own session (see SessionsPerBoard) fetched into its folder file; says on err
// what became of it. False when it was not saved.
bool FetchInto(BoardSession& session, const FolderBoard& board, std::ostream& err) {
  if (!session.IsOpen()) {
    err << board.serial << ": " << status::kNoLongerPresent << '\n';
    return false;
  }
  ConfigImage image = InitialImage();
  NamedInputs names;
  const BoardFetch fetched = FetchWithNames(session, image, names);
  const Result& read = fetched.result;
  std::error_code linkError;
  if (!read.ok) {
    err << board.serial << ": ";
    PrintResult(err, read);
  } else if (fs::is_symlink(fs::symlink_status(board.file, linkError))) {
    // It may lead anywhere, out of DIR; a link made after this look is replaced, never followed.
    err << board.serial << ": " << Utf8OfPath(board.file) << " is a symbolic link; not saved\n";
  } else if (const Result saved = SaveConfigFile(board.file, image, names, AtLink::Refuse); !saved.ok) {
    err << board.serial << ": ";
    PrintFileResult(err, saved, Utf8OfPath(board.file));
  } else {
    // Names that could not be read are said; the configuration is saved without them.
    if (!fetched.namesRead) err << board.serial << ": " << read.text << '\n';
    err << board.serial << ": saved in " << Utf8OfPath(board.file) << '\n';
    return true;
  }
  return false;
}

// fetch --all DIR: every board listed saved as DIR/NAME.xml. The boards left out fail it.
int FetchAll(const FetchOptions& options, const BoardOptions& boardOptions, Io& io) {
  const fs::path folder = PathFromUtf8(options.operands.front());
  const Boards boards = FindBoards(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    io.err << status::kCantSave << ": " << Utf8OfPath(folder) << ": " << error.message() << '\n';
    return kExitFailure;
  }
  bool failed = false;
  for (const ListedBoard& board : boards.session->LeftOut()) {
    io.err << board.text << kLeftOut << "not saved\n";
    failed = true;
  }
  // Side by side, each board on a thread of its own; what each says is printed in list order.
  const std::vector<FolderBoard> listed = FolderBoards(*boards.session, folder, io, failed);
  std::vector<std::unique_ptr<BoardSession>> sessions = SessionsPerBoard(*boards.session);
  std::vector<std::ostringstream> said(sessions.size());
  std::vector<char> boardFailed(sessions.size(), 0);
  OnEveryBoard(sessions, [&](int entry, BoardSession& session) {
    const auto board = std::find_if(listed.begin(), listed.end(), [&](const auto& b) { return b.entry == entry; });
    if (board == listed.end()) return;
    boardFailed[static_cast<std::size_t>(entry)] = !FetchInto(session, *board, said[static_cast<std::size_t>(entry)]);
  });
  for (std::size_t entry = 0; entry < sessions.size(); ++entry) {
    io.err << said[entry].str();
    failed = failed || boardFailed[entry] != 0;
  }
  return failed ? kExitFailure : kExitOk;
}

int Fetch(const FetchOptions& options, const BoardOptions& boardOptions, Io& io) {
  if (options.all) return FetchAll(options, boardOptions, io);
  const Boards boards = PickBoard(boardOptions, io);
  if (!boards.session) return boards.exitCode;
  ConfigImage image = InitialImage();
  NamedInputs names;
  const Result read = FetchWithNames(*boards.session, image, names).result;
  PrintResult(io.err, read);
  if (!read.ok) return kExitFailure;
  const std::string& file = options.operands.front();
  if (const Result saved = SaveConfigFile(PathFromUtf8(file), image, names); !saved.ok) {
    PrintFileResult(io.err, saved, file);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

void AddFetchCommand(CommandLine& line, const BoardOptions& boards) {
  auto options = std::make_shared<FetchOptions>();
  CLI::App& fetch = line.AddCommand(
      {
          .name = "fetch",
          .synopsis = "[--simulate=FILE]... fetch [--serial S] FILE\n[--simulate=FILE]... fetch --all DIR",
          .summary = "read the board's configuration and save it in FILE, with the input names this PC keeps for the "
                     "board; with --all, every board attached, each as DIR/SERIAL.xml (serials encoded as the backups "
                     "encode them), which --simulate=DIR takes back",
      },
      [options, &boards](Io& io) { return Fetch(*options, boards, io); });
  CLI::Option* all =
      AddFlag(fetch, "--all", options->all, "every board attached, into the folder DIR (created when missing)");
  line.AddOperands(fetch, options->operands, 1, 1);
  line.Excludes(fetch, all, boards.serialOption, kAllTakesNoSerial);
}

}  // namespace rvx51::cli
