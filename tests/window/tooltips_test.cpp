// Every control shows its own tooltip under a real pointer (xdotool), inside a group box or
// not, enabled or disabled, on every page and in the top strip.
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "window_harness.h"

namespace {

// The text of the tooltip GTK shows now, "" when none is shown.
std::string ShownTooltip() {
  std::string text;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w != nullptr; w = w->next) {
    auto* window = GTK_WIDGET(w->data);
    if (!gtk_widget_get_mapped(window) || gtk_window_get_window_type(GTK_WINDOW(window)) != GTK_WINDOW_POPUP ||
        std::string(G_OBJECT_TYPE_NAME(window)) != "GtkTooltipWindow")
      continue;
    GtkWidget* found = window;
    while (found != nullptr && GTK_IS_CONTAINER(found) && !GTK_IS_LABEL(found)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(found));
      GtkWidget* next = nullptr;
      for (GList* c = children; c != nullptr && next == nullptr; c = c->next)
        if (gtk_widget_get_visible(GTK_WIDGET(c->data))) next = GTK_WIDGET(c->data);
      g_list_free(children);
      found = next;
    }
    if (found != nullptr && GTK_IS_LABEL(found)) text = gtk_label_get_text(GTK_LABEL(found));
  }
  g_list_free(windows);
  return text;
}

void MovePointer(const wxPoint& at) {
  const std::string line = "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
  ASSERT_EQ(std::system(line.c_str()), 0) << "xdotool is needed";
}

// The tooltip shown once the pointer comes to a point of the screen from outside the window.
std::string TooltipAt(HID_TestFrm* frame, const wxPoint& at) {
  Flush();
  EXPECT_GT(frame->GetScreenPosition().y, 10);
  MovePointer(wxPoint(2, 2));  // off the window
  EXPECT_TRUE(WaitUntil([] { return ShownTooltip().empty(); }, 3000));
  // A pointer coming in from outside moves on: GTK starts its tooltip timer on a motion inside.
  MovePointer(at);
  Flush();
  MovePointer(at + wxPoint(1, 0));
  std::string shown;
  WaitUntil([&] { return !(shown = ShownTooltip()).empty(); }, 4000);
  return shown;
}

struct Hovered {
  const char* name;
  int page;        // the page shown while hovering (1 ... 4)
  wxPoint offset;  // where in the control, from its top left corner
  const char* tooltip;
};

const Hovered kHovered[] = {
    // In a group box on page 1, and its neighbours outside any
    {"WxButton7", 1, {60, 11}, "Keycode for CLOCKWISE turn of primary encoder or pushbutton/switch ON"},
    {"WxButton88", 1, {60, 11}, "Keycode for ANTI-CLOCKWISE turn of primary encoder or switch OFF"},
    {"WxChoice9", 1, {50, 11}, "Function selection for this channel"},
    {"WxChoice24", 1, {20, 11}, "Reduction of encoder pulses on this channel"},
    {"WxCheckBox1", 1, {8, 8}, "Discard phase B changes  of encoder on this channel"},
    {"WxCheckBox32", 1, {8, 8}, "Enable Overrun feature of encoder on this channel"},
    // The top strip: disabled buttons without a board, the choice, the version text
    {"WxButton5", 1, {37, 12}, "Re-Enumerate USB devices"},
    {"WxButton3", 1, {37, 12}, "Read configuration from encoder board"},
    {"WxButton1", 1, {37, 12}, "Write configuration to encoder board"},
    {"Selection", 1, {40, 11}, "Modules found"},
    {"WxButton71", 1, {60, 12}, "Toggle between fixed and custom key layout"},
    {"WxStaticText7", 1, {5, 5}, "Version number of Configuration program"},
    // Page 2, which has no tooltip of its own
    {"WxCheckBox33", 2, {8, 8}, "select switch inputs or LED outputs"},
    // Page 3
    {"WxEdit1", 3, {25, 9}, "Duration of key held down"},
    {"WxEdit3", 3, {25, 9}, "repetition rate for autorepeat"},
    {"WxStaticText6", 3, {5, 5}, "Firmware version of USB board"},
    {"WxStaticText72", 3, {3, 5}, "switch input 'L'"},
    // Page 4: a name field says what its input does, its column's header which input it names
    {"WxEdit8", 4, {120, 11}, "No function"},
    {"WxEdit67", 4, {120, 11}, "LED output: Enable Switches is off"},
    {"WxStaticText92", 4, {10, 5}, "switch input 'L'"},
};

class Tooltip : public FrameTest, public ::testing::WithParamInterface<Hovered> {};

TEST_P(Tooltip, OfTheControlUnderThePointer) {
  const Hovered& h = GetParam();
  frame->Notebook1->SetSelection(static_cast<std::size_t>(h.page - 1));
  wxWindow* control = wxWindow::FindWindowByName(h.name, frame);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(TooltipAt(frame, control->GetScreenPosition() + h.offset), h.tooltip)
      << h.name << (control->IsEnabled() ? " (enabled)" : " (disabled)");
}

INSTANTIATE_TEST_SUITE_P(Controls, Tooltip, ::testing::ValuesIn(kHovered),
                         [](const auto& param) { return std::string(param.param.name); });

// Where no control is, the page's own tooltip, as before.
using TooltipOfPage = FrameTest;
TEST_F(TooltipOfPage, ShownBesideTheControls) {
  frame->Notebook1->SetSelection(0);
  EXPECT_EQ(TooltipAt(frame, frame->WxNoteBookPage1->GetScreenPosition() + wxPoint(4, 250)),
            "Configuration page for input channels");
}

// A serial longer than the board list shows whole in its tooltip, under the list's own text; the
// tooltip follows the selection however it changes.
class TooltipOfBoardList : public FrameTest {
 protected:
  void BeforeFrame() override {
    auto backend = std::make_unique<rvx51::SimulatedBackend>();
    for (const char* serial : {"SHORT", "GLARESHIELD-LFT"}) {
      auto board = std::make_shared<rvx51::SimulatedBoard>();
      board->serial = serial;
      backend->Add(board);
    }
    InstallBoardBackend(std::move(backend));
  }
};

TEST_F(TooltipOfBoardList, NamesTheSelectedSerialWhole) {
  frame->Notebook1->SetSelection(0);
  ASSERT_EQ(frame->Selection->GetString(frame->Selection->GetSelection()), "GLARESHIELD-LFT");
  const wxPoint over = frame->Selection->GetScreenPosition() + wxPoint(40, 11);
  EXPECT_EQ(TooltipAt(frame, over), "Modules found\nGLARESHIELD-LFT");
  frame->Selection->SetSelection(0);
  EXPECT_EQ(TooltipAt(frame, over), "Modules found\nSHORT");
  frame->Selection->Clear();
  EXPECT_EQ(TooltipAt(frame, over), "Modules found");
}

}  // namespace
