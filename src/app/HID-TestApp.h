#pragma once

#include <wx/app.h>

class HID_TestFrmApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
};
