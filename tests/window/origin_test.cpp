// What the pages were read from: choosing another board says it, and a Store of one board's
// pages to another asks first. Boards are simulated (a --simulate folder, or boards in memory);
// the board list, Store, undo and redo are driven by real X keys and clicks.
#include <wx/uiaction.h>

#include "device/backend_from_args.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/backups.h"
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

constexpr unsigned kCtrl = XKeyboard::Code(KEY_LEFTCTRL), kZ = XKeyboard::Code(KEY_Z), kY = XKeyboard::Code(KEY_Y),
                   kUp = XKeyboard::Code(KEY_UP), kDown = XKeyboard::Code(KEY_DOWN), kEsc = XKeyboard::Code(KEY_ESC);

constexpr const char* kAsksPedestalToOverhead =
    "Store the configuration read from PEDESTAL to OVERHEAD? OVERHEAD's configuration is backed up first.";

// The frame with its questions and file dialogs answered by the test; the boards come from
// MakeBackend.
class Origin : public WithXKeys<FrameTest> {
 protected:
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", state.Path().c_str(), 1);
    InstallBoardBackend(MakeBackend());
    savedFiles = ShowFileDialog();
    savedMessages = ShowMessageDialog();
    ShowFileDialog() = [this](wxFileDialog&) { return fileAnswer; };
    ShowMessageDialog() = [this](wxMessageDialog& dialog) {
      questions.push_back(dialog.GetMessage().utf8_string());
      if (whileAsked) whileAsked();
      return messageAnswer;
    };
  }
  void TearDown() override {
    WithXKeys<FrameTest>::TearDown();
    ShowFileDialog() = savedFiles;
    ShowMessageDialog() = savedMessages;
  }
  virtual std::unique_ptr<HidBackend> MakeBackend() = 0;

  // Picks the list entry `entry` with the arrow keys, as a person at the keyboard would.
  void ChooseBoard(int entry) {
    wxChoice* list = frame->Selection;
    list->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == list; })) << "the board list never had the focus";
    while (list->GetSelection() != entry) {
      const int before = list->GetSelection();
      const unsigned key = entry < before ? kUp : kDown;
      keyboard.Down(key);
      keyboard.Up(key);
      ASSERT_TRUE(WaitUntil([&] { return Boards().SelectedEntry() != before; })) << "the arrow key chose nothing";
    }
  }
  // Store, clicked with the mouse.
  void ClickStore() {
    frame->SetStatus("");
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->WxButton1->GetScreenRect().GetPosition() + wxPoint(20, 10));
    Flush();
    mouse.MouseClick();
    // A Store's look at the board may take long enough for the status to say it is reading.
    ASSERT_TRUE(WaitUntil([&] { return !StatusText(frame).empty() && !frame->Transfers->Running(); }))
        << "the Store never ended";
  }
  // Presses Ctrl with `key` and waits for `done`.
  bool CtrlKey(unsigned key, const std::function<bool()>& done) {
    keyboard.Down(kCtrl);
    keyboard.Down(key);
    keyboard.Up(key);
    keyboard.Up(kCtrl);
    return WaitUntil(done);
  }
  void Load(const std::string& file) {
    fileAnswer = wxString::FromUTF8(file);
    ClickButton(frame->WxButton2);
    ASSERT_EQ(StatusText(frame), " Configuration file successfully loaded");
  }
  // Those of the board selected: boards of a simulated folder keep theirs apart from the real boards'.
  std::vector<Backup> Backups() const {
    return test::BackupsIn(Boards().FoldersOf(Boards().SelectedEntry()).backups.value_or(""));
  }

  test::TempDir state, folder;
  std::optional<wxString> fileAnswer;
  int messageAnswer = wxID_NO;
  std::function<void()> whileAsked;  // runs while the question is up
  std::vector<std::string> questions;
  FileDialogAnswer savedFiles;
  MessageAnswer savedMessages;
};

// Two boards kept in a --simulate folder: OVERHEAD and PEDESTAL, listed in that order, so
// that PEDESTAL is selected and read at start.
class FolderBoards : public Origin {
 protected:
  std::unique_ptr<HidBackend> MakeBackend() override {
    Plug("OVERHEAD", 2);
    Plug("PEDESTAL", 1);
    EXPECT_TRUE(SaveConfigFile(folder.File("panel.xml"), BoardImage(7)).ok);
    return BackendFromArgs({kSimulateOption + boards.Path().string()}).backend;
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
  static constexpr int kOverhead = 0, kPedestal = 1;

  test::TempDir boards;
};

TEST_F(FolderBoards, ChoosingABoardKeepsThePagesAndSaysWhatTheyShow) {
  ASSERT_EQ(TheImage, BoardImage(1));
  Choose(frame->FunctionChoice(2), 4);
  const ConfigImage edited = TheImage;

  ChooseBoard(kOverhead);
  EXPECT_EQ(StatusText(frame), " OVERHEAD selected: the pages still show PEDESTAL; Fetch reads OVERHEAD");
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(frame->FunctionChoice(2)->GetSelection(), 4);
  ChooseBoard(kPedestal);
  EXPECT_EQ(StatusText(frame), " PEDESTAL selected: the pages show it");

  Load(folder.File("panel.xml"));
  ChooseBoard(kOverhead);
  EXPECT_EQ(StatusText(frame), " OVERHEAD selected: the pages still show panel.xml; Fetch reads OVERHEAD");
  // A Save writes the pages elsewhere; they were still read from panel.xml.
  fileAnswer = wxString::FromUTF8(folder.File("copy.xml"));
  ClickButton(frame->WxButton6);
  ASSERT_EQ(StatusText(frame), " Configuration file saved");
  ChooseBoard(kPedestal);
  EXPECT_EQ(StatusText(frame), " PEDESTAL selected: the pages still show panel.xml; Fetch reads PEDESTAL");

  ClickButton(frame->WxButton3);
  ASSERT_EQ(TheImage, BoardImage(1));
  ChooseBoard(kOverhead);
  EXPECT_EQ(StatusText(frame), " OVERHEAD selected: the pages still show PEDESTAL; Fetch reads OVERHEAD");
}

// Copying PEDESTAL's configuration to OVERHEAD: Fetch, select, Store, one answer.
TEST_F(FolderBoards, AStoreOfAnotherBoardsPagesAsksFirst) {
  Choose(frame->FunctionChoice(2), 4);
  const ConfigImage edited = TheImage;
  const std::string overhead = Held("OVERHEAD"), pedestal = Held("PEDESTAL");
  ChooseBoard(kOverhead);

  messageAnswer = wxID_NO;
  ClickStore();
  EXPECT_EQ(questions, std::vector<std::string>{kAsksPedestalToOverhead});
  EXPECT_EQ(StatusText(frame), " Store cancelled: nothing stored");
  EXPECT_EQ(Held("OVERHEAD"), overhead) << "Cancel wrote nothing";
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(TheImage, edited);

  messageAnswer = wxID_YES;
  ClickStore();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(ImageOf("OVERHEAD"), edited);
  const std::vector<Backup> backups = Backups();
  ASSERT_EQ(backups.size(), 1u) << "OVERHEAD's configuration was backed up first";
  EXPECT_EQ(backups[0].serialName, "OVERHEAD");
  ConfigImage saved;
  ASSERT_TRUE(LoadConfigFile(backups[0].path, saved).ok);
  EXPECT_EQ(saved, BoardImage(2));
  EXPECT_EQ(Held("PEDESTAL"), pedestal);

  // The Store did not make the pages OVERHEAD's: they are still those read from PEDESTAL.
  messageAnswer = wxID_NO;
  ClickStore();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[2], kAsksPedestalToOverhead);

  // Read from OVERHEAD, they go back to it without a question; so do PEDESTAL's to PEDESTAL.
  ClickButton(frame->WxButton3);
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  ChooseBoard(kPedestal);
  ClickButton(frame->WxButton3);
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(questions.size(), 3u);
}

TEST_F(FolderBoards, PagesLoadedFromAFileAreStoredWithoutAQuestion) {
  Load(folder.File("panel.xml"));
  ChooseBoard(kOverhead);
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(ImageOf("OVERHEAD"), BoardImage(7));
}

// Names that came with one board's configuration are that board's: a file without names
// loaded over them does not carry them to another board, and copying the board's pages to
// another with the person's yes says they go too.
TEST_F(FolderBoards, OneBoardsNamesReachAnotherOnlyWhenThePersonSaysSo) {
  const auto keptNames = [](const char* serial) {
    NamedInputs names;
    EXPECT_TRUE(KeptBoardNames(Boards().FoldersOf(Boards().FindEntry(serial)).names, std::string(serial), names).ok);
    return names;
  };
  frame->NameField({3, INPUT_A})->SetValue("PEDESTAL HDG knob");
  ClickStore();
  ASSERT_EQ(StatusText(frame), " Configuration download complete");
  ASSERT_EQ(keptNames("PEDESTAL").Of({3, INPUT_A}), "PEDESTAL HDG knob");
  ClickButton(frame->WxButton3);

  ChooseBoard(kOverhead);
  Load(folder.File("panel.xml"));
  ASSERT_EQ(TheNames.Of({3, INPUT_A}), "PEDESTAL HDG knob") << "a file without names keeps the pages' names";
  ClickStore();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(ImageOf("OVERHEAD"), BoardImage(7)) << "the file's configuration goes";
  EXPECT_TRUE(keptNames("OVERHEAD").Empty()) << "PEDESTAL's names do not";
  EXPECT_EQ(frame->GetTitle().utf8_string(), "*OVERHEAD - RVX51 Configuration Utility")
      << "the names on the pages are kept nowhere here";

  ChooseBoard(kPedestal);
  ClickButton(frame->WxButton3);
  ChooseBoard(kOverhead);
  messageAnswer = wxID_YES;
  ClickStore();
  EXPECT_EQ(questions, std::vector<std::string>{std::string(kAsksPedestalToOverhead) +
                                                " The input names of PEDESTAL replace those kept for OVERHEAD."});
  EXPECT_EQ(keptNames("OVERHEAD").Of({3, INPUT_A}), "PEDESTAL HDG knob") << "confirmed, they go";
}

// Undo and redo bring back what the restored pages were read from, and a Store asks by it.
TEST_F(FolderBoards, UndoAndRedoRestoreTheOrigin) {
  ChooseBoard(kOverhead);
  ClickButton(frame->WxButton3);
  ASSERT_EQ(TheImage, BoardImage(2));
  frame->SetFocus();

  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage == BoardImage(1); })) << "Ctrl+Z";
  messageAnswer = wxID_NO;
  ClickStore();
  EXPECT_EQ(questions, std::vector<std::string>{kAsksPedestalToOverhead});
  EXPECT_EQ(ImageOf("OVERHEAD"), BoardImage(2));

  ASSERT_TRUE(CtrlKey(kY, [&] { return TheImage == BoardImage(2); })) << "Ctrl+Y";
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(questions.size(), 1u) << "the pages are OVERHEAD's again";

  Load(folder.File("panel.xml"));
  ASSERT_TRUE(CtrlKey(kZ, [&] { return TheImage == BoardImage(2); }));
  ChooseBoard(kPedestal);
  EXPECT_EQ(StatusText(frame), " PEDESTAL selected: the pages still show OVERHEAD; Fetch reads PEDESTAL");
  ASSERT_TRUE(CtrlKey(kY, [&] { return TheImage == BoardImage(7); }));
  ChooseBoard(kOverhead);
  EXPECT_EQ(StatusText(frame), " OVERHEAD selected: the pages still show panel.xml; Fetch reads OVERHEAD");
}

// The board list follows the boards while the question is up: the answer was given for
// OVERHEAD, so when another board is selected by then nothing is stored.
TEST_F(FolderBoards, TheAnswerHoldsOnlyForTheBoardItNamed) {
  ChooseBoard(kOverhead);
  const std::string pedestal = Held("PEDESTAL");
  whileAsked = [&] {
    std::filesystem::remove(boards.File("OVERHEAD.xml"));
    frame->FollowBoards();
    Plug("ZULU", 3);
    frame->FollowBoards();
  };
  messageAnswer = wxID_YES;
  ClickStore();
  ASSERT_EQ(questions.size(), 1u);
  ASSERT_EQ(frame->Selection->GetStringSelection(), "ZULU") << "the arrival was selected meanwhile";
  EXPECT_EQ(StatusText(frame), " Selected board is no longer present: OVERHEAD");
  EXPECT_EQ(ImageOf("ZULU"), BoardImage(3));
  EXPECT_EQ(Held("PEDESTAL"), pedestal);
  EXPECT_TRUE(Backups().empty());
}

// The toolkit's own dialog: its text and buttons; Escape and Cancel store nothing, Store does.
TEST_F(FolderBoards, TheRealQuestion) {
  ShowMessageDialog() = savedMessages;
  ChooseBoard(kOverhead);
  const std::string overhead = Held("OVERHEAD");
  DialogAnswers answers;
  std::string text, labels;
  answers.WhenShown([&](GtkWidget* dialog) {
    text = DialogText(dialog);
    labels = ButtonLabel(dialog, GTK_RESPONSE_YES) + "|" + ButtonLabel(dialog, GTK_RESPONSE_NO);
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO)));
  });
  ClickStore();
  EXPECT_EQ(text, kAsksPedestalToOverhead);
  EXPECT_EQ(labels, "Store|Cancel");
  EXPECT_EQ(StatusText(frame), " Store cancelled: nothing stored");

  bool escaped = false;
  answers.WhenShown([&](GtkWidget* dialog) {
    PressEscapeOn(dialog, keyboard, kEsc);
    escaped = true;
  });
  ClickStore();
  EXPECT_TRUE(escaped);
  EXPECT_EQ(StatusText(frame), " Store cancelled: nothing stored");
  EXPECT_EQ(Held("OVERHEAD"), overhead);

  answers.WhenShown([&](GtkWidget* dialog) {
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES)));
  });
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(ImageOf("OVERHEAD"), BoardImage(1));
  EXPECT_FALSE(answers.Stuck());
}

// Boards in memory, with or without serials.
class MemoryBoards : public Origin {
 protected:
  std::unique_ptr<HidBackend> MakeBackend() override {
    auto backend = std::make_unique<SimulatedBackend>();
    unsigned seed = 1;
    for (const auto& serial : serials) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      board->SetImage(BoardImage(seed++));
      memory.push_back(board);
      backend->Add(board);
    }
    if (arrange) arrange();
    return backend;
  }
  std::vector<std::optional<std::string>> serials;
  std::function<void()> arrange;  // before the frame starts
  std::vector<std::shared_ptr<SimulatedBoard>> memory;
};

class BoardsWithoutSerials : public MemoryBoards {
 protected:
  void BeforeFrame() override {
    serials = {std::nullopt, std::nullopt};
    MemoryBoards::BeforeFrame();
  }
};

// Both are listed "(no serial)": they are two boards all the same, told apart by their paths.
TEST_F(BoardsWithoutSerials, AreTwoBoards) {
  ASSERT_EQ(TheImage, BoardImage(2));
  const std::string first = memory[0]->path, second = memory[1]->path;
  ChooseBoard(0);
  EXPECT_EQ(StatusText(frame), " (no serial) at " + first + " selected: the pages still show (no serial) at " + second +
                                   "; Fetch reads (no serial) at " + first);
  messageAnswer = wxID_NO;
  ClickStore();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Store the configuration read from (no serial) at " + second + " to (no serial) at " + first +
                              "? (no serial) at " + first + "'s configuration is backed up first.");
  EXPECT_EQ(memory[0]->Image(), BoardImage(1));
  messageAnswer = wxID_YES;
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(memory[0]->Image(), BoardImage(2));
}

// When the start-up read fails the pages were read from nothing: choosing says so, and a Store
// has nothing to ask.
class UnreadAtStart : public MemoryBoards {
 protected:
  void BeforeFrame() override {
    serials = {"OVERHEAD", "PEDESTAL"};
    arrange = [this] { memory[1]->readFaults[0] = Fault::Fail; };
    MemoryBoards::BeforeFrame();
  }
};

TEST_F(UnreadAtStart, NothingToAskAbout) {
  ASSERT_NE(TheImage, BoardImage(2));
  ChooseBoard(0);
  EXPECT_EQ(StatusText(frame), " OVERHEAD selected; Fetch reads it");
  const ConfigImage shown = TheImage;
  ClickStore();
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_TRUE(questions.empty());
  ConfigImage stored = shown;
  stored.configuration[ConfigByte::FirmwareHigh] = 31;  // a Store keeps the board's firmware version
  stored.configuration[ConfigByte::FirmwareLow] = 20;
  EXPECT_EQ(memory[0]->Image(), stored);
}

}  // namespace
