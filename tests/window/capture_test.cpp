// Key capture with real key events from the X server, and with synthesised GTK key events.
#include <wx/uiaction.h>

#include "keys/capture_state.h"
#include "model/image_state.h"
#include "window_harness.h"

namespace {

const wxColour kArmed(240, 200, 200);

class Capture : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    frame->Raise();
    // Without a window manager the key focus follows the pointer: keep it over the frame.
    sim.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
    Flush();
    for (int channel = 1; channel <= 16; ++channel) Choose(frame->FunctionChoice(channel), 5);
  }

  void Press(int key, int modifiers = wxMOD_NONE) {
    sim.Char(key, modifiers);
    Flush();
  }

  bool Armed(wxButton* button) { return button->UseBackgroundColour() && button->GetBackgroundColour() == kArmed; }

  wxUIActionSimulator sim;
};

TEST_F(Capture, CtrlShiftF5IntoSlot18) {
  ClickButton(frame->WxButton17);
  EXPECT_EQ(KeyButton, 19);
  EXPECT_TRUE(Armed(frame->WxButton17));
  Press(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_TRUE(WaitUntil([] { return KeyButton == 0; }));
  EXPECT_EQ(Modifier[18], 0x03);
  EXPECT_EQ(UsageID[18], 0x3E);
  EXPECT_EQ(frame->WxButton17->GetLabel(), " ctl+shft+F5");
  EXPECT_FALSE(Armed(frame->WxButton17));
}

TEST_F(Capture, ShiftAloneWaitsThenShiftA) {
  ClickButton(frame->WxButton7);
  sim.KeyDown(WXK_SHIFT);
  Flush();
  EXPECT_EQ(KeyButton, 1) << "a modifier alone keeps the slot armed";
  sim.Char('a', wxMOD_SHIFT);
  sim.KeyUp(WXK_SHIFT);
  Flush();
  EXPECT_EQ(KeyButton, 0);
  EXPECT_EQ(Modifier[0], 0x02);
  EXPECT_EQ(UsageID[0], 0x04);
  EXPECT_EQ(frame->WxButton7->GetLabel(), " shft+A");
}

TEST_F(Capture, EscapeIsStoredLikeAnyKey) {
  ClickButton(frame->WxButton8);
  Press(WXK_ESCAPE);
  EXPECT_EQ(UsageID[1], 0x29);
  EXPECT_EQ(frame->WxButton8->GetLabel(), " Esc");
  EXPECT_TRUE(frame->IsShown()) << "Escape closes nothing";
}

TEST_F(Capture, TheWindowsKeyStoresNoKey) {
  UsageID[3] = 0x05;
  ClickButton(frame->WxButton10);
  Press(WXK_WINDOWS_LEFT);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_EQ(UsageID[3], 0x00);
  EXPECT_EQ(Modifier[3], 0x00);
  EXPECT_EQ(frame->WxButton10->GetLabel(), " ");
}

TEST_F(Capture, ClickingTheArmedButtonAgainCancels) {
  UsageID[2] = 0x05;
  frame->UpdateButtons();
  ClickButton(frame->WxButton9);
  ClickButton(frame->WxButton9);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_FALSE(Armed(frame->WxButton9));
  Press('C');
  EXPECT_EQ(UsageID[2], 0x05);
  EXPECT_EQ(frame->WxButton9->GetLabel(), " B");
}

TEST_F(Capture, TwoArmedButtonsTheKeyGoesToTheSecond) {
  ClickButton(frame->WxButton7);
  ClickButton(frame->WxButton8);
  Press('B');
  EXPECT_EQ(UsageID[1], 0x05);
  EXPECT_EQ(UsageID[0], 0x00);
  EXPECT_TRUE(Armed(frame->WxButton7)) << "the first stays highlighted";
  ClickButton(frame->WxButton7);
  EXPECT_FALSE(Armed(frame->WxButton7));
  EXPECT_EQ(KeyButton, 0);
}

TEST_F(Capture, UnarmedKeysReachTheTextFields) {
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetFocus();
  frame->WxEdit1->SelectAll();
  Flush();
  Press('4');
  Press('2');
  EXPECT_EQ(frame->WxEdit1->GetValue(), "42");
  EXPECT_EQ(Configuration[40], 42);
}

// Synthesised events carry what GTK reports: the keyval as raw code, the X keycode as flags.
struct HardwareKey {
  unsigned xKeycode;
  int wxKey;
  bool ctrl, shift, alt;
  rvx51::Byte modifier;
  rvx51::Byte usageId;
  const char* label;
};

const HardwareKey kHardwareKeys[] = {
    {38, 'A', false, false, false, 0x00, 0x04, " A"},
    {71, WXK_F5, true, false, false, 0x01, 0x3E, " ctl+F5"},
    {9, WXK_ESCAPE, false, false, true, 0x04, 0x29, " alt+Esc"},
    {47, ';', false, false, false, 0x00, 0x33, " ;key"},
    {87, WXK_NUMPAD_END, false, false, false, 0x00, 0x59, " Num1"},
    {87, WXK_NUMPAD1, false, true, false, 0x02, 0x59, " shft+Num1"},
    {133, WXK_WINDOWS_LEFT, false, false, false, 0x00, 0x00, " "},
    {24, 'A', false, false, false, 0x00, 0x14, " Q"},  // AZERTY 'A' sits where UK has Q
    {0, WXK_F12, true, true, true, 0x07, 0x45, " alt+ctl+shft+F12"},  // no hardware code: toolkit code
};

class HardwareKeys : public FrameTest, public ::testing::WithParamInterface<HardwareKey> {};

TEST_P(HardwareKeys, StoreThePhysicalKey) {
  const HardwareKey& k = GetParam();
  Choose(frame->WxChoice1, 5);
  ClickButton(frame->WxButton7);
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = k.wxKey;
  event.m_rawCode = 0;
  event.m_rawFlags = k.xKeycode;
  event.SetControlDown(k.ctrl);
  event.SetShiftDown(k.shift);
  event.SetAltDown(k.alt);
  frame->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(KeyButton, 0);
  EXPECT_EQ(Modifier[0], k.modifier);
  EXPECT_EQ(UsageID[0], k.usageId);
  EXPECT_EQ(frame->WxButton7->GetLabel(), k.label);
}

INSTANTIATE_TEST_SUITE_P(Table, HardwareKeys, ::testing::ValuesIn(kHardwareKeys));

}  // namespace
