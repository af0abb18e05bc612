// Testing the inputs with real key events from the X server (XTest, real keycodes): the key
// buttons of the inputs that send a combination are highlighted and named; and the marks of
// combinations that several inputs send. The Looks cases also run under the dark theme.
#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>

#include "frame/control_show.h"
#include "frame/layout_tables.h"
#include "model/frame_config_image_state.h"
#include "screen_shot.h"
#include "x_keys_test.h"

namespace {

using rvx51::Byte;

const wxColour kArmed(240, 200, 200);
const wxColour kHighlight(0, 110, 50);

constexpr unsigned kLeftCtrl = XKeyboard::Code(KEY_LEFTCTRL), kLeftShift = XKeyboard::Code(KEY_LEFTSHIFT),
                   kRightCtrl = XKeyboard::Code(KEY_RIGHTCTRL), kF5 = XKeyboard::Code(KEY_F5),
                   kF6 = XKeyboard::Code(KEY_F6), kEsc = XKeyboard::Code(KEY_ESC), kQ = XKeyboard::Code(KEY_Q),
                   kZ = XKeyboard::Code(KEY_Z), k5 = XKeyboard::Code(KEY_5), kUp = XKeyboard::Code(KEY_UP),
                   kTab = XKeyboard::Code(KEY_TAB);

const auto* const kUkLayout = ::testing::AddGlobalTestEnvironment(new LayoutForTheRun("gb"));

// Slots of the image below: channel 3 A UP = 2, A DOWN = 18, B UP = 34; channel 7 A UP = 6;
// switch 7 UP = 102, DOWN = 118.
class TestInputs : public XKeysTest {
 protected:
  void SetUp() override {
    XKeysTest::SetUp();
    TheImage = rvx51::InitialImage();
    for (int channel : {3, 7}) Configuration[channel - 1] = 0x20;
    Configuration[45] = 1;
    Configuration[48 + 6] = 0x20;
    Key(2, 0x01, 0x3E);    // ctl+F5
    Key(34, 0x00, 0x3F);   // F6 on channel 3 B UP,
    Key(102, 0x00, 0x3F);  // switch 7 UP
    Key(6, 0x00, 0x3F);    // and channel 7 A UP
    Key(118, 0x02, 0x14);  // shft+Q, only on page 2
    frame->UpdateButtons();
    Flush();
  }

  void Key(int slot, Byte modifier, Byte usage) {
    Modifier[slot] = modifier;
    UsageID[slot] = usage;
  }

  wxButton* Button(int slot) { return frame->KeyButtonOfSlot(slot); }
  bool Highlighted(int slot) {
    wxButton* b = Button(slot);
    return b->UseBackgroundColour() && b->GetBackgroundColour() == kHighlight && b->UseForegroundColour() &&
           b->GetForegroundColour() == *wxWHITE;
  }
  std::vector<int> HighlightedSlots() {
    std::vector<int> slots;
    for (int slot = 0; slot < 128; ++slot)
      if (Highlighted(slot)) slots.push_back(slot);
    return slots;
  }
  bool Armed(int slot) { return Button(slot)->UseBackgroundColour() && Button(slot)->GetBackgroundColour() == kArmed; }
};

// In the free area at the right of the top strip, inside the window and clear of every other control.
TEST_F(TestInputs, TheToggleStandsClearInTheTopStrip) {
  const wxRect toggle = frame->TestInputsButton->GetRect();
  EXPECT_EQ(toggle, wxRect(1023, 39, 110, 25));
  EXPECT_TRUE(wxRect(frame->GetClientSize()).Contains(toggle));
  for (wxWindow* child : frame->GetChildren()) {
    if (child == frame->TestInputsButton || !child->IsShown() || child == frame->WxStatusBar1) continue;
    EXPECT_FALSE(child->GetRect().Intersects(toggle)) << child->GetName();
  }
}

TEST_F(TestInputs, TurningOnDisarmsAndKeyButtonsDoNotArm) {
  ClickButton(Button(0));
  ClickButton(Button(2));
  ASSERT_TRUE(Armed(2));
  ASSERT_FALSE(Armed(0)) << "one armed button at a time";
  ClickTestInputs();
  EXPECT_TRUE(frame->TestInputsButton->GetValue());
  EXPECT_EQ(StatusText(frame), " Test: press an input on the board");
  EXPECT_EQ(KeyButton, 0);
  EXPECT_FALSE(Armed(2));
  // A key button clicked with the real mouse says why it does not arm and how to stop.
  wxUIActionSimulator mouse;
  mouse.MouseMove(Button(18)->GetScreenRect().GetPosition() + wxPoint(20, 10));
  Flush();
  mouse.MouseClick();
  ASSERT_TRUE(WaitUntil([&] {
    return StatusText(frame) == " Test: key buttons do not arm while testing; click Test inputs to stop";
  })) << StatusText(frame);
  EXPECT_FALSE(Armed(18));
  EXPECT_EQ(KeyButton, 0);
  mouse.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
  Flush();
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  EXPECT_EQ(UsageID[18], 0x00) << "nothing is captured";
  EXPECT_EQ(StatusText(frame), " Test: ctl+F5 is sent by channel 3 A UP or ON") << "still testing";
}

TEST_F(TestInputs, ACombinationNamesTheInputsThatSendIt) {
  ClickTestInputs();
  frame->Notebook1->SetSelection(2);
  const struct {
    const char* what;
    unsigned modifierKey;  // 0: none
    Byte modifierVirtualKey;
    unsigned key;
    Byte virtualKey;
    const char* status;
    std::vector<int> slots;
    int page;
  } cases[] = {
      {"one input", kLeftCtrl, 0x11, kF5, 0x74, " Test: ctl+F5 is sent by channel 3 A UP or ON", {2}, 0},
      {"the right Control key", kRightCtrl, 0x11, kF5, 0x74, " Test: ctl+F5 is sent by channel 3 A UP or ON", {2}, 0},
      {"three inputs",
       0,
       0,
       kF6,
       0x75,
       " Test: F6 is sent by channel 7 A UP or ON, channel 3 B UP or ON and switch 7 UP or ON",
       {6, 34, 102},
       0},
      {"none", 0, 0, kF5, 0x74, " Test: no input sends F5", {}, 0},
      {"only on page 2", kLeftShift, 0x10, kQ, 'Q', " Test: shft+Q is sent by switch 7 DOWN or OFF", {118}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.modifierKey != 0)
      PressWith(c.modifierKey, c.modifierVirtualKey, c.key, c.virtualKey);
    else
      Press(c.key, c.virtualKey);
    EXPECT_EQ(StatusText(frame), c.status);
    EXPECT_EQ(HighlightedSlots(), c.slots) << "the last combination's inputs only";
    EXPECT_EQ(frame->Notebook1->GetSelection(), c.page);
  }
  EXPECT_EQ(TheImage.usageId[2], 0x3E) << "testing never changes the image";
}

// F13 to F24 count by their position, whatever keysym the keymap gives them (XF86Tools for F13).
TEST_F(TestInputs, F13ToF24ByTheirPosition) {
  Key(18, 0x01, 0x68);  // ctl+F13 on channel 3 A DOWN
  Key(34, 0x00, 0x73);  // F24 on channel 3 B UP
  frame->UpdateButtons();
  ClickTestInputs();
  const unsigned kF13 = 191, kF24 = 202;
  PressWith(kLeftCtrl, 0x11, kF13, 0x7C);
  EXPECT_EQ(StatusText(frame), " Test: ctl+F13 is sent by channel 3 A DOWN or OFF");
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{18});
  Press(kF24, 0x87);
  EXPECT_EQ(StatusText(frame), " Test: F24 is sent by channel 3 B UP or ON");
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{34});
}

TEST_F(TestInputs, TwoInputsAndTheDefaultKeySet) {
  Key(102, 0x01, 0x3E);
  frame->UpdateButtons();
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  EXPECT_EQ(StatusText(frame), " Test: ctl+F5 is sent by channel 3 A UP or ON and switch 7 UP or ON");
  EXPECT_EQ(HighlightedSlots(), (std::vector<int>{2, 102}));

  ClickButton(frame->WxButton71);  // the board's default keys for page 1; the toggle works while testing
  EXPECT_EQ(Configuration[42], 1);
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  EXPECT_EQ(StatusText(frame), " Test: ctl+F5 is sent by switch 7 UP or ON");
  EXPECT_EQ(frame->Notebook1->GetSelection(), 1);
  Press(kF5, 0x74);
  EXPECT_EQ(StatusText(frame), " Test: no input of page 2 sends F5; page 1 sends the board's default keys");
  EXPECT_TRUE(HighlightedSlots().empty());
}

TEST_F(TestInputs, AModifierAloneAndRepeatsChangeNothing) {
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  const std::string said = StatusText(frame);
  Press(kLeftShift, 0x10);
  Press(kRightCtrl, 0x11);
  EXPECT_EQ(StatusText(frame), said);
  EXPECT_EQ(HighlightedSlots(), (std::vector<int>{2}));

  // A press of the key held, as the keyboard's repeat sends it.
  Down(kF6, 0x75);
  EXPECT_EQ(HighlightedSlots(), (std::vector<int>{6, 34, 102}));
  frame->SetStatus("shown");
  Down(kF6, 0x75);
  EXPECT_EQ(StatusText(frame), " shown") << "a repeat is no new input";
  Up(kF6);
  Down(kF6, 0x75);
  EXPECT_EQ(StatusText(frame), " Test: F6 is sent by channel 7 A UP or ON, channel 3 B UP or ON and switch 7 UP or ON")
      << "a new press after a release counts";
  Up(kF6);
}

// No key reaches a control or fires anything: every key is a test input.
TEST_F(TestInputs, KeysReachNoControl) {
  ClickTestInputs();
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetFocus();
  Flush();
  const wxString before = frame->WxEdit1->GetValue();
  const Byte stored = Configuration[40];
  Press(k5, '5');
  EXPECT_EQ(frame->WxEdit1->GetValue(), before);
  EXPECT_EQ(Configuration[40], stored);
  EXPECT_EQ(StatusText(frame), " Test: no input sends 5");
  Press(kTab, 0x09);
  EXPECT_TRUE(frame->WxEdit1->HasFocus()) << "Tab moves no focus";

  frame->Notebook1->SetSelection(0);
  frame->FunctionChoice(1)->SetFocus();
  Flush();
  Press(kUp, 0x26);
  EXPECT_EQ(frame->FunctionChoice(1)->GetSelection(), 6);
  EXPECT_EQ(Configuration[0], 0);

  PressWith(kLeftCtrl, 0x11, kQ, 'Q');
  EXPECT_EQ(StatusText(frame), " Test: no input sends ctl+Q");
  Press(kEsc, 0x1B);
  EXPECT_EQ(StatusText(frame), " Test: no input sends Esc");
  EXPECT_TRUE(frame->IsShown());
  EXPECT_FALSE(frame->IsBeingDeleted());
}

TEST_F(TestInputs, TurningOffEndsTheHighlightAndKeysGoOnAgain) {
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  ASSERT_EQ(HighlightedSlots(), (std::vector<int>{2}));
  ClickTestInputs();
  EXPECT_FALSE(frame->TestInputsButton->GetValue());
  EXPECT_EQ(StatusText(frame), " Test ended");
  EXPECT_TRUE(HighlightedSlots().empty());
  EXPECT_FALSE(Button(2)->UseBackgroundColour());
  Press(kF6, 0x75);
  EXPECT_EQ(StatusText(frame), " Test ended");
  ClickButton(Button(18));
  EXPECT_TRUE(Armed(18));
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  EXPECT_EQ(UsageID[18], 0x3E) << "captured again";
}

// The Board menu's check item turns testing on and off as the toggle does, and both show it.
TEST_F(TestInputs, TheMenuItemAndTheToggleKeepInStep) {
  wxMenuBar* bar = frame->GetMenuBar();
  const auto choose = [&](bool checked) {
    // As the toolkit does for a check item chosen: the mark flips, then the event carries it.
    bar->Check(HID_TestFrm::ID_TESTINPUTS, checked);
    wxCommandEvent event(wxEVT_MENU, HID_TestFrm::ID_TESTINPUTS);
    event.SetInt(checked);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  };
  ClickTestInputs();
  EXPECT_TRUE(bar->IsChecked(HID_TestFrm::ID_TESTINPUTS));
  choose(false);
  EXPECT_FALSE(frame->TestingInputs);
  EXPECT_FALSE(frame->TestInputsButton->GetValue());
  EXPECT_EQ(StatusText(frame), " Test ended");
  choose(true);
  EXPECT_TRUE(frame->TestingInputs);
  EXPECT_TRUE(frame->TestInputsButton->GetValue());
  EXPECT_EQ(StatusText(frame), " Test: press an input on the board");
  ClickTestInputs();
  EXPECT_FALSE(bar->IsChecked(HID_TestFrm::ID_TESTINPUTS));
}

// The key's position counts, not what the layout prints on it: on a French keyboard the key
// left of W types 'a' and sits where the UK layout has Q.
class FrenchLayout : public TestInputs {
 protected:
  void TearDown() override {
    SetKeyboardLayout("gb");
    TestInputs::TearDown();
  }
};

TEST_F(FrenchLayout, TheKeyCountsByPosition) {
  Key(18, 0x00, 0x14);
  frame->UpdateButtons();
  ASSERT_TRUE(SetKeyboardLayout("fr"));
  ASSERT_EQ(keyboard.Keysym(kQ), static_cast<KeySym>(XK_a)) << "not the French layout";
  ClickTestInputs();
  Press(kQ, 'Q');
  EXPECT_EQ(StatusText(frame), " Test: Q is sent by channel 3 A DOWN or OFF");
  EXPECT_EQ(HighlightedSlots(), (std::vector<int>{18}));
}

// Marks of combinations that several inputs send: their own text colour and a tooltip line.
class SharedKeys : public TestInputs {
 protected:
  bool Marked(int slot) {
    wxButton* b = Button(slot);
    return b->UseForegroundColour() && !b->UseBackgroundColour() && b->GetForegroundColour() != *wxWHITE;
  }
  std::vector<int> MarkedSlots() {
    std::vector<int> slots;
    for (int slot = 0; slot < 128; ++slot)
      if (Marked(slot)) slots.push_back(slot);
    return slots;
  }
  wxString Tooltip(int slot) { return Button(slot)->GetToolTipText(); }
  wxString ColumnTooltip(int column) { return rvx51::layout::kKeyColumnTooltip[column - 1]; }
};

TEST_F(SharedKeys, MarkedWithTheOtherInputsInTheirTooltips) {
  EXPECT_EQ(MarkedSlots(), (std::vector<int>{6, 34, 102}));
  EXPECT_EQ(Tooltip(6), ColumnTooltip(1) + "\nAlso sent by channel 3 B UP or ON and switch 7 UP or ON");
  EXPECT_EQ(Tooltip(34), ColumnTooltip(3) + "\nAlso sent by channel 7 A UP or ON and switch 7 UP or ON");
  EXPECT_EQ(Tooltip(102), "Also sent by channel 7 A UP or ON and channel 3 B UP or ON") << "page 2 has no own tooltip";
  EXPECT_EQ(Tooltip(2), ColumnTooltip(1));
  EXPECT_EQ(Tooltip(118), "");
}

// Inputs named on page 4 go by their names: in the tooltips of their own key buttons and those
// of the others that send their keys, and in what a test input says.
TEST_F(SharedKeys, NamedInputsGoByTheirNames) {
  frame->NameField({3, rvx51::INPUT_A})->SetValue("HDG knob");
  frame->NameField({7, rvx51::INPUT_L})->SetValue("Gear");
  EXPECT_EQ(Tooltip(2), "HDG knob: channel 3 A UP or ON\n" + ColumnTooltip(1));
  EXPECT_EQ(Tooltip(6), ColumnTooltip(1) + "\nAlso sent by channel 3 B UP or ON and Gear (switch 7 UP or ON)");
  EXPECT_EQ(Tooltip(102), "Gear: switch 7 UP or ON\nAlso sent by channel 7 A UP or ON and channel 3 B UP or ON");
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  EXPECT_EQ(StatusText(frame), " Test: ctl+F5 is sent by HDG knob (channel 3 A UP or ON)");
  Press(kF6, 0x75);
  EXPECT_EQ(StatusText(frame),
            " Test: F6 is sent by channel 7 A UP or ON, channel 3 B UP or ON and Gear (switch 7 UP or ON)");
}

// An undo takes a mark away with the capture that made it; while testing, Ctrl+Z is a test input.
TEST_F(SharedKeys, AnUndoTakesTheMarkAwayAndTestingUndoesNothing) {
  History.Reset(TheImage);  // the image the fixture made is where the history starts
  ClickButton(Button(18));
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  ASSERT_EQ(MarkedSlots(), (std::vector<int>{2, 6, 18, 34, 102}));
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kZ, 'Z');
  EXPECT_EQ(StatusText(frame), " Test: no input sends ctl+Z");
  EXPECT_EQ(UsageID[18], 0x3E) << "nothing undone while testing";
  ClickTestInputs();
  PressWith(kLeftCtrl, 0x11, kZ, 'Z');
  ASSERT_TRUE(WaitUntil([] { return UsageID[18] == 0; })) << "Ctrl+Z undoes the capture";
  EXPECT_EQ(MarkedSlots(), (std::vector<int>{6, 34, 102}));
}

TEST_F(SharedKeys, FollowCapturesAndEveryChangeOfUse) {
  // A capture makes ctl+F5 shared.
  ClickButton(Button(18));
  PressWith(kLeftCtrl, 0x11, kF5, 0x74);
  ASSERT_EQ(UsageID[18], 0x3E);
  EXPECT_EQ(MarkedSlots(), (std::vector<int>{2, 6, 18, 34, 102}));
  EXPECT_EQ(Tooltip(2), ColumnTooltip(1) + "\nAlso sent by channel 3 A DOWN or OFF");
  EXPECT_EQ(Tooltip(18), ColumnTooltip(2) + "\nAlso sent by channel 3 A UP or ON");

  // An armed button shows as armed, not marked; captured again, the mark goes with the combination.
  ClickButton(Button(18));
  EXPECT_TRUE(Armed(18));
  EXPECT_EQ(Button(18)->GetForegroundColour(), kTextOnFixedBackground) << "the armed text, not the mark";
  Press(kF5, 0x74);
  EXPECT_EQ(MarkedSlots(), (std::vector<int>{6, 34, 102}));
  EXPECT_EQ(Tooltip(2), ColumnTooltip(1));

  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<int> marked;
  } changes[] = {
      {"switch 7 without function", [&] { Choose(frame->SwitchChoice(7), 2); }, {6, 34}},
      {"switch 7 back", [&] { Choose(frame->SwitchChoice(7), 1); }, {6, 34, 102}},
      {"switches off", [&] { SetCheck(frame->WxCheckBox33, false); }, {6, 34}},
      {"channel 7 as single encoder still sends A UP", [&] { Choose(frame->FunctionChoice(7), 0); }, {6, 34}},
      {"channel 3 as single encoder no longer B UP", [&] { Choose(frame->FunctionChoice(3), 0); }, {}},
      {"switches on again", [&] { SetCheck(frame->WxCheckBox33, true); }, {6, 102}},
      {"the board's default keys for page 1", [&] { ClickButton(frame->WxButton71); }, {}},
      {"own keys again", [&] { ClickButton(frame->WxButton71); }, {6, 102}},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_EQ(MarkedSlots(), c.marked) << c.what;
  }
  EXPECT_EQ(Tooltip(34), ColumnTooltip(3));
}

// Readable under the theme the run uses (also run under the dark theme): the highlight of a test
// input against its own background, the mark against the theme's button; both drawn on screen.
using Looks = TestInputs;

TEST_F(Looks, HighlightAndMarksAreReadableAndUnlikeCapture) {
  wxInitAllImageHandlers();
  EXPECT_GE(Contrast(kHighlight, *wxWHITE), 4.5);
  EXPECT_GE(Contrast(kArmed, kHighlight), 3.0) << "unlike the pink of an armed button";

  Key(18, 0x01, 0x3E);  // ctl+F5 on channel 3 A UP and A DOWN
  Key(50, 0x00, 0x14);  // Q on channel 3 B DOWN only
  frame->UpdateButtons();
  ClickTestInputs();
  Press(kF6, 0x75);  // highlights channel 7 A UP, channel 3 B UP, switch 7 UP
  frame->Notebook1->SetSelection(0);
  const ScreenShot screen;
  ASSERT_TRUE(screen.Loaded()) << "import (imagemagick) could not take the screen";
  if (const char* dir = std::getenv("RVX51_SCREENSHOTS"))
    screen.Image().SaveFile(wxString(dir) + "/test-inputs" + (std::getenv("GTK_THEME") ? "-dark" : "") + ".png",
                            wxBITMAP_TYPE_PNG);

  const Drawn highlighted = DrawnColours(screen, Button(34)->GetScreenRect());
  EXPECT_LT(Contrast(highlighted.background, kHighlight), 1.1) << highlighted.background.GetAsString(wxC2S_HTML_SYNTAX);
  EXPECT_GE(Contrast(highlighted.text, highlighted.background), 4.5);

  const Drawn plain = DrawnColours(screen, Button(50)->GetScreenRect());
  const Drawn marked = DrawnColours(screen, Button(18)->GetScreenRect());
  SCOPED_TRACE(testing::Message() << "button " << plain.background.GetAsString(wxC2S_HTML_SYNTAX) << ", text "
                                  << plain.text.GetAsString(wxC2S_HTML_SYNTAX) << ", mark "
                                  << marked.text.GetAsString(wxC2S_HTML_SYNTAX));
  EXPECT_LT(Contrast(marked.background, plain.background), 1.1) << "the mark keeps the theme's button";
  EXPECT_GE(Contrast(marked.text, marked.background), 4.5);
  EXPECT_GE(Contrast(Button(18)->GetForegroundColour(), marked.background), 4.5);
  const auto distance = [](const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
  };
  EXPECT_GT(distance(marked.text, plain.text), 120) << "a text colour of its own";
}

}  // namespace
