// Undo and redo of the person's steps, and the title that says whether the pages hold changes,
// on the real frame; shortcuts through real key events from the X server (XTest).
#include "files/config_file.h"
#include "model/setting_table.h"
#include "model/text_fields.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

// The Fetch becomes a step of its own on top of the edits, so one Ctrl+Z restores the image
// holding both of them. Ctrl+Shift+Z and Ctrl+Y are each tried from that same state, with an undo
// in between, because the first redo uses up the step.
TEST_F(Keys, CtrlZAfterAFetchBringsBackTheEditsAndCtrlShiftZAndCtrlYRedo) {
  const ConfigImage board = EditableImage(1);
  ASSERT_EQ(TheImage, board);
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "the history starts empty";
  Choose(frame->FunctionChoice(2), 4);
  // Inverting the current value makes this a change whatever the board's image holds.
  SetCheck(frame->BitCheckBox(50), !frame->BitCheckBox(50)->GetValue());
  const ConfigImage edited = TheImage;
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");

  ClickButton(frame->WxButton3);
  ASSERT_EQ(TheImage, board);
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo Fetch");

  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; })) << "Ctrl+Z";
  EXPECT_EQ(frame->FunctionChoice(2)->GetSelection(), 4) << "the pages show the image";
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_REDO), "Redo Fetch");
  ASSERT_TRUE(Chord({kCtrl, kShift, kZ}, [&] { return TheImage == board; })) << "Ctrl+Shift+Z";
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == board; })) << "Ctrl+Y";
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(board, boards[0]->Image()) << "undo and redo never touch the board";
}

TEST_F(Keys, CtrlZAfterALoadBringsBackTheEdits) {
  // The file holds a different image from the board's EditableImage(1), so the pages can only
  // match it through the Load.
  ASSERT_TRUE(SaveConfigFile(Path("panel.xml").ToStdString(), EditableImage(7)).ok);
  SetCheck(frame->WxCheckBox1, !frame->WxCheckBox1->GetValue());
  const ConfigImage edited = TheImage;
  fileAnswer = Path("panel.xml");
  ClickButton(frame->WxButton2);
  ASSERT_EQ(TheImage, EditableImage(7));
  EXPECT_EQ(Title(frame), "panel.xml - RVX51 Configuration Utility");
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  // The check box stands for bit 0 of configuration byte 32: a byte of 5 shows it ticked, a byte
  // of 4 clear.
  EXPECT_EQ(frame->WxCheckBox1->GetValue(), (edited.configuration[32] & 1) != 0);
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility") << "the title from before the Load";
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == EditableImage(7); }));
}

// Keystrokes typed into one field are one step; leaving the field ends it.
TEST_F(Keys, TypingIntoAFieldIsOneStep) {
  frame->Notebook1->SetSelection(2);
  // The focus arrives through the event loop, so it is waited for. The caret is placed only
  // afterwards, since a GTK entry may select its text on gaining focus, and the next digit would
  // then replace the text instead of extending it.
  const auto focusAtEnd = [&](wxTextCtrl* field) {
    field->SetFocus();
    if (!WaitUntil([&] { return wxWindow::FindFocus() == field; })) return false;
    field->SetInsertionPointEnd();
    return true;
  };
  const ConfigImage before = TheImage;
  ASSERT_TRUE(focusAtEnd(frame->WxEdit2));
  // With the old text selected, the first digit replaces it and the field reads "2".
  frame->WxEdit2->SelectAll();
  ASSERT_TRUE(Chord({k2}, [&] { return frame->WxEdit2->GetValue() == "2"; }));
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "24"; }));
  EXPECT_EQ(Configuration[ConfigByte::KeystrokePause], 24);
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke pause");
  EXPECT_EQ(History.UndoCount(), 1u);
  ASSERT_TRUE(focusAtEnd(frame->WxEdit1));
  frame->WxEdit1->SelectAll();
  // This edit takes the length from 20 to 4 and is the second step. The undo further down waits
  // for that 20.
  ASSERT_TRUE(Chord({k4}, [&] { return Configuration[ConfigByte::KeystrokeLength] == 4; }));
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke length");
  ASSERT_TRUE(focusAtEnd(frame->WxEdit2));
  // The caret is at the end, so 4 makes 244 of the 24, which still fits in a byte and is taken as
  // a third step. One more 4 makes 2444, which does not fit.
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "244"; }));
  EXPECT_EQ(History.UndoCount(), 3u) << "back in the field after leaving it: a new step";
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "2444"; }));
  EXPECT_EQ(Configuration[ConfigByte::KeystrokePause], 24) << "the refused text takes back its edit's 244";
  EXPECT_EQ(History.UndoCount(), 2u) << "and the step it made";
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke length");
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");

  // A refused field has a background colour of its own and a white one has none, so the wait ends
  // when the red is gone. The image already went back to 24 at the refusal, so only the text
  // changes here.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return !frame->WxEdit2->UseBackgroundColour(); }));
  EXPECT_EQ(frame->WxEdit2->GetValue(), "24") << "Ctrl+Z in the red field puts back what the image holds";
  EXPECT_EQ(History.UndoCount(), 2u) << "and undoes no step";
  EXPECT_EQ(Configuration[ConfigByte::KeystrokeLength], 4);
  // The field is white again, so the same keys now undo steps: first the length from 4 to 20, then
  // the pause from 24 to its starting value.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[ConfigByte::KeystrokeLength] == 20; }));
  EXPECT_EQ(frame->WxEdit1->GetValue(), "20");
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == before; }));
  EXPECT_EQ(frame->WxEdit2->GetValue(), wxString::Format("%d", before.configuration[ConfigByte::KeystrokePause]));
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
}

// A refused text never reaches the image: while a field is red the image holds what the field
// held before the typing began, never the 3 and 30 typed on the way to 300, and no undo or redo
// step holds them either. Showing the pages afresh ends the edit and shows, white, what the
// image holds. For each field, with another field's edits around it.
class RefusedField : public Keys, public ::testing::WithParamInterface<int> {
 protected:
  // The base class goes first because it makes the frame and the image. The third page is shown so
  // that its fields can take the focus, and the snapshot is taken before any typing.
  void SetUp() override {
    Keys::SetUp();
    frame->Notebook1->SetSelection(2);
    start = TheImage;
  }

  // The parameter runs from 1 to 3 and the table from 0, so 1 picks entry 0.
  const NumberField& Field() const { return kNumberFields[GetParam() - 1]; }
  // The next field in the table, wrapping round: 1 picks entry 1, 2 picks entry 2 and 3 picks
  // entry 0. It is never the field under test.
  const NumberField& Other() const { return kNumberFields[GetParam() % 3]; }
  wxTextCtrl* Edit(const NumberField& field) { return frame->TextField(field.number); }
  Byte Start(const NumberField& field) const { return start.configuration[field.byte]; }
  bool Red(const NumberField& field) { return Edit(field)->UseBackgroundColour(); }
  // The field shows the value, white.
  bool Shows(const NumberField& field, int value) {
    return Edit(field)->GetValue() == wxString::Format("%d", value) && !Red(field);
  }

  // Selects the text once the focus is there, so the first key typed replaces the old value
  // instead of adding to it.
  bool Focus(const NumberField& field) {
    Edit(field)->SetFocus();
    if (!WaitUntil([&] { return wxWindow::FindFocus() == Edit(field); })) return false;
    Edit(field)->SelectAll();
    return true;
  }
  // The text is what the whole field should read after the key, not the key's own character.
  // Waiting for it keeps the next key from being sent before this one has been taken.
  bool Type(const NumberField& field, unsigned key, const char* text) {
    return Chord({key}, [&] { return Edit(field)->GetValue() == text; });
  }
  // Waits only for the focus to go, not for where it lands. Leaving ends the edit, so later typing
  // in the field starts a new step.
  bool Leave(const NumberField& field) {
    return Chord({kTab}, [&] { return wxWindow::FindFocus() != Edit(field); });
  }
  // 9 typed into the other field, which is then left: one step.
  void EditOther() {
    // A failed ASSERT returns from this helper alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(Focus(Other()));
    ASSERT_TRUE(Type(Other(), k9, "9"));
    ASSERT_EQ(Configuration[Other().byte], 9);
    ASSERT_TRUE(Leave(Other()));
  }
  // 300 typed into the field: 3 and 30 are taken as typed, 300 is refused and takes them back.
  void TypeRefused() {
    // Counted here because some callers already have a step from EditOther. Typing 3 adds one
    // step, 30 joins it, and 300 takes it away again, so the count goes from 1 to 2 and back to 1.
    const std::size_t steps = History.UndoCount();
    ASSERT_TRUE(Focus(Field()));
    ASSERT_TRUE(Type(Field(), k3, "3"));
    EXPECT_EQ(Configuration[Field().byte], 3);
    ASSERT_TRUE(Type(Field(), k0, "30"));
    EXPECT_EQ(Configuration[Field().byte], 30);
    EXPECT_EQ(History.UndoCount(), steps + 1);
    ASSERT_TRUE(Type(Field(), k0, "300"));
    EXPECT_TRUE(Red(Field()));
    EXPECT_EQ(StatusText(frame), std::string(" ") + Field().outOfRange);
    EXPECT_EQ(Configuration[Field().byte], Start(Field())) << "the value from before the edit";
    EXPECT_EQ(History.UndoCount(), steps) << "the refused edit leaves no step";
    // Without an EditOther before it, the image equals the kept one at this point, so the star
    // comes from the red field alone.
    EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility") << "a red field is not kept";
  }
  // Compares only the end, so it matches the bare refusal as well as the one that follows " Not
  // stored: " or " Not saved: ".
  bool StatusIsRange() { return wxString(StatusText(frame)).EndsWith(Field().outOfRange); }

  static constexpr unsigned k0 = XKeyboard::Code(KEY_0), k3 = XKeyboard::Code(KEY_3), k9 = XKeyboard::Code(KEY_9),
                            kTab = XKeyboard::Code(KEY_TAB);
  // The image as each test began. Start() reads single bytes from it, and whole-image comparisons
  // use it to show that no typed digit was left behind.
  ConfigImage start;
};

// Type 300, Tab to another field, type 9, Tab, Ctrl+Z: the field shows, and Store writes, the
// value from before the 300; Store and Save refuse while it is red.
TEST_P(RefusedField, AnUndoWhileRedShowsAndStoresTheValueFromBeforeTheEdit) {
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), std::string(" Not stored: ") + Field().outOfRange);
  // With a file name ready, a Save that was not refused would write red.xml, and the check below
  // would find it.
  fileAnswer = Path("red.xml");
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), std::string(" Not saved: ") + Field().outOfRange);
  EXPECT_FALSE(wxFileExists(Path("red.xml")));
  ASSERT_TRUE(Leave(Field()));
  ASSERT_NO_FATAL_FAILURE(EditOther());
  EXPECT_TRUE(Red(Field())) << "another field's edit leaves the refusal shown";
  EXPECT_EQ(Configuration[Field().byte], Start(Field()));
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + step::OfByte(Other().byte));

  // The focus has moved on from the red field, so Ctrl+Z undoes the other field's step. Showing
  // the restored image then also clears the refused text.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[Other().byte] == Start(Other()); }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), Start(Other())));
  EXPECT_EQ(TheImage, start);
  EXPECT_FALSE(StatusIsRange()) << "the refusal no longer applies";
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return Configuration[Other().byte] == 9; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));

  // No field is red any more, so the Store goes through, with the redone 9 in the other field.
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(boards[0]->Image().configuration[Field().byte], Start(Field()));
  EXPECT_EQ(boards[0]->Image().configuration[Other().byte], 9);
}

// Escape or Ctrl+Z in the red field itself only puts back, white, what the image holds: the
// other field's step stays, the page stays, and the history is as it was.
TEST_P(RefusedField, EscapeOrCtrlZInTheRedFieldPutsBackTheImagesValue) {
  // Gives the history a step that Ctrl+Z in the red field could wrongly take. With an empty
  // history the test could not tell the difference.
  ASSERT_NO_FATAL_FAILURE(EditOther());
  // The first element names its type because the outer list's type is deduced from it; a bare
  // inner brace list gives nothing to deduce from.
  for (const std::initializer_list<unsigned>& keys : {std::initializer_list<unsigned>{kEsc}, {kCtrl, kZ}}) {
    ASSERT_NO_FATAL_FAILURE(TypeRefused());
    // Taken after the refusal, so it counts the other field's step alone. Each turn leaves the
    // field white with its starting value, so both key sets meet the same state.
    const std::size_t steps = History.UndoCount();
    ASSERT_TRUE(Chord(keys, [&] { return !Red(Field()); }));
    EXPECT_TRUE(Shows(Field(), Start(Field())));
    EXPECT_EQ(Configuration[Other().byte], 9);
    EXPECT_EQ(History.UndoCount(), steps);
    EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + step::OfByte(Other().byte));
    EXPECT_FALSE(StatusIsRange());
    EXPECT_EQ(frame->Notebook1->GetSelection(), 2);
    EXPECT_EQ(wxWindow::FindFocus(), Edit(Field()));
  }
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
}

// The redo waiting before the refused edit is still there after it.
TEST_P(RefusedField, ARedoWhileRedShowsTheValueFromBeforeTheEdit) {
  ASSERT_NO_FATAL_FAILURE(EditOther());
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[Other().byte] == Start(Other()); }));
  // A new step normally clears the redo steps, and typing 3 makes one. The refusal therefore has
  // to bring back the waiting redo as well as the old value.
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  EXPECT_EQ(ItemText(wxID_REDO), std::string("Redo ") + step::OfByte(Other().byte));

  // The focus is still in the red field. Ctrl+Z there would only put the text back, but Ctrl+Y
  // does redo the step, and showing the result clears the red.
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return Configuration[Other().byte] == 9; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), 9));
  EXPECT_FALSE(StatusIsRange());
  // The redo left the field white, so Ctrl+Z undoes a step again.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
}

// A Fetch while red shows the board's value; undone, the value from before the edit.
TEST_P(RefusedField, AFetchWhileRedShowsTheBoardsValue) {
  ConfigImage changed = start;
  changed.configuration[Field().byte] = 77;
  boards[0]->SetImage(changed);
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  // Store and Save refuse while a field is red, but a Fetch replaces the text and so goes ahead.
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_TRUE(Shows(Field(), 77));
  EXPECT_EQ(TheImage, changed);

  // One undo reaches the starting image because the Fetch is the only step.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == changed; }));
  EXPECT_TRUE(Shows(Field(), 77));
}

// A Load while red shows the file's value; undone, the value from before the edit.
TEST_P(RefusedField, ALoadWhileRedShowsTheFilesValue) {
  // Built from the starting image, so the Load also replaces the 9 typed into the other field.
  ConfigImage file = start;
  file.configuration[Field().byte] = 88;
  ASSERT_TRUE(SaveConfigFile(Path("other.xml").utf8_string(), file).ok);
  ASSERT_NO_FATAL_FAILURE(EditOther());
  // Taken before the refused typing, because undoing the Load must come back to this image and not
  // to one holding 3 or 30.
  const ConfigImage edited = TheImage;
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  fileAnswer = Path("other.xml");
  ClickButton(frame->WxButton2);
  EXPECT_EQ(StatusText(frame), " Configuration file successfully loaded");
  EXPECT_TRUE(Shows(Field(), 88));
  EXPECT_EQ(TheImage, file);

  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), 9));
  // The second undo takes back the 9, the only step beneath the Load.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
}

// Showing the image, even after a Fetch that failed, ends the edit: the next one starts from
// the value then shown.
TEST_P(RefusedField, AFailedFetchEndsTheEditToo) {
  ASSERT_TRUE(Focus(Field()));
  ASSERT_TRUE(Type(Field(), k3, "3"));
  ASSERT_TRUE(Type(Field(), k0, "30"));
  boards[0]->readFaults[3] = Fault::Short;
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_FETCH));  // from the menu: the field keeps the focus
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_TRUE(Shows(Field(), 30));
  // The text is not selected this time: the 0 has to follow the 30 to make 300.
  Edit(Field())->SetInsertionPointEnd();
  ASSERT_TRUE(Type(Field(), k0, "300"));
  EXPECT_TRUE(Red(Field()));
  // If the edit had lasted through the failed Fetch, the refusal would have gone back to the value
  // before the 3 and removed the step. Here 30 and its step both stay.
  EXPECT_EQ(Configuration[Field().byte], 30) << "the value shown when this edit began";
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + step::OfByte(Field().byte));
}

INSTANTIATE_TEST_SUITE_P(EachField, RefusedField, ::testing::Values(1, 2, 3), [](const auto& param) {
  // Takes the last word, since test names cannot hold spaces. For a name without one, rfind gives
  // npos, and adding 1 wraps to 0, which keeps the whole name.
  const std::string name = step::OfByte(kNumberFields[param.param - 1].byte);
  return name.substr(name.rfind(' ') + 1);  // "length", "pause", "rate"
});

// Every kind of step: the item names it, undo shows the page where it happened, redo does it again.
struct StepCase {
  // The text expected after "Undo " and "Redo " in the menu, and the source of the test's name.
  const char* name;
  // Takes the frame as an argument because the table is built before any frame exists.
  std::function<void(HID_TestFrm*)> edit;
  // Counted from 0: the page an undo must turn to, or kNoPage when it leaves the shown page alone.
  int page;
};

// Check boxes are inverted rather than set where their starting state does not matter. The row
// that clears key 80 relies on the modifier the test puts there first.
const StepCase kSteps[] = {
    {"channel 3 function", [](HID_TestFrm* f) { Choose(f->FunctionChoice(3), 5); }, 0},
    {"channel 1 reduction", [](HID_TestFrm* f) { Choose(f->ReductionChoice(1), 6); }, 0},
    {"channel 12 Phase A Only", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox12, !f->WxCheckBox12->GetValue()); }, 0},
    {"channel 1 Overrun On", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox17, !f->WxCheckBox17->GetValue()); }, 0},
    {"autorepeat channel 1 B", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox50, !f->WxCheckBox50->GetValue()); }, 2},
    {"autorepeat channel 16 L", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox97, !f->WxCheckBox97->GetValue()); }, 2},
    {"key set", [](HID_TestFrm* f) { ClickButton(f->WxButton71); }, kNoPage},
    {"Enable Switches", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox33, false); }, 1},
    {"switch 4 function", [](HID_TestFrm* f) { Choose(f->SwitchChoice(4), 2); }, 1},
    {"clear key channel 1 D OFF", [](HID_TestFrm* f) { f->ClearKey(80); }, 0},
    {"keystroke length", [](HID_TestFrm* f) { f->WxEdit1->SetValue("99"); }, 2},
    {"autorepeat rate", [](HID_TestFrm* f) { f->WxEdit3->SetValue("9"); }, 2},
};

class Steps : public OneBoardEdits, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, UndoAndRedoEachStep) {
  const StepCase& c = GetParam();
  // Numbers in the step names count from 1, so switch 4 is the byte at offset 3. This and the
  // modifier are written straight to the image, past the history, so the calls below must show
  // them and make them the new starting point.
  Configuration[ConfigByte::SwitchFunction + 3] = 0x20;
  Modifier[80] = 0x01;
  frame->UpdateButtons();
  // The history starts again from the image with those two values, so the edit is its only step.
  // Keeping the same image is what lets the title lose its star after the undo.
  History.Reset(TheImage);
  Kept.Keep(TheImage, TheNames, "");
  const ConfigImage before = TheImage;
  c.edit(frame);
  // An edit that changes nothing records no step, and the checks below would then have nothing to
  // test.
  ASSERT_NE(TheImage, before);
  const ConfigImage after = TheImage;
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + c.name);
  EXPECT_TRUE(Bar()->FindItem(wxID_UNDO)->GetItemLabel().EndsWith("\tCtrl+Z")) << "the shortcut stays";
  // A page other than the step's own, so that the undo's page turn can be seen: a step on page 1
  // starts from 2, the others from 1. A step with no page must stay where it is.
  const int otherPage = c.page == 1 ? 2 : 1;
  frame->Notebook1->SetSelection(otherPage);

  ASSERT_TRUE(ChooseItem(wxID_UNDO));
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->Notebook1->GetSelection(), c.page == kNoPage ? otherPage : c.page);
  EXPECT_EQ(ItemText(wxID_REDO), std::string("Redo ") + c.name);
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");

  ASSERT_TRUE(ChooseItem(wxID_REDO));
  EXPECT_EQ(TheImage, after);
  EXPECT_FALSE(ItemEnabled(wxID_REDO));
  EXPECT_EQ(History.UndoCount(), 1u) << "showing the image recorded no step";
}

INSTANTIATE_TEST_SUITE_P(Table, Steps, ::testing::ValuesIn(kSteps), [](const auto& param) {
  std::string name = param.param.name;
  // Test names may hold only letters, digits and underscores, so "channel 3 function" becomes
  // channel_3_function. The cast matters because isalnum is undefined for negative char values.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST_F(OneBoardEdits, AChangeThatLeavesTheImageAsItWasIsNoStep) {
  // Chooses the item already shown, found by turning the channel's byte back into its place in the
  // list.
  Choose(frame->FunctionChoice(1), ChannelFunctionIndex(Configuration[0]));
  // SetValue sends a text event even for the same text, so the handler runs and must notice that
  // nothing changed.
  frame->WxEdit1->SetValue(frame->WxEdit1->GetValue());
  frame->UpdateButtons();
  EXPECT_EQ(History.UndoCount(), 0u);
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
  Choose(frame->FunctionChoice(1), 6);
  Choose(frame->FunctionChoice(2), 6);
  // Leaves one step to undo and one to redo, so the next choice has a redo to clear.
  ASSERT_TRUE(ChooseItem(wxID_UNDO));
  Choose(frame->FunctionChoice(3), 6);
  EXPECT_FALSE(ItemEnabled(wxID_REDO)) << "a new step clears the redo steps";
}

// A Fetch that fails leaves the image as it was: nothing to undo.
TEST_F(OneBoardEdits, AFailedFetchIsNoStep) {
  // The fault makes one of the board's reads fail, so the Fetch breaks off part way.
  boards[0]->readFaults[3] = Fault::Short;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
}

// The star tells whether the pages differ from what was last kept, and the name tells where that
// was. Fetch, Store, Load and Save can move both, while choosing another board in the list does
// not make the pages that board's.
TEST_F(TwoBoardEdits, TheTitleNamesWhereTheImageIsKept) {
  EXPECT_EQ(Title(frame), "SECOND - RVX51 Configuration Utility");
  Choose(frame->FunctionChoice(5), 1);
  EXPECT_EQ(Title(frame), "*SECOND - RVX51 Configuration Utility");
  Choose(frame->Selection, 0);
  messageAnswer = wxID_YES;  // the pages were read from SECOND: the Store asks first
  ClickButton(frame->WxButton1);
  ASSERT_EQ(questions.size(), 1u);
  ASSERT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(Title(frame), "FIRST - RVX51 Configuration Utility") << "a Store names the board stored to";

  Choose(frame->FunctionChoice(5), 2);
  fileAnswer = Path("mypanel.xml");
  ClickButton(frame->WxButton6);
  EXPECT_EQ(Title(frame), "mypanel.xml - RVX51 Configuration Utility");
  Choose(frame->FunctionChoice(5), 3);
  EXPECT_EQ(Title(frame), "*mypanel.xml - RVX51 Configuration Utility");
  // The star goes because the image matches the saved bytes again, even though steps were made
  // since the Save.
  ChooseItem(wxID_UNDO);
  EXPECT_EQ(Title(frame), "mypanel.xml - RVX51 Configuration Utility") << "undone back to the bytes saved";

  // 1000 does not fit in a byte, so the image keeps its old value and the star comes from the
  // refused text alone. Setting the image's own value back clears it without an undo.
  frame->WxEdit3->SetValue("1000");
  EXPECT_EQ(Title(frame), "*mypanel.xml - RVX51 Configuration Utility") << "a rejected field is not kept";
  frame->WxEdit3->SetValue(wxString::Format("%d", Configuration[ConfigByte::AutorepeatRate]));
  EXPECT_EQ(Title(frame), "mypanel.xml - RVX51 Configuration Utility");
}

// With no board or file to name, the title is the utility's name alone, but a change still gets
// its star.
TEST_F(Edits, WithoutABoardTheTitleIsTheUtilitysName) {
  EXPECT_EQ(Title(frame), "RVX51 Configuration Utility");
  Choose(frame->FunctionChoice(1), 0);
  EXPECT_EQ(Title(frame), "*RVX51 Configuration Utility");
}

}  // namespace
