// Transfers on workers: the window keeps drawing and taking real input while a board is slow,
// silent or locked by another program, and a cancelled or interrupted transfer changes nothing
// by halves. Boards misbehave through RVX51_SIMULATED_FAULTS, as anyone can make them.
#include <wx/uiaction.h>

#include "device/backend_from_args.h"
#include "files/config_file.h"
#include "files/file_lock.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Boards kept in files, named by serial, with the faults the test asks for.
class Transfers : public WithXKeys<Edits> {
 protected:
  void BeforeFrame() override {
    Edits::BeforeFrame();
    std::vector<std::string> args;
    int seed = 1;
    for (const char* serial : serials) {
      const std::string file = boardFolder.File(std::string(serial) + ".xml");
      EXPECT_TRUE(SaveConfigFile(file, EditableImage(seed++)).ok);
      args.push_back(kSimulateOption + file);
    }
    ::setenv("RVX51_SIMULATED_FAULTS", faults.c_str(), 1);
    InstallBoardBackend(BackendFromArgs(args).backend);
    ::unsetenv("RVX51_SIMULATED_FAULTS");
  }
  bool WaitsForStartUp() const override { return waitForStartUp; }

  ConfigImage BoardHolds(const char* serial) {
    ConfigImage image = InitialImage();
    EXPECT_TRUE(LoadConfigFile(boardFolder.File(std::string(serial) + ".xml"), image).ok);
    return image;
  }

  // A real click, and how long the window took to act on it.
  Clock::duration ClickAndTime(wxPoint where, const std::function<bool()>& acted) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(where);
    Flush();
    const auto clicked = Clock::now();
    mouse.MouseClick();
    EXPECT_TRUE(WaitUntil(acted, 10000));
    return Clock::now() - clicked;
  }
  wxPoint Centre(wxWindow* control) {
    const wxRect rect = control->GetScreenRect();
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  }
  // The screen point of page `page`'s tab.
  wxPoint Tab(int page) {
    for (int x = 2; x < 600; x += 4) {
      for (int y = 2; y < 40; y += 4) {
        if (frame->Notebook1->HitTest(wxPoint(x, y)) == page) return frame->Notebook1->ClientToScreen(wxPoint(x, y));
      }
    }
    ADD_FAILURE() << "no tab for page " << page;
    return {};
  }
  // Clicks the tab of the other page; true when the window switched at once, timed from the X
  // event to the switch. A person waits at most 100 ms, which an unsanitised build keeps (30 to
  // 60 ms, near 95 ms while Check all boards reads six boards); the sanitizers about double the
  // window's own work (near 180 ms there), so this build is given 400 ms: still far below a
  // lock's wait or a board's time-out.
  bool SwitchesPageAtOnce() {
    constexpr auto kAtOnce = 400ms;
    const int other = frame->Notebook1->GetSelection() == 1 ? 0 : 1;
    const auto took = ClickAndTime(Tab(other), [&] { return frame->Notebook1->GetSelection() == other; });
    EXPECT_LT(took, kAtOnce) << "took " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    return took < kAtOnce;
  }
  // A choice's item chosen while a transfer runs, its outcome not waited for.
  static void EditWithoutWaiting(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
  }
  void PressEscape() { Press(XKeyboard::Code(KEY_ESC), 0x1B); }

  std::string faults;
  bool waitForStartUp = true;
  test::TempDir boardFolder;
};

class SilentPedestal : public Transfers {
 protected:
  void BeforeFrame() override {
    serials = {"PEDESTAL"};
    faults = "PEDESTAL:silent";
    waitForStartUp = false;
    Transfers::BeforeFrame();
  }
};

TEST_F(SilentPedestal, StartUpTakesInputAtOnceAndSaysWhatIsGoingOn) {
  EXPECT_TRUE(frame->Transfers->Running()) << "the silent board is still being read";
  EXPECT_TRUE(SwitchesPageAtOnce());
  EXPECT_TRUE(WaitUntil([&] { return StatusText(frame) == " Reading PEDESTAL"; }, 1000));
  EXPECT_FALSE(frame->WxButton3->IsEnabled()) << "Fetch waits while the board is read";
  EXPECT_FALSE(frame->WxButton2->IsEnabled()) << "so does Load";
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Board did not answer: configuration upload failed");
  EXPECT_TRUE(frame->WxButton3->IsEnabled());
  EXPECT_EQ(frame->Selection->GetString(0), "PEDESTAL");
}

TEST_F(SilentPedestal, AFetchLeavesThePagesOpenAndCancelLeavesThemAsTheyWere) {
  ASSERT_TRUE(TransfersDone(frame));
  Choose(frame->FunctionChoice(2), 3);
  const ConfigImage edited = TheImage;
  const std::size_t steps = History.UndoCount();
  messageAnswer = wxID_YES;  // fetch over the change not kept
  ClickAndTime(Centre(frame->WxButton3), [&] { return frame->Transfers->Running(); });
  EXPECT_TRUE(SwitchesPageAtOnce());
  ASSERT_TRUE(WaitUntil([&] { return StatusText(frame) == " Reading PEDESTAL"; }, 1000));
  ASSERT_TRUE(WaitUntil([&] { return frame->CancelTransferButton->IsShown(); }, 1000));
  PressEscape();
  EXPECT_EQ(StatusText(frame), " Fetch cancelled: the pages are as they were");
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Fetch cancelled: the pages are as they were");
  EXPECT_EQ(TheImage, edited);
  EXPECT_EQ(History.UndoCount(), steps);
  EXPECT_TRUE(frame->WxButton3->IsEnabled());
}

// A silent board beside the selected one: the background read of every board waits for it on
// a worker, and holds up neither the selected board's read nor the window nor a Fetch.
class SilentOverhead : public Transfers {
 protected:
  void BeforeFrame() override {
    serials = {"OVERHEAD", "PEDESTAL"};
    faults = "OVERHEAD:silent";
    waitForStartUp = false;
    Transfers::BeforeFrame();
  }
};

TEST_F(SilentOverhead, HoldsUpNeitherTheSelectedBoardNorTheWindow) {
  ASSERT_TRUE(WaitUntil([&] { return !frame->Transfers->Running() && TheImage == BoardHolds("PEDESTAL"); }, 2000))
      << "the selected board's read waited";
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_TRUE(frame->QuietReads->Running()) << "OVERHEAD is still being read";
  EXPECT_TRUE(SwitchesPageAtOnce());
  EXPECT_TRUE(frame->WxButton3->IsEnabled()) << "a background read keeps nothing waiting";
  frame->SetStatus("marker");
  const auto took = ClickAndTime(Centre(frame->WxButton3),
                                 [&] { return !frame->Transfers->Running() && StatusText(frame) != " marker"; });
  EXPECT_LT(took, 1500ms) << "the Fetch waited for the silent board";
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_TRUE(frame->QuietReads->Running());
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Configuration upload complete") << "a board not read in the background says nothing";
  ASSERT_EQ(frame->BoardsRead.size(), 1u);
  EXPECT_EQ(frame->BoardsRead[0].name, "PEDESTAL");
}

// A board chosen in the list while the background read waits for the silent one is opened once
// that read is over (on Linux an open would wait for the pending request, on the window's thread),
// and the window takes input meanwhile.
TEST_F(SilentOverhead, ABoardChosenDuringTheBackgroundReadIsOpenedAfterIt) {
  ASSERT_TRUE(WaitUntil([&] { return !frame->Transfers->Running() && frame->QuietReads->Running(); }, 2000));
  const int pedestal = frame->Selection->GetSelection();
  const int overhead = frame->Selection->FindString("OVERHEAD");
  ASSERT_NE(overhead, wxNOT_FOUND);
  ASSERT_NE(overhead, pedestal);
  EditWithoutWaiting(frame->Selection, overhead);
  EXPECT_EQ(Boards().SelectedEntry(), pedestal) << "opened while a board's request was pending";
  EXPECT_EQ(frame->Selection->GetSelection(), overhead) << "the list shows the choice at once";
  EXPECT_TRUE(SwitchesPageAtOnce());
  ASSERT_TRUE(WaitUntil([&] { return Boards().SelectedEntry() == overhead; }, 10000)) << "never opened";
  EXPECT_EQ(frame->Selection->GetSelection(), overhead);
  ASSERT_TRUE(TransfersDone(frame));
}

// Closing while the silent board is read in the background: the window stays up and drawing
// until the read is over, then closes by itself.
TEST_F(SilentOverhead, ClosingWaitsForTheBackgroundRead) {
  ASSERT_TRUE(WaitUntil([&] { return frame->QuietReads->Running(); }, 2000));
  wxWeakRef<HID_TestFrm> alive(frame);
  frame->Close();
  EXPECT_TRUE(alive.get() != nullptr) << "the background read is waited for";
  EXPECT_TRUE(SwitchesPageAtOnce()) << "without freezing the window";
  ASSERT_TRUE(WaitUntil([&] { return alive.get() == nullptr; }, 10000)) << "never closed";
  frame = nullptr;
}

// Four silent boards among good ones cost one time-out, and the status names them.
class SilentPanels : public Transfers {
 protected:
  void BeforeFrame() override {
    serials = {"MUTE1", "MUTE2", "GOOD", "MUTE3", "MUTE4", "LAST"};
    faults = "MUTE1:silent,MUTE2:silent,MUTE3:silent,MUTE4:silent";
    Transfers::BeforeFrame();
  }
};

TEST_F(SilentPanels, CheckAllBoardsWaitsOneTimeOutAndNamesTheSilentOnes) {
  const auto start = Clock::now();
  frame->ProcessCommand(HID_TestFrm::ID_MENU_CHECKBOARDS);
  EXPECT_TRUE(WaitUntil([&] { return StatusText(frame).starts_with(" Reading boards: "); }, 1000));
  EXPECT_EQ(StatusText(frame), " Reading boards: 2 of 6");
  EXPECT_TRUE(SwitchesPageAtOnce());
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_LT(Clock::now() - start, 9s) << "one time-out of 5 s, not four";
  EXPECT_EQ(StatusText(frame), " 2 boards read; not read: MUTE1, MUTE2, MUTE3, MUTE4");
  EXPECT_EQ(frame->BoardsRead.size(), 2u);
}

// A slow board: a Store reads it for the backup before it writes.
class SlowPedestal : public Transfers {
 protected:
  void BeforeFrame() override {
    serials = {"PEDESTAL"};
    faults = "PEDESTAL:slow=150";
    Transfers::BeforeFrame();
  }
};

TEST_F(SlowPedestal, TheCancelButtonStopsAStoreThatHasNotWritten) {
  const ConfigImage held = BoardHolds("PEDESTAL");
  Choose(frame->FunctionChoice(2), 3);
  ClickAndTime(Centre(frame->WxButton1), [&] { return frame->Transfers->Running(); });
  ASSERT_TRUE(WaitUntil([&] { return frame->CancelTransferButton->IsShown(); }, 1000));
  EXPECT_EQ(StatusText(frame), " Reading PEDESTAL") << "the look at what the board holds before the Store";
  ClickAndTime(Centre(frame->CancelTransferButton),
               [&] { return StatusText(frame) == " Store cancelled: nothing stored"; });
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(BoardHolds("PEDESTAL"), held);
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility") << "the edit is still a change not stored";
}

// Edits made while a Store runs stay changes; the board gets the pages as they were at the press.
TEST_F(SlowPedestal, AStoreSendsThePagesAsTheyWereAtThePress) {
  Choose(frame->FunctionChoice(2), 3);
  const ConfigImage pressed = TheImage;
  ClickAndTime(Centre(frame->WxButton1), [&] { return frame->Transfers->Running(); });
  EditWithoutWaiting(frame->FunctionChoice(3), 3);
  ASSERT_TRUE(frame->Transfers->Running());
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(BoardHolds("PEDESTAL").configuration, pressed.configuration);
  EXPECT_NE(TheImage, pressed);
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
}

// Edits made while a Fetch runs come before it in the history: one Ctrl+Z brings them back.
TEST_F(SlowPedestal, AFetchIsOneUndoStepAfterTheEditsMadeWhileItRan) {
  ClickAndTime(Centre(frame->WxButton3), [&] { return frame->Transfers->Running(); });
  EditWithoutWaiting(frame->FunctionChoice(2), 3);
  ASSERT_TRUE(frame->Transfers->Running());
  const ConfigImage edited = TheImage;
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheImage, BoardHolds("PEDESTAL"));
  const unsigned ctrl = XKeyboard::Code(KEY_LEFTCTRL), z = XKeyboard::Code(KEY_Z);
  keyboard.Down(ctrl);
  keyboard.Down(z);
  keyboard.Up(z);
  keyboard.Up(ctrl);
  EXPECT_TRUE(WaitUntil([&] { return TheImage == edited; })) << "Ctrl+Z undoes the Fetch alone";
  EXPECT_EQ(frame->FunctionChoice(2)->GetSelection(), 3);
}

struct CloseCase {
  const char* name;
  int waitMs;      // after the Store's press, before the close
  bool newStored;  // what the board holds after
};

class ClosingDuringAStore : public SlowPedestal, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingDuringAStore, WaitsAndTheBoardHoldsOneWholeConfiguration) {
  const ConfigImage old = BoardHolds("PEDESTAL");
  Choose(frame->FunctionChoice(2), 3);
  const ConfigImage edited = TheImage;
  ClickAndTime(Centre(frame->WxButton1), [&] { return frame->Transfers->Running(); });
  // The look at what the board holds takes 8 calls of 150 ms, the read for the backup 8 more,
  // then the write 8 more.
  WaitUntil([] { return false; }, GetParam().waitMs);
  wxWeakRef<HID_TestFrm> alive(frame);
  messageAnswer = wxID_NO;  // close without saving
  frame->Close();
  EXPECT_TRUE(alive.get() != nullptr) << "the transfer is waited for";
  ASSERT_TRUE(WaitUntil([&] { return alive.get() == nullptr; }, 10000)) << "never closed";
  frame = nullptr;
  const ConfigImage held = BoardHolds("PEDESTAL");
  if (GetParam().newStored) {
    EXPECT_EQ(held.configuration[ConfigByte::ChannelFunction + 1],
              edited.configuration[ConfigByte::ChannelFunction + 1]);
    EXPECT_EQ(held.modifier, edited.modifier);
    EXPECT_EQ(held.usageId, edited.usageId);
  } else {
    EXPECT_EQ(held, old);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosingDuringAStore,
                         ::testing::Values(CloseCase{"BeforeItWrites", 300, false},
                                           CloseCase{"WhileWriting", 3000, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& c) { return std::string(c.param.name); });

// Another program holds the board: the window waits for it off its thread.
class LockedPedestal : public Transfers {
 protected:
  void BeforeFrame() override {
    serials = {"PEDESTAL"};
    Transfers::BeforeFrame();
  }
};

TEST_F(LockedPedestal, AHeldLockDoesNotFreezeTheWindow) {
  const LockResult other = LockFile(LockFileOf(boardFolder.File("PEDESTAL.xml")), LockTarget::LockFile, 0ms);
  ASSERT_EQ(other.outcome, LockOutcome::Locked);
  ClickAndTime(Centre(frame->WxButton3), [&] { return frame->Transfers->Running(); });
  EXPECT_TRUE(SwitchesPageAtOnce());
  ASSERT_TRUE(TransfersDone(frame));
  EXPECT_EQ(StatusText(frame), " Board is in use by another program: nothing read");
}

}  // namespace
