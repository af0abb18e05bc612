// The window's side of transfers that run on a worker: what waits while one runs, what the
// status says after a moment, and Cancel.
#include <algorithm>
#include <array>

#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"

namespace {

// Quicker transfers are not worth a word; slower ones say what they do.
constexpr int kSayAfterMs = 200;

}  // namespace

void HID_TestFrm::TransferStarted(std::function<wxString()> doing, const char* cancelledText) {
  TransferDoing = std::move(doing);
  TransferCancelledText = cancelledText;
  TransferTimer->Start(kSayAfterMs);
  ShowTransferState();
}

void HID_TestFrm::TransferDone() {
  TransferTimer->Stop();
  TransferDoing = nullptr;
  TransferCancelledText = nullptr;
  CancelTransferButton->Hide();
  ShowTransferState();
}

void HID_TestFrm::ShowTransferState() {
  const bool idle = !Transfers->Running();
  const bool open = idle && Boards().IsOpen();  // the session is the worker's while it runs
  const std::array<wxWindow*, 7> waiting = {WxButton1, WxButton3, WxButton5,       Selection,
                                            WxButton2, WxButton6, TestInputsButton};
  // A control that goes insensitive with the keyboard's focus takes the focus nowhere: the
  // window would no longer hear keys (Escape among them). It gets the focus back once the
  // transfer is over, unless the person put the focus elsewhere meanwhile.
  if (!idle && std::find(waiting.begin(), waiting.end(), FindFocus()) != waiting.end()) {
    FocusBeforeTransfer = FindFocus();
    Notebook1->SetFocus();
  }
  WxButton1->Enable(open);
  WxButton3->Enable(open);
  for (wxWindow* control : waiting) {
    if (control != WxButton1 && control != WxButton3) control->Enable(idle);
  }
  if (idle && FocusBeforeTransfer != nullptr) {
    if (FindFocus() == Notebook1 && FocusBeforeTransfer->IsEnabled()) FocusBeforeTransfer->SetFocus();
    FocusBeforeTransfer = nullptr;
  }
  ShowMenuState();
}

void HID_TestFrm::TransferTimerTick(wxTimerEvent&) {
  if (!Transfers->Running() || !TransferDoing) return;
  SetStatus(TransferDoing());
  if (TransferCancelledText != nullptr && !CancelTransferButton->IsShown()) {
    PlaceCancelButton();
    CancelTransferButton->Show();
  }
}

void HID_TestFrm::CancelTransferClick(wxCommandEvent&) { CancelTransfer(); }

bool HID_TestFrm::CancelTransfer() {
  if (!Transfers->Running() || TransferCancelledText == nullptr) return false;
  // A Store that has begun writing is carried through: its outcome says how it ended.
  if (!Transfers->Cancel()) return true;
  TransferTimer->Stop();
  CancelTransferButton->Hide();
  SetStatus(TransferCancelledText);
  return true;
}

// At the right end of the status bar, inside it.
void HID_TestFrm::PlaceCancelButton() {
  const wxSize bar = WxStatusBar1->GetClientSize();
  const wxSize best = CancelTransferButton->GetBestSize();
  const int height = std::min(best.y, bar.y);
  CancelTransferButton->SetSize(bar.x - best.x - FromDIP(24), (bar.y - height) / 2, best.x, height);
}
