// Every board read in the background: the marks of keys other boards send count them all from
// start-up on, without Check all boards, and follow a board changed from outside once a board
// comes or goes or a Fetch is done. Four boards of a --simulate folder; the Fetch is a real
// click, the outside change the command line's own Store.
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>

#include "device/backend_from_args.h"
#include "device/frame_board_session_state.h"
#include "files/config_file.h"
#include "model/frame_config_image_state.h"
#include "model/status_texts.h"
#include "support/temp_dir.h"
#include "support/test_images.h"
#include "window_harness.h"

namespace {

using namespace rvx51;
using test::KeyAt;
using test::PanelImage;

// Slots: switch 1 UP or ON = 96 ... switch 5 UP or ON = 100. GLARESHIELD, OVERHEAD and PEDESTAL
// are listed in that order, so PEDESTAL is selected and read at start: its shft+Q is OVERHEAD's
// too, its F6 no other board's.
class BackgroundReads : public FrameTest {
 protected:
  void BeforeFrame() override {
    ::setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
    Plug("GLARESHIELD", {{100, 0x01, 0x3E}});
    Plug("OVERHEAD", {{99, 0x02, 0x14}});
    Plug("PEDESTAL", {{97, 0x02, 0x14}, {98, 0x00, 0x3F}});
    InstallBoardBackend(BackendFromArgs({kSimulateOption + boards.Path().string()}).backend);
  }
  void Plug(const std::string& serial, const std::vector<KeyAt>& keys) {
    ASSERT_TRUE(SaveConfigFile(boards.File(serial + ".xml"), PanelImage(keys)).ok);
  }
  // What another program stores to a board, through the command line.
  void StoreFromOutside(const std::string& serial, const std::vector<KeyAt>& keys) {
    const std::string file = folder.File("outside.xml");
    ASSERT_TRUE(SaveConfigFile(file, PanelImage(keys)).ok);
    const std::string command = std::string(RVX51_CLI) + " --simulate=" + boards.Path().string() +
                                " --serial=" + serial + " store " + file + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void Tick() {
    wxTimerEvent tick(*frame->WxTimer1);
    frame->GetEventHandler()->ProcessEvent(tick);
    ASSERT_TRUE(TransfersDone(frame));
  }
  void ClickWithMouse(wxButton* button) {
    frame->SetStatus("");
    wxUIActionSimulator mouse;
    mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(20, 10));
    Flush();
    mouse.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return !StatusText(frame).empty(); })) << "the click never ended";
    ASSERT_TRUE(TransfersDone(frame));
  }
  std::string Tooltip(int slot) { return frame->KeyButtonOfSlot(slot)->GetToolTipText().utf8_string(); }

  test::TempDir boards, folder;
};

TEST_F(BackgroundReads, TheMarksCountEveryBoardRightAfterStartUp) {
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON");
  EXPECT_TRUE(frame->SharedKey[97]);
  EXPECT_EQ(Tooltip(98), "");
  EXPECT_FALSE(frame->SharedKey[98]);
  EXPECT_EQ(frame->BoardsRead.size(), 3u);
  // Quiet: the pages, the history, the title and the status are the start-up read's.
  EXPECT_EQ(StatusText(frame), std::string(" ") + status::kUploadComplete);
  EXPECT_EQ(TheImage.usageId[99], 0) << "OVERHEAD's keys stay off the pages";
  EXPECT_EQ(History.UndoCount(), 0u);
  EXPECT_EQ(frame->GetTitle(), "PEDESTAL - RVX51 Configuration Utility");
  // Check all boards stays, and says what it read.
  frame->ProcessCommand(HID_TestFrm::ID_MENU_CHECKBOARDS);
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " 3 boards read");
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON");
}

TEST_F(BackgroundReads, TheMarksFollowABoardStoredFromOutside) {
  // OVERHEAD sends F6 now, not shft+Q; a board plugged in makes the window read them all.
  StoreFromOutside("OVERHEAD", {{99, 0x00, 0x3F}});
  Plug("RUDDER", {{96, 0x01, 0x3E}});
  Tick();
  EXPECT_EQ(frame->Selection->GetCount(), 4u);
  EXPECT_EQ(Tooltip(97), "");
  EXPECT_FALSE(frame->SharedKey[97]);
  EXPECT_EQ(Tooltip(98), "Also sent by OVERHEAD switch 4 UP or ON");
  EXPECT_EQ(TheImage.usageId[99], 0);

  // OVERHEAD sends shft+Q again; a Fetch of PEDESTAL makes the window read them all.
  StoreFromOutside("OVERHEAD", {{99, 0x02, 0x14}});
  EXPECT_EQ(Tooltip(97), "") << "nothing read yet";
  ClickWithMouse(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), std::string(" ") + status::kUploadComplete);
  EXPECT_EQ(Tooltip(97), "Also sent by OVERHEAD switch 4 UP or ON");
  EXPECT_EQ(Tooltip(98), "");
}

}  // namespace
