// The worker that moves a board's reports and the hand-back of its outcome to the thread that
// started it; boards read side by side; simulated boards that misbehave on request.
#include "device/transfer_runner.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "device/board_session.h"
#include "device/cockpit_read.h"
#include "device/side_by_side.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using namespace std::chrono_literals;
using test::PatternImage;

// The window's event loop in small: hand-backs queue up and run when the test thread says.
class HandBacks {
 public:
  // The returned function keeps a pointer to this object, so the HandBacks must outlive any runner
  // that holds it. It is called on the worker's thread, hence the lock around the queue.
  TransferRunner::Post Poster() {
    return [this](std::function<void()> handBack) {
      const std::lock_guard<std::mutex> hold(mutex_);
      queue_.push_back(std::move(handBack));
      arrived_.notify_all();
    };
  }
  // Runs the next hand-back on this thread; false when none came in time.
  bool RunNext(std::chrono::milliseconds wait = 10s) {
    std::unique_lock<std::mutex> hold(mutex_);
    // The predicate is tested before sleeping and after each wake, so a hand-back queued earlier
    // is found at once and a spurious wake is ignored. The wait is a limit for a failing test, not
    // a delay.
    if (!arrived_.wait_for(hold, wait, [this] { return !queue_.empty(); })) return false;
    std::function<void()> next = std::move(queue_.front());
    queue_.pop_front();
    // The lock goes before the call because a hand-back may start another transfer, whose worker
    // posts through this same mutex.
    hold.unlock();
    next();
    return true;
  }
  std::size_t Waiting() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return queue_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> queue_;
};

class Runner : public ::testing::Test {
 protected:
  // Declared before the runner, and so built first and destroyed last: the runner's poster points
  // into it.
  HandBacks handBacks;
  TransferRunner runner{handBacks.Poster()};
};

TEST_F(Runner, TheOutcomeIsAppliedOnceOnTheStartingThreadInOrder) {
  const std::thread::id here = std::this_thread::get_id();
  std::vector<int> applied;
  // Written by the worker and read here without a lock of its own. The read follows RunNext, and
  // the hand-back has by then passed through the queue's mutex, which orders the two.
  std::thread::id workedOn;
  for (int n : {1, 2, 3}) {
    ASSERT_TRUE(runner.Start<int>(
        [n, &workedOn](TransferToken&) {
          workedOn = std::this_thread::get_id();
          return n * 10;
        },
        [&applied, here](int& outcome, bool cancelled) {
          EXPECT_EQ(std::this_thread::get_id(), here);
          EXPECT_FALSE(cancelled);
          applied.push_back(outcome);
        }));
    // This holds however quick the worker is: a transfer counts as running until its hand-back has
    // run, and that happens inside RunNext on this thread. The refusal of a second Start below
    // rests on the same rule.
    EXPECT_TRUE(runner.Running());
    EXPECT_FALSE(runner.Start<int>([](TransferToken&) { return 0; }, [](int&, bool) { ADD_FAILURE(); }))
        << "one transfer at a time";
    ASSERT_TRUE(handBacks.RunNext());
    EXPECT_NE(workedOn, here);
    EXPECT_FALSE(runner.Running());
  }
  runner.Wait();
  EXPECT_EQ(applied, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(handBacks.Waiting(), 0u) << "each outcome handed back once";
}

TEST_F(Runner, AHandBackMayStartTheNextTransfer) {
  std::vector<int> applied;
  runner.Start<int>([](TransferToken&) { return 1; },
                    [&](int& first, bool) {
                      applied.push_back(first);
                      // For this Start to be accepted, the runner must already count the first
                      // transfer as over when it calls the function that applies the outcome. The
                      // inner lambdas refer to locals of the test, which stay alive until the
                      // second RunNext.
                      EXPECT_TRUE(runner.Start<int>([](TransferToken&) { return 2; },
                                                    [&](int& second, bool) { applied.push_back(second); }));
                    });
  ASSERT_TRUE(handBacks.RunNext());
  // It is the second transfer that runs now; its hand-back waits for the next RunNext, even if its
  // work is done.
  EXPECT_TRUE(runner.Running());
  ASSERT_TRUE(handBacks.RunNext());
  EXPECT_EQ(applied, (std::vector<int>{1, 2}));
}

TEST(Token, ACancelIsTakenOnlyBeforeTheFirstWrite) {
  TransferToken before;
  EXPECT_TRUE(before.Cancel());
  EXPECT_TRUE(before.Cancelled());
  // Whichever of Cancel and BeginWriting comes first wins, and the other then returns false. A
  // Store learns from this false that it must not write.
  EXPECT_FALSE(before.BeginWriting());

  TransferToken writing;
  EXPECT_TRUE(writing.BeginWriting());
  EXPECT_FALSE(writing.Cancel()) << "a Store that has begun writing is carried through";
  EXPECT_FALSE(writing.Cancelled());
}

// Boards in memory, some of them slow or silent.
class Boards : public Runner {
 protected:
  Boards() {
    auto backend = std::make_unique<SimulatedBackend>();
    // The plain pointer is taken before the move hands ownership to the session. It stays valid as
    // long as session_ does, and lets tests reach the boards behind the session.
    backend_ = backend.get();
    session_ = std::make_unique<BoardSession>(std::move(backend));
  }
  std::shared_ptr<SimulatedBoard> Add(const std::string& serial, BoardMisbehaviour how = {}) {
    auto board = std::make_shared<SimulatedBoard>();
    board->serial = serial;
    // The seed is the number of boards already added plus one: the first board gets
    // PatternImage(1), the second PatternImage(2). Boards therefore hold different images, and a
    // mix-up between them fails a comparison.
    board->SetImage(PatternImage(static_cast<int>(backend_->Boards().size()) + 1));
    Misbehave(*board, how);
    backend_->Add(board);
    return board;
  }
  SimulatedBackend* backend_;
  std::unique_ptr<BoardSession> session_;
};

TEST_F(Boards, ACancelledStoreWritesNothingAndChangesNothing) {
  // The 20 ms that a call takes keep the Store busy reading, so the Cancel from this thread
  // arrives before the first write.
  const auto board = Add("PEDESTAL", {20ms, Fault::None});
  ASSERT_TRUE(session_->Enumerate().ok);
  const ConfigImage held = board->Image();
  Result stored;
  bool applied = false;
  runner.Start<Result>(
      [&](TransferToken& token) {
        // The token passed on is the one runner.Cancel() acts on; through it the Store learns of
        // the cancel. The session, the token and the locals are captured by reference and must
        // last until the hand-back has run.
        return StoreWithBackup(*session_, {.image = PatternImage(9),
                                           .wait = 1s,
                                           .now = std::time(nullptr),
                                           .names = std::nullopt,
                                           .token = &token})
            .result;
      },
      [&](Result& outcome, bool cancelled) {
        applied = true;
        EXPECT_TRUE(cancelled);
        stored = outcome;
      });
  EXPECT_TRUE(runner.Cancel()) << "still reading the board for its backup";
  ASSERT_TRUE(handBacks.RunNext());
  // A cancelled transfer is handed back like any other, so the window hears of its end.
  EXPECT_TRUE(applied);
  EXPECT_FALSE(stored.ok);
  EXPECT_EQ(stored.text, "Store cancelled: nothing stored");
  EXPECT_EQ(board->Image(), held);
}

TEST_F(Boards, AStoreNotCancelledWritesTheWholeImage) {
  const auto board = Add("PEDESTAL");
  ASSERT_TRUE(session_->Enumerate().ok);
  runner.Start<Result>(
      [&](TransferToken& token) {
        return StoreWithBackup(*session_, {.image = PatternImage(9),
                                           .wait = 1s,
                                           .now = std::time(nullptr),
                                           .names = std::nullopt,
                                           .token = &token})
            .result;
      },
      [](Result& outcome, bool cancelled) {
        EXPECT_TRUE(outcome.ok) << outcome.text;
        EXPECT_FALSE(cancelled);
      });
  ASSERT_TRUE(handBacks.RunNext());
  ConfigImage expected = PatternImage(9);
  // The two firmware bytes are taken from the board itself and so drop out of the comparison. The
  // other bytes must come from seed 9: usageId[0], for one, goes from 1 + 11 = 12 to 9 + 11 = 20.
  expected.configuration[ConfigByte::FirmwareHigh] = board->Image().configuration[ConfigByte::FirmwareHigh];
  expected.configuration[ConfigByte::FirmwareLow] = board->Image().configuration[ConfigByte::FirmwareLow];
  EXPECT_EQ(board->Image(), expected);
}

// Four silent boards among good ones cost one time-out, not four, and are named.
TEST_F(Boards, SilentBoardsAreWaitedForSideBySide) {
  constexpr auto kTimeOut = 600ms;
  Add("GOOD1");
  for (const char* serial : {"MUTE1", "MUTE2", "MUTE3", "MUTE4"}) Add(serial, {kTimeOut, Fault::Fail});
  Add("GOOD2");
  ASSERT_TRUE(session_->Enumerate().ok);
  const int selected = session_->SelectedEntry();
  std::atomic<int> done{0};
  const auto start = std::chrono::steady_clock::now();
  const CockpitRead read = ReadCockpit(*session_, 1s, &done);
  const auto took = std::chrono::steady_clock::now() - start;
  // One after another, four silent boards would take at least 4 x 600 = 2400 ms. The bound of 1200
  // ms tells the two apart and leaves 600 ms for a busy machine.
  EXPECT_LT(took, 2 * kTimeOut) << "one time-out for all of them";
  EXPECT_EQ(read.result.text, "2 boards read; not read: MUTE1, MUTE2, MUTE3, MUTE4");
  ASSERT_EQ(read.cockpit.size(), 2u);
  EXPECT_EQ(read.cockpit[0].image, backend_->Boards()[0]->Image());
  // The cockpit holds just the boards that were read, so its places are not those of the listing:
  // GOOD2 is board 5 there, after GOOD1 and four silent ones, but entry 1 here.
  EXPECT_EQ(read.cockpit[1].image, backend_->Boards()[5]->Image());
  // Boards that failed count as done too: 2 read and 4 silent make 6.
  EXPECT_EQ(done.load(), 6);
  EXPECT_EQ(session_->SelectedEntry(), selected) << "the selection is not touched";
  EXPECT_EQ(backend_->Boards()[5]->openHandles, 1) << "only the selected board stays open";
}

// Each board's Store runs on a session of its own beside the others': a slow board ends last yet
// is handed back first, in the order asked; a board gone since the listing is named and not
// worked on; the session that lent the boards keeps its selection.
TEST_F(Boards, SideBySideStoresEachBoardOnItsOwnAndHandsBackInOrder) {
  Add("SLOW", {30ms, Fault::None});
  Add("QUICK1");
  Add("GONE");
  Add("QUICK2");
  ASSERT_TRUE(session_->Enumerate().ok);
  const int selected = session_->SelectedEntry();
  // Taken away after Enumerate, so the listing still has the board and its absence shows when it
  // is to be opened.
  backend_->Boards()[2]->present = false;
  std::mutex mutex;
  std::vector<std::size_t> ended;
  std::vector<std::pair<std::size_t, Result>> handedBack;
  // Sized before the work starts, so the elements stay where they are and each job writes its own
  // without a lock. The shared list of ended jobs does need one.
  std::vector<Result> stored(4);
  SideBySide(
      *session_, {0, 1, 2, 3},
      [&](std::size_t i, BoardSession& board) {
        stored[i] = StoreWithBackup(board, {.image = PatternImage(20 + static_cast<int>(i)),
                                            .wait = 1s,
                                            .now = std::time(nullptr),
                                            .names = std::nullopt})
                        .result;
        // Locked after the Store, not before it: held any earlier, the mutex would make the boards
        // take turns and the order of ending would prove nothing.
        const std::lock_guard hold(mutex);
        ended.push_back(i);
      },
      [&](std::size_t i, const Result& opened) { handedBack.emplace_back(i, opened); });
  ASSERT_EQ(handedBack.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(handedBack[i].first, i);
    EXPECT_EQ(handedBack[i].second.ok, i != 2) << handedBack[i].second.text;
  }
  EXPECT_EQ(handedBack[2].second.text, BoardSession::NoLongerPresentText("GONE"));
  ASSERT_EQ(ended.size(), 3u) << "no work for the board that left";
  EXPECT_EQ(ended.back(), 0u) << "the slow board did not hold up the others";
  for (const std::size_t i : {0u, 1u, 3u}) {
    EXPECT_TRUE(stored[i].ok) << stored[i].text;
    const ConfigImage held = backend_->Boards()[i]->Image();
    // Seeds 20, 21 and 23 belong to boards 0, 1 and 3, so an image stored on the wrong board would
    // show.
    ConfigImage expected = PatternImage(20 + static_cast<int>(i));
    for (const int firmware : {ConfigByte::FirmwareHigh, ConfigByte::FirmwareLow})
      expected.configuration[firmware] = held.configuration[firmware];
    EXPECT_EQ(held, expected) << "board " << i;
  }
  EXPECT_EQ(session_->SelectedEntry(), selected);
  // Board 2 is included although it had left: a failed opening must not leave a handle behind
  // either.
  for (const std::size_t i : {0u, 1u, 2u}) EXPECT_EQ(backend_->Boards()[i]->openHandles, 0) << "closed once over";
}

struct FaultCase {
  const char* text;
  std::map<std::string, std::pair<long, Fault>> faults;  // call time in ms, fault
  // The entries that could not be understood, word for word and in the order of the text.
  std::vector<std::string> wrong;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreReadFromTheVariable) {
  std::vector<std::string> wrong;
  const auto parsed = ParseSimulatedFaults(GetParam().text, wrong);
  std::map<std::string, std::pair<long, Fault>> got;
  // Turned into plain pairs of milliseconds and fault, the form in which the expected values are
  // written.
  for (const auto& [serial, how] : parsed) got[serial] = {static_cast<long>(how.callTime.count()), how.fault};
  EXPECT_EQ(got, GetParam().faults);
  EXPECT_EQ(wrong, GetParam().wrong);
}

// A slow board waits and then answers properly; a silent one waits 5000 ms and fails; short and
// error come without a wait. In the last case the bad entries are reported one by one and C is
// still accepted, while the empty entry between two commas is passed over without a report.
INSTANTIATE_TEST_SUITE_P(
    Modes, Faults,
    ::testing::Values(FaultCase{"PEDESTAL:silent", {{"PEDESTAL", {5000, Fault::Fail}}}, {}},
                      FaultCase{"A:slow=250,B:short,C:error",
                                {{"A", {250, Fault::None}}, {"B", {0, Fault::Short}}, {"C", {0, Fault::Fail}}},
                                {}},
                      // A serial may hold a colon: the mode follows the last one.
                      FaultCase{"X:1:error", {{"X:1", {0, Fault::Fail}}}, {}},
                      FaultCase{"A:loud,slow=5,:error,B:slow=,B:slow=-1,,C:error",
                                {{"C", {0, Fault::Fail}}},
                                {"A:loud", "slow=5", ":error", "B:slow=", "B:slow=-1"}}));

TEST(Faults, ASilentBoardAnswersNothingAfterItsWait) {
  SimulatedBackend backend;
  auto board = std::make_shared<SimulatedBoard>();
  board->serial = "MUTE";
  backend.Add(board);
  // Set after the board was added: misbehaviour is matched by serial to a board already there.
  backend.SetMisbehaviour({{"MUTE", {50ms, Fault::Fail}}});
  OpenResult opened = backend.Open(board->path);
  // Opening succeeds even for a silent board; the fault shows in the calls made on the device.
  ASSERT_TRUE(opened.device);
  Report report{};
  report[0] = 1;
  // Started after Open, so that the time measured is that of GetFeature alone. Just a lower bound
  // is checked, as a busy machine may take longer.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(opened.device->GetFeature(report), -1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

}  // namespace
}  // namespace rvx51
