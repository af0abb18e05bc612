// Key capture with real key events from the X server (XTest, real keycodes, UK layout), and
// with synthesised GTK key events.
#include <gtk/gtk.h>

#include <vector>

#include "files/frame_file_dialogs.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "x_keys_test.h"
// After the X headers' macros, as they are.
#include <gdk/gdkx.h>

namespace {

const wxColour kArmed(240, 200, 200);

// X keycodes of the keys pressed below.
constexpr unsigned kLeftCtrl = XKeyboard::Code(KEY_LEFTCTRL), kLeftShift = XKeyboard::Code(KEY_LEFTSHIFT),
                   kAltGr = XKeyboard::Code(KEY_RIGHTALT), kLeftWindows = XKeyboard::Code(KEY_LEFTMETA),
                   kF5 = XKeyboard::Code(KEY_F5), kEsc = XKeyboard::Code(KEY_ESC), kA = XKeyboard::Code(KEY_A),
                   kB = XKeyboard::Code(KEY_B), kC = XKeyboard::Code(KEY_C), k2 = XKeyboard::Code(KEY_2),
                   k0 = XKeyboard::Code(KEY_0), k5 = XKeyboard::Code(KEY_5);
// F13, F20 and F24, whose keysyms in Debian's keymap are XF86Tools, XF86AudioMicMute and none.
constexpr unsigned kF13 = 191, kF20 = XKeyboard::Code(KEY_F20), kF24 = 202;
static_assert(kF13 == XKeyboard::Code(KEY_F13) && kF24 == XKeyboard::Code(KEY_F24));

const auto* const kUkLayout = ::testing::AddGlobalTestEnvironment(new LayoutForTheRun("gb"));

class Capture : public XKeysTest {
 protected:
  void SetUp() override {
    XKeysTest::SetUp();
    ASSERT_EQ(keyboard.Keysym(kAltGr), static_cast<KeySym>(XK_ISO_Level3_Shift)) << "not the UK layout";
    for (int channel = 1; channel <= 16; ++channel) Choose(frame->FunctionChoice(channel), 5);
  }

  bool Armed(wxButton* button) { return button->UseBackgroundColour() && button->GetBackgroundColour() == kArmed; }
};

// One capture: the steps run in order, and the last key pressed is the one the slot takes.
enum class Act {
  Arm,          // click the slot's key button, on page 1
  Down,         // a key goes down (and the window sees it)
  Up,           // and comes up
  Press,        // down and up
  StillArmed,   // the slot is still armed and highlighted, its key not yet taken
  Refused,      // the key was not taken: the status names it, the slot is still armed
  Reactivate,   // the window loses the keyboard and gets it back
  InTextField,  // the keyboard goes to the keystroke length field on page 3
};

struct KeyStep {
  Act act;
  unsigned key = 0;  // X keycode
  rvx51::Byte virtualKey = 0;
};

struct CaptureCase {
  const char* what;
  int slot;
  rvx51::Byte usageBefore;
  std::vector<KeyStep> steps;
  rvx51::Byte modifier;
  rvx51::Byte usageId;
  const char* label;
};

TEST_F(Capture, TheSlotTakesTheLastKeyWithTheModifiersHeld) {
  const CaptureCase cases[] = {
      {"Ctrl+Shift+F5 into slot 18",
       18,
       0,
       {{Act::Arm},
        {Act::StillArmed},
        {Act::Down, kLeftCtrl, 0x11},
        {Act::Down, kLeftShift, 0x10},
        {Act::Press, kF5, 0x74},
        {Act::Up, kLeftShift},
        {Act::Up, kLeftCtrl}},
       0x03,
       0x3E,
       " ctl+shft+F5"},
      {"Shift alone waits, then Shift+A",
       0,
       0,
       {{Act::Arm}, {Act::Down, kLeftShift, 0x10}, {Act::StillArmed}, {Act::Press, kA, 'A'}, {Act::Up, kLeftShift}},
       0x02,
       0x04,
       " shft+A"},
      {"AltGr alone waits and is forgotten when released: AltGr is the right Alt key, a modifier",
       0,
       0,
       {{Act::Arm}, {Act::Press, kAltGr, 0x12}, {Act::StillArmed}, {Act::Press, kA, 'A'}},
       0x00,
       0x04,
       " A"},
      {"AltGr held with a key is Alt",
       0,
       0,
       {{Act::Arm}, {Act::Down, kAltGr, 0x12}, {Act::Press, kA, 'A'}, {Act::Up, kAltGr}},
       0x04,
       0x04,
       " alt+A"},
      {"the left Windows key is not a modifier and has no usage: refused, the next key lands",
       3,
       0x05,
       {{Act::Arm},
        {Act::Press, kLeftWindows, 0x5B},
        {Act::Refused},
        {Act::Down, kLeftShift, 0x10},
        {Act::Press, kLeftWindows, 0x5B},
        {Act::Refused},
        {Act::Press, kB, 'B'},
        {Act::Up, kLeftShift}},
       0x02,
       0x05,
       " shft+B"},
      {"keypad Enter is a key of its own",
       3,
       0,
       {{Act::Arm}, {Act::Press, XKeyboard::Code(KEY_KPENTER), 0x0D}},
       0x00,
       0x58,
       " NumEnter"},
      {"the menu key is Application",
       3,
       0,
       {{Act::Arm}, {Act::Press, XKeyboard::Code(KEY_COMPOSE), 0x5D}},
       0x00,
       0x65,
       " App"},
      {"Ctrl held across the click on the key button",
       4,
       0,
       {{Act::Down, kLeftCtrl, 0x11}, {Act::Arm}, {Act::Press, kF5, 0x74}, {Act::Up, kLeftCtrl}},
       0x01,
       0x3E,
       " ctl+F5"},
      {"F13 by its position, whatever the keymap calls it",
       2,
       0,
       {{Act::Arm}, {Act::Down, kLeftCtrl, 0x11}, {Act::Press, kF13, 0x7C}, {Act::Up, kLeftCtrl}},
       0x01,
       0x68,
       " ctl+F13"},
      {"F20, which desktops often take for the microphone",
       2,
       0,
       {{Act::Arm}, {Act::Press, kF20, 0x83}},
       0x00,
       0x6F,
       " F20"},
      {"F24, the last", 2, 0, {{Act::Arm}, {Act::Press, kF24, 0x87}}, 0x00, 0x73, " F24"},
      {"Escape is stored like any key and closes nothing",
       1,
       0,
       {{Act::Arm}, {Act::Press, kEsc, 0x1B}},
       0x00,
       0x29,
       " Esc"},
      {"a modifier held before the window had the keyboard counts: the frame never saw its press",
       0,
       0,
       {{Act::Down, kLeftShift, 0x10}, {Act::Reactivate}, {Act::Arm}, {Act::Press, kA, 'A'}, {Act::Up, kLeftShift}},
       0x02,
       0x04,
       " shft+A"},
      {"a modifier pressed and released in a text field is not held later",
       0,
       0,
       {{Act::InTextField},
        {Act::Press, kLeftCtrl, 0x11},
        {Act::Press, kAltGr, 0x12},
        {Act::Arm},
        {Act::Press, kA, 'A'}},
       0x00,
       0x04,
       " A"},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.what);
    wxButton* const button = frame->KeyButtonOfSlot(c.slot);
    Modifier[c.slot] = 0x00;
    UsageID[c.slot] = c.usageBefore;
    frame->UpdateButtons();
    for (const KeyStep& step : c.steps) {
      switch (step.act) {
        case Act::Arm:
          frame->Notebook1->SetSelection(0);
          ClickButton(button);
          break;
        case Act::Down: Down(step.key, step.virtualKey); break;
        case Act::Up: Up(step.key); break;
        case Act::Press: Press(step.key, step.virtualKey); break;
        case Act::StillArmed:
          EXPECT_EQ(KeyButton, c.slot + 1);
          EXPECT_TRUE(Armed(button));
          EXPECT_EQ(UsageID[c.slot], c.usageBefore);
          break;
        case Act::Refused:
          EXPECT_EQ(KeyButton, c.slot + 1);
          EXPECT_TRUE(Armed(button));
          EXPECT_EQ(UsageID[c.slot], c.usageBefore);
          EXPECT_EQ(Modifier[c.slot], 0x00);
          EXPECT_EQ(StatusText(frame), " Key not available on the board: Super_L");
          break;
        case Act::Reactivate: {
          wxActivateEvent away(wxEVT_ACTIVATE, false);
          frame->GetEventHandler()->ProcessEvent(away);
          wxActivateEvent back(wxEVT_ACTIVATE, true);
          frame->GetEventHandler()->ProcessEvent(back);
          break;
        }
        case Act::InTextField:
          frame->Notebook1->SetSelection(2);
          frame->WxEdit1->SetFocus();
          Flush();
          break;
      }
    }
    EXPECT_EQ(KeyButton, 0);
    EXPECT_EQ(Modifier[c.slot], c.modifier);
    EXPECT_EQ(UsageID[c.slot], c.usageId);
    EXPECT_EQ(button->GetLabel(), c.label);
    EXPECT_FALSE(wxString(StatusText(frame)).StartsWith(" Key not available")) << "a key taken ends the refusal";
    EXPECT_FALSE(Armed(button));
    EXPECT_TRUE(frame->IsShown());
  }
}

TEST_F(Capture, ClickingTheArmedButtonAgainCancels) {
  UsageID[2] = 0x05;
  frame->UpdateButtons();
  ClickButton(frame->WxButton9);
  ClickButton(frame->WxButton9);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_FALSE(Armed(frame->WxButton9));
  Press(kC, 'C');
  EXPECT_EQ(UsageID[2], 0x05);
  EXPECT_EQ(frame->WxButton9->GetLabel(), " B");
}

// Arming a second button takes the highlight off the first: one pink button, the one waiting.
TEST_F(Capture, OneArmedButtonTheKeyGoesToTheLast) {
  ClickButton(frame->WxButton7);
  ClickButton(frame->WxButton8);
  EXPECT_FALSE(Armed(frame->WxButton7));
  EXPECT_TRUE(Armed(frame->WxButton8));
  ClickButton(frame->WxButton7);
  EXPECT_EQ(KeyButton, 1) << "a click on the first arms it again";
  EXPECT_FALSE(Armed(frame->WxButton8));
  ClickButton(frame->WxButton8);
  Press(kB, 'B');
  EXPECT_EQ(UsageID[1], 0x05);
  EXPECT_EQ(UsageID[0], 0x00);
  for (int slot = 0; slot < rvx51::kKeySlots; ++slot) EXPECT_FALSE(Armed(frame->KeyButtonOfSlot(slot))) << slot;
  EXPECT_EQ(KeyButton, 0);
}

bool AMenuIsOpen();

// The modifiers are those down at the key's own key-down, whatever became of earlier releases:
// a menu or another window may take them.
TEST_F(Capture, NoModifierThatIsNotHeld) {
  const unsigned kLeftAlt = XKeyboard::Code(KEY_LEFTALT), kF9 = XKeyboard::Code(KEY_F9);
  // Alt+F opens the File menu, which takes Alt's release; Escape twice closes it.
  Down(kLeftAlt, 0x12);
  keyboard.Down(XKeyboard::Code(KEY_F));
  ASSERT_TRUE(WaitUntil(AMenuIsOpen)) << "Alt+F opened no menu";
  keyboard.Up(XKeyboard::Code(KEY_F));
  Up(kLeftAlt);
  for (int i = 0; i < 2; ++i) {
    keyboard.Down(kEsc);
    keyboard.Up(kEsc);
    Flush();
  }
  ASSERT_TRUE(WaitUntil([] { return !AMenuIsOpen(); }));
  ClickButton(frame->WxButton7);
  Press(kF9, 0x78);
  EXPECT_EQ(frame->WxButton7->GetLabel(), " F9");
  EXPECT_EQ(Modifier[0], 0x00);

  // Alt and Control held while the keyboard goes to another window (without a window manager it
  // follows the pointer), released there.
  const wxPoint inside = wxGetMousePosition();
  Down(kLeftAlt, 0x12);
  Down(kLeftCtrl, 0x11);
  wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
  Flush();
  wxMilliSleep(100);
  Up(kLeftCtrl);
  Up(kLeftAlt);
  wxUIActionSimulator().MouseMove(inside);
  Flush();
  wxMilliSleep(100);
  ClickButton(frame->WxButton7);
  Press(kF9, 0x78);
  EXPECT_EQ(frame->WxButton7->GetLabel(), " F9");
  EXPECT_EQ(Modifier[0], 0x00);
}

// Alt or Control held while another client's window takes the keyboard, as Alt+Tab gives it to
// one, and released there; then the keyboard comes back.
TEST_F(Capture, NoModifierReleasedInAnotherWindow) {
  const unsigned kLeftAlt = XKeyboard::Code(KEY_LEFTALT), kF9 = XKeyboard::Code(KEY_F9);
  XOtherWindow other;
  ASSERT_TRUE(other.Open());
  const Window frameWindow = GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle()));
  const std::pair<unsigned, rvx51::Byte> held[] = {{kLeftAlt, 0x12}, {kLeftCtrl, 0x11}};
  for (const auto& [key, virtualKey] : held) {
    SCOPED_TRACE(virtualKey);
    Down(key, virtualKey);
    other.TakeFocus();
    ASSERT_TRUE(WaitUntil([this] { return !frame->IsActive(); })) << "the frame kept the keyboard";
    Up(key);
    other.Focus(frameWindow);
    ASSERT_TRUE(WaitUntil([this] { return frame->IsActive(); })) << "the keyboard never came back";
    Modifier[1] = 0x05;
    ClickButton(frame->WxButton8);
    Press(kF9, 0x78);
    EXPECT_EQ(frame->WxButton8->GetLabel(), " F9");
    EXPECT_EQ(Modifier[1], 0x00);
  }
}

// Every key of a 105-key ISO keyboard's main block, number row, navigation block and keypad, by
// the X keycode of its position: the usage of the key at that position, whatever the layout
// prints on it (dead keys and keys the layout cannot translate included).
struct PositionKey {
  unsigned xKeycode;
  rvx51::Byte usageId;
  const char* label;
};
// clang-format off
const PositionKey kIsoKeyboard[] = {
    {9, 0x29, " Esc"}, {67, 0x3A, " F1"}, {68, 0x3B, " F2"}, {69, 0x3C, " F3"}, {70, 0x3D, " F4"},
    {71, 0x3E, " F5"}, {72, 0x3F, " F6"}, {73, 0x40, " F7"}, {74, 0x41, " F8"}, {75, 0x42, " F9"},
    {76, 0x43, " F10"}, {95, 0x44, " F11"}, {96, 0x45, " F12"},
    {49, 0x35, " ^key"}, {10, 0x1E, " 1"}, {11, 0x1F, " 2"}, {12, 0x20, " 3"}, {13, 0x21, " 4"}, {14, 0x22, " 5"},
    {15, 0x23, " 6"}, {16, 0x24, " 7"}, {17, 0x25, " 8"}, {18, 0x26, " 9"}, {19, 0x27, " 0"}, {20, 0x2D, " -_key"},
    {21, 0x2E, " =+key"}, {22, 0x2A, " Bspc"},
    {23, 0x2B, " Tab"}, {24, 0x14, " Q"}, {25, 0x1A, " W"}, {26, 0x08, " E"}, {27, 0x15, " R"}, {28, 0x17, " T"},
    {29, 0x1C, " Y"}, {30, 0x18, " U"}, {31, 0x0C, " I"}, {32, 0x12, " O"}, {33, 0x13, " P"}, {34, 0x2F, " [key"},
    {35, 0x30, " ]key"}, {36, 0x28, " Enter"},
    {66, 0x39, " CapL"}, {38, 0x04, " A"}, {39, 0x16, " S"}, {40, 0x07, " D"}, {41, 0x09, " F"}, {42, 0x0A, " G"},
    {43, 0x0B, " H"}, {44, 0x0D, " J"}, {45, 0x0E, " K"}, {46, 0x0F, " L"}, {47, 0x33, " ;key"},
    {48, 0x34, " '@key"}, {51, 0x32, " #~key"},
    {94, 0x64, " \\|key"}, {52, 0x1D, " Z"}, {53, 0x1B, " X"}, {54, 0x06, " C"}, {55, 0x19, " V"},
    {56, 0x05, " B"}, {57, 0x11, " N"}, {58, 0x10, " M"}, {59, 0x36, " ,<key"}, {60, 0x37, " .>key"},
    {61, 0x38, " /?key"},
    {65, 0x2C, " Spc"}, {135, 0x65, " App"},
    {107, 0x46, " PrtSc"}, {78, 0x47, " ScrL"}, {127, 0x48, " Pause"},
    {118, 0x49, " Ins"}, {110, 0x4A, " Home"}, {112, 0x4B, " PgUp"}, {119, 0x4C, " Del"}, {115, 0x4D, " End"},
    {117, 0x4E, " PgDn"}, {111, 0x52, " Up"}, {113, 0x50, " Left"}, {116, 0x51, " Down"}, {114, 0x4F, " Right"},
    {77, 0x53, " NumL"}, {106, 0x54, " Num/"}, {63, 0x55, " Num*"}, {82, 0x56, " Num-"}, {86, 0x57, " Num+"},
    {104, 0x58, " NumEnter"}, {79, 0x5F, " Num7"}, {80, 0x60, " Num8"}, {81, 0x61, " Num9"}, {83, 0x5C, " Num4"},
    {84, 0x5D, " Num5"}, {85, 0x5E, " Num6"}, {87, 0x59, " Num1"}, {88, 0x5A, " Num2"}, {89, 0x5B, " Num3"},
    {90, 0x62, " Num0"}, {91, 0x63, " Num."},
};
// clang-format on

TEST_F(Capture, EveryKeyByItsPositionUnderEveryLayout) {
  for (const char* layout : {"us", "de", "gb"}) {
    ASSERT_TRUE(SetKeyboardLayout(layout));
    for (const PositionKey& key : kIsoKeyboard) {
      SCOPED_TRACE(std::string(layout) + " X keycode " + std::to_string(key.xKeycode));
      UsageID[0] = 0;
      Modifier[0] = 0;
      ClickButton(frame->WxButton7);
      PressKey(key.xKeycode);
      EXPECT_EQ(KeyButton, 0);
      EXPECT_EQ(UsageID[0], key.usageId);
      EXPECT_EQ(Modifier[0], 0x00);
      EXPECT_EQ(frame->WxButton7->GetLabel(), key.label);
    }
    // The lock keys back as they were: each was pressed once.
    for (unsigned lock : {66u, 77u, 78u}) PressKey(lock);
  }
}

// Keyboard only: Tab walks page 1 as it reads, row by row, reaching each row's key buttons in
// turn; Shift+Tab walks back the same way; Space or Enter on a key button arms it as a click does.
TEST_F(Capture, TabReachesTheKeyButtonsRowByRowAndSpaceOrEnterArms) {
  const unsigned kTab = XKeyboard::Code(KEY_TAB), kSpace = XKeyboard::Code(KEY_SPACE);
  Choose(frame->FunctionChoice(2), 1);  // channel 2: a function with fewer key columns
  frame->Notebook1->SetSelection(0);
  frame->FunctionChoice(1)->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->FunctionChoice(1); }));
  const auto step = [&](bool back) {
    wxWindow* before = wxWindow::FindFocus();
    if (back) keyboard.Down(kLeftShift);
    keyboard.Down(kTab);
    keyboard.Up(kTab);
    if (back) keyboard.Up(kLeftShift);
    WaitUntil([&] { return wxWindow::FindFocus() != before; });
    return wxWindow::FindFocus();
  };
  std::vector<wxWindow*> expected;  // the enabled key buttons of page 1, row by row
  for (int channel = 1; channel <= 16; ++channel)
    for (int column = 1; column <= 6; ++column) {
      wxButton* button = frame->KeyButtonOfSlot(rvx51::KeySlot(column, channel));
      if (button->IsEnabled()) expected.push_back(button);
    }
  std::vector<wxWindow*> walked, keyButtons;
  int pressesToTheFirst = 0;
  while (walked.size() < 400 && keyButtons.size() < expected.size()) {
    walked.push_back(step(false));
    if (std::find(expected.begin(), expected.end(), walked.back()) != expected.end())
      keyButtons.push_back(walked.back());
    if (keyButtons.empty()) ++pressesToTheFirst;
  }
  EXPECT_EQ(keyButtons, expected);
  EXPECT_LT(pressesToTheFirst, 8) << "channel 1's key buttons come with channel 1's row";
  for (auto at = walked.rbegin() + 1; at != walked.rend(); ++at) ASSERT_EQ(step(true), *at) << "Shift+Tab";

  UsageID[0] = 0;
  ASSERT_EQ(wxWindow::FindFocus(), walked.front());
  while (wxWindow::FindFocus() != frame->KeyButtonOfSlot(0)) step(false);
  PressKey(kSpace);
  ASSERT_TRUE(WaitUntil([&] { return KeyButton == 1; })) << "Space arms the focused key button";
  Press(kTab, 0x09);
  EXPECT_EQ(UsageID[0], 0x2B) << "and the next key, Tab too, is captured";
  frame->KeyButtonOfSlot(16)->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->KeyButtonOfSlot(16); }));
  PressKey(XKeyboard::Code(KEY_ENTER));
  ASSERT_TRUE(WaitUntil([&] { return KeyButton == 17; })) << "Enter arms it too";
  Press(kEsc, 0x1B);
  EXPECT_EQ(UsageID[16], 0x29);
}

// While a slot is armed every combination goes to the capture: shortcuts, the keys that open the
// menu bar and a menu's mnemonic are stored like any other, and nothing else happens.
struct Combination {
  const char* name;
  unsigned held;  // X keycode of a modifier key held, 0 for none
  rvx51::Byte heldVirtualKey;
  unsigned key;
  rvx51::Byte virtualKey;
  rvx51::Byte modifier;
  rvx51::Byte usageId;
};

bool AMenuIsOpen() {
  GList* windows = gtk_window_list_toplevels();
  bool open = false;
  for (GList* w = windows; w != nullptr; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) open = true;
  }
  g_list_free(windows);
  return open;
}

TEST_F(Capture, EveryCombinationIsCapturedWhileArmed) {
  const unsigned kLeftAlt = XKeyboard::Code(KEY_LEFTALT);
  const Combination combinations[] = {
      {"Ctrl+Z", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Z), 'Z', 0x01, 0x1D},
      {"Ctrl+Y", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Y), 'Y', 0x01, 0x1C},
      {"Ctrl+Q", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Q), 'Q', 0x01, 0x14},
      {"Ctrl+S", kLeftCtrl, 0x11, XKeyboard::Code(KEY_S), 'S', 0x01, 0x16},
      {"F10", 0, 0, XKeyboard::Code(KEY_F10), 0x79, 0x00, 0x43},
      {"Shift+F10", kLeftShift, 0x10, XKeyboard::Code(KEY_F10), 0x79, 0x02, 0x43},
      {"Menu", 0, 0, XKeyboard::Code(KEY_COMPOSE), 0x5D, 0x00, 0x65},
      {"Alt+F", kLeftAlt, 0x12, XKeyboard::Code(KEY_F), 'F', 0x04, 0x09},
  };
  int dialogs = 0;
  const FileDialogAnswer saved = ShowFileDialog();
  ShowFileDialog() = [&](wxFileDialog&) -> std::optional<wxString> {
    ++dialogs;
    return std::nullopt;
  };
  Choose(frame->WxChoice2, 6);  // a step to undo, were Ctrl+Z not captured
  for (const Combination& c : combinations) {
    SCOPED_TRACE(c.name);
    UsageID[0] = 0x2C;
    Modifier[0] = 0x07;
    ClickButton(frame->WxButton7);
    ASSERT_EQ(KeyButton, 1);
    if (c.held != 0) Down(c.held, c.heldVirtualKey);
    Press(c.key, c.virtualKey);
    if (c.held != 0) Up(c.held);
    Flush();
    EXPECT_EQ(KeyButton, 0);
    EXPECT_EQ(Modifier[0], c.modifier);
    EXPECT_EQ(UsageID[0], c.usageId);
    EXPECT_FALSE(Armed(frame->WxButton7));
    EXPECT_EQ(History.UndoName(), "key channel 1 A UP or ON") << "nothing was undone or redone";
    EXPECT_FALSE(AMenuIsOpen());
    EXPECT_EQ(dialogs, 0) << "no file dialog";
    EXPECT_TRUE(frame->IsShown()) << "the frame did not close";
  }
  ShowFileDialog() = saved;
}

// Unarmed, keys reach the focused text field, which stores each value typed that is in range;
// a text out of range takes the edit back to the value from before it.
TEST_F(Capture, TypingIntoATextFieldStoresEachValueInRange) {
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetFocus();
  frame->WxEdit1->SelectAll();
  Flush();
  const int before = Configuration[40];
  const struct {
    unsigned key;
    rvx51::Byte virtualKey;
    const char* text;
    int stored;  // -1: the value from before the edit
  } typed[] = {{k2, '2', "2", 2}, {k5, '5', "25", 25}, {k0, '0', "250", 250}, {k0, '0', "2500", -1}};
  for (const auto& t : typed) {
    Press(t.key, t.virtualKey);
    EXPECT_EQ(frame->WxEdit1->GetValue(), t.text);
    EXPECT_EQ(Configuration[40], t.stored < 0 ? before : t.stored) << t.text;
  }
  EXPECT_EQ(StatusText(frame), " Length must be 1 ... 250");
}

// Slots of page 2, up to the last one, slot 127.
TEST_F(Capture, IntoPageTwoSlots) {
  SetCheck(frame->WxCheckBox33, true);
  Choose(frame->WxChoice25, 1);
  Choose(frame->WxChoice48, 1);
  frame->Notebook1->SetSelection(1);
  Flush();
  ClickButton(frame->WxButton72);
  EXPECT_EQ(KeyButton, 97);
  Press(kB, 'B');
  EXPECT_EQ(UsageID[96], 0x05);
  EXPECT_EQ(frame->WxButton72->GetLabel(), " B");
  ClickButton(frame->WxButton135);
  EXPECT_EQ(KeyButton, 128);
  Down(kLeftShift, 0x10);
  Press(kF5, 0x74);
  Up(kLeftShift);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_EQ(Modifier[127], 0x02);
  EXPECT_EQ(UsageID[127], 0x3E);
  EXPECT_EQ(frame->WxButton135->GetLabel(), " shft+F5");
  EXPECT_EQ(UsageID[126], 0x00);
}

// Synthesised events carry what GTK reports: the keyval as raw code, the X keycode as flags, and
// Control and Alt flags for AltGr. A modifier key held is pressed first, by its own event.
struct HardwareKey {
  unsigned heldKey;  // X keycode of a modifier key held, 0 for none
  unsigned xKeycode;
  int wxKey;
  bool ctrl, shift, alt;
  rvx51::Byte modifier;
  rvx51::Byte usageId;
  const char* label;
};

const HardwareKey kHardwareKeys[] = {
    {0, 38, 'A', false, false, false, 0x00, 0x04, " A"},
    {37, 71, WXK_F5, true, false, false, 0x01, 0x3E, " ctl+F5"},
    {64, 9, WXK_ESCAPE, false, false, true, 0x04, 0x29, " alt+Esc"},
    // No GDK press behind a synthesised event: its flags count as they are.
    {108, 38, 'A', true, false, true, 0x05, 0x04, " alt+ctl+A"},
    {0, 47, ';', false, false, false, 0x00, 0x33, " ;key"},
    {0, 87, WXK_NUMPAD_END, false, false, false, 0x00, 0x59, " Num1"},
    {62, 87, WXK_NUMPAD1, false, true, false, 0x02, 0x59, " shft+Num1"},
    {0, 24, 'A', false, false, false, 0x00, 0x14, " Q"},                 // AZERTY 'A' sits where UK has Q
    {0, 0, WXK_F12, true, true, true, 0x07, 0x45, " alt+ctl+shft+F12"},  // no hardware code: the toolkit's
};

class HardwareKeys : public FrameTest, public ::testing::WithParamInterface<HardwareKey> {
 protected:
  void Send(int wxKey, unsigned xKeycode, bool ctrl, bool shift, bool alt) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = wxKey;
    event.m_rawCode = 0;
    event.m_rawFlags = xKeycode;
    event.SetControlDown(ctrl);
    event.SetShiftDown(shift);
    event.SetAltDown(alt);
    frame->GetEventHandler()->ProcessEvent(event);
  }
};

TEST_P(HardwareKeys, StoreThePhysicalKey) {
  const HardwareKey& k = GetParam();
  Choose(frame->WxChoice1, 5);
  ClickButton(frame->WxButton7);
  if (k.heldKey != 0) {
    Send(WXK_NONE, k.heldKey, false, false, false);
    EXPECT_EQ(KeyButton, 1);
  }
  Send(k.wxKey, k.xKeycode, k.ctrl, k.shift, k.alt);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_EQ(Modifier[0], k.modifier);
  EXPECT_EQ(UsageID[0], k.usageId);
  EXPECT_EQ(frame->WxButton7->GetLabel(), k.label);
}

INSTANTIATE_TEST_SUITE_P(Table, HardwareKeys, ::testing::ValuesIn(kHardwareKeys));

}  // namespace
