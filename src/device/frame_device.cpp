// Finding boards, selecting one, and moving the image to and from it.
#include "device/frame_device_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/status_texts.h"
#include "model/image_state.h"

using namespace rvx51;

namespace {
int MemberHit = 0;
// SerialText reads up to the first NUL, so at most 15 characters fit.
wchar_t Serial[16] = {};
}  // namespace

int BoardCount() { return MemberHit; }
wxString SerialText() { return wxString(Serial); }
// A NUL in front is enough: SerialText then gives an empty string, whatever follows it.
void ReleaseSerial() { Serial[0] = L'\0'; }
void CloseSelectedBoard() {}
void ResetDeviceState() {
  MemberHit = 0;
  ReleaseSerial();
}

void HID_TestFrm::HIDInit() {
  CloseSelectedBoard();
  Selection->Clear();
  MemberHit = 0;
  // A press of WxButton5 comes through here too, so whatever Configuration held before it is lost.
  Configuration.fill(0);
  WxButton1->Disable();
  WxButton3->Disable();
  SetStatus(status::kNoDevice);
}

void HID_TestFrm::ReadFeatureReports() {}

void HID_TestFrm::SelectionSelected(wxCommandEvent&) {}

void HID_TestFrm::WxButton5Click(wxCommandEvent&) { HIDInit(); }

void HID_TestFrm::WxButton3Click(wxCommandEvent&) {
  if (MemberHit > 0)
    ReadFeatureReports();
  else
    SetStatus(status::kNoDevice);
}

void HID_TestFrm::WxButton1Click(wxCommandEvent&) {}
