// Undo and redo, the title, closing with changes, Clear key, the menu bar and the file dialogs,
// on the real frame; shortcuts through real key events from the X server (XTest).
#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "device/frame_device_state.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "frame/user_answers.h"
#include "keys/frame_capture_state.h"
#include "model/frame_image_state.h"
#include "model/text_fields.h"
#include "shown_dialog.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keys_test.h"

namespace {

using namespace rvx51;

// The tests name keys by the KEY_ constants, and XKeyboard::Code turns them into the codes that
// the keyboard's Down and Up take. It is evaluated at compile time.
constexpr unsigned kCtrl = XKeyboard::Code(KEY_LEFTCTRL), kShift = XKeyboard::Code(KEY_LEFTSHIFT),
                   kZ = XKeyboard::Code(KEY_Z), kY = XKeyboard::Code(KEY_Y), k4 = XKeyboard::Code(KEY_4),
                   k2 = XKeyboard::Code(KEY_2), kEsc = XKeyboard::Code(KEY_ESC);

// The seed makes the boards' images differ. The four bytes set here are the same for every seed,
// so tests can rely on them: channel 1 accepts keys in all its columns, and undoing an edit of the
// keystroke length must bring back 20.
ConfigImage BoardImage(int seed) {
  ConfigImage image = test::PatternImage(seed);
  image.configuration[ConfigByte::ChannelFunction] = 0x20;  // switch: every key column of channel 1
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::KeySetFlag] = 0;
  image.configuration[ConfigByte::KeystrokeLength] = 20;
  return image;
}

std::string Title(HID_TestFrm* frame) { return frame->GetTitle().utf8_string(); }

// The frame over simulated boards named in `serials`, with the questions, the file dialogs and
// the context menus answered by the test.
class Edits : public FrameTest {
 protected:
  // A derived fixture must fill `serials` before it calls this, since the loop makes one board per
  // name. With no names the backend stays empty, which is the case of a frame without a board.
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    auto backend = std::make_unique<SimulatedBackend>();
    // Seeds count from 1, so boards[0] holds BoardImage(1) and boards[1] holds BoardImage(2).
    int seed = 1;
    for (const char* serial : serials) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      board->SetImage(BoardImage(seed++));
      // The test and the backend share the board, so a test can change its image or set read
      // faults while the frame is running, and look at what a Store wrote.
      boards.push_back(board);
      backend->Add(board);
    }
    InstallBoardBackend(std::move(backend));
    // The hooks in place are kept before they are replaced, so that TearDown can put them back for
    // the tests that follow.
    savedFiles = ShowFileDialog();
    savedMessages = ShowMessageDialog();
    savedPopups = ShowPopupMenu();
    // The answer is read when the dialog would open, not when the hook is installed, so a test can
    // change fileAnswer between two clicks. An empty answer stands for a cancelled dialog.
    ShowFileDialog() = [this](wxFileDialog& dialog) {
      dialogs.push_back(dialog.GetMessage());  // the title GTK gives the dialog
      folders.push_back(dialog.GetDirectory());
      names.push_back(dialog.GetFilename());
      return fileAnswer;
    };
    // Text and title are recorded before the answer is given, so a test can check both the
    // question asked and that none was asked.
    ShowMessageDialog() = [this](wxMessageDialog& dialog) {
      questions.push_back(dialog.GetMessage());
      questionTitles.push_back(dialog.GetTitle());
      return messageAnswer;
    };
    // The window is kept as a bare pointer for comparison; it still belongs to the frame. The
    // labels pile up over several menus unless the test clears them.
    ShowPopupMenu() = [this](wxWindow& window, wxMenu& menu) {
      popups.push_back(&window);
      for (const wxMenuItem* item : menu.GetMenuItems()) popupItems.push_back(item->GetItemLabelText());
      return popupAnswer;
    };
  }
  void TearDown() override {
    // The base goes first, so a dialog raised during its teardown still gets the test's answer
    // instead of waiting for a person. The hooks must then be put back because their lambdas hold
    // this fixture's `this`.
    FrameTest::TearDown();
    ShowFileDialog() = savedFiles;
    ShowMessageDialog() = savedMessages;
    ShowPopupMenu() = savedPopups;
  }

  wxMenuBar* Bar() { return frame->GetMenuBar(); }
  // The item's text as the menu shows it, after the menu opened.
  std::string ItemText(int id) {
    frame->ShowMenuState();
    return Bar()->FindItem(id)->GetItemLabelText().utf8_string();
  }
  // The state is brought up to date first, as opening the menu would do; the menu bar alone may
  // still show the state of an earlier moment.
  bool ItemEnabled(int id) {
    frame->ShowMenuState();
    return Bar()->IsEnabled(id);
  }
  // An item chosen with the mouse: its menu opens, then the item runs if it is enabled.
  bool ChooseItem(int id) {
    wxMenu* menu = nullptr;
    // FindItem also reports which menu holds the item. The open event has to carry that menu, as
    // it would after a real click on its title.
    Bar()->FindItem(id, &menu);
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    frame->ProcessWindowEvent(open);
    // The check comes after the open event because that event may change what is enabled. False
    // tells the test that the item could not be chosen and nothing ran.
    if (!Bar()->IsEnabled(id)) return false;
    return frame->ProcessCommand(id);
  }
  wxString Path(const char* name) { return wxString(folder.Path().string()) + "/" + name; }

  // Waits for a real GTK dialog, unlike the hooks above, which stop one from appearing. The
  // default type fits the message dialogs; the About test passes its own.
  void WhenShown(std::function<void(GtkWidget*)> answer, GType type = GTK_TYPE_MESSAGE_DIALOG) {
    dialogAnswers.WhenShown(std::move(answer), type);
  }

  // Bare pointers, not copies: the names must outlive BeforeFrame, which the string literals of
  // the derived fixtures do.
  std::vector<const char*> serials;
  std::vector<std::shared_ptr<SimulatedBoard>> boards;
  // `state` becomes XDG_STATE_HOME and `folder` receives the files a test saves. Two directories
  // keep the program's own state out of the folder whose files are checked.
  test::TempDir state, folder;
  std::optional<wxString> fileAnswer;
  std::vector<wxString> names;  // the file name each file dialog suggested
  // Cancel is the default, so a question that a test did not expect changes nothing and shows up
  // in `questions`.
  int messageAnswer = wxID_CANCEL;
  int popupAnswer = wxID_NONE;
  std::vector<wxString> dialogs, folders, questions, questionTitles, popupItems;
  std::vector<wxWindow*> popups;
  FileDialogAnswer savedFiles;
  MessageAnswer savedMessages;
  PopupAnswer savedPopups;
  DialogAnswers dialogAnswers;
};

class OneBoardEdits : public Edits {
 protected:
  void BeforeFrame() override {
    // The name has to be in place before the base runs, because the base builds the boards from
    // the list.
    serials = {"PEDESTAL"};
    Edits::BeforeFrame();
  }
};

class TwoBoardEdits : public Edits {
 protected:
  void BeforeFrame() override {
    // FIRST gets seed 1 and SECOND seed 2, so the two images differ. The frame starts with SECOND
    // open, as the title test checks.
    serials = {"FIRST", "SECOND"};
    Edits::BeforeFrame();
  }
};

class LongSerialEdits : public Edits {
 protected:
  void BeforeFrame() override {
    // The first serial has 18 characters, three more than the 15 the window keeps, so the cut can
    // be seen.
    serials = {"COCKPIT-PANEL-0042", "SECOND"};
    Edits::BeforeFrame();
  }
};

// Real keys: the X server sends them to the window under the pointer (no window manager).
class Keys : public WithXKeys<OneBoardEdits> {
 protected:
  // Presses the keys in order and releases them in reverse, then waits for `done`.
  bool Chord(std::initializer_list<unsigned> keys, const std::function<bool()>& done) {
    for (unsigned key : keys) keyboard.Down(key);
    // Reverse order keeps the modifiers held until the main key is up: Ctrl down, Z down, Z up,
    // Ctrl up.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) keyboard.Up(*key);
    // The keys travel through the X server and come back as events, so the effect is not there yet
    // when Up returns. Callers give a condition that becomes true once the keys have been handled.
    return WaitUntil(done);
  }
};

TEST_F(Keys, CtrlZAfterAFetchBringsBackTheEditsAndCtrlShiftZAndCtrlYRedo) {
  const ConfigImage board = BoardImage(1);
  ASSERT_EQ(TheImage, board);
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "the history starts empty";
  Choose(frame->FunctionChoice(2), 4);
  SetCheck(frame->BitCheckBox(50), !frame->BitCheckBox(50)->GetValue());
  // Two steps lie behind this image, the choice and the check box. The Fetch below becomes a
  // third, so a single undo must bring back both edits.
  const ConfigImage edited = TheImage;
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");

  ClickButton(frame->WxButton3);
  ASSERT_EQ(TheImage, board);
  // The star is gone because the image matches the board again, although the history now holds
  // steps.
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo Fetch");

  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; })) << "Ctrl+Z";
  EXPECT_EQ(frame->FunctionChoice(2)->GetSelection(), 4) << "the pages show the image";
  // The star comes back with the edits: the title compares the image with what is kept, and the
  // undone image differs from the board's.
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_REDO), "Redo Fetch");
  // Both redo shortcuts are tried on the same step, so an undo is needed between them to make it
  // available again.
  ASSERT_TRUE(Chord({kCtrl, kShift, kZ}, [&] { return TheImage == board; })) << "Ctrl+Shift+Z";
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == board; })) << "Ctrl+Y";
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  // The history works on the image in the window. Only a Store may write to the board, and none
  // ran here.
  EXPECT_EQ(board, boards[0]->Image()) << "undo and redo never touch the board";
}

TEST_F(Keys, CtrlZAfterALoadBringsBackTheEdits) {
  // Seed 7 differs from the board's seed 1, so the load replaces the whole pattern and not just
  // the check box changed below.
  ASSERT_TRUE(SaveConfigFile(Path("panel.xml").ToStdString(), BoardImage(7)).ok);
  SetCheck(frame->WxCheckBox1, !frame->WxCheckBox1->GetValue());
  const ConfigImage edited = TheImage;
  fileAnswer = Path("panel.xml");
  ClickButton(frame->WxButton2);
  ASSERT_EQ(TheImage, BoardImage(7));
  EXPECT_EQ(Title(frame), "panel.xml - RVX51 Configuration Utility");
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  // WxCheckBox1 shows bit 0 of configuration byte 32, so the box must follow the image and not
  // keep its state from before the undo.
  EXPECT_EQ(frame->WxCheckBox1->GetValue(), (edited.configuration[32] & 1) != 0);
  // The undo does not bring back the earlier name. The file is still what the image is compared
  // with, and the edited image differs from it, hence the star.
  EXPECT_EQ(Title(frame), "*panel.xml - RVX51 Configuration Utility");
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == BoardImage(7); }));
}

// Keystrokes typed into one field are one step; leaving the field ends it.
TEST_F(Keys, TypingIntoAFieldIsOneStep) {
  frame->Notebook1->SetSelection(2);
  const auto focusAtEnd = [&](wxTextCtrl* field) {
    field->SetFocus();
    // Focus changes arrive later through events. A key sent before the field has the focus would
    // go to another control.
    if (!WaitUntil([&] { return wxWindow::FindFocus() == field; })) return false;
    field->SetInsertionPointEnd();
    return true;
  };
  const ConfigImage before = TheImage;
  ASSERT_TRUE(focusAtEnd(frame->WxEdit2));
  // With the old text selected, the first key replaces it, so the field reads 2 and then 24 rather
  // than the old value with digits added.
  frame->WxEdit2->SelectAll();
  ASSERT_TRUE(Chord({k2}, [&] { return frame->WxEdit2->GetValue() == "2"; }));
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "24"; }));
  EXPECT_EQ(Configuration[ConfigByte::KeystrokePause], 24);
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke pause");
  // The keys 2 and 4 changed the image twice, to 2 and to 24, but count as one step because the
  // focus stayed in the field.
  EXPECT_EQ(History.UndoCount(), 1u);
  ASSERT_TRUE(focusAtEnd(frame->WxEdit1));
  frame->WxEdit1->SelectAll();
  ASSERT_TRUE(Chord({k4}, [&] { return Configuration[ConfigByte::KeystrokeLength] == 4; }));
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke length");
  ASSERT_TRUE(focusAtEnd(frame->WxEdit2));
  // The cursor is at the end of 24, so another 4 makes 244, which still fits. The three steps are
  // now pause, length and pause again.
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "244"; }));
  EXPECT_EQ(History.UndoCount(), 3u) << "back in the field after leaving it: a new step";
  // 2444 is out of range, so the whole edit is taken back, 244 included: the byte returns to 24,
  // the value at the moment the field was entered, and the count drops from 3 to 2.
  ASSERT_TRUE(Chord({k4}, [&] { return frame->WxEdit2->GetValue() == "2444"; }));
  EXPECT_EQ(Configuration[ConfigByte::KeystrokePause], 24) << "the refused text takes back its edit's 244";
  EXPECT_EQ(History.UndoCount(), 2u) << "and the step it made";
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo keystroke length");
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");

  // The last step left is the length, from 20 to 4, so this undo touches the length and not the
  // pause.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[ConfigByte::KeystrokeLength] == 20; }));
  // The undo did not change the pause, yet the refused 2444 has to go, since showing the image
  // rewrites the fields from it.
  EXPECT_EQ(frame->WxEdit2->GetValue(), "24") << "the refused text gives way to the image";
  EXPECT_FALSE(frame->WxEdit2->UseBackgroundColour());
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
  void SetUp() override {
    Keys::SetUp();
    // Page 2 holds the number fields. They must be on the shown page before they can take the
    // focus.
    frame->Notebook1->SetSelection(2);
    start = TheImage;
  }

  // The parameter is the field's number, counted from 1, while the table is indexed from 0.
  const NumberField& Field() const { return kNumberFields[GetParam() - 1]; }
  // The next field, going round: parameter 1 gives index 1, 2 gives index 2, and 3 gives index 0.
  // It is never the field under test.
  const NumberField& Other() const { return kNumberFields[GetParam() % 3]; }
  wxTextCtrl* Edit(const NumberField& field) { return frame->TextField(field.number); }
  Byte Start(const NumberField& field) const { return start.configuration[field.byte]; }
  // A refusal is shown by giving the field a background colour of its own, so having one at all is
  // taken as red.
  bool Red(const NumberField& field) { return Edit(field)->UseBackgroundColour(); }
  // The field shows the value, white.
  bool Shows(const NumberField& field, int value) {
    // The colour is checked with the text, because a refused text can be replaced while the field
    // wrongly stays marked.
    return Edit(field)->GetValue() == wxString::Format("%d", value) && !Red(field);
  }

  bool Focus(const NumberField& field) {
    Edit(field)->SetFocus();
    if (!WaitUntil([&] { return wxWindow::FindFocus() == Edit(field); })) return false;
    // Selecting the text makes the first key typed replace it.
    Edit(field)->SelectAll();
    return true;
  }
  // `text` is the whole content expected after the key, not just the character added, so a lost or
  // doubled key fails the wait.
  bool Type(const NumberField& field, unsigned key, const char* text) {
    return Chord({key}, [&] { return Edit(field)->GetValue() == text; });
  }
  bool Leave(const NumberField& field) {
    // Any other control may take the focus; the tests need the field left, as that ends its edit.
    return Chord({kTab}, [&] { return wxWindow::FindFocus() != Edit(field); });
  }
  // 9 typed into the other field, which is then left: one step.
  void EditOther() {
    ASSERT_TRUE(Focus(Other()));
    ASSERT_TRUE(Type(Other(), k9, "9"));
    ASSERT_EQ(Configuration[Other().byte], 9);
    ASSERT_TRUE(Leave(Other()));
  }
  // 300 typed into the field: 3 and 30 are taken as typed, 300 is refused and takes them back.
  void TypeRefused() {
    // Counted on entry, because some tests make an edit in the other field first and already have
    // a step.
    const std::size_t steps = History.UndoCount();
    ASSERT_TRUE(Focus(Field()));
    ASSERT_TRUE(Type(Field(), k3, "3"));
    EXPECT_EQ(Configuration[Field().byte], 3);
    ASSERT_TRUE(Type(Field(), k0, "30"));
    EXPECT_EQ(Configuration[Field().byte], 30);
    // One step for both keys: 3 and 30 belong to the same edit.
    EXPECT_EQ(History.UndoCount(), steps + 1);
    ASSERT_TRUE(Type(Field(), k0, "300"));
    EXPECT_TRUE(Red(Field()));
    EXPECT_EQ(StatusText(frame), std::string(" ") + Field().outOfRange);
    // Back to the value from before the 3, not to 30, the last one accepted. 30 was just a stage
    // on the way to 300.
    EXPECT_EQ(Configuration[Field().byte], Start(Field())) << "the value from before the edit";
    EXPECT_EQ(History.UndoCount(), steps) << "the refused edit leaves no step";
    // The star shows even when the image itself equals what is kept, because the field holds text
    // that is in neither the image nor the board.
    EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility") << "a red field is not kept";
  }
  // Compares the ending, since Store and Save put their own words before the same range text.
  bool StatusIsRange() { return wxString(StatusText(frame)).EndsWith(Field().outOfRange); }

  static constexpr unsigned k0 = XKeyboard::Code(KEY_0), k3 = XKeyboard::Code(KEY_3), k9 = XKeyboard::Code(KEY_9),
                            kTab = XKeyboard::Code(KEY_TAB);
  // The image before a test's first edit. Undoing every step must come back to it.
  ConfigImage start;
};

// Type 300, Tab to another field, type 9, Tab, Ctrl+Z: the field shows, and Store writes, the
// value from before the 300; Store and Save refuse while it is red.
TEST_P(RefusedField, AnUndoWhileRedShowsAndStoresTheValueFromBeforeTheEdit) {
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  // Store and Save are tried while the field still has its refused text; both must name the range
  // and write nothing.
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), std::string(" Not stored: ") + Field().outOfRange);
  fileAnswer = Path("red.xml");
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), std::string(" Not saved: ") + Field().outOfRange);
  EXPECT_FALSE(wxFileExists(Path("red.xml")));
  ASSERT_TRUE(Leave(Field()));
  ASSERT_NO_FATAL_FAILURE(EditOther());
  // Leaving the field does not settle the refusal. It stays until the text changes or the image is
  // shown again.
  EXPECT_TRUE(Red(Field())) << "another field's edit leaves the refusal shown";
  EXPECT_EQ(Configuration[Field().byte], Start(Field()));
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + Other().stepName);

  // The history holds one step, the 9 in the other field. Undoing it shows the whole image again,
  // and that is what clears the red field too.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[Other().byte] == Start(Other()); }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), Start(Other())));
  EXPECT_EQ(TheImage, start);
  EXPECT_FALSE(StatusIsRange()) << "the refusal no longer applies";
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  // One undo emptied the history. Had 3 or 30 been left as a step, Undo would still be enabled.
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return Configuration[Other().byte] == 9; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));

  // The same button that refused above now stores, because no field is red any more. The board
  // must get the old value in one field and the redone 9 in the other.
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(boards[0]->Image().configuration[Field().byte], Start(Field()));
  EXPECT_EQ(boards[0]->Image().configuration[Other().byte], 9);
}

// The redo waiting before the refused edit is still there after it.
TEST_P(RefusedField, ARedoWhileRedShowsTheValueFromBeforeTheEdit) {
  ASSERT_NO_FATAL_FAILURE(EditOther());
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[Other().byte] == Start(Other()); }));
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  // An ordinary new step clears the redo steps. Typing 3 began such a step, so the refusal has to
  // bring the waiting redo back as well as drop its own step.
  EXPECT_EQ(ItemText(wxID_REDO), std::string("Redo ") + Other().stepName);

  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return Configuration[Other().byte] == 9; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), 9));
  EXPECT_FALSE(StatusIsRange());
  // Undoing the redone step must reach the starting image exactly, which shows that no part of the
  // refused edit was left between the two steps.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
}

// A Fetch while red shows the board's value; undone, the value from before the edit.
TEST_P(RefusedField, AFetchWhileRedShowsTheBoardsValue) {
  ConfigImage changed = start;
  changed.configuration[Field().byte] = 77;
  // Changed behind the frame's back: the window still shows the old image, so the Fetch has
  // something new to bring in. 77 lies within every field's range.
  boards[0]->SetImage(changed);
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_TRUE(Shows(Field(), 77));
  EXPECT_EQ(TheImage, changed);

  // One undo goes from the fetched image straight to the start, since the refused edit left no
  // step between them.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheImage == changed; }));
  EXPECT_TRUE(Shows(Field(), 77));
}

// A Load while red shows the file's value; undone, the value from before the edit.
TEST_P(RefusedField, ALoadWhileRedShowsTheFilesValue) {
  // The file is made from the starting image, so it lacks the 9 that EditOther types. The load
  // therefore changes both fields.
  ConfigImage file = start;
  file.configuration[Field().byte] = 88;
  ASSERT_TRUE(SaveConfigFile(Path("other.xml").utf8_string(), file).ok);
  ASSERT_NO_FATAL_FAILURE(EditOther());
  const ConfigImage edited = TheImage;
  ASSERT_NO_FATAL_FAILURE(TypeRefused());
  fileAnswer = Path("other.xml");
  ClickButton(frame->WxButton2);
  EXPECT_EQ(StatusText(frame), " Configuration file successfully loaded");
  EXPECT_TRUE(Shows(Field(), 88));
  EXPECT_EQ(TheImage, file);

  // The Load is the last step, so undoing it brings back the 9 in the other field while the
  // refused field shows its starting value.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == edited; }));
  EXPECT_TRUE(Shows(Field(), Start(Field())));
  EXPECT_TRUE(Shows(Other(), 9));
  // The second undo takes back the 9. Two steps in all: the other field's edit and the Load.
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == start; }));
  EXPECT_FALSE(ItemEnabled(wxID_UNDO)) << "no step holds 3 or 30";
}

// Showing the image, even after a Fetch that failed, ends the edit: the next one starts from
// the value then shown.
TEST_P(RefusedField, AFailedFetchEndsTheEditToo) {
  ASSERT_TRUE(Focus(Field()));
  ASSERT_TRUE(Type(Field(), k3, "3"));
  ASSERT_TRUE(Type(Field(), k0, "30"));
  // The fault makes the board's read fail, so the Fetch below cannot deliver an image.
  boards[0]->readFaults[3] = Fault::Short;
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_FETCH));  // from the menu: the field keeps the focus
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  // 30 was accepted before the Fetch and the failed read did not replace it, so the image and the
  // field keep it.
  EXPECT_TRUE(Shows(Field(), 30));
  // Puts the cursor behind the 30, so that the next 0 makes 300.
  Edit(Field())->SetInsertionPointEnd();
  ASSERT_TRUE(Type(Field(), k0, "300"));
  EXPECT_TRUE(Red(Field()));
  // The failed Fetch closed the first edit at 30. The refusal goes back to that value and leaves
  // the step that made it, unlike in TypeRefused, where the whole edit starts and ends in one go.
  EXPECT_EQ(Configuration[Field().byte], 30) << "the value shown when this edit began";
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + Field().stepName);
}

INSTANTIATE_TEST_SUITE_P(EachField, RefusedField, ::testing::Values(1, 2, 3), [](const auto& info) {
  const std::string name = kNumberFields[info.param - 1].stepName;
  // For "keystroke pause" the last space is at index 9, so the name starts at 10 and is "pause". A
  // name without a space would be kept whole, since npos + 1 is 0.
  return name.substr(name.rfind(' ') + 1);  // "length", "pause", "rate"
});

// Every kind of step: the item names it, undo shows the page where it happened, redo does it again.
struct StepCase {
  // The words that follow "Undo " and "Redo " in the menu. The test names are made from it too, so
  // it must stay unique in the table.
  const char* name;
  std::function<void(HID_TestFrm*)> edit;
  // The notebook page that undo must show, or -1 for a step that belongs to no page and leaves the
  // shown one alone.
  int page;
};

// Each edit must really change the image prepared in UndoAndRedoEachStep, and must make exactly
// one step. A new row may need its own preparation there.
const StepCase kSteps[] = {
    {"channel 3 function", [](HID_TestFrm* f) { Choose(f->FunctionChoice(3), 5); }, 0},
    {"channel 1 reduction", [](HID_TestFrm* f) { Choose(f->ReductionChoice(1), 6); }, 0},
    {"channel 12 Phase A Only", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox12, !f->WxCheckBox12->GetValue()); }, 0},
    {"channel 1 Overrun On", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox17, !f->WxCheckBox17->GetValue()); }, 0},
    {"autorepeat channel 1 B", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox50, !f->WxCheckBox50->GetValue()); }, 2},
    {"autorepeat channel 16 L", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox97, !f->WxCheckBox97->GetValue()); }, 2},
    {"key set", [](HID_TestFrm* f) { ClickButton(f->WxButton71); }, -1},
    {"Enable Switches", [](HID_TestFrm* f) { SetCheck(f->WxCheckBox33, false); }, 1},
    {"switch 4 function", [](HID_TestFrm* f) { Choose(f->SwitchChoice(4), 2); }, 1},
    {"clear key channel 1 D OFF", [](HID_TestFrm* f) { f->ClearKey(80); }, 0},
    {"keystroke length", [](HID_TestFrm* f) { f->WxEdit1->SetValue("99"); }, 2},
    {"autorepeat rate", [](HID_TestFrm* f) { f->WxEdit3->SetValue("9"); }, 2},
};

class Steps : public OneBoardEdits, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, UndoAndRedoEachStep) {
  const StepCase& c = GetParam();
  // Prepares the rows that need it: switch 4 gets a function other than the one its row chooses,
  // and slot 80 gets a key so that clearing it changes something.
  Configuration[ConfigByte::SwitchFunction + 3] = 0x20;
  Modifier[80] = 0x01;
  frame->UpdateButtons();
  // The bytes above were written directly. Resetting the history and keeping this image make it
  // the clean start, with no step and no star.
  History.Reset(TheImage);
  Kept.Keep(TheImage, "");
  const ConfigImage before = TheImage;
  c.edit(frame);
  // An edit without effect would make no step, and the checks below would then fail for a
  // misleading reason.
  ASSERT_NE(TheImage, before);
  const ConfigImage after = TheImage;
  EXPECT_EQ(ItemText(wxID_UNDO), std::string("Undo ") + c.name);
  EXPECT_TRUE(Bar()->FindItem(wxID_UNDO)->GetItemLabel().EndsWith("\tCtrl+Z")) << "the shortcut stays";
  // A page other than the step's own, so that the undo has to switch: page 1 gives 2, the others
  // give 1.
  const int otherPage = c.page == 1 ? 2 : 1;
  frame->Notebook1->SetSelection(otherPage);

  ASSERT_TRUE(ChooseItem(wxID_UNDO));
  EXPECT_EQ(TheImage, before);
  // The key set row has page -1, so there the page chosen above must stay.
  EXPECT_EQ(frame->Notebook1->GetSelection(), c.page < 0 ? otherPage : c.page);
  EXPECT_EQ(ItemText(wxID_REDO), std::string("Redo ") + c.name);
  // With its one step undone, the item falls back to the bare word.
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");

  ASSERT_TRUE(ChooseItem(wxID_REDO));
  EXPECT_EQ(TheImage, after);
  EXPECT_FALSE(ItemEnabled(wxID_REDO));
  // The undo and the redo wrote to many controls. Had their handlers recorded those writes, the
  // count would be above 1.
  EXPECT_EQ(History.UndoCount(), 1u) << "showing the image recorded no step";
}

INSTANTIATE_TEST_SUITE_P(Table, Steps, ::testing::ValuesIn(kSteps), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores, so "channel 3 function" becomes
  // "channel_3_function". The cast keeps isalnum away from negative char values, for which it is
  // undefined.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST_F(OneBoardEdits, AChangeThatLeavesTheImageAsItWasIsNoStep) {
  // Chooses the entry that the channel already has: the handler runs, but the byte stays the same.
  Choose(frame->FunctionChoice(1), ChannelFunctionIndex(Configuration[0]));
  frame->WxEdit1->SetValue(frame->WxEdit1->GetValue());
  frame->UpdateButtons();
  EXPECT_EQ(History.UndoCount(), 0u);
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
  Choose(frame->FunctionChoice(1), 6);
  Choose(frame->FunctionChoice(2), 6);
  // Leaves the first step done and the second waiting as a redo, which the next edit must drop.
  ASSERT_TRUE(ChooseItem(wxID_UNDO));
  Choose(frame->FunctionChoice(3), 6);
  EXPECT_FALSE(ItemEnabled(wxID_REDO)) << "a new step clears the redo steps";
}

// A Fetch that fails leaves the image as it was: nothing to undo.
TEST_F(OneBoardEdits, AFailedFetchIsNoStep) {
  boards[0]->readFaults[3] = Fault::Short;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_FALSE(ItemEnabled(wxID_UNDO));
}

TEST_F(OneBoardEdits, MenuItemsChosenWhileArmedDisarmFirst) {
  // Gives the first item, Undo, a step to work on. Undoing it then leaves one for Redo, so each of
  // the two really runs.
  Choose(frame->FunctionChoice(2), 5);
  for (int id : {int(wxID_UNDO), int(wxID_REDO), int(HID_TestFrm::ID_MENU_FETCH), int(wxID_OPEN)}) {
    ClickButton(frame->KeyButtonOfSlot(0));
    // Clicking a second key button moves the arming from slot 0 to slot 1, so KeyButton is 1 + 1 =
    // 2. Both buttons are checked below for a leftover colour.
    ClickButton(frame->KeyButtonOfSlot(1));
    ASSERT_EQ(KeyButton, 2);
    ChooseItem(id);
    EXPECT_EQ(KeyButton, 0) << id;
    for (int slot : {0, 1}) EXPECT_FALSE(frame->KeyButtonOfSlot(slot)->UseBackgroundColour()) << id;
  }
}

TEST_F(TwoBoardEdits, TheTitleNamesWhereTheImageIsKept) {
  EXPECT_EQ(Title(frame), "SECOND - RVX51 Configuration Utility");
  Choose(frame->FunctionChoice(5), 1);
  EXPECT_EQ(Title(frame), "*SECOND - RVX51 Configuration Utility");
  // Picking another board does not fetch from it: the pages still hold SECOND's image, and so the
  // Store has a reason to ask.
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
  ChooseItem(wxID_UNDO);
  EXPECT_EQ(Title(frame), "mypanel.xml - RVX51 Configuration Utility") << "undone back to the bytes saved";

  // The image stays as saved here; the star comes from the rejected text alone.
  frame->WxEdit3->SetValue("1000");
  EXPECT_EQ(Title(frame), "*mypanel.xml - RVX51 Configuration Utility") << "a rejected field is not kept";
  // Typing the value that the image already holds ends the rejection without making a change.
  frame->WxEdit3->SetValue(wxString::Format("%d", Configuration[ConfigByte::AutorepeatRate]));
  EXPECT_EQ(Title(frame), "mypanel.xml - RVX51 Configuration Utility");
}

TEST_F(Edits, WithoutABoardTheTitleIsTheUtilitysName) {
  EXPECT_EQ(Title(frame), "RVX51 Configuration Utility");
  // Even without a board or file there is an image to compare with, so an edit gets a star in
  // front of the plain name.
  Choose(frame->FunctionChoice(1), 0);
  EXPECT_EQ(Title(frame), "*RVX51 Configuration Utility");
}

TEST_F(Edits, ItemsAreEnabledWhenTheirButtonsAre) {
  const struct {
    int id;
    // A pointer to member, because the table is fixed while the frame is a new object for each
    // test.
    wxButton* HID_TestFrm::*button;
  } items[] = {{wxID_OPEN, &HID_TestFrm::WxButton2},
               {wxID_SAVE, &HID_TestFrm::WxButton6},
               {wxID_EXIT, &HID_TestFrm::WxButton4},
               {HID_TestFrm::ID_MENU_ENUMERATE, &HID_TestFrm::WxButton5},
               {HID_TestFrm::ID_MENU_FETCH, &HID_TestFrm::WxButton3},
               {HID_TestFrm::ID_MENU_STORE, &HID_TestFrm::WxButton1}};
  for (const auto& item : items) {
    // Checked first as the menu bar stands, then after a refresh: the state must be right even
    // when no menu has been opened.
    EXPECT_EQ(Bar()->IsEnabled(item.id), (frame->*item.button)->IsEnabled()) << item.id;
    EXPECT_EQ(ItemEnabled(item.id), (frame->*item.button)->IsEnabled()) << item.id;
  }
  EXPECT_FALSE(Bar()->IsEnabled(HID_TestFrm::ID_MENU_FETCH)) << "no board";
  EXPECT_FALSE(ChooseItem(HID_TestFrm::ID_MENU_STORE));
  EXPECT_TRUE(ItemEnabled(wxID_ABOUT));
  const char* titles[] = {"File", "Edit", "Board", "Help"};
  ASSERT_EQ(Bar()->GetMenuCount(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Bar()->GetMenuLabelText(i), titles[i]);
  EXPECT_EQ(Bar()->FindItem(wxID_OPEN)->GetItemLabel(), wxString::FromUTF8("&Load\u2026\tCtrl+O"));
  EXPECT_EQ(Bar()->FindItem(wxID_SAVE)->GetItemLabel(), wxString::FromUTF8("&Save\u2026\tCtrl+S"));
  EXPECT_EQ(Bar()->FindItem(wxID_EXIT)->GetItemLabel(), "E&xit\tCtrl+Q");
  EXPECT_TRUE(Bar()->FindItem(wxID_REDO)->GetItemLabel().EndsWith("\tCtrl+Shift+Z"));
}

TEST_F(Edits, AboutNamesTheUtilityTheBoardAndTheBackups) {
  std::string name, comments;
  WhenShown(
      [&](GtkWidget* dialog) {
        // GTK owns the returned text, so it is copied into the strings while the dialog still
        // exists. The response then closes it.
        name = gtk_about_dialog_get_program_name(GTK_ABOUT_DIALOG(dialog));
        comments = gtk_about_dialog_get_comments(GTK_ABOUT_DIALOG(dialog));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
      },
      GTK_TYPE_ABOUT_DIALOG);
  ASSERT_TRUE(ChooseItem(wxID_ABOUT));
  // The strings are filled by the callback, which may run after ChooseItem has returned.
  ASSERT_TRUE(WaitUntil([&] { return !name.empty(); }));
  EXPECT_FALSE(dialogAnswers.Stuck());
  EXPECT_EQ(name, "RVX51 Configuration Utility");
  EXPECT_NE(comments.find("vendor id 04D8, product id FE7A"), std::string::npos) << comments;
  // The path starts with the test's own directory, which BeforeFrame set as XDG_STATE_HOME.
  EXPECT_NE(comments.find(state.Path().string() + "/rvx51/backups"), std::string::npos) << comments;
}

TEST_F(OneBoardEdits, BoardItemsRunTheButtonsRoutines) {
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_FETCH));
  Choose(frame->FunctionChoice(1), 6);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_FETCH));
  EXPECT_EQ(TheImage, BoardImage(1));
  Choose(frame->FunctionChoice(1), 6);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_STORE));
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  // Entry 6 of the function choice is stored as 0, while the board began with 0x20, so a 0 shows
  // that the Store reached the board.
  EXPECT_EQ(boards[0]->Image().configuration[0], 0);
  fileAnswer = Path("menu.xml");
  ASSERT_TRUE(ChooseItem(wxID_SAVE));
  EXPECT_TRUE(wxFileExists(Path("menu.xml")));
}

// Clear key: by the key button's context menu, and by the Edit menu for the armed slot or the
// key button that has the focus.
TEST_F(OneBoardEdits, ClearKeyByTheContextMenu) {
  wxButton* button = frame->KeyButtonOfSlot(16);
  ASSERT_TRUE(button->IsEnabled());
  // Makes sure the slot holds a key, as clearing an empty one would prove nothing.
  ASSERT_NE(Modifier[16] | UsageID[16], 0);
  popupAnswer = HID_TestFrm::ID_MENU_CLEARKEY;
  wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, button->GetId(), wxDefaultPosition);
  // A hand-made event has no source of its own; the button is set as its object so that a handler
  // can tell which button was clicked.
  menu.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(menu);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], button);
  EXPECT_EQ(popupItems, std::vector<wxString>{"Clear key"});
  EXPECT_EQ(Modifier[16], 0);
  EXPECT_EQ(UsageID[16], 0);
  // A slot without a key shows a single space, not an empty label.
  EXPECT_EQ(button->GetLabel(), " ");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo clear key channel 1 A DOWN or OFF");
  ChooseItem(wxID_UNDO);
  EXPECT_EQ(TheImage, BoardImage(1));
  EXPECT_NE(button->GetLabel(), " ");

  // The menu dismissed clears nothing; a disabled button has none.
  popupAnswer = wxID_NONE;
  button->GetEventHandler()->ProcessEvent(menu);
  EXPECT_EQ(TheImage, BoardImage(1));
  wxButton* unused = frame->KeyButtonOfSlot(KeySlot(1, 2));
  // Entry 6 stores function 0 for channel 2, which leaves this key button disabled.
  Choose(frame->FunctionChoice(2), 6);
  ASSERT_FALSE(unused->IsEnabled());
  wxContextMenuEvent none(wxEVT_CONTEXT_MENU, unused->GetId(), wxDefaultPosition);
  none.SetEventObject(unused);
  unused->GetEventHandler()->ProcessEvent(none);
  // Two menus in all: the one chosen from and the one dismissed. The disabled button added none.
  EXPECT_EQ(popups.size(), 2u);
}

// A real right click on a key button reaches its context menu.
TEST_F(OneBoardEdits, ARightClickOpensTheContextMenu) {
  wxButton* button = frame->KeyButtonOfSlot(0);
  popupAnswer = HID_TestFrm::ID_MENU_CLEARKEY;
  frame->Raise();
  wxUIActionSimulator mouse;
  // GetPosition is the button's top left corner on the screen; the offset moves the pointer inside
  // it.
  mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(30, 10));
  // The move has to be handled before the click, or the click could land where the pointer was.
  Flush();
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return !popups.empty(); }));
  EXPECT_EQ(popups[0], button);
  EXPECT_EQ(UsageID[0], 0);
}

// The toolkit's own context menu, chosen from with real keys.
TEST_F(Keys, ClearKeyThroughTheRealContextMenu) {
  // Puts the real menu back in place of the hook that BeforeFrame installed, so GTK shows it and
  // waits for a choice.
  ShowPopupMenu() = savedPopups;
  wxButton* button = frame->KeyButtonOfSlot(0);
  ASSERT_NE(Modifier[0] | UsageID[0], 0);
  bool shown = false;
  // While the menu is open its own event loop runs and the test does not get control back. A timer
  // still fires in that loop, so it can watch for the menu and press the keys.
  wxTimer watcher;
  watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
      // GTK puts a popup menu in a toplevel window of its own. A mapped one is on the screen and
      // ready for keys.
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
      if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) shown = true;
    }
    // Frees the list alone; the windows in it still belong to GTK.
    g_list_free(windows);
    if (!shown) {
      // A one-shot timer, started again until the menu is seen. Once it is, the keys are sent a
      // single time.
      watcher.StartOnce(50);
      return;
    }
    // Down moves to the first item, and Enter chooses it.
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
  // Slots come in groups of 16 channels: 19 is 16 + 3 and 35 is 32 + 3, so both belong to channel
  // 4, in the second and third group. They need keys for the clearing to show.
  Modifier[19] = Modifier[35] = 0x01;
  frame->UpdateButtons();
  // Armed: the armed slot is cleared and disarmed.
  ClickButton(frame->KeyButtonOfSlot(3));
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  Choose(frame->FunctionChoice(4), 5);
  ClickButton(frame->KeyButtonOfSlot(3));
  ClickButton(frame->KeyButtonOfSlot(19));
  // Slot 19 plus one. The armed slot decides what the menu item clears.
  ASSERT_EQ(KeyButton, 20);
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(KeyButton, 0);
  EXPECT_FALSE(frame->KeyButtonOfSlot(19)->UseBackgroundColour());
  EXPECT_EQ(Modifier[19] | UsageID[19], 0);
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo clear key channel 4 A DOWN or OFF");

  // Not armed: the key button with the focus.
  wxButton* focused = frame->KeyButtonOfSlot(35);
  Choose(frame->FunctionChoice(4), 5);
  focused->SetFocus();
  // With nothing armed the focus decides, so it must have arrived before the item is asked for.
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == focused; }));
  EXPECT_TRUE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(Modifier[35] | UsageID[35], 0);

  // Neither: disabled.
  frame->Notebook1->SetSelection(2);
  // A text field has the focus and no slot is armed, so the item has no key to act on.
  frame->WxEdit1->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->WxEdit1; }));
  EXPECT_FALSE(ItemEnabled(HID_TestFrm::ID_MENU_CLEARKEY));
  const ConfigImage before = TheImage;
  EXPECT_FALSE(ChooseItem(HID_TestFrm::ID_MENU_CLEARKEY));
  EXPECT_EQ(TheImage, before);
}

// Save and Export assignments add their extension to a name typed without one, and ask before
// replacing a file of that name: the file dialog asked about the name as typed only.
TEST_F(Edits, SaveAndExportAddTheirExtensionAndAskBeforeReplacing) {
  const struct {
    int item;
    const char* file;         // under the name typed, "mypanel"
    const char* dialog;       // the file dialog's title, which the question takes
    const char* done;         // the status once written
    const char* declined;     // the status once replacing is declined; nullptr: as it was
    const char* windowTitle;  // after the first write; nullptr: not the window's source
    const char* typed;        // a name typed with an extension
  } cases[] = {
      {wxID_SAVE, "mypanel.xml", "Save configuration", " Configuration file saved", " Save File Aborted",
       "mypanel.xml - RVX51 Configuration Utility", "panel.cfg"},
      {HID_TestFrm::ID_MENU_EXPORT, "mypanel.html", "Export assignments", " Assignments exported", nullptr, nullptr,
       "sheet.htm"},
  };
  // Counts up over the cases, so each second write has a channel function of its own and the new
  // file differs from the first one.
  int function = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    questions.clear();
    questionTitles.clear();
    fileAnswer = Path("mypanel");
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_EQ(StatusText(frame), c.done);
    // The pair of checks shows that the extension was added to the name, not that a second file
    // was written beside it.
    EXPECT_TRUE(wxFileExists(Path(c.file)));
    EXPECT_FALSE(wxFileExists(Path("mypanel")));
    EXPECT_TRUE(questions.empty());
    if (c.windowTitle != nullptr) {
      EXPECT_EQ(Title(frame), c.windowTitle);
    }

    Choose(frame->FunctionChoice(1), ++function);
    const std::string written = test::ReadText(Path(c.file).ToStdString());
    // A known text, so the check can tell a declined export, which leaves the status alone, from a
    // declined save, which sets its own.
    frame->SetStatus("before");
    messageAnswer = wxID_NO;
    ASSERT_TRUE(ChooseItem(c.item));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], wxString::Format("A file named \"%s\" already exists. Do you want to replace it?", c.file));
    EXPECT_EQ(questionTitles[0], c.dialog);
    EXPECT_EQ(StatusText(frame), c.declined != nullptr ? c.declined : " before");
    // Declining must leave the old file byte for byte, although the pages have changed since.
    EXPECT_EQ(test::ReadText(Path(c.file).ToStdString()), written);

    messageAnswer = wxID_YES;
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_EQ(StatusText(frame), c.done);
    EXPECT_NE(test::ReadText(Path(c.file).ToStdString()), written);

    // A name with an extension is written as typed; the dialog asked about it already.
    fileAnswer = Path(c.typed);
    ASSERT_TRUE(ChooseItem(c.item));
    EXPECT_TRUE(wxFileExists(Path(c.typed)));
    // One question was declined and one accepted. The name typed with an extension added no third.
    EXPECT_EQ(questions.size(), 2u);
  }
}

TEST_F(Edits, BothDialogsOpenInTheFolderUsedLast) {
  fileAnswer = Path("a.xml");
  ClickButton(frame->WxButton6);
  ClickButton(frame->WxButton2);
  test::TempDir other;
  // No such file exists there, so the Load fails; the folder must be remembered all the same.
  fileAnswer = wxString(other.Path().string()) + "/b.xml";
  ClickButton(frame->WxButton2);  // fails to load, but the folder was used
  ClickButton(frame->WxButton6);
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[0], "Save configuration");
  EXPECT_EQ(dialogs[1], "Load configuration");
  // Entry 0 is not checked, as no folder had been used when the first dialog opened. From then on
  // each dialog starts where the previous answer pointed.
  EXPECT_EQ(folders[1], wxString(folder.Path().string()));
  EXPECT_EQ(folders[2], wxString(folder.Path().string()));
  EXPECT_EQ(folders[3], wxString(other.Path().string()));
}

// Closing: at once while the image is kept, else after the person's answer.
class Closing : public Edits {
 protected:
  bool Closed(wxWeakRef<HID_TestFrm>& alive) {
    // wxWidgets destroys a closed frame later, from the event loop, and the weak reference then
    // turns null. When the frame stays open, this waits the full 1000 ms before saying so.
    if (!WaitUntil([&] { return alive.get() == nullptr; }, 1000)) return false;
    // The frame is gone, so the fixture's pointer must not be used again, in teardown either.
    frame = nullptr;
    return true;
  }
};

TEST_F(Closing, AKeptImageClosesWithoutAsking) {
  wxWeakRef<HID_TestFrm> alive(frame);
  ClickButton(frame->WxButton4);
  EXPECT_TRUE(Closed(alive));
  EXPECT_TRUE(questions.empty());
}

TEST_F(Closing, CancelLeavesEverythingAsItWas) {
  Choose(frame->FunctionChoice(1), 2);
  const ConfigImage edited = TheImage;
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_CANCEL;
  // Close returns false when the close was vetoed. The second try, through the menu, must ask
  // again.
  EXPECT_FALSE(frame->Close());
  ChooseItem(wxID_EXIT);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], "The pages hold changes that are not stored on a board or saved to a file.");
  EXPECT_FALSE(Closed(alive));
  // A shutdown that had begun before the question could have removed or stopped the timer, even
  // with the window still there.
  ASSERT_NE(frame->WxTimer1, nullptr) << "no shutdown ran";
  EXPECT_TRUE(frame->WxTimer1->IsRunning());
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(Title(frame), "*RVX51 Configuration Utility");
}

TEST_F(Closing, CloseWithoutSaving) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_NO;
  ClickButton(frame->WxButton4);
  EXPECT_TRUE(Closed(alive));
  // No means closing without saving, so the changes are dropped and no file name is asked for.
  EXPECT_TRUE(dialogs.empty()) << "no Save dialog";
}

TEST_F(Closing, SaveClosesOnlyOnceTheFileWasSaved) {
  Choose(frame->FunctionChoice(1), 2);
  const ConfigImage edited = TheImage;
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_YES;
  // Yes to the question and then a cancelled file dialog: nothing was saved, so the frame has to
  // stay.
  fileAnswer = std::nullopt;
  frame->Close();
  EXPECT_FALSE(Closed(alive)) << "the Save dialog was cancelled";
  EXPECT_EQ(StatusText(frame), " Save File Aborted");
  fileAnswer = Path("closing");
  frame->Close();
  EXPECT_TRUE(Closed(alive));
  ConfigImage saved = InitialImage();
  // The file is read back to show that it holds the edited image, with the extension added to the
  // typed name.
  ASSERT_TRUE(LoadConfigFile(Path("closing.xml").ToStdString(), saved).ok);
  EXPECT_EQ(saved, edited);
}

TEST_F(Closing, AForcedCloseNeverAsks) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  // A forced close cannot be vetoed, so a question would have no use, even with unsaved edits.
  frame->Close(true);
  EXPECT_TRUE(Closed(alive));
  EXPECT_TRUE(questions.empty());
}

// The real dialog, answered through its own buttons and by Escape.
class RealDialog : public Closing {
 protected:
  void BeforeFrame() override {
    Closing::BeforeFrame();
    // The base has just installed the test's hook, so the real dialog must be put back after that
    // call, not before it.
    ShowMessageDialog() = savedMessages;
  }
};

TEST_F(RealDialog, ItsButtonsAndEscape) {
  Choose(frame->FunctionChoice(1), 2);
  wxWeakRef<HID_TestFrm> alive(frame);
  std::string text, labels;
  WhenShown([&](GtkWidget* dialog) {
    // Read inside the callback, because the dialog no longer exists once Close has returned.
    text = DialogText(dialog);
    labels = ButtonLabel(dialog, GTK_RESPONSE_YES) + "|" + ButtonLabel(dialog, GTK_RESPONSE_NO) + "|" +
             ButtonLabel(dialog, GTK_RESPONSE_CANCEL);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL)));
  });
  // Close does not return until the dialog is answered, so the callback has to be registered
  // beforehand. False means that the Cancel click kept the frame open.
  EXPECT_FALSE(frame->Close());
  EXPECT_EQ(text, "The pages hold changes that are not stored on a board or saved to a file.");
  EXPECT_EQ(labels, "Save\u2026|Close without saving|Cancel");

  // Escape, pressed on the dialog with a real key.
  XKeyboard keyboard;
  ASSERT_TRUE(keyboard.Open());
  bool escaped = false;
  WhenShown([&](GtkWidget* dialog) {
    PressEscapeOn(dialog, keyboard, kEsc);
    escaped = true;
  });
  EXPECT_FALSE(frame->Close());
  EXPECT_TRUE(escaped);
  // Tells a dialog closed by Escape from one that the helper had to give up on.
  EXPECT_FALSE(dialogAnswers.Stuck()) << "Escape did not answer the dialog";
  EXPECT_TRUE(alive.get() != nullptr);

  WhenShown([&](GtkWidget* dialog) {
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO)));
  });
  frame->Close();
  EXPECT_TRUE(Closed(alive));
}

// The question asks the window manager for no minimise or maximise box, and its buttons keep the
// theme's spacing: the main window's compact style is for the main window's controls.
TEST_F(RealDialog, NoMinimiseOrMaximiseAndTheThemesSpacing) {
  Choose(frame->FunctionChoice(1), 2);
  bool decorated = false;
  GdkWMDecoration decorations{};
  GtkBorder question{}, exit{};
  const auto padding = [](GtkWidget* widget) {
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    // The padding depends on the widget's state, so it is read for the state the widget is in.
    GtkBorder border;
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &border);
    return border;
  };
  WhenShown([&](GtkWidget* dialog) {
    // Returns whether decorations were set on the window at all; the flags mean something only
    // then. The dialog must still exist, so this happens in the callback.
    decorated = gdk_window_get_decorations(gtk_widget_get_window(dialog), &decorations);
    question = padding(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  });
  EXPECT_FALSE(frame->Close());
  exit = padding(frame->WxButton4->GetHandle());
  // Stops the test here if no decorations were set: the flags would still be 0 and the next check
  // would pass without proof.
  ASSERT_TRUE(decorated) << "no decorations asked for";
  EXPECT_EQ(decorations & (GDK_DECOR_MINIMIZE | GDK_DECOR_MAXIMIZE), 0);
  EXPECT_NE(decorations & GDK_DECOR_TITLE, 0);
  // The top and bottom padding of the dialog's Cancel is compared with that of the main window's
  // Exit button, so the test holds for themes with different sizes.
  EXPECT_GT(question.top + question.bottom, exit.top + exit.bottom)
      << "the theme's " << question.top << "+" << question.bottom << " against the compact " << exit.top << "+"
      << exit.bottom;
}

}  // namespace

namespace {

// File -> Export assignments writes the sheet rvx51-cli show --format=html makes, for the pages.
TEST_F(OneBoardEdits, ExportAssignmentsWritesTheSheetOfThePages) {
  fileAnswer = Path("sheet.html");
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_EXPORT));
  // The suggested name comes from what the title names, here the board, followed by
  // "-assignments.html".
  EXPECT_EQ(names.back(), "PEDESTAL-assignments.html") << "named after the title's source";
  EXPECT_EQ(StatusText(frame), " Assignments exported");
  const std::string sheet = rvx51::test::ReadText(Path("sheet.html").utf8_string());
  // Two marks of the sheet are looked for, the heading with the source's name and the table of
  // channels, so other changes of its layout do not break the test.
  EXPECT_NE(sheet.find("<h1>PEDESTAL</h1>"), std::string::npos);
  EXPECT_NE(sheet.find("<table class=\"channels\">"), std::string::npos);
  fileAnswer = Path("no-such-folder/sheet.html");
  ASSERT_TRUE(ChooseItem(HID_TestFrm::ID_MENU_EXPORT));
  EXPECT_EQ(StatusText(frame), " Can't export assignments: No such file or directory");
  // A failed export must leave no file behind, and must not create the missing folder to make room
  // for one.
  EXPECT_FALSE(wxFileExists(Path("no-such-folder/sheet.html")));
}

// Save offers the serial number of the board opened last as the file's name, as much of it as
// the window keeps (15 characters).
TEST_F(LongSerialEdits, SaveOffersTheSerialOfTheBoardOpenedLast) {
  // Goes back to SECOND at the end, so a name kept from the long serial would show up in the last
  // round.
  const std::pair<int, const char*> picks[] = {{1, "SECOND"}, {0, "COCKPIT-PANEL-0"}, {1, "SECOND"}};
  for (const auto& [entry, offered] : picks) {
    SCOPED_TRACE(offered);
    Choose(frame->Selection, entry);
    // Cleared in each round, so that the single name left is the one from this Save.
    names.clear();
    // The dialog is cancelled: the suggested name is what matters, and no file is written.
    fileAnswer = std::nullopt;
    ClickButton(frame->WxButton6);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], offered);
    EXPECT_EQ(StatusText(frame), " Save File Aborted");
  }
}

}  // namespace
