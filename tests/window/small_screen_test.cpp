// The frame on a screen too small for it (run on a 1024 x 600 display): it takes the work area,
// the top strip wraps so that each of its controls is in view, and every control of every page
// can be scrolled into view.
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include <utility>
#include <vector>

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

// The strip is wider than the screen: its last groups go to a second row, each control whole in
// the client area, none over another or over the notebook, the strip's controls still read
// left to right, row by row, in the order they stand in one row.
TEST_F(SmallScreen, EveryControlOfTheTopStripStaysInTheClientArea) {
  const wxRect client(frame->GetClientSize());
  ASSERT_LT(client.width, 1143) << "a client area narrower than the strip";
  std::vector<wxWindow*> strip;
  for (wxWindow* child : frame->GetChildren())
    if (child != frame->Notebook1 && !child->IsTopLevel() && dynamic_cast<wxStatusBar*>(child) == nullptr &&
        dynamic_cast<wxMenuBar*>(child) == nullptr)
      strip.push_back(child);
  ASSERT_EQ(strip.size(), 14u) << "four group boxes, the board list, eight buttons and the version";
  for (wxWindow* control : strip) {
    const wxRect rect = control->GetRect();
    EXPECT_TRUE(client.Contains(rect)) << control->GetName() << " at " << rect.x << "," << rect.y << " " << rect.width
                                       << "x" << rect.height << ", client " << client.width;
    EXPECT_LE(rect.GetBottom(), frame->Notebook1->GetRect().GetTop()) << control->GetName() << " over the notebook";
  }
  const std::pair<wxWindow*, wxWindow*> neighbours[] = {{frame->WxButton4, frame->WxButton71},
                                                        {frame->WxButton71, frame->TestInputsButton}};
  for (const auto& [left, right] : neighbours) {
    const wxRect a = left->GetRect();
    const wxRect b = right->GetRect();
    EXPECT_FALSE(a.Intersects(b)) << left->GetName() << " and " << right->GetName();
    EXPECT_TRUE(b.y > a.GetBottom() || (b.y == a.y && b.x > a.GetRight()))
        << right->GetName() << " after " << left->GetName();
  }
  EXPECT_GT(frame->TestInputsButton->GetPosition().y, frame->WxButton5->GetRect().GetBottom())
      << "Test inputs on a row of its own below";
}

}  // namespace
