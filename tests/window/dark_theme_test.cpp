// The window under a dark desktop theme (this test runs with GTK_THEME=Adwaita:dark): the texts
// drawn straight on the fixed light backgrounds stay dark, on screen as well as in their colours.
#include "screen_shot.h"
#include "window_harness.h"

namespace {

bool IsDark(const wxColour& colour) { return colour.GetLuminance() < 0.35; }

template <typename Control>
void Collect(wxWindow* window, std::vector<Control*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* control = dynamic_cast<Control*>(child)) out.push_back(control);
    Collect(child, out);
  }
}

using DarkTheme = FrameTest;

TEST_F(DarkTheme, TheThemeIsDark) {
  EXPECT_FALSE(IsDark(wxStaticText::GetClassDefaultAttributes().colFg))
      << "run with GTK_THEME=Adwaita:dark: a plain label must default to a light text";
}

TEST_F(DarkTheme, TextsOnTheFixedBackgroundsAreDark) {
  std::vector<wxStaticText*> texts;
  std::vector<wxStaticBox*> boxes;
  std::vector<wxCheckBox*> checkBoxes;
  Collect(frame, texts);
  Collect(frame, boxes);
  Collect(frame, checkBoxes);
  EXPECT_EQ(texts.size(), 175u);
  EXPECT_EQ(boxes.size(), 27u);
  for (wxStaticText* text : texts) EXPECT_TRUE(IsDark(text->GetForegroundColour())) << text->GetName();
  for (wxStaticBox* box : boxes) EXPECT_TRUE(IsDark(box->GetForegroundColour())) << box->GetLabel();
  for (wxCheckBox* box : checkBoxes)
    if (!box->GetLabel().empty()) {
      EXPECT_TRUE(IsDark(box->GetForegroundColour())) << box->GetName();
    }
  EXPECT_TRUE(IsDark(frame->Notebook1->GetForegroundColour())) << "the tab titles";
}

// Every static text, on each page in turn, draws dark pixels; so does the label of "Enable Switches".
TEST_F(DarkTheme, TextsAreDrawnDark) {
  wxInitAllImageHandlers();
  std::vector<wxStaticText*> texts;
  Collect(frame, texts);
  int seen = 0;
  for (int page = 0; page < 4; ++page) {
    frame->Notebook1->SetSelection(page);
    const ScreenShot screen;
    ASSERT_TRUE(screen.Loaded()) << "import (imagemagick) could not take the screen";
    for (wxStaticText* text : texts) {
      if (!text->IsShownOnScreen() || (page > 0 && text->GetParent() == frame)) continue;
      ++seen;
      const wxColour darkest = screen.Darkest(text->GetScreenRect());
      EXPECT_TRUE(IsDark(darkest)) << text->GetName() << " \"" << text->GetLabel() << "\" drawn no darker than "
                                   << darkest.GetAsString(wxC2S_HTML_SYNTAX);
    }
    if (page == 1) {
      // The label, right of the box itself.
      wxRect label = frame->WxCheckBox33->GetScreenRect();
      label.x += 20;
      label.width -= 20;
      EXPECT_TRUE(IsDark(screen.Darkest(label))) << "Enable Switches";
    }
  }
  EXPECT_EQ(seen, 175);
}

}  // namespace
