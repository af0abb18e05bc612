// The window under a dark desktop theme (this test runs with GTK_THEME=Adwaita:dark): the texts
// drawn straight on the fixed light backgrounds stay dark, on screen as well as in their colours.
#include <wx/image.h>

#include <cstdlib>

#include "support/temp_dir.h"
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

// The darkest pixel of a rectangle of the screen as it is now shown.
class Screen {
 public:
  Screen() {
    Flush();
    const std::string file = dir_.File("screen.png");
    loaded_ = std::system(("import -window root " + file).c_str()) == 0 && image_.LoadFile(file, wxBITMAP_TYPE_PNG);
  }
  bool Loaded() const { return loaded_; }
  wxColour Darkest(const wxRect& rect) const {
    wxColour darkest = *wxWHITE;
    const wxRect area = rect.Intersect(wxRect(0, 0, image_.GetWidth(), image_.GetHeight()));
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
      for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
        const wxColour pixel(image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y));
        if (pixel.GetLuminance() < darkest.GetLuminance()) darkest = pixel;
      }
    return darkest;
  }

 private:
  rvx51::test::TempDir dir_;
  wxImage image_;
  bool loaded_ = false;
};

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
  EXPECT_EQ(texts.size(), 72u);
  EXPECT_EQ(boxes.size(), 27u);
  for (wxStaticText* text : texts) EXPECT_TRUE(IsDark(text->GetForegroundColour())) << text->GetName();
  for (wxStaticBox* box : boxes) EXPECT_TRUE(IsDark(box->GetForegroundColour())) << box->GetLabel();
  for (wxCheckBox* box : checkBoxes)
    if (!box->GetLabel().empty()) { EXPECT_TRUE(IsDark(box->GetForegroundColour())) << box->GetName(); }
  EXPECT_TRUE(IsDark(frame->Notebook1->GetForegroundColour())) << "the tab titles";
}

// Every static text, on each page in turn, draws dark pixels; so does the label of "Enable Switches".
TEST_F(DarkTheme, TextsAreDrawnDark) {
  wxInitAllImageHandlers();
  std::vector<wxStaticText*> texts;
  Collect(frame, texts);
  int seen = 0;
  for (int page = 0; page < 3; ++page) {
    frame->Notebook1->SetSelection(page);
    const Screen screen;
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
  EXPECT_EQ(seen, 72);
}

}  // namespace
