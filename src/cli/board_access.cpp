/*
 * Takes a command from its board options to one selected board and its contents. FindBoards builds
 * the backend and enumerates it, SelectSerial settles on one entry, and PickBoard chains the two.
 * These tell a failure on io.err where it is found and hand back an exit code, with a null session
 * where Boards is returned. FetchWithNames prints nothing and leaves its failures in the result.
 */
#include "cli/board_access.h"

#include <algorithm>
#include <string>

#include "cli/status_line.h"
#include "device/backend_from_args.h"
#include "files/name_store.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51::cli {

void AddBoardOptions(CLI::App& program, BoardOptions& boards) {
  AddValues(program, "--simulate", boards.simulate, "FILE",
            "use a simulated board kept in FILE in place of USB; once per board, up to 16; "
            "a missing FILE is created with factory contents; a folder makes each of its *.xml files a board");
  boards.serialOption =
      AddValue(program, "--serial", boards.serial, "S",
               "the board with this serial number, as list prints it; needed with more than one board");
}

namespace {

// The text of no board, and where to look when none is listed at all.
void PrintNoBoard(std::ostream& err, const std::string& text) {
  PrintStatus(err, text);
  if (text == status::kNoDevice) PrintStatus(err, status::kNoDeviceHint);
}

}  // namespace

Boards FindBoards(const BoardOptions& boards, Io& io) {
  std::vector<std::string> backendArgs;
  // Each FILE is put back into the argument form that BackendFromArgs reads, the same parser the
  // window program uses.
  for (const std::string& file : boards.simulate) backendArgs.push_back(kSimulateOption + file);
  BackendChoice choice = BackendFromArgs(backendArgs);
  for (const std::string& message : choice.messages) io.err << message << '\n';

  auto session = std::make_unique<BoardSession>(std::move(choice.backend));
  const Result found = session->Enumerate();
  if (!found.ok) {
    PrintNoBoard(io.err, found.text);
    return {nullptr, kExitFailure};
  }
  // Some boards are usable, but the user should learn why another one is missing.
  if (found.text == status::kAccessDenied) PrintStatus(io.err, found.text);
  if (!session->LeftOut().empty()) {
    // The total is the listed plus the left out: 16 listed and 2 left out give 18 found.
    io.err << (session->ListedCount() + static_cast<int>(session->LeftOut().size())) << status::kBoardsFound
           << session->ListedCount() << status::kListed << "; left out:\n";
    for (const ListedBoard& board : session->LeftOut()) io.err << "  " << board.text << "  " << board.path << '\n';
  }
  // The refused files go along so that store --all does not name them a second time.
  return {std::move(session), kExitOk, std::move(choice.refused)};
}

int SelectBySerial(BoardSession& session, const BoardOptions& boards, Io& io) {
  return SelectSerial(session, boards.serial ? &*boards.serial : nullptr, io);
}

// Without a serial, a single board is accepted and several are a usage error, since the user has
// to say more. With one, exactly one entry must match; none or several is a failure.
int SelectSerial(BoardSession& session, const std::string* serialWanted, Io& io, BoardNaming naming) {
  const std::vector<std::string> entries = session.EntryTexts();
  if (entries.empty()) {
    PrintNoBoard(io.err, session.NoBoardText());
    return kExitFailure;
  }
  if (serialWanted == nullptr) {
    // No Select is made here, so this counts on the only entry being the selected one already.
    if (entries.size() == 1) return kExitOk;
    io.err << entries.size() << " boards attached; ";
    if (naming == BoardNaming::BoardOperand) {
      // In the form the operand takes, ready to be copied.
      const char* separator = "name one: ";
      for (const std::string& entry : entries) {
        // Boards A and B give "name one: board:A, board:B".
        io.err << separator << "board:" << entry;
        separator = ", ";
      }
      io.err << '\n';
    } else {
      io.err << "pick one with --serial:\n";
      for (const std::string& entry : entries) io.err << "  " << entry << '\n';
    }
    return kExitUsage;
  }
  const std::string& serial = *serialWanted;
  // Text that is no UTF-8 names no board.
  const std::string wanted = IsUtf8(serial) ? serial : std::string();
  // An entry must equal the wanted text as a whole: AB does not match a board listed as AB1.
  const auto matches = std::count(entries.begin(), entries.end(), wanted);
  if (matches == 0) {
    io.err << "No board with serial " << serial << '\n';
    return kExitFailure;
  }
  // Boards without a serial number, or with the same one, cannot be told apart.
  if (matches > 1) {
    io.err << matches << " boards have serial " << serial << "; cannot tell which one is meant\n";
    return kExitFailure;
  }
  const int entry = session.FindEntry(wanted);
  // Selecting is skipped for the current board, so only a real change of board can fail here.
  if (entry == session.SelectedEntry()) return kExitOk;
  const Result selected = session.Select(entry);
  if (selected.ok) return kExitOk;
  PrintStatus(io.err, selected.text);
  return kExitFailure;
}

Boards PickBoard(const BoardOptions& boards, Io& io) {
  Boards found = FindBoards(boards, io);
  if (!found.session) return found;
  const int code = SelectBySerial(*found.session, boards, io);
  // The session found is dropped here, so a caller that sees a non-null session knows that a board
  // was selected.
  if (code != kExitOk) return {nullptr, code};
  return found;
}

// The names are emptied first, so names from an earlier board do not survive a failed Fetch. The
// entry is checked before it indexes Members.
BoardFetch FetchWithNames(BoardSession& session, ConfigImage& image, NamedInputs& names) {
  names = {};
  BoardFetch fetched{session.Fetch(image, kCommandLockWait)};
  const int entry = session.SelectedEntry();
  if (!fetched.result.ok || entry < 0) return fetched;
  // The configuration is read all the same: the names are said to be missing, not the board.
  if (const Result kept = KeptBoardNames(session.FoldersOf(entry).names,
                                         session.Members()[static_cast<std::size_t>(entry)].serial, names);
      !kept.ok) {
    // The result stays ok and only its text grows, so a caller that must know whether the names
    // were read has to look at namesRead.
    fetched.result.text += std::string("; ") + kept.text + ": " + kept.detail;
    fetched.namesRead = false;
  }
  return fetched;
}

}  // namespace rvx51::cli
