// The window over simulated boards: start-up, Enumerate, selection, Fetch and Store.
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "model/frame_config_image_state.h"
#include "support/backups_in.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"

namespace {

using namespace rvx51;

using test::BoardImage;

// Shared, so the test can keep its pointer and change faults, presence or contents of the board
// the window is using.
std::shared_ptr<SimulatedBoard> Board(const char* serial, const ConfigImage& image) {
  auto board = std::make_shared<SimulatedBoard>();
  board->serial = serial;
  board->SetImage(image);
  return board;
}

// Base for the tests over simulated boards. A derived fixture fills boards first and calls
// Boards::SetUp afterwards, because BeforeFrame hands the backend whatever boards holds at that
// moment.
class Boards : public FrameTest {
 protected:
  // Each test's backups go to a folder of its own.
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    auto backend = std::make_unique<SimulatedBackend>();
    for (auto& board : boards) backend->Add(board);
    InstallBoardBackend(std::move(backend));
  }
  std::vector<Backup> Backups() const { return test::BackupsIn((state.Path() / "rvx51/backups").string()); }

  test::TempDir state;
  std::vector<std::shared_ptr<SimulatedBoard>> boards;
};

class OneBoard : public Boards {
 protected:
  void SetUp() override {
    boards = {Board("RVX-0001", BoardImage(1))};
    Boards::SetUp();
  }
};

class TwoBoards : public Boards {
 protected:
  void SetUp() override {
    // The seeds differ, so the image shown tells which of the two boards was read.
    boards = {Board("FIRST", BoardImage(1)), Board("SECOND", BoardImage(2))};
    Boards::SetUp();
  }
};

TEST_F(OneBoard, StartUpReadsAndShowsTheBoard) {
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, BoardImage(1));
  ASSERT_EQ(frame->Selection->GetCount(), 1u);
  EXPECT_EQ(frame->Selection->GetString(0), "RVX-0001");
  EXPECT_EQ(frame->Selection->GetSelection(), 0);
  EXPECT_TRUE(frame->WxButton1->IsEnabled());
  EXPECT_TRUE(frame->WxButton3->IsEnabled());
  // BoardImage fixes the firmware bytes at 31 and 20, which the label shows digit by digit.
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "3.1.2.0");
  EXPECT_EQ(frame->WxChoice1->GetSelection(), 2);
  EXPECT_TRUE(frame->WxCheckBox33->GetValue());
  EXPECT_TRUE(frame->WxTimer1->IsRunning());
}

TEST_F(OneBoard, StoreSendsTheEditsAndFetchReadsThemBack) {
  Choose(frame->WxChoice2, 4);
  SetCheck(frame->WxCheckBox97, true);
  const ConfigImage edited = TheImage;
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  ConfigImage onBoard = edited;
  // The expected image is the edited one with the firmware bytes BoardImage gave the board, since
  // a Store must not change those two.
  onBoard.configuration[46] = 31;  // the board keeps its own firmware version
  onBoard.configuration[47] = 20;
  EXPECT_EQ(boards[0]->Image(), onBoard);

  // Wipes the image, so the comparison after the Fetch can pass only if the bytes came back from
  // the board.
  TheImage = InitialImage();
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, onBoard);
  EXPECT_EQ(frame->WxChoice2->GetSelection(), 4);
}

TEST_F(OneBoard, AFailedReadChangesNothingButStillShowsTheImage) {
  Choose(frame->WxChoice3, 1);
  const ConfigImage before = TheImage;
  // The board now holds something other than the window does, so bytes kept from the reports read
  // before the fault would show in TheImage.
  boards[0]->SetImage(BoardImage(9));
  boards[0]->readFaults[5] = Fault::Short;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxChoice3->GetSelection(), 1);
}

// The board may hold part of the new configuration: the status bar says where the old one is.
TEST_F(OneBoard, AFailedWriteIsReportedWithTheBackup) {
  // Nothing was edited since start-up, so reports written before the fault carry the bytes the
  // board already has. That is why the second Store below finds the same contents and still leaves
  // one backup. Fail and Short also differ in the text: with Fail it starts with "Board did not
  // answer".
  boards[0]->writeFaults[7] = Fault::Fail;
  ClickButton(frame->WxButton1);
  // Fatal on a wrong count, because the next check indexes the first backup.
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(StatusText(frame),
            " Board did not answer: configuration download failed; the board's previous "
            "configuration is in " +
                Backups()[0].path);
  // The failed Store left the board as it was: it still holds what that backup holds.
  boards[0]->writeFaults[7] = Fault::Short;
  ClickButton(frame->WxButton1);
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(StatusText(frame),
            " Configuration download failed; the board's previous configuration is in " + Backups()[0].path);
}

TEST_F(OneBoard, StoreSavesWhatTheBoardHeldFirst) {
  // The edit sets the window's image apart from the board's, so the backup shows which of the two
  // was saved.
  Choose(frame->WxChoice2, 4);
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  const std::vector<Backup> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].serialName, "RVX-0001");
  ConfigImage saved;
  ASSERT_TRUE(LoadConfigFile(backups[0].path, saved).ok);
  EXPECT_EQ(saved, BoardImage(1));
}

// When there is no backup there is no Store: the board keeps what it holds.
TEST_F(OneBoard, WithoutABackupNothingIsStored) {
  // Gives the Store something to change: had it gone through in a case below, the board would no
  // longer equal BoardImage(1).
  Choose(frame->WxChoice2, 4);
  // A plain file where a folder is needed: creating rvx51/backups below it fails with "Not a
  // directory", even for a user whom permissions would not stop.
  const std::string blocked = state.File("blocked");
  test::WriteText(blocked, "");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string status;
  };
  const Case cases[] = {
      {"the board cannot be read", [&] { boards[0]->readFaults[3] = Fault::Fail; },
       " Board did not answer: configuration upload failed, no backup: nothing stored"},
      {"the backup cannot be saved", [&] { ::setenv("XDG_STATE_HOME", blocked.c_str(), 1); },
       " Can't save a backup in " + blocked + "/rvx51/backups: Not a directory: nothing stored"},
      {"no place for backups",
       [&] {
         ::unsetenv("XDG_STATE_HOME");
         ::unsetenv("HOME");
       },
       " No place for a backup (set HOME or XDG_STATE_HOME): nothing stored"},
  };
  // Copied into a string before the cases run, since the last one unsets HOME and the pointer from
  // getenv may not outlive that.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case's read fault, and the next line its state folder, so each case
    // fails for its own reason. HOME is not restored here but after the loop; with XDG_STATE_HOME
    // set the cases do not depend on it.
    boards[0]->readFaults = {};
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    c.arrange();
    ClickButton(frame->WxButton1);
    EXPECT_EQ(StatusText(frame), c.status);
    EXPECT_EQ(boards[0]->Image(), BoardImage(1));
    // Looks in the fixture's own state folder, whatever the case has made of XDG_STATE_HOME.
    EXPECT_TRUE(Backups().empty());
  }
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
}

// A board kept in a file, as --simulate=FILE gives it, which another program may be using.
class FileBoard : public Boards {
 protected:
  void SetUp() override {
    file = state.File("RVX-0002.xml");
    // Written before the board is made from it, so the board starts with BoardImage(1) rather than
    // as a newly created file.
    EXPECT_TRUE(SaveConfigFile(file, BoardImage(1)).ok);
    std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
    // A fatal failure leaves SetUp here, before a null board could reach the backend, and the test
    // body is then not run.
    ASSERT_TRUE(made);
    boards = {made};
    Boards::SetUp();
  }
  // A board kept in a file keeps its backups apart from the real boards'.
  std::vector<Backup> Backups() const {
    // Hides the base's Backups, which is not virtual: tests on this fixture get this one and so
    // look in the folder that belongs to the simulated file.
    return test::BackupsIn(BoardSession::FoldersFor(SimulatedKeepingFolder(file)).backups.value_or(""));
  }
  std::string file;
};

// While another program holds the board, the window waits a moment, then transfers nothing
// and says why.
TEST_F(FileBoard, ABoardInUseIsNeitherReadNorWritten) {
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  Choose(frame->WxChoice2, 4);
  const ConfigImage edited = TheImage;
  const std::string before = test::ReadText(file);
  {
    // Stands in for the other program. The lock lasts until the end of this block, so the Store
    // after it can succeed; with a wait of 0 the test fails at once if the lock is already taken.
    const LockResult other = LockFile(LockFileOf(file), LockTarget::LockFile, std::chrono::milliseconds(0));
    ASSERT_EQ(other.outcome, LockOutcome::Locked);
    ClickButton(frame->WxButton1);
    EXPECT_EQ(StatusText(frame), " Board is in use by another program: nothing stored");
    // Compares the file itself, as that is where this board keeps its configuration.
    EXPECT_EQ(test::ReadText(file), before);
    EXPECT_TRUE(Backups().empty());
    ClickButton(frame->WxButton3);
    EXPECT_EQ(StatusText(frame), " Board is in use by another program: nothing read");
    // The refused Fetch must leave the unsaved edit in place.
    EXPECT_EQ(TheImage, edited);
  }
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(Backups().size(), 1u);
}

class ManyBoards : public Boards {
 protected:
  void SetUp() override {
    // Five more than the 16 the window lists, with serials M1 to M21.
    for (int k = 1; k <= 21; ++k) boards.push_back(Board(("M" + std::to_string(k)).c_str(), BoardImage(1)));
    Boards::SetUp();
  }
};

// Sixteen are listed; the status bar says more were found.
TEST_F(ManyBoards, TheStatusBarSaysMoreWereFound) {
  ClickButton(frame->WxButton5);
  EXPECT_EQ(StatusText(frame), " 21 boards found, 16 listed");
  EXPECT_EQ(frame->Selection->GetCount(), 16u);
}

// Typing 300 passes through 3 and 30; neither may reach the board while 300 is shown.
TEST_F(OneBoard, ARejectedFieldBlocksStoreUntilItIsValid) {
  // The lengths 3 and 30 are valid in passing and 300 is not. BoardImage(1) has length 10 + 1 =
  // 11, so either passing value would show on the board.
  for (const char* text : {"3", "30", "300"}) frame->WxEdit1->SetValue(text);
  // Another text and another page, so that the refused Store has to bring back both the message
  // and the field's page itself.
  frame->SetStatus("something else");
  frame->Notebook1->SetSelection(0);
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Not stored: Length must be 1 ... 250");
  EXPECT_EQ(frame->Notebook1->GetSelection(), 2) << "the field's page is shown";
  // Waits because the focus may arrive a few events after the click.
  EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == frame->WxEdit1; })) << "the focus is in the field";
  EXPECT_EQ(boards[0]->Image(), BoardImage(1));
  EXPECT_TRUE(Backups().empty());

  // With two fields rejected, making one valid leaves the other's range text.
  frame->WxEdit3->SetValue("0");
  EXPECT_EQ(StatusText(frame), " Rate must be 1 ... 100");
  frame->WxEdit3->SetValue("50");
  EXPECT_EQ(StatusText(frame), " Length must be 1 ... 250");
  frame->WxEdit1->SetValue("25");
  EXPECT_EQ(StatusText(frame), "");
  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(boards[0]->Image().configuration[ConfigByte::KeystrokeLength], 25);
}

TEST_F(OneBoard, EnumerateKeepsImageAndPages) {
  // An edit that Enumerate would lose if it read the board again or refilled the pages.
  Choose(frame->WxChoice4, 5);
  const ConfigImage before = TheImage;
  ClickButton(frame->WxButton5);
  EXPECT_EQ(StatusText(frame), " 1 device present");
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxChoice4->GetSelection(), 5);

  boards[0]->present = false;
  ClickButton(frame->WxButton5);
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_EQ(frame->Selection->GetCount(), 0u);
  EXPECT_FALSE(frame->WxButton1->IsEnabled());
  EXPECT_FALSE(frame->WxButton3->IsEnabled());
  EXPECT_EQ(boards[0]->openHandles, 0);
  // The button is disabled by now; a click sent to it all the same must report the missing board
  // and leave the image alone.
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_EQ(TheImage, before);
}

TEST_F(OneBoard, UnpluggedBeforeFetch) {
  const ConfigImage before = TheImage;
  // No Enumerate follows, so the window still lists the board and finds out during the Fetch.
  boards[0]->present = false;
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload failed");
  EXPECT_EQ(TheImage, before);
}

TEST_F(OneBoard, ShutdownClosesTheBoard) {
  EXPECT_EQ(boards[0]->openHandles, 1);
  ClickButton(frame->WxButton4);
  Flush();
  // The window is gone once its events have run; clearing the pointer keeps later code from using
  // it.
  frame = nullptr;
  EXPECT_EQ(boards[0]->openHandles, 0);
}

// The Save dialog offers the serial number of the board the image came from as the file name.
TEST_F(OneBoard, SaveOffersTheSerialNumber) {
  wxString offered;
  // The dialog answer is shared between tests. It is put back after the click, since the
  // replacement refers to a local variable of this test.
  const FileDialogAnswer saved = ShowFileDialog();
  ShowFileDialog() = [&](wxFileDialog& dialog) -> std::optional<wxString> {
    offered = dialog.GetFilename();
    // No file name stands for a cancelled dialog, hence the "Aborted" status below.
    return std::nullopt;
  };
  ClickButton(frame->WxButton6);
  ShowFileDialog() = saved;
  EXPECT_EQ(offered, "RVX-0001");
  EXPECT_EQ(StatusText(frame), " Save File Aborted");
}

// A serial beyond ASCII is UTF-8 in the core; the list and the Save dialog show its characters.
class BoardBeyondAscii : public Boards {
 protected:
  void SetUp() override {
    boards = {Board("\u00DCbung \u2708", BoardImage(1))};
    Boards::SetUp();
  }
};

TEST_F(BoardBeyondAscii, ListAndSaveShowItsCharacters) {
  // Built from code points rather than from a narrow literal, so the expected text does not itself
  // depend on a conversion from UTF-8.
  const wxString serial = wxString(wxUniChar(0xDC)) + "bung " + wxUniChar(0x2708);
  EXPECT_EQ(frame->Selection->GetString(0), serial);
  EXPECT_EQ(SerialText(), serial);
  wxString offered;
  const FileDialogAnswer saved = ShowFileDialog();
  ShowFileDialog() = [&](wxFileDialog& dialog) -> std::optional<wxString> {
    offered = dialog.GetFilename();
    return std::nullopt;
  };
  ClickButton(frame->WxButton6);
  ShowFileDialog() = saved;
  EXPECT_EQ(offered, serial);
}

TEST_F(TwoBoards, TheLastBoardIsSelectedAndSelectionSwitches) {
  EXPECT_EQ(TheImage, BoardImage(2));
  EXPECT_EQ(frame->Selection->GetSelection(), 1);
  // One handle over both boards: reading the last must not leave the first open.
  EXPECT_EQ(boards[0]->openHandles + boards[1]->openHandles, 1);
  EXPECT_EQ(boards[1]->openHandles, 1);

  Choose(frame->Selection, 0);
  EXPECT_EQ(boards[0]->openHandles, 1);
  EXPECT_EQ(boards[1]->openHandles, 0);
  EXPECT_EQ(TheImage, BoardImage(2)) << "selecting reads nothing";
  ClickButton(frame->WxButton3);
  EXPECT_EQ(TheImage, BoardImage(1));
  EXPECT_EQ(SerialText(), "FIRST");

  // Unplugged while still listed: choosing it must fail, and the selection falls back to the first
  // board, whose handle stays open.
  boards[1]->present = false;
  Choose(frame->Selection, 1);
  EXPECT_EQ(StatusText(frame), " Selected board is no longer present: " + frame->Selection->GetString(1));
  EXPECT_EQ(frame->Selection->GetSelection(), 0);
  EXPECT_EQ(boards[0]->openHandles, 1);
}

class DeniedBoard : public Boards {
 protected:
  void SetUp() override {
    boards = {Board("LOCKED", BoardImage(3))};
    // Set before Boards::SetUp, so the window already meets the refusal at start-up.
    boards[0]->accessDenied = true;
    Boards::SetUp();
  }
};

TEST_F(DeniedBoard, SaysWhyTheBoardIsMissing) {
  EXPECT_EQ(StatusText(frame), " Access to the board denied: see the udev rule in the README");
  EXPECT_FALSE(frame->WxButton3->IsEnabled());
}

}  // namespace
