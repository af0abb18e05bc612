// Finding boards, selecting one, and moving the image to and from it.
#include <wx/utils.h>

#include "device/board_check.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "device/usb_backend.h"
#include "files/name_store.h"
#include "frame/HID-TestFrm.h"
#include "frame/display_scale.h"
#include "frame/layout_tables.h"
#include "frame/user_answers.h"
#include "model/frame_config_image_state.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

using namespace rvx51;

namespace {

struct DeviceState {
  std::unique_ptr<BoardSession> session;
  std::vector<std::string> messages;
  BoardMemories memories;  // what each board held when read or stored here
  wxString changedElsewhere;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// The selected board as the list names it: the source of the image after a Fetch or a Store.
wxString SelectedBoardText() {
  const int entry = Boards().SelectedEntry();
  return entry < 0 ? wxString() : wxString::FromUTF8(Boards().EntryTexts()[entry]);
}

// Pages read from another board are stored only once the person has said so, and only to the
// board the question named: the list follows the boards while the question is up.
// `asked` says whether the person was asked, and so confirmed the Store.
bool StoreConfirmed(HID_TestFrm& frame, bool& asked) {
  asked = false;
  const std::optional<BoardRef> target = Boards().SelectedBoard();
  if (!target) return true;  // the Store says what is missing
  const std::optional<std::string> question = StoreQuestion(TheOrigin, *target, !TheNames.Empty());
  if (!question) return true;
  asked = true;
  if (!AskBeforeStore(&frame, wxString::FromUTF8(*question))) {
    frame.SetStatus(status::kStoreCancelled);
    return false;
  }
  const std::optional<BoardRef> now = Boards().SelectedBoard();
  if (now && SameBoard(*now, *target)) return true;
  frame.SetStatus(wxString::FromUTF8(BoardSession::NoLongerPresentText(target->name)));
  return false;
}

// What the selected board holds now, with the names kept for it, as this window last saw it.
void RememberSelectedBoard(const ConfigImage& image) {
  const std::optional<BoardRef> board = Boards().SelectedBoard();
  if (!board) return;
  BoardMemory memory{image, {}};
  KeptBoardNames(Boards().FoldersOf(Boards().SelectedEntry()).names, board->serial, memory.names);
  State().memories.Remember(*board, std::move(memory));
}

// What the Store is to lay over: the board as this window last saw it, once it was found to
// hold just that or the person said to store over what it holds now. Nothing when the Store is
// not to go on (the person cancelled, or chose to fetch instead).
enum class StoreOver { Store, Fetch, Cancel };
StoreOver AskAboutChange(HID_TestFrm& frame, const BoardCheck& check, std::optional<BoardMemory>& expected) {
  // A board that cannot be read now is left to the Store, whose own read says why.
  if (check.look != BoardLook::Changed) return StoreOver::Store;
  const std::optional<BoardRef> target = Boards().SelectedBoard();
  const int answer =
      AskBeforeStoreOverChange(&frame, wxString::FromUTF8(ChangedElsewhereQuestion(target ? target->name : "")));
  if (answer == wxID_CANCEL) return StoreOver::Cancel;
  if (answer == wxID_NO) return StoreOver::Fetch;
  const std::optional<BoardRef> now = Boards().SelectedBoard();
  if (!now || !target || !SameBoard(*now, *target)) return StoreOver::Cancel;
  expected = check.now;
  return StoreOver::Store;
}

}  // namespace

BoardSession& Boards() {
  if (!State().session) State().session = std::make_unique<BoardSession>(UsbBackend());
  return *State().session;
}

void InstallBoardBackend(std::unique_ptr<HidBackend> backend, std::vector<std::string> messages) {
  State().session = std::make_unique<BoardSession>(std::move(backend));
  State().messages = std::move(messages);
}

const std::vector<std::string>& BackendMessages() { return State().messages; }

const wxString& BoardChangedElsewhere() { return State().changedElsewhere; }

int BoardCount() { return Boards().ListedCount(); }
// As a file name it ends at a NUL, as the board's terminated serial always did.
wxString SerialText() { return wxString(WideFromSerial(Boards().Serial()).c_str()); }
void ReleaseSerial() { Boards().ClearSerial(); }
void CloseSelectedBoard() { Boards().Close(); }
void ResetDeviceState() { InstallBoardBackend(std::make_unique<SimulatedBackend>()); }
void RememberBoard(const BoardRef& board, BoardMemory memory) { State().memories.Remember(board, std::move(memory)); }

// Lists the boards and selects the last one found, on a worker: the backend is the worker's
// until the list comes back, the session the window's throughout. Only start-up clears the
// image (see there): a later enumeration leaves the image and the pages as they are.
void HID_TestFrm::HIDInit(const std::function<void()>& then) {
  WhenBoardsFree([this, then] {
    Boards().Close();
    HidBackend* const backend = &Boards().Backend();
    StartTransfer<FoundBoards>([] { return wxString(status::kLookingForBoards); }, nullptr,
                               [backend](TransferToken&) { return FindBoards(*backend); },
                               [this, then](FoundBoards& found, bool) {
                                 const Result status = Boards().Adopt(std::move(found));
                                 ShowBoardList();
                                 SetStatus(wxString::FromUTF8(status.text));
                                 AskQuietRound();
                                 if (then) then();
                               });
  });
}

// The board list and the selection as the session has them.
void HID_TestFrm::ShowBoardList() {
  Selection->Clear();
  for (const std::string& text : Boards().EntryTexts()) Selection->Append(wxString::FromUTF8(text));
  FitChoiceToItems(Selection);
  Selection->SetSelection(Boards().SelectedEntry());
  ShowTransferState();
}

// On each timer tick: the list follows the boards plugged in and unplugged. The image and
// the pages stay as they are; while a transfer runs the boards are the worker's.
// Not while the boards are read in the background either: a look may open a board, which on
// Linux waits while any board's request is pending.
void HID_TestFrm::FollowBoards() {
  if (Transfers->Running() || QuietReads->Running()) return;
  const BoardChange change = Boards().Poll();
  if (!change.changed) return;
  ShowBoardList();
  SetStatus(wxString::FromUTF8(change.text));
  AskQuietRound();
}

namespace {

struct BoardRead {
  Result status;
  ConfigImage image;
};

}  // namespace

// A board read brings the names this PC keeps for it, which replace the pages' names with the
// image in one step; names that cannot be read leave the inputs unnamed, and the status says so.
// Edits made while the read ran are in the history before it: undoing the read brings them back.
void HID_TestFrm::ReadFeatureReports(const std::function<void()>& then) {
  const wxString board = SelectedBoardText();
  StartTransfer<BoardRead>([board] { return status::kReading + board; }, status::kFetchCancelled,
                           [](TransferToken&) {
                             BoardRead read{{}, InitialImage()};
                             read.status = Boards().Fetch(read.image, kWindowLockWait);
                             return read;
                           },
                           [this, then](BoardRead& read, bool cancelled) {
                             if (!cancelled) {
                               Result status = read.status;
                               if (status.ok) {
                                 TheImage = read.image;
                                 const Result names = KeptBoardNames(Boards().FoldersOf(Boards().SelectedEntry()).names,
                                                                     Boards().SelectedBoard()->serial, TheNames);
                                 if (!names.ok) status.text += "; " + TextWithDetail(names);
                               }
                               // The origin first: the pages' own board is left out of the keys
                               // other boards send.
                               if (status.ok) TheOrigin = PagesOrigin::Board(*Boards().SelectedBoard());
                               if (status.ok) State().changedElsewhere.clear();
                               UpdateButtons();
                               SetStatus(wxString::FromUTF8(status.text));
                               RecordReadStep(step::kFetch);
                               if (status.ok) KeepImage(SelectedBoardText());
                               if (status.ok) NoteBoardHolds(TheImage);
                               if (status.ok) RememberSelectedBoard(TheImage);
                               AskQuietRound();
                             }
                             if (then) then();
                           });
}

void HID_TestFrm::SelectionSelected(wxCommandEvent&) {
  // The list shows the choice at once; the board is opened once the boards are free.
  WhenBoardsFree([this] {
    const Result status = Boards().Select(Selection->GetSelection());
    if (!status.ok) {
      Selection->SetSelection(Boards().SelectedEntry());
      SetStatus(wxString::FromUTF8(status.text));
    } else {
      // The pages stay as they are: say what they show and what Fetch would read.
      SetStatus(wxString::FromUTF8(ChosenBoardText(TheOrigin, *Boards().SelectedBoard())));
    }
    // After the selected board went away, picking another one makes transfers possible again.
    ShowTransferState();
  });
}

void HID_TestFrm::WxButton5Click(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Selection->Clear();
  HIDInit();
}

void HID_TestFrm::WxButton3Click(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Disarm();
  if (Boards().ListedCount() == 0) {
    SetStatus(Boards().NoBoardText());
    return;
  }
  // Undo brings changes back after a Fetch, but nothing would say so.
  if (!ImageKept() && !AskBeforeReplacingChanges(this, wxGetTranslation("Fetch"))) {
    SetStatus(status::kFetchCancelled);
    return;
  }
  ReadFeatureReports();
}

// The image and names as they are at the press go to the board; edits made while the Store runs
// stay on the pages as changes not yet stored.
void HID_TestFrm::WxButton1Click(wxCommandEvent&) {
  if (Transfers->Running()) return;
  if (BlockedByRejectedField(status::kNotStored)) return;
  bool confirmed = false;
  if (!StoreConfirmed(*this, confirmed)) return;
  const std::optional<BoardRef> target = Boards().SelectedBoard();
  const BoardMemory* remembered = target ? State().memories.Of(*target) : nullptr;
  // Another board's kept names stay that board's unless the person said they go.
  const bool namesGo = !target || NamesGoWithStore(TheOrigin, *target, confirmed);
  StoreRequest request{.image = TheImage,
                       .wait = kWindowLockWait,
                       .now = std::time(nullptr),
                       .names = namesGo ? std::optional<NamedInputs>(TheNames) : std::nullopt};
  if (remembered) request.expected = *remembered;
  StoreStep(request);
}

// Another program's change is never stored over unseen: the board is looked at first (on a
// worker, without keeping its lock while the person answers), and the Store checks again under
// its own lock; a change in between looks again.
void HID_TestFrm::StoreStep(const StoreRequest& request) {
  if (!request.expected) {
    StoreNow(request);
    return;
  }
  const wxString board = SelectedBoardText();
  StartTransfer<BoardCheck>(
      [board] { return status::kReading + board; }, status::kStoreCancelled,
      [expected = *request.expected](TransferToken&) { return CheckBoard(Boards(), expected, kWindowLockWait); },
      [this, request](BoardCheck& check, bool cancelled) {
        if (cancelled) return;
        StoreRequest next = request;
        switch (AskAboutChange(*this, check, next.expected)) {
          case StoreOver::Cancel: SetStatus(status::kStoreCancelled); return;
          case StoreOver::Fetch: ReadFeatureReports(); return;
          case StoreOver::Store: StoreNow(next); return;
        }
      });
}

// The image and names as they were at the press go to the board; edits made while the Store
// runs stay on the pages as changes not yet stored.
void HID_TestFrm::StoreNow(const StoreRequest& request) {
  const wxString board = SelectedBoardText();
  StartTransfer<StoreOutcome>([board] { return status::kWriting + board; }, status::kStoreCancelled,
                              [request](TransferToken& token) {
                                StoreRequest mine = request;
                                mine.token = &token;
                                return StoreWithBackup(Boards(), mine);
                              },
                              [this, board, request](StoreOutcome& stored, bool cancelled) {
                                if (cancelled) return;
                                if (stored.changedElsewhere) {
                                  StoreStep(request);
                                  return;
                                }
                                AskQuietRound();
                                SetStatus(wxString::FromUTF8(stored.result.text));
                                if (!stored.result.ok) return;
                                const ConfigImage& image = *request.image;
                                RememberSelectedBoard(image);
                                State().changedElsewhere.clear();
                                // Names that could not be kept for the board are kept nowhere: they still count as
                                // changes.
                                Kept.Keep(image, stored.names.ok && request.names ? *request.names : NamedInputs{},
                                          board.utf8_string());
                                ShowEditState();
                                NoteBoardHolds(image);
                              });
}

// Back from another program's window or a terminal: a look at the selected board, off the
// window's thread and without touching the pages, says whether another program changed it
// meanwhile. Only a board this window read or stored is looked at, and never beside another
// transfer.
void HID_TestFrm::LookAtBoardAgain() {
  if (Transfers->Running()) return;
  const std::optional<BoardRef> target = Boards().SelectedBoard();
  const BoardMemory* remembered = target ? State().memories.Of(*target) : nullptr;
  if (!remembered) return;
  const wxString board = SelectedBoardText();
  const wxString reading = status::kReading + board;
  const wxString before = WxStatusBar1->GetStatusText(0);
  StartTransfer<BoardCheck>(
      [reading] { return reading; }, nullptr,
      [expected = *remembered](TransferToken&) { return CheckBoard(Boards(), expected, kWindowLockWait); },
      [this, board, reading, before](BoardCheck& check, bool) {
        switch (check.look) {
          case BoardLook::Same:
            // A slow look said what it did; a board found as it was leaves the status as it was.
            if (WxStatusBar1->GetStatusText(0) == " " + reading) WxStatusBar1->SetStatusText(before, 0);
            return;
          case BoardLook::Unread: SetStatus(board + ": " + wxString::FromUTF8(check.read.text)); return;
          case BoardLook::Changed:
            State().changedElsewhere = board;
            SetStatus(wxString::FromUTF8(ChangedElsewhereNotice(board.utf8_string())));
            ShowEditState();
            return;
        }
      });
}
