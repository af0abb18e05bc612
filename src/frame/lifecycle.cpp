// Start-up, first activation and shutdown of the main frame.
#include <wx/modalhook.h>

#include "app/ready_report.h"
#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/control_dump.h"
#include "frame/focus_owner.h"
#include "frame/process_state.h"
#include "frame/user_answers.h"
#include "keys/frame_key_capture_platform.h"
#include "keys/frame_key_capture_state.h"
#include "model/frame_config_image_state.h"

using namespace rvx51;

namespace {

// The window's own questions take the focus too: coming back from one is no return from another program.
class OwnDialogs final : public wxModalDialogHook {
 public:
  OwnDialogs() { Register(); }
  int open = 0;

 protected:
  int Enter(wxDialog*) override {
    ++open;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { --open; }
};

OwnDialogs& Dialogs() {
  static OwnDialogs dialogs;
  return dialogs;
}

}  // namespace

void ResetProcessState() {
  InitFlag = false;
  TheImage = InitialImage();
  TheNames = NamedInputs();
  TheOrigin = PagesOrigin();
  History.Reset(TheImage);
  Kept = KeptImage();
  KeyButton = 0;
  keyCode = 0;
  keyRawCode = 0;
  keyModifier = 0;
  keyUsageId = 0;
  ButtonText.clear();
  HeldModifiers.Clear();
  TestKeyHeld.Clear();
  ResetDeviceState();
}

// The status bar sets every text off by one blank.
void HID_TestFrm::SetStatus(const wxString& text) { WxStatusBar1->SetStatusText(text.empty() ? text : " " + text, 0); }

void HID_TestFrm::ShowAndStart() {
  Dialogs();
  Show();
  // A desktop may never give the new window the keyboard (a compositor without a seat, focus
  // stealing prevention): start-up runs from the main loop, unless an activation comes first.
  CallAfter(&HID_TestFrm::FirstActivation);
}

void HID_TestFrm::HID_TestFrmActivate(wxActivateEvent& event) {
  // Keys released while another window has the keyboard never reach this one.
  if (!event.GetActive()) {
    HeldModifiers.Clear();
    TestKeyHeld.Clear();
    // The first activation at start-up reads the board anyway.
    if (InitFlag && Dialogs().open == 0 && FocusWentToAnotherProgram()) WasAway = true;
  } else {
    // Once the system has taken in the keyboard as it is now.
    CallAfter([] { ForgetModifiersReleasedElsewhere(); });
    if (WasAway) {
      WasAway = false;
      LookAtBoardAgain();
    }
  }
  FirstActivation();
}

// The window takes input at once: the boards are listed and the first one read on a worker,
// and the pages show them when they arrive.
void HID_TestFrm::FirstActivation() {
  // Closed before the main loop came to its start: nothing to start.
  if (InitFlag || WxTimer1 == nullptr) return;
  WxCheckBox33->SetValue(false);
  DisableAltButtons();
  InitFlag = true;
  // The timer follows boards plugged in later, so it runs with or without a board.
  WxTimer1->Start(500);
  HIDInit([this] { StartWithBoards(); });
}

void HID_TestFrm::StartWithBoards() {
  ClearConfiguration(TheImage, BoardCount() > 0);
  if (BoardCount() > 0) {
    ReadFeatureReports([this] { StartUpDone(); });
    return;
  }
  Configuration[ConfigByte::KeystrokeLength] = 10;
  Configuration[ConfigByte::KeystrokePause] = 5;
  // Show what Save would write, then the placeholder for the missing firmware version.
  UpdateButtons();
  WxStaticText6->SetLabel(wxT("-.-.-.-"));
  StartUpDone();
}

void HID_TestFrm::StartUpDone() {
  // Simulated board files that were refused at start-up: say so rather than list fewer boards silently.
  if (!BackendMessages().empty()) SetStatus(wxString::FromUTF8(BackendMessages().front()));
  // Nothing to undo yet, and what the pages show now is no change of the person's.
  History.Reset(TheImage, TheOrigin, TheNames);
  if (!Kept.IsKept(TheImage, TheNames)) Kept.Keep(TheImage, TheNames, "");
  AskQuietRound();
  ShowEditState();
  DumpControlsIfAsked(this);
  ReportReadyIfAsked();
}

void HID_TestFrm::Shutdown() {
  // No handle is closed while a worker uses it.
  Transfers->Wait();
  QuietReads->Wait();
  ReleaseSerial();
  CloseSelectedBoard();
  for (wxFileDialog** dialog : {&WxOpenFileDialog1, &WxSaveFileDialog1}) {
    if (*dialog != nullptr) (*dialog)->Destroy();
    *dialog = nullptr;
  }
  delete WxTimer1;
  WxTimer1 = nullptr;
  Destroy();
}

// Changes kept nowhere else are not thrown away without asking, unless the close is forced.
void HID_TestFrm::OnClose(wxCloseEvent& event) {
  if (WxTimer1 == nullptr) return;  // shut down already
  if (event.CanVeto() && !ImageKept()) {
    const int answer = AskBeforeClose(this);
    if (answer == wxID_CANCEL || (answer == wxID_YES && !SaveConfiguration())) {
      event.Veto();
      return;
    }
  }
  // A transfer is let finish, or cancelled if it has written nothing, and the window closes
  // when its outcome comes back; a close that cannot wait waits here.
  if (Transfers->Running() || QuietReads->Running()) {
    CancelTransfer();
    QuietReads->Cancel();
    if (event.CanVeto()) {
      CloseWhenDone = true;
      event.Veto();
      return;
    }
  }
  Shutdown();
}

void HID_TestFrm::WxButton4Click(wxCommandEvent&) { Close(); }

void HID_TestFrm::WxTimer1Timer0(wxTimerEvent&) {
  FollowBoards();
  BeginQuietRound();
  DumpControlsIfAsked(this);
}

void HID_TestFrm::Notebook1PageChanged(wxBookCtrlEvent&) {}
