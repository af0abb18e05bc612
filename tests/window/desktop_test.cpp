// The frame on a real desktop: run by run_desktop.sh under weston (Wayland) and under openbox
// (X11 with a window manager that draws decorations). No seat or window manager is asked to
// give the window the keyboard.
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "choice_room.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "frame/control_show.h"
#include "frame/layout_tables.h"
#include "keys/frame_key_capture_state.h"
#include "model/frame_config_image_state.h"
#include "window_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keyboard.h"

namespace {

using namespace rvx51;

const wxSize kClientSize(layout::kClientWidth, layout::kClientHeight);  // above the status bar

// A board with a few channels and switch inputs in use, so that the screenshots show the longest
// choice items, key texts, and key buttons in use beside unused ones, the same from one run to
// the next. Its serial has 11 characters.
const char* const kSerial = "GLARESHIELD";

ConfigImage MixedImage() {
  ConfigImage image = FactoryImage();
  image.configuration[0] = 0x11;  // channel 1: encoder + pushbutton
  image.configuration[1] = 0x21;  // channel 2: encoder + switch
  image.configuration[2] = 0x20;  // channel 3: switches
  image.configuration[ConfigByte::KeystrokeLength] = 42;
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[48] = 0x20;  // switch input 1: switch (ON + OFF)
  image.configuration[49] = 0x10;  // switch input 2: pushbutton
  image.usageId[0] = 0x04;         // A
  image.modifier[1] = 0x01;
  image.usageId[1] = 0x3E;   // ctl+F5
  image.usageId[96] = 0x05;  // B
  return image;
}

// Waits until the compositor or window manager has configured the window: the client size
// stays the same for a while.
wxSize SettledClientSize(wxFrame* frame) {
  wxSize last = frame->GetClientSize();
  int same = 0;
  WaitUntil(
      [&] {
        const wxSize now = frame->GetClientSize();
        same = now == last ? same + 1 : 0;
        last = now;
        wxMilliSleep(20);
        return same >= 25;
      },
      10000);
  return last;
}

GtkAllocation AllocationOf(GtkWidget* widget) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  return allocation;
}

// A widget's allocation in the coordinates of another it lies in.
wxRect RectIn(GtkWidget* widget, GtkWidget* ancestor) {
  const GtkAllocation a = AllocationOf(widget);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, ancestor, 0, 0, &x, &y);
  return {x, y, a.width, a.height};
}

// Every shown control under window, as a rectangle in the frame's client area.
void ExpectInside(HID_TestFrm* frame, wxWindow* window, const wxRect& area) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShownOnScreen() || child->IsTopLevel() || child == frame->WxStatusBar1) continue;
    const wxRect rect(frame->ScreenToClient(child->GetScreenPosition()), child->GetSize());
    EXPECT_TRUE(area.Contains(rect)) << child->GetName() << " at " << rect.x << "," << rect.y << " " << rect.width
                                     << "x" << rect.height << " outside " << area.width << "x" << area.height;
    ExpectInside(frame, child, area);
  }
}

// Runs the screenshot command the runner gives (RVX51_SCREENSHOT), with the file to write
// (RVX51_SCREENSHOT_PREFIX and the name) appended.
void Screenshot(const std::string& name) {
  const char* command = std::getenv("RVX51_SCREENSHOT");
  const char* prefix = std::getenv("RVX51_SCREENSHOT_PREFIX");
  if (command == nullptr || prefix == nullptr) return;
  Flush();
  wxMilliSleep(300);
  Flush();
  const std::string line = std::string(command) + " " + prefix + name;
  EXPECT_EQ(std::system(line.c_str()), 0) << line;
}

class OnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    board = std::make_shared<SimulatedBoard>();
    board->serial = kSerial;
    board->SetImage(MixedImage());
    auto backend = std::make_unique<SimulatedBackend>();
    backend->Add(board);
    InstallBoardBackend(std::move(backend));
    frame = new HID_TestFrm(nullptr);
    frame->SetBackgroundColour(ColourOf(layout::kFrameBackground));  // as the program's start-up does
    frame->ShowAndStart();
  }
  void TearDown() override {
    frame->Close(true);
    Flush();
  }

  std::shared_ptr<SimulatedBoard> board;
  HID_TestFrm* frame = nullptr;
};

TEST_F(OnADesktop, ReadsTheBoardAtStartUpWithoutFocus) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000)) << "start-up never ran";
  EXPECT_EQ(TheImage, MixedImage());
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(frame->Selection->GetString(frame->Selection->GetSelection()), wxString(kSerial));
  EXPECT_EQ(frame->WxEdit1->GetValue(), "42");
}

TEST_F(OnADesktop, WholeNotebookAndStatusBarInsideTheWindow) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000));
  EXPECT_EQ(SettledClientSize(frame), kClientSize);

  // What GTK gave the content, not only what wx believes: the area the controls are placed in,
  // the status bar right below it, both inside the window's content box and its surface.
  GtkWidget* window = frame->GetHandle();
  GtkWidget* content = gtk_bin_get_child(GTK_BIN(window));
  GtkWidget* area = gtk_widget_get_parent(frame->Notebook1->GetHandle());
  GtkWidget* statusBar = frame->WxStatusBar1->GetHandle();
  const wxRect contentRect = RectIn(content, window);
  const wxRect areaRect = RectIn(area, window);
  const wxRect statusRect = RectIn(statusBar, window);
  EXPECT_EQ(areaRect.GetSize(), kClientSize);
  EXPECT_EQ(statusRect.y, areaRect.GetBottom() + 1);
  EXPECT_EQ(statusRect.width, kClientSize.x);
  EXPECT_GE(statusRect.height, 20);
  EXPECT_TRUE(contentRect.Contains(areaRect)) << "client area cut by the window";
  EXPECT_TRUE(contentRect.Contains(statusRect)) << "status bar cut by the window";
  const wxRect surface(0, 0, gdk_window_get_width(gtk_widget_get_window(window)),
                       gdk_window_get_height(gtk_widget_get_window(window)));
  EXPECT_TRUE(surface.Contains(contentRect))
      << "content larger than the window's surface " << surface.width << "x" << surface.height;

  const wxRect client(wxPoint(0, 0), kClientSize);
  // Page 4 with a few names, the longest a name may be among them.
  frame->NameField({1, INPUT_A})->SetValue("HDG knob");
  frame->NameField({2, INPUT_B})->SetValue("Gear lever");
  frame->NameField({16, INPUT_L})->SetValue("Autopilot altitude preselect, left side");
  for (int page = 0; page < 4; ++page) {
    frame->Notebook1->SetSelection(static_cast<std::size_t>(page));
    Flush();
    ExpectInside(frame, frame, client);
    Screenshot("page" + std::to_string(page + 1) + ".png");
  }
}

// The question before closing with changes, for a look at it on each desktop (its decorations
// and spacing are checked in the history test).
TEST_F(OnADesktop, TheCloseQuestion) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000));
  if (gdk_display_get_default_seat(gdk_display_get_default()) == nullptr)
    GTEST_SKIP() << "no seat: the toolkit cannot run a modal dialog here";
  SettledClientSize(frame);
  Choose(frame->FunctionChoice(1), 5);
  bool shown = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    for (GList* w = windows; w != nullptr; w = w->next)
      if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (dialog == nullptr) {
      timer.StartOnce(50);
      return;
    }
    shown = true;
    Screenshot("close-question.png");
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  });
  timer.StartOnce(50);
  EXPECT_FALSE(frame->Close());
  EXPECT_TRUE(shown);
}

// Every item of every choice, and the board's serial, fits the room the desktop's GTK gives the
// choice's text, at 8 pt or more.
TEST_F(OnADesktop, EveryChoiceItemFitsItsRoom) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000));
  SettledClientSize(frame);
  int items = 0;
  for (int page = 0; page < 2; ++page) {
    frame->Notebook1->SetSelection(static_cast<std::size_t>(page));
    Flush();
    std::vector<wxChoice*> choices;
    for (wxWindow* child : frame->Notebook1->GetPage(static_cast<std::size_t>(page))->GetChildren())
      if (auto* choice = dynamic_cast<wxChoice*>(child)) choices.push_back(choice);
    if (page == 0) choices.push_back(frame->Selection);
    for (wxChoice* choice : choices) {
      const ChoiceRoom measured = RoomOf(choice);
      EXPECT_GE(measured.points, 8.0) << choice->GetName();
      for (const ItemWidth& item : measured.items) {
        ++items;
        EXPECT_LE(item.extent, measured.room) << choice->GetName() << " \"" << item.item << "\"";
      }
    }
  }
  EXPECT_EQ(items, 16 * 7 + 16 * 8 + 16 * 3 + 1);
}

// The highlights as a person sees them: an armed key button, the key-set toggle of the board's
// key set, a number field whose text is not taken.
TEST_F(OnADesktop, ScreenshotsOfTheHighlights) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000));
  SettledClientSize(frame);
  ClickButton(frame->KeyButtonOfSlot(0));
  Screenshot("armed-page1.png");
  ClickButton(frame->KeyButtonOfSlot(0));
  ClickButton(frame->WxButton71);
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetValue("999");
  Screenshot("highlights-page3.png");
}

TEST_F(OnADesktop, StartUpRunsOnceWhenAnActivationComesFirst) {
  // An activation before the queued start-up: the activation starts the board's read (on a
  // worker), and the queued call then finds the work begun.
  wxActivateEvent activate(wxEVT_ACTIVATE, true, frame->GetId());
  frame->GetEventHandler()->ProcessEvent(activate);
  ASSERT_TRUE(InitFlag);
  ASSERT_TRUE(WaitUntil([this] { return !frame->Transfers->Running(); }, 10000));
  const int transfers = board->transferCalls;
  EXPECT_GT(transfers, 0);
  Flush();
  wxMilliSleep(200);
  Flush();
  EXPECT_EQ(board->transferCalls, transfers) << "the board was read again";
}

// Under a window manager (X11 only): the keyboard goes to another window with Alt held (Alt+Tab,
// whose releases the manager takes) or with Control held (the other window activated, as from a
// taskbar), the key released there, and Alt+Tab brings the keyboard back. The next key carries
// only what is held at its own press.
TEST_F(OnADesktop, NoModifierAfterAltTabToAnotherWindowAndBack) {
  ASSERT_TRUE(WaitUntil([this] { return InitFlag && !frame->Transfers->Running(); }, 10000));
  XKeyboard keyboard;
  if (!keyboard.Open()) GTEST_SKIP() << "no X display";
  const unsigned kAlt = XKeyboard::Code(KEY_LEFTALT), kCtrl = XKeyboard::Code(KEY_LEFTCTRL),
                 kTab = XKeyboard::Code(KEY_TAB), kF9 = XKeyboard::Code(KEY_F9);
  // A key the frame sees go down.
  const auto seen = [&](unsigned key) {
    const unsigned before = KeyDownsSeen;
    keyboard.Down(key);
    return WaitUntil([&] { return KeyDownsSeen != before; });
  };
  // Tab a moment after Alt, and Alt up a moment after Tab, as fingers do: openbox lets a Tab
  // that comes with Alt at once go by.
  const auto tabAndRelease = [&](const std::vector<unsigned>& held) {
    wxMilliSleep(200);
    keyboard.Down(kTab);
    keyboard.Up(kTab);
    wxMilliSleep(300);
    for (unsigned key : held) keyboard.Up(key);
    Flush();
  };
  const auto altTab = [&] {
    keyboard.Down(kAlt);
    tabAndRelease({kAlt});
  };
  XOtherWindow other;  // a new window: the manager gives it the keyboard
  ASSERT_TRUE(other.Open());
  if (!WaitUntil([this] { return !frame->IsActive(); }, 2000)) GTEST_SKIP() << "no window manager";
  altTab();
  ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); }, 5000)) << "Alt+Tab did not come to the frame";
  int slot = 0;
  for (const unsigned held : {kAlt, kCtrl}) {
    SCOPED_TRACE(held == kAlt ? "Alt held" : "Control held");
    ASSERT_TRUE(seen(held)) << "the frame never saw X keycode " << held;
    if (held == kAlt) {
      tabAndRelease({kAlt});
    } else {
      other.Activate();
      ASSERT_TRUE(WaitUntil([this] { return !frame->IsActive(); }, 5000));
      keyboard.Up(held);
    }
    ASSERT_TRUE(WaitUntil([this] { return !frame->IsActive(); }, 5000)) << "the keyboard stayed with the frame";
    altTab();
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); }, 5000)) << "Alt+Tab did not come back";
    ClickButton(frame->KeyButtonOfSlot(slot));
    ASSERT_TRUE(seen(kF9));
    keyboard.Up(kF9);
    Flush();
    EXPECT_EQ(frame->KeyButtonOfSlot(slot)->GetLabel(), " F9");
    EXPECT_EQ(TheImage.modifier[slot], 0x00);
    ++slot;
  }
}

}  // namespace
