// The window's board list following simulated boards whose files come and go in a folder.
#include <filesystem>

#include "device/backend_from_args.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "model/frame_config_image_state.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"

namespace {

using namespace rvx51;

using test::BoardImage;

// Each XML file in the temporary folder stands for one board, and the file's name without its
// extension is the entry in the list. Tests add or remove files, then send a tick to make the
// frame compare the folder with its list.
class Hotplug : public FrameTest {
 protected:
  // The starting files are written before the backend is installed and the frame is built, so the
  // frame finds these boards at its start and not through a later tick.
  void BeforeFrame() override {
    for (const auto& [name, seed] : plugged) Plug(name, seed);
    InstallBoardBackend(BackendFromArgs({kSimulateOption + dir.Path().string()}).backend);
  }

  // The seed decides the board's image, so a test can tell from TheImage which board was read. A
  // failed ASSERT leaves this function only; the calling test goes on.
  void Plug(const std::string& name, Byte seed) {
    ASSERT_TRUE(SaveConfigFile(dir.File(name + ".xml"), BoardImage(seed)).ok);
  }
  void Unplug(const std::string& name) { std::filesystem::remove(dir.File(name + ".xml")); }

  // One tick of the frame's own timer, as the timer sends it, and the background read of every
  // board that a change of the list starts (its handles are the read's, not the selection's).
  void Tick() {
    // Sending the tick directly spares the test the wait for the timer's interval.
    wxTimerEvent tick(*frame->WxTimer1);
    frame->GetEventHandler()->ProcessEvent(tick);
    ASSERT_TRUE(TransfersDone(frame));
  }

  // Entries come in the order of the list, so the comparisons check the order as well as the
  // names.
  std::vector<std::string> Listed() const {
    std::vector<std::string> entries;
    for (const wxString& entry : frame->Selection->GetStrings()) entries.push_back(entry.ToStdString());
    return entries;
  }

  // Empty when nothing is selected.
  std::string SelectedEntry() const { return frame->Selection->GetStringSelection().ToStdString(); }

  // Boards are matched by file path. A board the backend does not know gives 0, the same as a
  // known board that is closed. The cast to a reference throws if the installed backend is not the
  // simulated one.
  int OpenHandles(const std::string& name) {
    for (const auto& board : dynamic_cast<SimulatedBackend&>(Boards().Backend()).Boards()) {
      if (board->path == dir.File(name + ".xml")) return board->openHandles;
    }
    return 0;
  }

  bool TransfersEnabled() const { return frame->WxButton1->IsEnabled() && frame->WxButton3->IsEnabled(); }

  test::TempDir dir;
  // Read by BeforeFrame, so a derived fixture has to fill it before it calls Hotplug::SetUp. Left
  // empty, the frame starts without a board.
  std::vector<std::pair<std::string, Byte>> plugged;
};

class NoBoardAtStart : public Hotplug {};

TEST_F(NoBoardAtStart, ABoardPluggedInIsSelectedButNotRead) {
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_TRUE(frame->WxTimer1->IsRunning());
  EXPECT_FALSE(TransfersEnabled());
  // Selecting the new board opens it and enables the transfers but must not read it into the
  // pages: the image and the firmware text stay as they were until Fetch is clicked.
  const ConfigImage before = TheImage;

  Plug("alpha", 7);
  Tick();
  EXPECT_EQ(StatusText(frame), " Board alpha connected");
  EXPECT_EQ(Listed(), std::vector<std::string>{"alpha"});
  EXPECT_EQ(SelectedEntry(), "alpha");
  EXPECT_EQ(OpenHandles("alpha"), 1);
  EXPECT_TRUE(TransfersEnabled());
  EXPECT_EQ(TheImage, before);
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "-.-.-.-");
  EXPECT_EQ(SerialText(), "alpha");

  ClickButton(frame->WxButton3);
  EXPECT_EQ(TheImage, BoardImage(7));
}

TEST_F(NoBoardAtStart, TheRunningTimerFindsBoardsByItself) {
  Plug("alpha", 7);
  Plug("beta", 8);
  // The event loop first runs here, after both files exist. One tick therefore finds both boards,
  // which is why the status counts them instead of naming one, and the last of them is selected.
  ASSERT_TRUE(WaitUntil([&] { return frame->Selection->GetCount() == 2; })) << "no tick of the timer saw the files";
  EXPECT_EQ(StatusText(frame), " 2 boards connected");
  EXPECT_EQ(SelectedEntry(), "beta");
}

class TwoBoardsAtStart : public Hotplug {
 protected:
  void SetUp() override {
    plugged = {{"alpha", 7}, {"beta", 8}};
    Hotplug::SetUp();
  }
};

TEST_F(TwoBoardsAtStart, AnotherBoardIsListedAndTheSelectionStays) {
  // The edit makes the image differ from every board's, so an unwanted read of any of them would
  // show.
  Choose(frame->WxChoice1, 3);
  const ConfigImage edited = TheImage;
  Plug("gamma", 9);
  Tick();
  EXPECT_EQ(StatusText(frame), " Board gamma connected");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(SelectedEntry(), "beta");
  EXPECT_EQ(OpenHandles("gamma"), 0);
  EXPECT_EQ(OpenHandles("beta"), 1);
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(frame->WxChoice1->GetSelection(), 3);

  // Removing the entry above moves beta from index 1 to index 0. The selection has to follow the
  // board, not the position.
  Unplug("alpha");
  Tick();
  EXPECT_EQ(StatusText(frame), " Board alpha disconnected");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"beta", "gamma"}));
  EXPECT_EQ(SelectedEntry(), "beta");
  EXPECT_TRUE(TransfersEnabled());
}

TEST_F(TwoBoardsAtStart, TheSelectedBoardGoingLeavesNoneSelectedAndThePagesAsTheyWere) {
  // At the start the last board listed is selected and read: beta, seed 8.
  EXPECT_EQ(TheImage, BoardImage(8));
  Choose(frame->WxChoice2, 4);
  const ConfigImage edited = TheImage;
  frame->SetStatus("marker");
  Tick();
  EXPECT_EQ(StatusText(frame), " marker") << "a tick without a change says nothing";

  Unplug("beta");
  Tick();
  EXPECT_EQ(StatusText(frame), " Selected board is no longer present: beta");
  EXPECT_EQ(Listed(), std::vector<std::string>{"alpha"});
  // The remaining board is not taken in place of the lost one: alpha stays closed and the
  // transfers stay off. The edited pages survive.
  EXPECT_EQ(frame->Selection->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(TransfersEnabled());
  EXPECT_EQ(OpenHandles("alpha"), 0);
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(frame->WxChoice2->GetSelection(), 4);

  // With nothing selected, a newly connected board is selected at once, here at index 1 after
  // alpha. While a board is selected, a new one is only listed.
  Plug("gamma", 9);
  Tick();
  EXPECT_EQ(StatusText(frame), " Board gamma connected");
  EXPECT_EQ(frame->Selection->GetSelection(), 1);
  EXPECT_EQ(SelectedEntry(), "gamma");
  EXPECT_TRUE(TransfersEnabled());
}

TEST_F(TwoBoardsAtStart, PickingABoardAfterTheSelectedOneWentEnablesTransfersAgain) {
  Unplug("beta");
  Tick();
  // Index 0 is alpha, the only entry left. Choosing it opens the board; the pages take its image
  // only with the Fetch that follows.
  Choose(frame->Selection, 0);
  EXPECT_TRUE(TransfersEnabled());
  EXPECT_EQ(OpenHandles("alpha"), 1);
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, BoardImage(7));
}

}  // namespace
