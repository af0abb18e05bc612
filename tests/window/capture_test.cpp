// Key capture with real key events from the X server (XTest, real keycodes, UK layout), and
// with synthesised GTK key events.
#include <gtk/gtk.h>

#include <vector>

#include "files/frame_file_dialogs.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "x_keys_test.h"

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
      {"the left Windows key is not a modifier and stores no key",
       3,
       0x05,
       {{Act::Arm}, {Act::Press, kLeftWindows, 0x5B}},
       0x00,
       0x00,
       " "},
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

TEST_F(Capture, TwoArmedButtonsTheKeyGoesToTheSecond) {
  ClickButton(frame->WxButton7);
  ClickButton(frame->WxButton8);
  Press(kB, 'B');
  EXPECT_EQ(UsageID[1], 0x05);
  EXPECT_EQ(UsageID[0], 0x00);
  EXPECT_TRUE(Armed(frame->WxButton7)) << "the first stays highlighted";
  ClickButton(frame->WxButton7);
  EXPECT_FALSE(Armed(frame->WxButton7));
  EXPECT_EQ(KeyButton, 0);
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
      {"Ctrl+Z", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Z), 'Z', 0x01},
      {"Ctrl+Y", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Y), 'Y', 0x01},
      {"Ctrl+Q", kLeftCtrl, 0x11, XKeyboard::Code(KEY_Q), 'Q', 0x01},
      {"Ctrl+S", kLeftCtrl, 0x11, XKeyboard::Code(KEY_S), 'S', 0x01},
      {"F10", 0, 0, XKeyboard::Code(KEY_F10), 0x79, 0x00},
      {"Shift+F10", kLeftShift, 0x10, XKeyboard::Code(KEY_F10), 0x79, 0x02},
      {"Menu", 0, 0, XKeyboard::Code(KEY_COMPOSE), 0x5D, 0x00},
      {"Alt+F", kLeftAlt, 0x12, XKeyboard::Code(KEY_F), 'F', 0x04},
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
    EXPECT_EQ(UsageID[0], rvx51::UsageIdOfVirtualKey(c.virtualKey));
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
    {108, 38, 'A', true, false, true, 0x04, 0x04, " alt+A"},  // AltGr
    {0, 47, ';', false, false, false, 0x00, 0x33, " ;key"},
    {0, 87, WXK_NUMPAD_END, false, false, false, 0x00, 0x59, " Num1"},
    {62, 87, WXK_NUMPAD1, false, true, false, 0x02, 0x59, " shft+Num1"},
    {0, 133, WXK_ALT, false, false, false, 0x00, 0x00, " "},             // the left Windows key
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
