// The menu bar: its items follow their buttons and run their routines, About.
#include "edits_harness.h"
#include "keys/frame_key_capture_state.h"

namespace {

// KeyButton tells which key button is armed: it reads 2 once slot 1 is clicked and 0 when none is.
// Each item must bring it back to 0 and clear the highlight.
TEST_F(OneBoardEdits, MenuItemsChosenWhileArmedDisarmFirst) {
  // The edit gives Undo something to take back, and Undo, coming first in the list, gives Redo
  // something to restore, so the order of the ids matters.
  Choose(frame->FunctionChoice(2), 5);
  for (int id : {int(wxID_UNDO), int(wxID_REDO), int(HID_TestFrm::ID_MENU_FETCH), int(wxID_OPEN)}) {
    ClickButton(frame->KeyButtonOfSlot(0));
    ClickButton(frame->KeyButtonOfSlot(1));
    ASSERT_EQ(KeyButton, 2);
    ChooseItem(id);
    EXPECT_EQ(KeyButton, 0) << id;
    // Slot 0 is checked too: it was armed before slot 1, and its highlight must not stay behind.
    for (int slot : {0, 1}) EXPECT_FALSE(frame->KeyButtonOfSlot(slot)->UseBackgroundColour()) << id;
  }
}

TEST_F(Edits, ItemsAreEnabledWhenTheirButtonsAre) {
  const struct {
    int id;
    wxButton* HID_TestFrm::*button;
  } items[] = {{wxID_OPEN, &HID_TestFrm::WxButton2},
               {wxID_SAVE, &HID_TestFrm::WxButton6},
               {wxID_EXIT, &HID_TestFrm::WxButton4},
               {HID_TestFrm::ID_MENU_ENUMERATE, &HID_TestFrm::WxButton5},
               {HID_TestFrm::ID_MENU_FETCH, &HID_TestFrm::WxButton3},
               {HID_TestFrm::ID_MENU_STORE, &HID_TestFrm::WxButton1}};
  // The member pointers are resolved on the live frame, so an item is compared with its button's
  // present state.
  for (const auto& item : items) {
    EXPECT_EQ(Bar()->IsEnabled(item.id), (frame->*item.button)->IsEnabled()) << item.id;
    EXPECT_EQ(ItemEnabled(item.id), (frame->*item.button)->IsEnabled()) << item.id;
  }
  // Comparing the pairs would also pass if item and button were both wrongly enabled, so the state
  // without a board is pinned here.
  EXPECT_FALSE(Bar()->IsEnabled(HID_TestFrm::ID_MENU_FETCH)) << "no board";
  EXPECT_FALSE(ChooseItem(HID_TestFrm::ID_MENU_STORE));
  EXPECT_TRUE(ItemEnabled(wxID_ABOUT));
  const char* titles[] = {"File", "Edit", "Board", "Help"};
  ASSERT_EQ(Bar()->GetMenuCount(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Bar()->GetMenuLabelText(i), titles[i]);
  // GetItemLabel keeps the mnemonic's ampersand and the shortcut after the tab, so both are part
  // of the comparison.
  EXPECT_EQ(Bar()->FindItem(wxID_OPEN)->GetItemLabel(), wxString::FromUTF8("&Load\u2026\tCtrl+O"));
  EXPECT_EQ(Bar()->FindItem(wxID_SAVE)->GetItemLabel(), wxString::FromUTF8("&Save\u2026\tCtrl+S"));
  EXPECT_EQ(Bar()->FindItem(wxID_EXIT)->GetItemLabel(), "E&xit\tCtrl+Q");
  EXPECT_TRUE(Bar()->FindItem(wxID_REDO)->GetItemLabel().EndsWith("\tCtrl+Shift+Z"));
}

TEST_F(Edits, AboutNamesTheUtilityTheBoardAndTheBackups) {
  std::string name, comments;
  WhenShown(
      [&](GtkWidget* dialog) {
        // Copied into strings before the response, since the dialog owns the returned text and may
        // be destroyed by it.
        name = gtk_about_dialog_get_program_name(GTK_ABOUT_DIALOG(dialog));
        comments = gtk_about_dialog_get_comments(GTK_ABOUT_DIALOG(dialog));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
      },
      GTK_TYPE_ABOUT_DIALOG);
  ASSERT_TRUE(ChooseItem(wxID_ABOUT));
  // A name that is no longer empty shows that the callback has run.
  ASSERT_TRUE(WaitUntil([&] { return !name.empty(); }));
  EXPECT_FALSE(dialogAnswers.Stuck());
  EXPECT_EQ(name, "RVX51 Configuration Utility");
  EXPECT_NE(comments.find("vendor id 04D8, product id FE7A"), std::string::npos) << comments;
  EXPECT_NE(comments.find(state.Path().string() + "/rvx51/backups"), std::string::npos) << comments;
}

// The test's program has no guide beside it: the item says so, and nothing else happens.
TEST_F(Edits, UserGuideWithoutItsPagesSaysSo) {
  EXPECT_EQ(Bar()->FindItem(HID_TestFrm::ID_MENU_USERGUIDE)->GetItemLabel(), "&User guide");
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_USERGUIDE));
  EXPECT_EQ(StatusText(frame), " The user guide is not installed beside the program");
}

TEST_F(OneBoardEdits, BoardItemsRunTheButtonsRoutines) {
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_FETCH));
  Choose(frame->FunctionChoice(1), 6);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_FETCH));
  // The fetch has replaced the edit with the board's image, so the same choice is made again
  // before storing.
  EXPECT_EQ(TheImage, EditableImage(1));
  Choose(frame->FunctionChoice(1), 6);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_STORE));
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(boards[0]->Image().configuration[0], 0);
  // Set before the item is chosen, as saving asks for a file name.
  fileAnswer = Path("menu.xml");
  ASSERT_TRUE(ChooseItem(wxID_SAVE));
  EXPECT_TRUE(wxFileExists(Path("menu.xml")));
}

}  // namespace
