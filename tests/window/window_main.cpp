// Hosts the window tests inside a real wx application and main loop under X.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "frame/gtk_style.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    ApplyCompactControlStyle();
    ApplyDialogDecorations();
    return true;
  }
};

// Turns a failed wx assertion into a non-fatal test failure at the assertion's own file and line,
// so the test body continues.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.c_str(), line) << "wx assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Must precede wxEntryStart, which uses the app set here; wxEntryCleanup deletes it.
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxSetAssertHandler(FailOnAssert);
  if (!wxTheApp->CallOnInit()) return 1;
  // OnRun is never called, so events are handled only when a test pumps them, as WaitUntil and
  // Flush do.
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
