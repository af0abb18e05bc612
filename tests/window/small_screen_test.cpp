// The frame on a screen too small for it (run on a 1024 x 600 display): it takes the work area,
// and every control of every page can be scrolled into view.
#include <wx/display.h>
#include <wx/scrolwin.h>

#include "window_harness.h"

namespace {

using SmallScreen = FrameTest;

// Whether the control lies whole inside its page's visible part.
bool Shown(wxWindow* control) { return wxRect(control->GetParent()->GetClientSize()).Contains(control->GetRect()); }

TEST_F(SmallScreen, TheWindowTakesTheWorkAreaAndEveryPageScrollsToItsLastControls) {
  const wxRect work = wxDisplay(frame).GetClientArea();
  ASSERT_LT(work.height, 645) << "a screen smaller than the window";
  EXPECT_TRUE(work.Contains(frame->GetRect())) << frame->GetRect().width << "x" << frame->GetRect().height;
  // The last row's function and the last column's key button, the parameters' last check box.
  const struct {
    wxPanel* HID_TestFrm::*page;
    wxWindow* (*last)(HID_TestFrm*);
  } pages[] = {
      {&HID_TestFrm::WxNoteBookPage1, [](HID_TestFrm* f) -> wxWindow* { return f->KeyButtonOfSlot(5 * 16 + 15); }},
      {&HID_TestFrm::WxNoteBookPage1, [](HID_TestFrm* f) -> wxWindow* { return f->FunctionChoice(16); }},
      {&HID_TestFrm::WxNoteBookPage2, [](HID_TestFrm* f) -> wxWindow* { return f->SwitchChoice(16); }},
  };
  for (const auto& page : pages) {
    auto* scrolled = dynamic_cast<wxScrolled<wxPanel>*>(frame->*page.page);
    ASSERT_NE(scrolled, nullptr);
    frame->Notebook1->SetSelection(static_cast<size_t>(frame->Notebook1->FindPage(frame->*page.page)));
    Flush();
    wxWindow* last = page.last(frame);
    EXPECT_FALSE(Shown(last)) << last->GetName() << " hidden before the page scrolls";
    scrolled->Scroll(10000, 10000);
    Flush();
    EXPECT_TRUE(Shown(last)) << last->GetName() << " scrolled into view";
    scrolled->Scroll(0, 0);
    Flush();
  }
}

}  // namespace
