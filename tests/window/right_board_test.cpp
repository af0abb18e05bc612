// The right configuration on the right board: files that record their board, a board changed
// by another program seen before it is stored over, and pages with changes not replaced without
// a word. Three boards in a --simulate folder; Store, Fetch, Load, Save and undo are driven by
// real X keys and clicks, the questions answered on the toolkit's own dialogs.
#include <wx/uiaction.h>

#include <cstdlib>

#include "device/backend_from_args.h"
#include "device/board_check.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "device/simulated_lock.h"
#include "device/store_with_backup.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "files/name_store.h"
#include "frame/user_answers.h"
#include "model/frame_config_image_state.h"
#include "shown_dialog.h"
#include "support/backups_in.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "x_keys_test.h"

namespace {

using namespace rvx51;

using test::BoardImage;

constexpr unsigned kCtrl = XKeyboard::Code(KEY_LEFTCTRL), kZ = XKeyboard::Code(KEY_Z), kS = XKeyboard::Code(KEY_S),
                   kDown = XKeyboard::Code(KEY_DOWN), kUp = XKeyboard::Code(KEY_UP);

constexpr const char* kChangesNotKept = "The pages hold changes that are not stored on a board or saved to a file.";
constexpr const char* kPedestalChanged =
    "PEDESTAL was changed by another program since it was read here. Store the pages over it?";

// GLARESHIELD, OVERHEAD and PEDESTAL, listed in that order, so that PEDESTAL is selected and
// read at start; the trial's folders of board files beside them.
class RightBoard : public WithXKeys<FrameTest> {
 protected:
  void BeforeFrame() override {
    goOnOverChanges = false;
    ::setenv("XDG_STATE_HOME", state.File("state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", state.File("data").c_str(), 1);
    Plug("GLARESHIELD", 3);
    Plug("OVERHEAD", 2);
    Plug("PEDESTAL", 1);
    std::filesystem::create_directories(sets.Path() / "sets-gui");
    std::filesystem::create_directories(sets.Path() / "C172");
    EXPECT_TRUE(SaveConfigFile(sets.File("sets-gui/C172-GLARESHIELD.xml"), BoardImage(7), {}, "GLARESHIELD").ok);
    EXPECT_TRUE(SaveConfigFile(sets.File("C172/OVERHEAD.xml"), BoardImage(8), {}, "OVERHEAD").ok);
    InstallBoardBackend(BackendFromArgs({kSimulateOption + boards.Path().string()}).backend);
    savedFiles = ShowFileDialog();
    ShowFileDialog() = [this](wxFileDialog& dialog) {
      offered.push_back(dialog.GetFilename().utf8_string());
      return fileAnswer;
    };
  }
  void TearDown() override {
    WithXKeys<FrameTest>::TearDown();
    ShowFileDialog() = savedFiles;
  }
  void Plug(const std::string& serial, unsigned seed) {
    ASSERT_TRUE(SaveConfigFile(boards.File(serial + ".xml"), BoardImage(seed)).ok);
  }
  std::string Held(const std::string& serial) const { return test::ReadText(boards.File(serial + ".xml")); }
  ConfigImage ImageOf(const std::string& serial) const {
    ConfigImage image;
    EXPECT_TRUE(LoadConfigFile(boards.File(serial + ".xml"), image).ok);
    return image;
  }
  // Boards of a simulated folder keep their backups apart from the real boards'.
  std::vector<Backup> Backups() const {
    return test::BackupsIn(Boards().FoldersOf(0).backups.value_or(""));  // one folder for them all
  }

  // A button clicked with the real mouse; returns once what it started is over and the status
  // bar says how it ended.
  void ClickWithMouse(wxButton* button) {
    frame->SetStatus("");
    wxUIActionSimulator mouse;
    mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(20, 10));
    Flush();
    mouse.MouseClick();
    // Under load a transfer says what it does first: the click ends with its transfer.
    ASSERT_TRUE(WaitUntil([&] { return !StatusText(frame).empty() && !frame->Transfers->Running(); }, 15000))
        << "the click never ended";
    mouse.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
    Flush();
  }
  // One box changed with the real mouse: channel 1's Phase A Only.
  void ChangeOneBox() {
    wxCheckBox* box = frame->BitCheckBox(1);
    const bool was = box->GetValue();
    wxUIActionSimulator mouse;
    mouse.MouseMove(box->GetScreenRect().GetPosition() + wxPoint(6, box->GetSize().y / 2));
    Flush();
    mouse.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return box->GetValue() != was; })) << "the box did not change";
    mouse.MouseMove(frame->GetScreenRect().GetLeftTop() + wxPoint(600, 300));
    Flush();
  }
  bool CtrlKey(unsigned key, const std::function<bool()>& done) {
    keyboard.Down(kCtrl);
    keyboard.Down(key);
    keyboard.Up(key);
    keyboard.Up(kCtrl);
    return WaitUntil(done);
  }
  void ChooseBoard(int entry) {
    wxChoice* list = frame->Selection;
    list->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == list; }));
    while (list->GetSelection() != entry) {
      const int before = list->GetSelection();
      const unsigned key = entry < before ? kUp : kDown;
      keyboard.Down(key);
      keyboard.Up(key);
      ASSERT_TRUE(WaitUntil([&] { return Boards().SelectedEntry() != before; }));
    }
    frame->SetFocus();
  }
  // The next question is answered on the real dialog with the button of `response`; its text
  // and its buttons' labels are kept.
  void AnswerWith(int response) {
    answers.WhenShown([this, response](GtkWidget* dialog) {
      asked.push_back(DialogText(dialog));
      std::string shown;
      for (int r : {GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_CANCEL}) {
        const std::string label = ButtonLabel(dialog, r);
        if (!label.empty()) shown += (shown.empty() ? "" : "|") + label;
      }
      labels.push_back(shown);
      gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)));
    });
  }
  void Load(const std::string& file) {
    fileAnswer = wxString::FromUTF8(file);
    ClickWithMouse(frame->WxButton2);
  }
  std::string Title() const { return frame->GetTitle().utf8_string(); }

  // The keyboard's focus given to another program's window and back, as the X server gives it;
  // returns once the frame is active again.
  void FocusAwayAndBack() {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 80, 60, 0, 0, WhitePixel(display, 0));
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    XSync(display, False);
    XSetInputFocus(display, other, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const bool away = WaitUntil([this] { return !frame->IsActive(); });
    // Back as the harness gives it: to the window under the pointer, the frame.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const bool back = WaitUntil([this] { return frame->IsActive(); });
    XDestroyWindow(display, other);
    XCloseDisplay(display);
    ASSERT_TRUE(away) << "the other window never took the focus";
    ASSERT_TRUE(back) << "the frame never got the focus back";
  }
  // The report calls a board has answered: every read of it makes some.
  static int Calls(const std::string& serial) {
    for (const auto& board : dynamic_cast<SimulatedBackend&>(Boards().Backend()).Boards()) {
      if (board->serial == serial) return board->transferCalls;
    }
    ADD_FAILURE() << "no " << serial;
    return -1;
  }
  static int PedestalCalls() { return Calls("PEDESTAL"); }
  // Another program's Store of `seed`'s image to PEDESTAL, through the real rvx51-cli.
  void StoreFromOutside(unsigned seed) {
    test::WriteText(sets.File("outside.xml"), *ConfigFileText(BoardImage(seed)));
    const std::string command = std::string(RVX51_CLI) + " --simulate=" + boards.Path().string() +
                                " --serial=PEDESTAL store " + sets.File("outside.xml") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  test::TempDir state, boards, sets;
  std::optional<wxString> fileAnswer;
  std::vector<std::string> offered, asked, labels;
  DialogAnswers answers;
  FileDialogAnswer savedFiles;
  static constexpr int kGlareshield = 0, kPedestal = 2;
};

// Trial step 1: GLARESHIELD's file loaded with PEDESTAL selected, a box changed, Ctrl+S: the
// file's own name is offered and the saved file still records GLARESHIELD; a Store to PEDESTAL
// asks, and Cancel stores nothing and backs nothing up.
TEST_F(RightBoard, TheFileOfAnotherBoardIsOfferedUnderItsOwnNameAndAsksBeforeAStore) {
  Load(sets.File("sets-gui/C172-GLARESHIELD.xml"));
  ASSERT_EQ(StatusText(frame), " Configuration file successfully loaded");
  ChangeOneBox();
  fileAnswer = wxString::FromUTF8(sets.File("sets-gui/copy.xml"));
  ASSERT_TRUE(CtrlKey(kS, [&] { return StatusText(frame) == " Configuration file saved"; })) << StatusText(frame);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1], "C172-GLARESHIELD.xml") << "not the selected board's name";
  ConfigImage saved;
  LoadDetails details;
  ASSERT_TRUE(LoadConfigFile(sets.File("sets-gui/copy.xml"), saved, &details).ok);
  EXPECT_EQ(details.board, "GLARESHIELD");

  const std::string pedestal = Held("PEDESTAL");
  AnswerWith(GTK_RESPONSE_NO);
  ClickWithMouse(frame->WxButton1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Store the configuration of GLARESHIELD (C172-GLARESHIELD.xml) to PEDESTAL? PEDESTAL's configuration is "
            "backed up first.");
  EXPECT_EQ(labels[0], "Store|Cancel");
  EXPECT_EQ(StatusText(frame), " Store cancelled: nothing stored");
  EXPECT_EQ(Held("PEDESTAL"), pedestal);
  EXPECT_TRUE(Backups().empty());

  // Its own board takes it without a question.
  ChooseBoard(kGlareshield);
  ClickWithMouse(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(answers.Stuck());
}

// Trial step 2: OVERHEAD's file with PEDESTAL selected: Store asks, and Store stores it after
// a backup of PEDESTAL.
TEST_F(RightBoard, AStoreOfAFileToAnotherBoardAsksAndStoresOnlyWhenTold) {
  Load(sets.File("C172/OVERHEAD.xml"));
  AnswerWith(GTK_RESPONSE_YES);
  ClickWithMouse(frame->WxButton1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Store the configuration of OVERHEAD (OVERHEAD.xml) to PEDESTAL? PEDESTAL's configuration is backed up "
            "first.");
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(ImageOf("PEDESTAL"), BoardImage(8));
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(Backups()[0].serialName, "PEDESTAL");
}

// Trial step 3: rvx51-cli stores to PEDESTAL while the window shows it. The window's Store asks;
// Cancel leaves the outside change; Fetch shows it as one step; then the Store goes ahead.
TEST_F(RightBoard, AStoreAfterAStoreFromOutsideAsks) {
  ChangeOneBox();
  const ConfigImage edited = TheImage;
  StoreFromOutside(9);
  const std::string outside = Held("PEDESTAL");
  const std::size_t backups = Backups().size();

  AnswerWith(GTK_RESPONSE_CANCEL);
  ClickWithMouse(frame->WxButton1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], kPedestalChanged);
  EXPECT_EQ(labels[0], "Store|Fetch|Cancel");
  EXPECT_EQ(StatusText(frame), " Store cancelled: nothing stored");
  EXPECT_EQ(Held("PEDESTAL"), outside) << "the outside change stays on the board";
  EXPECT_EQ(Backups().size(), backups);
  EXPECT_EQ(TheImage, edited);

  AnswerWith(GTK_RESPONSE_NO);
  ClickWithMouse(frame->WxButton1);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(HoldsSame({BoardImage(9), {}}, {TheImage, {}})) << "Fetch shows what the board holds now";
  EXPECT_EQ(Held("PEDESTAL"), outside);
  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage == edited; })) << "the Fetch is one step";

  // The Fetch showed the change here: the edits brought back are stored over it unasked.
  ClickWithMouse(frame->WxButton1);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(ImageOf("PEDESTAL"), edited);
  EXPECT_EQ(Backups().size(), backups + 1) << "backed up as every Store";
  EXPECT_FALSE(answers.Stuck());
}

// Back from another window, the window looks at its board on a worker: a Store from outside is
// said in the title and the status, the pages stay as they were, and a Fetch takes the mark away.
TEST_F(RightBoard, ComingBackToTheWindowSaysTheBoardWasChangedElsewhere) {
  FocusAwayAndBack();
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(Title(), "PEDESTAL - RVX51 Configuration Utility") << "the board is as it was read";

  ChangeOneBox();
  const ConfigImage edited = TheImage;
  const bool box = frame->BitCheckBox(1)->GetValue();
  StoreFromOutside(9);
  frame->SetStatus("");
  FocusAwayAndBack();
  ASSERT_TRUE(WaitUntil([&] { return !StatusText(frame).empty(); }, 15000));
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " PEDESTAL was changed by another program: Fetch shows what it holds now");
  EXPECT_EQ(Title(), "*PEDESTAL (changed on the board) - RVX51 Configuration Utility");
  EXPECT_EQ(TheImage, edited) << "the pages stay as they were";
  EXPECT_EQ(frame->BitCheckBox(1)->GetValue(), box);

  // The server may hand the focus over more than once: each look is done before the Fetch.
  Flush();
  ASSERT_TRUE(TransfersDone(frame));
  AnswerWith(GTK_RESPONSE_YES);
  ClickWithMouse(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(Title(), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_TRUE(HoldsSame({BoardImage(9), {}}, {TheImage, {}}));
  EXPECT_FALSE(answers.Stuck());
}

// A board gone silent, or held by another program, since it was read: the look on activation
// waits on the worker, the window goes on taking edits meanwhile, and the status says the board
// could not be read.
TEST_F(RightBoard, ComingBackToABoardThatCannotBeReadDoesNotFreezeTheWindow) {
  const struct {
    const char* how;
    std::function<std::optional<LockResult>()> make;
    const char* status;
  } faults[] = {
      {"silent",
       [] {
         std::vector<std::string> wrong;
         dynamic_cast<SimulatedBackend&>(Boards().Backend())
             .SetMisbehaviour(ParseSimulatedFaults("PEDESTAL:silent", wrong));
         EXPECT_TRUE(wrong.empty());
         return std::nullopt;
       },
       " PEDESTAL: Board did not answer: configuration upload failed"},
      {"busy", [this] { return LockSimulatedBoard(boards.File("PEDESTAL.xml"), std::chrono::milliseconds(0)); },
       " PEDESTAL: Board is in use by another program: nothing read"},
  };
  for (const auto& board : faults) {
    const std::optional<LockResult> held = board.make();
    if (held) {
      ASSERT_EQ(held->outcome, LockOutcome::Locked) << board.how;
    }
    FocusAwayAndBack();
    ASSERT_TRUE(frame->Transfers->Running()) << board.how << ": the board is looked at";
    ChangeOneBox();
    EXPECT_TRUE(frame->Transfers->Running()) << board.how << ": the edit was taken while the board was looked at";
    ASSERT_TRUE(TransfersDone(frame, 30000)) << board.how;
    EXPECT_EQ(StatusText(frame), board.status) << board.how;
    EXPECT_EQ(Title().find("changed on the board"), std::string::npos) << board.how;
    dynamic_cast<SimulatedBackend&>(Boards().Backend()).SetMisbehaviour({});
  }
}

// Coming back reads no board that was not read or stored here, and starts no read beside
// another transfer, nor one queued after it: a Fetch with a return from another program while
// it runs reads the board as often as a Fetch alone.
TEST_F(RightBoard, ComingBackReadsOnlyABoardReadHereAndNeverBesideAnotherTransfer) {
  ChooseBoard(1);
  ASSERT_EQ(Boards().SelectedEntry(), 1);
  const int overhead = Calls("OVERHEAD");
  FocusAwayAndBack();
  Flush();
  EXPECT_FALSE(frame->Transfers->Running());
  EXPECT_EQ(Calls("OVERHEAD"), overhead) << "OVERHEAD was never read here";

  ChooseBoard(kPedestal);
  std::vector<std::string> wrong;
  dynamic_cast<SimulatedBackend&>(Boards().Backend()).SetMisbehaviour(ParseSimulatedFaults("PEDESTAL:slow=300", wrong));
  ASSERT_TRUE(wrong.empty());
  int fetchAlone = 0;
  for (const bool away : {false, true}) {
    const int calls = PedestalCalls();
    frame->SetStatus("");
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->WxButton3->GetScreenRect().GetPosition() + wxPoint(20, 10));
    Flush();
    mouse.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return frame->Transfers->Running(); })) << "the Fetch never began";
    if (away) {
      FocusAwayAndBack();
      ASSERT_TRUE(frame->Transfers->Running()) << "the Fetch was over before the window was back";
    }
    ASSERT_TRUE(TransfersDone(frame));
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(frame->Transfers->Running()) << "a look after the Fetch";
    EXPECT_EQ(StatusText(frame), " Configuration upload complete");
    if (!away)
      fetchAlone = PedestalCalls() - calls;
    else
      EXPECT_EQ(PedestalCalls() - calls, fetchAlone) << "the board was read beside or after the Fetch";
  }
}

// The window's own drop-down lists and menus take the keyboard from it too, but coming back
// from them is no return from another program: the board is not read, even when another
// program has changed it; coming back from another program's window then reads it.
TEST_F(RightBoard, TheWindowsOwnDropDownsAndMenusStartNoLookAtTheBoard) {
  StoreFromOutside(9);
  const unsigned escape = XKeyboard::Code(KEY_ESC), alt = XKeyboard::Code(KEY_LEFTALT), f10 = XKeyboard::Code(KEY_F10),
                 b = XKeyboard::Code(KEY_B);
  wxUIActionSimulator mouse;
  wxChoice* choice = frame->FunctionChoice(2);
  const auto click = [&] {
    mouse.MouseMove(choice->GetScreenRect().GetPosition() + wxPoint(choice->GetSize().x / 2, choice->GetSize().y / 2));
    Flush();
    mouse.MouseClick();
  };
  const auto press = [&](std::vector<unsigned> keys) {
    for (unsigned key : keys) keyboard.Down(key);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) keyboard.Up(*key);
  };
  const auto listShown = [choice] {
    gboolean shown = FALSE;
    g_object_get(choice->m_widget, "popup-shown", &shown, nullptr);
    return shown == TRUE;
  };
  const auto menuShown = [this](int menu) {
    return [this, menu] { return gtk_widget_get_mapped(frame->GetMenuBar()->GetMenu(menu)->m_menu) == TRUE; };
  };
  int deactivations = 0;
  frame->Bind(wxEVT_ACTIVATE, [&](wxActivateEvent& event) {
    if (!event.GetActive()) ++deactivations;
    event.Skip();
  });
  const struct {
    const char* what;
    std::function<void()> open, close;
    std::function<bool()> shown;
    bool takesKeyboard;  // from the window: an X server without a window manager leaves it there for menus
  } ways[] = {
      {"a drop-down list closed with Escape", click, [&] { press({escape}); }, listShown, true},
      {"a drop-down list closed by a click on its item", click, [&] { mouse.MouseClick(); }, listShown, true},
      {"the File menu opened with F10", [&] { press({f10}); }, [&] { press({escape}); }, menuShown(0), false},
      {"the Board menu opened with Alt+B",
       [&] {
         press({alt, b});
       },
       [&] { press({escape}); }, menuShown(2), false},
  };
  for (const auto& way : ways) {
    const int calls = PedestalCalls();
    const int before = deactivations;
    way.open();
    ASSERT_TRUE(WaitUntil(way.shown)) << way.what << " never opened";
    Flush();
    way.close();
    ASSERT_TRUE(WaitUntil([&] { return !way.shown(); })) << way.what << " never closed";
    ASSERT_TRUE(WaitUntil([&] { return frame->IsActive(); })) << way.what << " never gave the keyboard back";
    // A look, had one begun, would be running or done by now.
    WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(!way.takesKeyboard || deactivations > before) << way.what << " never took the keyboard from the window";
    EXPECT_FALSE(frame->Transfers->Running()) << way.what;
    EXPECT_EQ(PedestalCalls(), calls) << way.what << " read the board";
    EXPECT_EQ(Title().find("changed on the board"), std::string::npos) << way.what;
  }

  const int calls = PedestalCalls();
  FocusAwayAndBack();
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_GT(PedestalCalls(), calls) << "another program's window gives the keyboard back";
  EXPECT_EQ(StatusText(frame), " PEDESTAL was changed by another program: Fetch shows what it holds now");
  // The click on the list's item may have chosen another one: a change of the pages' own.
  EXPECT_TRUE(Title().ends_with("PEDESTAL (changed on the board) - RVX51 Configuration Utility")) << Title();
}

// Two windows on one board: the other window's Store of a name (its own session, lock and
// backup, as another rvx51-config's) is not undone by this one's Store without a question.
TEST_F(RightBoard, TwoWindowsOnOneBoard) {
  {
    BoardSession other(BackendFromArgs({kSimulateOption + boards.Path().string()}).backend);
    ASSERT_TRUE(other.Enumerate().ok);
    ASSERT_TRUE(other.Select(kPedestal).ok);
    NamedInputs names;
    names.Set({1, INPUT_A}, "HDG knob");
    ASSERT_TRUE(StoreWithBackup(
                    other, {.image = std::nullopt, .wait = kWindowLockWait, .now = std::time(nullptr), .names = names})
                    .result.ok);
  }
  ChangeOneBox();
  AnswerWith(GTK_RESPONSE_CANCEL);
  ClickWithMouse(frame->WxButton1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], kPedestalChanged);
  NamedInputs kept;
  ASSERT_TRUE(
      KeptBoardNames(Boards().FoldersOf(Boards().FindEntry("PEDESTAL")).names, std::string("PEDESTAL"), kept).ok);
  EXPECT_EQ(kept.Of({1, INPUT_A}), "HDG knob") << "the other window's name stays";
}

// Trial step 5: Fetch and Load over changes ask in the close question's words; Cancel keeps the
// pages, the answer replaces them, Ctrl+Z brings them back, and an undone Load gives back the
// title and the origin.
TEST_F(RightBoard, FetchAndLoadAskBeforeReplacingChangesAndUndoGivesBackTheTitle) {
  ASSERT_EQ(Title(), "PEDESTAL - RVX51 Configuration Utility");
  ChangeOneBox();
  const ConfigImage edited = TheImage;
  ASSERT_EQ(Title(), "*PEDESTAL - RVX51 Configuration Utility");

  AnswerWith(GTK_RESPONSE_NO);
  ClickWithMouse(frame->WxButton3);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], kChangesNotKept);
  EXPECT_EQ(labels[0], "Fetch|Cancel");
  EXPECT_EQ(StatusText(frame), " Fetch cancelled: the pages are as they were");
  EXPECT_EQ(TheImage, edited);

  AnswerWith(GTK_RESPONSE_NO);
  Load(sets.File("C172/OVERHEAD.xml"));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(labels[1], "Load|Cancel");
  EXPECT_EQ(StatusText(frame), " Load File Aborted");
  EXPECT_EQ(offered.size(), 0u) << "no file dialog after Cancel";
  EXPECT_EQ(TheImage, edited);

  AnswerWith(GTK_RESPONSE_YES);
  Load(sets.File("C172/OVERHEAD.xml"));
  ASSERT_EQ(StatusText(frame), " Configuration file successfully loaded");
  EXPECT_EQ(Title(), "OVERHEAD.xml - RVX51 Configuration Utility");
  EXPECT_TRUE(TheOrigin.IsFile());

  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage == edited; }));
  EXPECT_EQ(Title(), "*PEDESTAL - RVX51 Configuration Utility") << "the title of the step undone";
  EXPECT_TRUE(TheOrigin.IsBoard());
  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage == BoardImage(1); }));
  EXPECT_EQ(Title(), "PEDESTAL - RVX51 Configuration Utility");

  AnswerWith(GTK_RESPONSE_YES);
  ChangeOneBox();
  ClickWithMouse(frame->WxButton3);
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, BoardImage(1));
  EXPECT_EQ(Title(), "PEDESTAL - RVX51 Configuration Utility");
  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage != BoardImage(1); })) << "Ctrl+Z brings the change back";
  EXPECT_EQ(Title(), "*PEDESTAL - RVX51 Configuration Utility");
  EXPECT_FALSE(answers.Stuck());
}

}  // namespace
