/*
 * Declares the wxWidgets application class and its command-line usage text.
 */
#pragma once

#include <wx/app.h>

extern const char kAppUsage[];

class HID_TestFrmApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
};
