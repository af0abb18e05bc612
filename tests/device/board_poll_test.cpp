// The board list following boards plugged in and unplugged between looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/board_session.h"
#include "device/simulated_board.h"

namespace rvx51 {
namespace {

// One row of the table: leave and arrive both take effect between the enumeration and a single
// Poll(), so a row can show departures and arrivals told together. Boards are named by serial
// throughout, and entries holds the serials as the list shows them, escaped.
struct PollCase {
  const char* name;
  std::vector<std::string> before;  // attached at the enumeration; the last one is selected
  std::vector<std::string> leave;
  std::vector<std::string> arrive;
  std::vector<std::string> entries;  // the list after the poll
  std::string selected;              // empty: none
  std::string text;                  // empty: nothing changed
};

class Poll : public ::testing::TestWithParam<PollCase> {
 protected:
  Poll() {
    auto backend = std::make_unique<SimulatedBackend>();
    // Taken before the move: the session owns the backend from the next line on, and this plain
    // pointer is valid for as long as session_ lives.
    backend_ = backend.get();
    session_ = std::make_unique<BoardSession>(std::move(backend));
  }

  // The session learns of the board only at its next Enumerate() or Poll(). The backend shares the
  // returned object, so a test can unplug the board, move it to another path or deny access to it
  // later on.
  std::shared_ptr<SimulatedBoard> Attach(const std::string& serial) {
    auto board = std::make_shared<SimulatedBoard>();
    board->serial = serial;
    board->SetImage(FactoryImage());
    backend_->Add(board);
    return board;
  }

  // The serial must belong to an attached board, since the search result is used without a check
  // for the end. Of several boards with the same serial, the first is returned.
  SimulatedBoard& Board(const std::string& serial) {
    const auto& boards = backend_->Boards();
    return **std::find_if(boards.begin(), boards.end(), [&](const auto& b) { return b->serial == serial; });
  }

  // Sums over the backend's boards and not just the selected one, so a handle left open on a board
  // that was dropped or merely listed shows up too.
  int OpenHandles() const {
    int open = 0;
    for (const auto& board : backend_->Boards()) open += board->openHandles;
    return open;
  }

  SimulatedBackend* backend_;
  std::unique_ptr<BoardSession> session_;
};

// The enumeration selects the last board of before, then one poll meets all the changes. In
// BothWays, E is selected as entry 2 of A, B, E; A and B leave, C arrives, and the list becomes E,
// C with E still selected, now as entry 0.
TEST_P(Poll, ListFollowsTheBoardsPresent) {
  const PollCase& c = GetParam();
  for (const auto& serial : c.before) Attach(serial);
  session_->Enumerate();
  for (const auto& serial : c.leave) Board(serial).present = false;
  for (const auto& serial : c.arrive) Attach(serial);

  const BoardChange change = session_->Poll();
  EXPECT_EQ(change.changed, !c.text.empty());
  EXPECT_EQ(change.text, c.text);
  EXPECT_EQ(session_->EntryTexts(), c.entries);
  EXPECT_EQ(session_->ListedCount(), static_cast<int>(c.entries.size()));
  const int selected = session_->SelectedEntry();
  // A negative entry turns into the empty string, so rows with and without a selection share one
  // comparison. The position is looked up in the expected entries, which were compared with the
  // real list just above.
  EXPECT_EQ(selected < 0 ? std::string() : c.entries[static_cast<std::size_t>(selected)], c.selected);
  EXPECT_EQ(session_->IsOpen(), !c.selected.empty());
  EXPECT_EQ(OpenHandles(), c.selected.empty() ? 0 : 1) << "arrivals are not opened";
  if (!c.selected.empty()) {
    // A total of one handle could still be on the wrong board; this ties it to the selected one.
    EXPECT_EQ(Board(c.selected).openHandles, 1);
    EXPECT_EQ(std::string(session_->Serial().data()), c.selected);
  }
  EXPECT_FALSE(session_->Poll().changed) << "a change is told once";
}

// A lost selection leaves nothing selected, even when another board stays or arrives in the same
// poll, and the text then names just the lost board. If nothing was selected before, the last
// arrival is. A single board is named in the text, several are counted. Row names become part of
// the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Boards, Poll,
    ::testing::Values(
        PollCase{"NoChange", {"A", "B"}, {}, {}, {"A", "B"}, "B", ""},
        PollCase{"ArrivalListedNotOpened", {"A"}, {}, {"C"}, {"A", "C"}, "A", "Board C connected"},
        // A serial is shown escaped in the status as in the list: no text turned around, no line broken.
        PollCase{"ArrivalShownEscaped",
                 {"A"},
                 {},
                 {"\u202Eevil\n"},
                 {"A", "\\u202Eevil\\x0A"},
                 "A",
                 "Board \\u202Eevil\\x0A connected"},
        PollCase{"DepartureShownEscaped", {"X\tY", "A"}, {"X\tY"}, {}, {"A"}, "A", "Board X\\x09Y disconnected"},
        PollCase{"ArrivalSelectedWhenNoneWas", {}, {}, {"C"}, {"C"}, "C", "Board C connected"},
        PollCase{"LastOfSeveralArrivalsSelected", {}, {}, {"C", "D"}, {"C", "D"}, "D", "2 boards connected"},
        PollCase{"OtherBoardLeaves", {"A", "B"}, {"A"}, {}, {"B"}, "B", "Board A disconnected"},
        PollCase{"SelectedLeaves", {"A", "B"}, {"B"}, {}, {"A"}, "", "Selected board is no longer present: B"},
        PollCase{"LastLeaves", {"A"}, {"A"}, {}, {}, "", "Selected board is no longer present: A"},
        PollCase{"SelectedLeavesAsOneArrives",
                 {"A", "B"},
                 {"B"},
                 {"C"},
                 {"A", "C"},
                 "",
                 "Selected board is no longer present: B"},
        PollCase{"BothWays",
                 {"A", "B", "E"},
                 {"A", "B"},
                 {"C"},
                 {"E", "C"},
                 "E",
                 "Board C connected, 2 boards disconnected"}),
    [](const auto& param) { return std::string(param.param.name); });

class PollSteps : public Poll {
 protected:
  // A and B attached, B selected and then unplugged: A is listed, none selected.
  void LeaveNoneSelected() {
    Attach("A");
    auto gone = Attach("B");
    session_->Enumerate();
    gone->present = false;
    // This poll uses up the news of B's departure, so the next one reports only what the test does
    // afterwards.
    session_->Poll();
  }
};

// An arrival in the same poll as the loss is not selected, as the table shows; one that comes in a
// later poll is. C lands behind A, hence entry 1.
TEST_F(PollSteps, AfterTheSelectedBoardLeftTheNextArrivalIsSelected) {
  LeaveNoneSelected();
  Attach("C");
  const BoardChange change = session_->Poll();
  EXPECT_EQ(change.text, "Board C connected");
  EXPECT_EQ(session_->EntryTexts(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(session_->SelectedEntry(), 1);
  EXPECT_EQ(Board("C").openHandles, 1);
}

TEST_F(PollSteps, ReplugUnderAnotherPathIsALeaveAndAnArrival) {
  auto board = Attach("A");
  session_->Enumerate();
  // The serial stays A and only the path changes, so the list reads the same before and after. The
  // entry is nevertheless a new one, and the selection and its handle do not carry over to it.
  board->path = "simulated/replugged";
  const BoardChange change = session_->Poll();
  EXPECT_EQ(change.text, "Selected board is no longer present: A");
  EXPECT_EQ(session_->EntryTexts(), std::vector<std::string>{"A"});
  EXPECT_EQ(session_->SelectedEntry(), -1);
  EXPECT_EQ(board->openHandles, 0);
}

TEST_F(PollSteps, ArrivalThatMayNotBeOpenedYetIsSelectedOnceItMay) {
  // With no board attached yet nothing is selected, which is why the session tries to open the
  // arrival at all.
  session_->Enumerate();
  auto locked = Attach("LOCKED");
  locked->accessDenied = true;
  const BoardChange change = session_->Poll();
  EXPECT_EQ(change.text, "Access to the board denied: see the udev rule in the README");
  // A poll lists a board it may not open, whereas Enumerate() leaves such a board off the list.
  EXPECT_EQ(session_->EntryTexts(), std::vector<std::string>{"LOCKED"});
  EXPECT_EQ(session_->SelectedEntry(), -1);
  EXPECT_FALSE(session_->IsOpen());
  EXPECT_FALSE(session_->Poll().changed) << "still denied: said once";

  locked->accessDenied = false;  // udev has set the node's rights
  // The list does not change here, as LOCKED was already on it; the news is that the board could
  // now be opened and selected.
  EXPECT_EQ(session_->Poll().text, "Board LOCKED connected");
  EXPECT_EQ(session_->SelectedEntry(), 0);
  EXPECT_EQ(locked->openHandles, 1);
}

TEST_F(PollSteps, WaitingForAnArrivalEndsWhenAnotherBoardIsPicked) {
  LeaveNoneSelected();
  auto locked = Attach("LOCKED");
  locked->accessDenied = true;
  session_->Poll();
  // Entry 0 is A. Picking it ends the wait for LOCKED, so lifting the denial below neither moves
  // the selection nor counts as a change.
  ASSERT_TRUE(session_->Select(0).ok);
  locked->accessDenied = false;
  EXPECT_FALSE(session_->Poll().changed);
  EXPECT_EQ(session_->EntryTexts()[static_cast<std::size_t>(session_->SelectedEntry())], "A");
  EXPECT_EQ(locked->openHandles, 0);
}

// The board beyond the limit is neither listed nor reported, so a poll with a full list stays
// silent about it.
TEST_F(PollSteps, AFullListTakesNoMore) {
  for (int k = 0; k < kMaxBoards; ++k) Attach("S" + std::to_string(k));
  session_->Enumerate();
  Attach("EXTRA");
  EXPECT_FALSE(session_->Poll().changed);
  EXPECT_EQ(session_->ListedCount(), kMaxBoards);
}

// A device whose transfers run a hook first, as an event loop turning inside a transfer would.
class HookedDevice final : public HidDevice {
 public:
  HookedDevice(std::unique_ptr<HidDevice> inner, std::function<void()> hook)
      : inner_(std::move(inner)), hook_(std::move(hook)) {}
  // The ids and the serial number pass through without the hook, so the hook's calls count feature
  // reports alone.
  DeviceIds Ids() const override { return inner_->Ids(); }
  std::optional<std::string> SerialNumber() const override { return inner_->SerialNumber(); }
  int GetFeature(Report& report) override {
    hook_();
    return inner_->GetFeature(report);
  }
  int SetFeature(const Report& report) override {
    hook_();
    return inner_->SetFeature(report);
  }

 private:
  std::unique_ptr<HidDevice> inner_;
  std::function<void()> hook_;
};

class HookedBackend final : public HidBackend {
 public:
  // The inner backend is only borrowed: it must outlive this one and the devices opened through
  // it.
  HookedBackend(SimulatedBackend& inner, std::function<void()> hook) : inner_(inner), hook_(std::move(hook)) {}
  std::vector<DeviceEntry> ListBoards() override { return inner_.ListBoards(); }
  OpenResult Open(const std::string& path) override {
    OpenResult opened = inner_.Open(path);
    // Only a successful open is wrapped; a failed one goes back unchanged, with no device.
    if (opened.device) opened.device = std::make_unique<HookedDevice>(std::move(opened.device), hook_);
    return opened;
  }

 private:
  SimulatedBackend& inner_;
  std::function<void()> hook_;
};

TEST_F(PollSteps, APollInsideATransferWaitsForTheNextTick) {
  auto board = Attach("A");
  BoardSession* session = nullptr;
  std::vector<bool> changed;
  // The hook needs the session that is being built around it, so it captures the pointer by
  // reference and the next line fills it in. That is early enough, because the hook first runs in
  // Read().
  BoardSession hooked(std::make_unique<HookedBackend>(*backend_, [&] { changed.push_back(session->Poll().changed); }));
  session = &hooked;
  hooked.Enumerate();
  // A poll that acted on this would drop the selected board and close its handle in the middle of
  // the transfer.
  board->path = "simulated/replugged";  // the selected board seems gone to a poll
  ConfigImage image;
  hooked.Read(image);
  hooked.Write(FactoryImage());
  // One poll ran before each report, kReportCount of them in Read() and as many in Write(), and
  // each answered that nothing changed.
  EXPECT_EQ(changed, std::vector<bool>(std::size_t{2} * kReportCount, false));
  EXPECT_TRUE(hooked.IsOpen());
  // The change was put off, not lost: the first poll outside a transfer tells it.
  EXPECT_TRUE(hooked.Poll().changed);
}

}  // namespace
}  // namespace rvx51
