// Start-up, first activation and shutdown of the main frame.
#include "app/ready_report.h"
#include "device/frame_device_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/process_state.h"
#include "keys/capture_state.h"
#include "model/image_state.h"

using namespace rvx51;

void ResetProcessState() {
  InitFlag = false;
  TheImage = InitialImage();
  KeyButton = 0;
  keyCode = 0;
  keyRawCode = 0;
  keyModifier = 0;
  ButtonText.clear();
  HeldModifiers.Clear();
  TestKeyHeld.Clear();
  ResetDeviceState();
}

void HID_TestFrm::SetStatus(const wxString& text) { WxStatusBar1->SetStatusText(text, 0); }

void HID_TestFrm::HID_TestFrmActivate(wxActivateEvent& event) {
  // Keys released while another window has the keyboard never reach this one.
  if (!event.GetActive()) {
    HeldModifiers.Clear();
    TestKeyHeld.Clear();
  }
  if (InitFlag) return;
  WxCheckBox33->SetValue(false);
  DisableAltButtons();
  HIDInit();
  ClearConfiguration(TheImage, BoardCount() > 0);
  InitFlag = true;
  // The timer follows boards plugged in later, so it runs with or without a board.
  WxTimer1->Start(500);
  if (BoardCount() > 0) {
    ReadFeatureReports();
  } else {
    Configuration[ConfigByte::KeystrokeLength] = 10;
    Configuration[ConfigByte::KeystrokePause] = 5;
    // Show what Save would write, then the placeholder for the missing firmware version.
    UpdateButtons();
    WxStaticText6->SetLabel(wxT("-.-.-.-"));
  }
  // Simulated board files that were refused at start-up: say so rather than list fewer boards silently.
  if (!BackendMessages().empty()) SetStatus(" " + BackendMessages().front());
  ReportReadyIfAsked();
}

void HID_TestFrm::Shutdown() {
  ReleaseSerial();
  CloseSelectedBoard();
  WxOpenFileDialog1->Destroy();
  WxOpenFileDialog1 = nullptr;
  WxSaveFileDialog1->Destroy();
  WxSaveFileDialog1 = nullptr;
  delete WxTimer1;
  WxTimer1 = nullptr;
  Destroy();
}

void HID_TestFrm::OnClose(wxCloseEvent&) {
  if (WxTimer1 != nullptr) Shutdown();
}

void HID_TestFrm::WxButton4Click(wxCommandEvent&) { Close(true); }

void HID_TestFrm::WxTimer1Timer0(wxTimerEvent&) { FollowBoards(); }

void HID_TestFrm::Notebook1PageChanged(wxBookCtrlEvent&) {}
