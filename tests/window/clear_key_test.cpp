// Clear key: by the key button's context menu, the toolkit's own with real keys (XTest), and by
// the Edit menu.
#include <wx/uiaction.h>

// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

// The menu event is handed straight to the button's handler and popupAnswer stands for the chosen
// item, so no pointer or real menu takes part.
TEST_F(OneBoardEdits, ClearKeyByTheContextMenu) {
  wxButton* button = frame->KeyButtonOfSlot(16);
  ASSERT_TRUE(button->IsEnabled());
  // The slot must hold something first, or the zero checks after the clear would pass without it.
  ASSERT_NE(Modifier[16] | UsageID[16], 0);
  popupAnswer = HID_TestFrm::ID_MENU_CLEARKEY;
  wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, button->GetId(), wxDefaultPosition);
  menu.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(menu);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], button);
  EXPECT_EQ(popupItems, (std::vector<wxString>{"Clear key", wxString::FromUTF8("Choose key\u2026")}));
  EXPECT_EQ(Modifier[16], 0);
  EXPECT_EQ(UsageID[16], 0);
  EXPECT_EQ(button->GetLabel(), " ");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo clear key channel 1 A DOWN or OFF");
  ChooseItem(wxID_UNDO);
  // The whole image is compared, so the undo has to restore slot 16 and leave every other slot as
  // it was.
  EXPECT_EQ(TheImage, EditableImage(1));
  EXPECT_NE(button->GetLabel(), " ");

  // The menu dismissed clears nothing; a disabled button has none.
  popupAnswer = wxID_NONE;
  button->GetEventHandler()->ProcessEvent(menu);
  EXPECT_EQ(TheImage, EditableImage(1));
  wxButton* unused = frame->KeyButtonOfSlot(KeySlot(1, 2));
  Choose(frame->FunctionChoice(2), 6);
  ASSERT_FALSE(unused->IsEnabled());
  wxContextMenuEvent none(wxEVT_CONTEXT_MENU, unused->GetId(), wxDefaultPosition);
  none.SetEventObject(unused);
  unused->GetEventHandler()->ProcessEvent(none);
  // Two menus so far, the one answered with Clear key and the one dismissed; the event on the
  // disabled button adds none.
  EXPECT_EQ(popups.size(), 2u);
}

// A real right click on a key button reaches its context menu.
TEST_F(OneBoardEdits, ARightClickOpensTheContextMenu) {
  wxButton* button = frame->KeyButtonOfSlot(0);
  popupAnswer = HID_TestFrm::ID_MENU_CLEARKEY;
  frame->Raise();
  wxUIActionSimulator mouse;
  mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(30, 10));
  Flush();
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return !popups.empty(); }));
  EXPECT_EQ(popups[0], button);
  EXPECT_EQ(UsageID[0], 0);
}

// The toolkit's own context menu, chosen from with real keys.
TEST_F(Keys, ClearKeyThroughTheRealContextMenu) {
  // Puts the saved popup function back, so that the right click opens GTK's own menu instead of
  // being answered by popupAnswer.
  ShowPopupMenu() = savedPopups;
  wxButton* button = frame->KeyButtonOfSlot(0);
  ASSERT_NE(Modifier[0] | UsageID[0], 0);
  bool shown = false;
  wxTimer watcher;
  // The keys may go out only once the menu is up, so a one-shot timer looks every 50 ms and rearms
  // itself until it finds one.
  watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
      // GTK puts a popup menu inside a toplevel window of its own; that window must also be
      // mapped, since a menu can exist without being on the screen.
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
      if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) shown = true;
    }
    // Frees the list alone; the windows in it still belong to GTK.
    g_list_free(windows);
    if (!shown) {
      watcher.StartOnce(50);
      return;
    }
    // Down moves to the first item, Clear key, and Enter chooses it.
    for (unsigned key : {XKeyboard::Code(KEY_DOWN), XKeyboard::Code(KEY_ENTER)}) {
      keyboard.Down(key);
      keyboard.Up(key);
    }
  });
  watcher.StartOnce(50);
  wxUIActionSimulator mouse;
  mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(30, 10));
  Flush();
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return (Modifier[0] | UsageID[0]) == 0; }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(button->GetLabel(), " ");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo clear key channel 1 A UP or ON");
}

TEST_F(OneBoardEdits, ClearKeyByTheEditMenu) {
  // Gives both slots a modifier, so that each has something to clear further down.
  Modifier[19] = Modifier[35] = 0x01;
  frame->UpdateButtons();
  // Armed: the armed slot is cleared and disarmed.
  ClickButton(frame->KeyButtonOfSlot(3));
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  Choose(frame->FunctionChoice(4), 5);
  ClickButton(frame->KeyButtonOfSlot(3));
  ClickButton(frame->KeyButtonOfSlot(19));
  // KeyButton counts from 1, with 0 for no armed button: slot 19 armed reads as 20.
  ASSERT_EQ(KeyButton, 20);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(KeyButton, 0);
  EXPECT_FALSE(frame->KeyButtonOfSlot(19)->UseBackgroundColour());
  EXPECT_EQ(Modifier[19] | UsageID[19], 0);
  // Slot 16 is channel 1 A DOWN or OFF, so slot 19, three further on, is channel 4.
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo clear key channel 4 A DOWN or OFF");

  // Not armed: the key button with the focus.
  wxButton* focused = frame->KeyButtonOfSlot(35);
  Choose(frame->FunctionChoice(4), 5);
  focused->SetFocus();
  // With nothing armed the focus picks the slot, so it must have arrived before the menu item is
  // tried.
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == focused; }));
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(Modifier[35] | UsageID[35], 0);

  // Neither: disabled.
  frame->Notebook1->SetSelection(2);
  frame->WxEdit1->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->WxEdit1; }));
  EXPECT_FALSE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  const ConfigImage before = TheImage;
  // ChooseItem reports false for the disabled item, and the image compared afterwards shows that
  // the attempt cleared nothing.
  EXPECT_FALSE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(TheImage, before);
}

}  // namespace
