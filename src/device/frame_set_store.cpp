// Cockpit > Store set to cockpit: a preview read on the workers, then each board that changes
// stored in turn on a worker, with its backup, and the boards stored put back from those backups
// when one fails.
#include <ctime>

#include "device/cockpit_set.h"
#include "device/frame_board_session_state.h"
#include "device/store_with_backup.h"
#include "files/config_file.h"
#include "files/frame_set_choice.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "frame/user_answers.h"
#include "model/edit_history.h"
#include "model/frame_config_image_state.h"
#include "model/status_texts.h"

using namespace rvx51;

struct SetStoreRun {
  SetPlace place;
  std::vector<SetBoardPreview> boards;  // those the Store changes, in the order of the board list
  std::vector<std::string> unchanged;   // those that hold the set's file already
  std::vector<std::string> leftOut;     // those the preview could not read
  std::size_t next = 0;                 // the board being stored
  struct Stored {
    std::size_t board;
    SavedBackup backup;
    BoardMemory memory;  // what it holds since
  };
  std::vector<Stored> stored;
  std::size_t putBack = 0;  // the stored board being put back
  std::vector<std::string> putBackDone;
  std::vector<std::string> putBackFailed;
  BackupListing listing;  // listed once for every Store of the set
  std::optional<BoardRef> selectedBefore;
};

namespace {

constexpr const char* kStoreSetTitle = "Store set to cockpit";

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// The board list's entry of the board at `path`; -1 when it is no longer listed.
int EntryOfPath(const std::string& path) {
  for (int entry = 0; entry < Boards().ListedCount(); ++entry) {
    if (Boards().Members()[static_cast<std::size_t>(entry)].path == path) return entry;
  }
  return -1;
}

std::string PathOf(const SetBoardPreview& board) {
  return Boards().Members()[static_cast<std::size_t>(board.store.board.entry)].path;
}

std::vector<std::string> StoredBoards(const SetStoreRun& run) {
  std::vector<std::string> stored;
  for (const SetStoreRun::Stored& board : run.stored) stored.push_back(run.boards[board.board].store.board.listed);
  return stored;
}

// The boards from the one being stored on, and those the preview could not read.
std::vector<std::string> NotStoredBoards(const SetStoreRun& run) {
  std::vector<std::string> notStored;
  for (std::size_t i = run.next; i < run.boards.size(); ++i) notStored.push_back(run.boards[i].store.board.listed);
  for (const std::string& left : run.leftOut) notStored.push_back(left);
  return notStored;
}

// "Set C172 stored on OVERHEAD; not stored: PEDESTAL; held it already: GLARESHIELD".
std::string StoredSoFar(const SetStoreRun& run) {
  std::string text = SetStoredText(run.place.name, StoredBoards(run), NotStoredBoards(run));
  if (!run.unchanged.empty()) text += "; held it already: " + JoinedTexts(run.unchanged);
  return text;
}

}  // namespace

// A set to every board attached: a preview first (read on the workers), then, once the person
// says so, each board that changes stored in turn, each with its backup.
void HID_TestFrm::StoreSetClick(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Disarm();
  const std::optional<SetPlace> set = PickSet(*this, wxGetTranslation(kStoreSetTitle));
  if (!set) return;
  StartTransfer<SetPreview>(
      [] { return wxString(status::kReading) + wxGetTranslation("every board"); }, nullptr,
      [place = *set](TransferToken&) { return PreviewSetStore(Boards(), place, {}, kWindowLockWait); },
      [this, place = *set](SetPreview& preview, bool) {
        const std::string nothing = "Set " + place.name + ": nothing stored";
        if (preview.check.failed || preview.boards.empty()) {
          SetStatus(Utf8(nothing));
          std::vector<std::string> lines = preview.check.lines;
          for (const std::string& line : PreviewLines(preview)) lines.push_back(line);
          ShowSetLines(this, wxGetTranslation(kStoreSetTitle),
                       Utf8("The set " + place.name + " cannot be stored: nothing was stored."), LinesText(lines));
          return;
        }
        const bool partial = preview.Partial();
        const std::string question =
            partial ? "The set " + place.name +
                          " and the boards attached differ: only the boards of the set that are attached can be "
                          "stored."
                    : "Store the set " + place.name + " to the cockpit?";
        if (!AskBeforeSetStore(this, Utf8(question), LinesText(PreviewLines(preview)), partial)) {
          SetStatus(Utf8(nothing));
          return;
        }
        auto run = std::make_shared<SetStoreRun>();
        run->place = place;
        run->selectedBefore = Boards().SelectedBoard();
        for (SetBoardPreview& board : preview.boards) {
          if (board.change.None())
            run->unchanged.push_back(board.store.board.listed);
          else
            run->boards.push_back(std::move(board));
        }
        run->leftOut = preview.unread;
        StoreSetBoard(run);
      });
}

void HID_TestFrm::StoreSetBoard(const std::shared_ptr<SetStoreRun>& run) {
  if (run->next == run->boards.size()) {
    EndSetStore(*run, StoredSoFar(*run));
    return;
  }
  const SetBoardPreview& board = run->boards[run->next];
  const std::string& listed = board.store.board.listed;
  const int entry = EntryOfPath(PathOf(board));
  if (entry < 0 || !Boards().Select(entry).ok) {
    SetBoardFailed(run, listed, {false, BoardSession::NoLongerPresentText(listed)});
    return;
  }
  const StoreRequest request{
      .image = board.store.details.heldGroups ? std::optional(board.store.image) : std::nullopt,
      .wait = kWindowLockWait,
      .now = std::time(nullptr),
      .names = board.store.details.names,
      .expected = board.held,
      .listing = &run->listing,
  };
  SetStatus(Utf8(status::kWriting + listed));
  // A cancel stops before a board's write begins: the boards stored stay so, the rest as they were.
  StartTransfer<StoreOutcome>(
      [listed] { return Utf8(status::kWriting + listed); }, status::kSetStoreCancelled,
      [request](TransferToken& token) {
        StoreRequest mine = request;
        mine.token = &token;
        return StoreWithBackup(Boards(), mine);
      },
      [this, run, request](StoreOutcome& outcome, bool cancelled) {
        if (cancelled) {
          EndSetStore(*run, StoredSoFar(*run) + " (" + status::kSetStoreCancelled + ")");
          return;
        }
        const SetBoardPreview& stored = run->boards[run->next];
        if (!outcome.result.ok || !outcome.stored) {
          SetBoardFailed(run, stored.store.board.listed, outcome.result);
          return;
        }
        BoardMemory memory{*outcome.stored, outcome.names.ok && request.names ? *request.names : stored.held.names};
        if (const std::optional<BoardRef> ref = Boards().SelectedBoard()) {
          RememberBoard(*ref, memory);
          BoardOfPagesStored(*ref, *outcome.stored, request.names,
                             Utf8(BoardOfSetText(stored.store.board.listed, run->place.name)));
        }
        run->stored.push_back({run->next, outcome.backup.value_or(SavedBackup{}), memory});
        ++run->next;
        StoreSetBoard(run);
      });
}

// The dialog that says where the set's Store stopped, and offers to put back the boards
// already stored.
void HID_TestFrm::SetBoardFailed(const std::shared_ptr<SetStoreRun>& run, const std::string& board, const Result& why) {
  const std::vector<std::string> stored = StoredBoards(*run);
  const std::string what = "Storing the set " + run->place.name + " stopped at " + board + ".";
  std::string said = board + ": " + TextWithDetail(why) + "\n";
  said += stored.empty() ? "No board of the set was stored." : "Stored before it: " + JoinedTexts(stored) + ".";
  SetStatus(Utf8(what));
  if (AskToPutBackSet(this, Utf8(what), Utf8(said), !stored.empty())) {
    PutBackSetBoard(run);
    return;
  }
  EndSetStore(*run, StoredSoFar(*run));
}

// Each board stored put back as its backup just made holds it, in turn.
void HID_TestFrm::PutBackSetBoard(const std::shared_ptr<SetStoreRun>& run) {
  if (run->putBack == run->stored.size()) {
    const std::vector<std::string> notStored = NotStoredBoards(*run);
    std::string text = "Set " + run->place.name + " not stored";
    if (!run->putBackDone.empty())
      text += "; put back, holding what they held before: " + JoinedTexts(run->putBackDone);
    if (!run->putBackFailed.empty()) text += "; not put back, holding the set: " + JoinedTexts(run->putBackFailed);
    if (!notStored.empty()) text += "; not stored: " + JoinedTexts(notStored);
    EndSetStore(*run, text);
    return;
  }
  const SetStoreRun::Stored& done = run->stored[run->putBack];
  const SetBoardPreview& board = run->boards[done.board];
  const std::string& listed = board.store.board.listed;
  ConfigImage image = InitialImage();
  LoadDetails details;
  const int entry = EntryOfPath(PathOf(board));
  if (done.backup.path.empty() || !LoadConfigFile(PathFromUtf8(done.backup.path), image, &details).ok || entry < 0 ||
      !Boards().Select(entry).ok) {
    run->putBackFailed.push_back(listed);
    ++run->putBack;
    PutBackSetBoard(run);
    return;
  }
  const StoreRequest request{.image = image,
                             .wait = kWindowLockWait,
                             .now = std::time(nullptr),
                             .names = details.names,
                             .expected = done.memory,
                             .listing = &run->listing};
  SetStatus(Utf8(status::kWriting + listed));
  StartTransfer<StoreOutcome>([listed] { return Utf8(status::kWriting + listed); }, nullptr,
                              [request](TransferToken&) { return StoreWithBackup(Boards(), request); },
                              [this, run, request, listed](StoreOutcome& outcome, bool) {
                                if (outcome.result.ok && outcome.stored) {
                                  run->putBackDone.push_back(listed);
                                  if (const std::optional<BoardRef> ref = Boards().SelectedBoard()) {
                                    RememberBoard(*ref, {*outcome.stored, request.names.value_or(NamedInputs{})});
                                    BoardOfPagesStored(*ref, *outcome.stored, request.names, Utf8(listed));
                                  }
                                } else {
                                  run->putBackFailed.push_back(listed);
                                }
                                ++run->putBack;
                                PutBackSetBoard(run);
                              });
}

void HID_TestFrm::EndSetStore(const SetStoreRun& run, const std::string& text) {
  // The marks of keys other boards send follow what the boards hold now.
  AskQuietRound();
  if (run.selectedBefore) {
    if (const int entry = EntryOfPath(run.selectedBefore->path); entry >= 0) Boards().Select(entry);
  }
  ShowBoardList();
  SetStatus(Utf8(text));
}

void HID_TestFrm::BoardOfPagesStored(const BoardRef& board, const ConfigImage& image,
                                     const std::optional<NamedInputs>& names, const wxString& source) {
  if (!TheOrigin.IsBoard() || !SameBoard(TheOrigin.Source(), board)) return;
  // The board keeps its own firmware version whatever is stored.
  const ConfigImage before = TheImage;
  TheImage = image;
  TheImage.configuration[ConfigByte::FirmwareHigh] = before.configuration[ConfigByte::FirmwareHigh];
  TheImage.configuration[ConfigByte::FirmwareLow] = before.configuration[ConfigByte::FirmwareLow];
  if (names) TheNames = *names;
  UpdateButtons();
  RecordReadStep(step::kStoreSet);
  KeepImage(source);
  NoteBoardHolds(TheImage);
}
