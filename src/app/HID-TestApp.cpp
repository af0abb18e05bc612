#include "app/HID-TestApp.h"

#include "frame/HID-TestFrm.h"
#include "frame/gtk_style.h"

bool HID_TestFrmApp::OnInit() {
  ApplyCompactControlStyle();
  auto* frame = new HID_TestFrm(nullptr);
  frame->SetBackgroundColour(wxColour(220, 230, 250));
  SetTopWindow(frame);
  frame->Show();
  return true;
}

int HID_TestFrmApp::OnExit() { return 0; }
