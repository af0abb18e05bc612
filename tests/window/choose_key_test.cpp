// Choose key: the dialog opened from a key button's context menu and from the Edit menu, driven
// with real keys (XTest) and the real mouse, as the person would.
#include <wx/uiaction.h>

#include <functional>

#include "keys/frame_key_choice.h"
#include "model/key_tables.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

constexpr unsigned kF = XKeyboard::Code(KEY_F), k1 = XKeyboard::Code(KEY_1), k3 = XKeyboard::Code(KEY_3),
                   kI = XKeyboard::Code(KEY_I), kN = XKeyboard::Code(KEY_N), kT = XKeyboard::Code(KEY_T),
                   kL = XKeyboard::Code(KEY_L), kDown = XKeyboard::Code(KEY_DOWN), kEnter = XKeyboard::Code(KEY_ENTER);

KeyChoiceDialog* ShownKeyChoice() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<KeyChoiceDialog*>(window); dialog != nullptr && dialog->IsShown()) return dialog;
  return nullptr;
}

class ChooseKey : public Keys {
 protected:
  // Runs `steps` on the dialog from inside its modal loop once it is up; a dialog the steps
  // leave up is cancelled, and Stuck() says so, so that a failing test does not hang.
  void WhenUp(std::function<void(KeyChoiceDialog&)> steps) {
    timer.Bind(wxEVT_TIMER, [this, steps = std::move(steps)](wxTimerEvent&) {
      KeyChoiceDialog* dialog = ShownKeyChoice();
      if (dialog == nullptr) {
        timer.StartOnce(50);
        return;
      }
      ++shown;
      // Clicks before the dialog is on the screen would go to the frame under it.
      ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(dialog->GetHandle()); }));
      Flush();
      steps(*dialog);
      if (!WaitUntil([] { return ShownKeyChoice() == nullptr; })) {
        stuck = true;
        dialog->EndModal(wxID_CANCEL);
      }
    });
    timer.StartOnce(50);
  }

  // The real pointer over a control of the dialog: without a window manager the keyboard follows it.
  void PointAt(wxWindow* control) {
    wxUIActionSimulator().MouseMove(control->GetScreenRect().GetPosition() + wxPoint(8, 8));
    Flush();
  }
  void ClickOn(wxWindow* control) {
    PointAt(control);
    ASSERT_TRUE(WaitUntil([&] { return wxFindWindowAtPoint(wxGetMousePosition()) == control; }))
        << control->GetLabel() << " at " << control->GetScreenRect().GetPosition().x << ","
        << control->GetScreenRect().GetPosition().y << ", the pointer at " << wxGetMousePosition().x << ","
        << wxGetMousePosition().y;
    wxUIActionSimulator().MouseClick();
    Flush();
  }
  void Type(std::initializer_list<unsigned> keys) {
    for (unsigned key : keys) {
      keyboard.Down(key);
      keyboard.Up(key);
    }
  }
  static wxString Selected(const KeyChoiceDialog& dialog) { return dialog.Keys->GetStringSelection(); }

  wxTimer timer;
  int shown = 0;
  bool stuck = false;
};

// From the context menu of a real right click: F13 found by typing, Ctrl and OK clicked.
TEST_F(ChooseKey, ByTheContextMenuWithKeysAndTheMouse) {
  wxButton* button = frame->KeyButtonOfSlot(0);
  frame->StoreKey(0, 0x00, 0x3E, " F5");
  const auto undoSteps = History.UndoCount();
  popupAnswer = HID_TestFrm::ID_MENU_CHOOSEKEY;
  wxString opened, filtered, preview;
  WhenUp([&](KeyChoiceDialog& dialog) {
    opened = Selected(dialog);
    EXPECT_TRUE(dialog.GetTitle().EndsWith("channel 1 A UP or ON")) << dialog.GetTitle();
    ClickOn(dialog.Filter);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == dialog.Filter; }));
    Type({kF, k1, k3});
    ASSERT_TRUE(WaitUntil([&] { return dialog.Filter->GetValue() == "f13"; })) << dialog.Filter->GetValue();
    filtered = Selected(dialog);
    EXPECT_EQ(dialog.Keys->GetCount(), 1u);
    ClickOn(dialog.Ctrl);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Ctrl->GetValue(); }));
    preview = dialog.Preview->GetLabel();
    ClickOn(dialog.FindWindow(wxID_OK));
  });
  frame->Raise();
  wxUIActionSimulator mouse;
  mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(30, 10));
  Flush();
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return UsageID[0] == 0x68; }, 8000)) << "F13 never chosen";
  EXPECT_FALSE(stuck);
  EXPECT_EQ(opened, "F5") << "the dialog opens on the slot's key";
  EXPECT_EQ(filtered, "F13");
  EXPECT_EQ(preview, "Sends: ctl+F13");
  EXPECT_EQ(Modifier[0], 0x01);
  EXPECT_EQ(button->GetLabel(), " ctl+F13");
  EXPECT_EQ(History.UndoCount(), undoSteps + 1) << "one step";
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo key channel 1 A UP or ON");
  ChooseItem(wxID_UNDO);
  EXPECT_EQ(UsageID[0], 0x3E);
  EXPECT_EQ(button->GetLabel(), " F5");
}

// From the Edit menu for the focused key button, keys only: the arrow keys move through the list
// from the filter field, Enter chooses; the slot's modifiers are kept.
TEST_F(ChooseKey, ByTheEditMenuWithKeysOnly) {
  // With neither an armed nor a focused key button the item is disabled, as Clear key is.
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->WxEdit1; }));
  EXPECT_FALSE(ItemEnabled(HID_TestFrm::ID_MENU_CHOOSEKEY));
  frame->Notebook1->SetSelection(0);

  wxButton* button = frame->KeyButtonOfSlot(16);
  Modifier[16] = 0x02;
  frame->UpdateButtons();
  button->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == button; }));
  ASSERT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_CHOOSEKEY));
  wxString best;
  WhenUp([&](KeyChoiceDialog& dialog) {
    PointAt(dialog.Filter);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == dialog.Filter; }));
    Type({kI, kN, kT, kL});
    ASSERT_TRUE(WaitUntil([&] { return dialog.Filter->GetValue() == "intl"; })) << dialog.Filter->GetValue();
    best = Selected(dialog);
    Type({kDown});
    ASSERT_TRUE(WaitUntil([&] { return Selected(dialog) != best; }));
    Type({kEnter});
  });
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CHOOSEKEY));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(stuck);
  EXPECT_EQ(best, "Intl1  (International 1)");
  EXPECT_EQ(UsageID[16], 0x88);
  EXPECT_EQ(Modifier[16], 0x02);
  EXPECT_EQ(button->GetLabel(), " shft+Intl2");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo key channel 1 A DOWN or OFF");
}

// Escape, after a filter typed and Alt clicked, changes nothing and makes no step.
TEST_F(ChooseKey, EscapeChangesNothing) {
  const ConfigImage before = TheImage;
  const auto undoSteps = History.UndoCount();
  bool altBefore = false;
  frame->KeyButtonOfSlot(0)->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->KeyButtonOfSlot(0); }));
  WhenUp([&](KeyChoiceDialog& dialog) {
    ClickOn(dialog.Filter);
    Type({kL});
    ASSERT_TRUE(WaitUntil([&] { return dialog.Filter->GetValue() == "l"; }));
    altBefore = dialog.Alt->GetValue();
    ClickOn(dialog.Alt);
    ASSERT_TRUE(WaitUntil([&] { return dialog.Alt->GetValue() != altBefore; }));
    Type({kEsc});
  });
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CHOOSEKEY));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(stuck);
  EXPECT_EQ(altBefore, (before.modifier[0] & kModAlt) != 0) << "the dialog opens on the slot's modifiers";
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(History.UndoCount(), undoSteps);
}

}  // namespace
