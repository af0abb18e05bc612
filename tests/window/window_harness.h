#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <string>

#include "frame/HID-TestFrm.h"
#include "frame/process_state.h"
#include "frame/user_answers.h"

// Processes events until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxYield();
    wxMilliSleep(5);
  }
  return true;
}

inline void Flush() {
  for (int i = 0; i < 5; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

// Transfers run on a worker, and so do the background reads of every board that follow them:
// what a test looks at next is the outcome the window applied.
inline bool TransfersDone(HID_TestFrm* frame, int milliseconds = 15000) {
  return WaitUntil(
      [frame] { return frame->IsBeingDeleted() || (!frame->Transfers->Running() && !frame->QuietReads->Running()); },
      milliseconds);
}

// Sends a control's command event the way the control itself would, and waits for a transfer
// it started.
inline void Click(wxWindow* control, wxEventType type) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  wxWeakRef<wxWindow> frame(wxGetTopLevelParent(control));
  control->GetEventHandler()->ProcessEvent(event);
  if (auto* main = dynamic_cast<HID_TestFrm*>(frame.get()); main != nullptr) TransfersDone(main);
}

inline void ClickButton(wxButton* button) { Click(button, wxEVT_BUTTON); }

inline void SetCheck(wxCheckBox* box, bool on) {
  box->SetValue(on);
  Click(box, wxEVT_CHECKBOX);
}

inline void Choose(wxChoice* choice, int index) {
  choice->SetSelection(index);
  Click(choice, wxEVT_CHOICE);
}

inline std::string StatusText(HID_TestFrm* frame) { return frame->WxStatusBar1->GetStatusText(0).ToStdString(); }

// Each test gets a fresh frame over freshly reset process-wide state, shown and started as the
// program starts it.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    BeforeFrame();
    // A Fetch or a Load over changes asks first; a test of something else goes on as told, as a
    // person who meant it would. The question itself is the test of its own fixture.
    beforeFrame_ = ShowMessageDialog();
    if (goOnOverChanges) {
      ShowMessageDialog() = [inner = beforeFrame_](wxMessageDialog& dialog) {
        const bool replacing =
            !(dialog.GetMessageDialogStyle() & wxCANCEL) &&
            dialog.GetMessage() == "The pages hold changes that are not stored on a board or saved to a file.";
        return replacing ? wxID_YES : inner(dialog);
      };
    }
    frame = new HID_TestFrm(nullptr);
    frame->ShowAndStart();
    ASSERT_TRUE(WaitUntil([] { return InitFlag; })) << "the frame never started";
    // Start-up does not wait for the keyboard, but real key and pointer events need a window
    // that is up and has it (an X server without a window manager gives it at once).
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); })) << "the frame was never activated";
    if (WaitsForStartUp()) {
      ASSERT_TRUE(TransfersDone(frame)) << "the boards were never read";
    }
    Flush();
  }

  void TearDown() override {
    if (frame != nullptr && !frame->IsBeingDeleted()) frame->Close(true);
    Flush();
    frame = nullptr;
    ShowMessageDialog() = beforeFrame_;
  }

  // Runs after the state is reset and before the frame exists (e.g. to attach boards).
  virtual void BeforeFrame() {}
  // Whether SetUp waits for start-up's read of the boards.
  virtual bool WaitsForStartUp() const { return true; }

  HID_TestFrm* frame = nullptr;
  bool goOnOverChanges = true;  // set in BeforeFrame to see the question before a Fetch or a Load

 private:
  MessageAnswer beforeFrame_;
};
