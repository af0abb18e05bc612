// The window's quiet reads of every board: when a round begins, what the window then knows
// each board holds, and a board another program holds is skipped rather than waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "device/board_session.h"
#include "device/cockpit_read.h"
#include "device/read_rounds.h"
#include "device/simulated_board.h"
#include "device/simulated_lock.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using namespace std::chrono_literals;
using test::PatternImage;

// A = ask, B = begin while the window is free, b = begin while a transfer of the person's runs,
// E = the round ends; `begun` is what each begin gave, in order.
struct RoundsCase {
  const char* name;
  const char* events;
  std::vector<bool> begun;
};

class Rounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(Rounds, BeginOnlyWhenAskedFreeAndNoneRuns) {
  ReadRounds rounds;
  std::vector<bool> begun;
  for (const char* event = GetParam().events; *event != '\0'; ++event) {
    switch (*event) {
      case 'A': rounds.Ask(); break;
      case 'B': begun.push_back(rounds.Begin(false)); break;
      case 'b': begun.push_back(rounds.Begin(true)); break;
      case 'E': rounds.End(); break;
    }
  }
  EXPECT_EQ(begun, GetParam().begun);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rounds,
    ::testing::Values(RoundsCase{"NotAsked", "B", {false}}, RoundsCase{"Asked", "ABB", {true, false}},
                      RoundsCase{"ThePersonsTransferFirst", "AbB", {false, true}},
                      RoundsCase{"AskedWhileRunningRunsOnceMore", "ABAAAEBEB", {true, true, false}},
                      RoundsCase{"NotWhileOneRuns", "ABAB", {true, false}},
                      RoundsCase{"AskedAfterEndRunsAgain", "ABEAB", {true, true}}),
    [](const auto& param) { return std::string(param.param.name); });

Cockpit Boards(const std::vector<std::pair<std::string, int>>& boards) {
  Cockpit cockpit;
  for (const auto& [name, pattern] : boards) cockpit.push_back({name, PatternImage(pattern)});
  return cockpit;
}

struct KnownCase {
  const char* name;
  KnownCockpit earlier;
  CockpitRead now;
  std::vector<std::string> list;
  std::vector<std::string> names;  // of the boards known, in order
  std::vector<int> patterns;
  std::vector<int> entries;
};

class Known : public ::testing::TestWithParam<KnownCase> {};

TEST_P(Known, FollowsTheListAndKeepsWhatAnUnreadBoardHeld) {
  const KnownCase& c = GetParam();
  const KnownCockpit known = LatestKnown(c.earlier, c.now, c.list);
  std::vector<std::string> names;
  std::vector<int> patterns;
  for (const CockpitBoard& board : known.cockpit) {
    names.push_back(board.name);
    for (int pattern = 0; pattern < 10; ++pattern)
      if (board.image == PatternImage(pattern)) patterns.push_back(pattern);
  }
  EXPECT_EQ(names, c.names);
  EXPECT_EQ(patterns, c.patterns);
  EXPECT_EQ(known.entries, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Known,
    ::testing::Values(
        KnownCase{"EveryBoardRead",
                  {Boards({{"A", 1}}), {0}},
                  {Boards({{"A", 4}, {"B", 5}}), {0, 1}, {}, {}},
                  {"A", "B"},
                  {"A", "B"},
                  {4, 5},
                  {0, 1}},
        KnownCase{"AnUnreadBoardKeepsWhatItHeld",
                  {Boards({{"A", 1}, {"B", 2}, {"C", 3}}), {0, 1, 2}},
                  {Boards({{"A", 4}, {"C", 6}}), {0, 2}, {"B"}, {}},
                  {"A", "B", "C"},
                  {"A", "B", "C"},
                  {4, 2, 6},
                  {0, 1, 2}},
        KnownCase{
            "AnUnreadBoardNeverReadIsNone", {}, {Boards({{"B", 5}}), {1}, {"A"}, {}}, {"A", "B"}, {"B"}, {5}, {1}},
        KnownCase{"ABoardThatLeftIsForgotten",
                  {Boards({{"A", 1}, {"B", 2}}), {0, 1}},
                  {Boards({{"A", 4}}), {0}, {}, {}},
                  {"A"},
                  {"A"},
                  {4},
                  {0}},
        // The list changed while the boards were read: an entry that names another board now
        // takes neither the read nor what was known.
        KnownCase{"AnEntryThatNamesAnotherBoardNow",
                  {Boards({{"A", 1}, {"B", 2}}), {0, 1}},
                  {Boards({{"A", 4}, {"B", 5}}), {0, 1}, {}, {}},
                  {"B", "C"},
                  {},
                  {},
                  {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A board another program keeps locked costs no wait: it is named unread, the others are read,
// and the session is free while they are (its boards were opened first).
TEST(QuietRead, ABusyBoardIsSkipped) {
  test::TempDir dir;
  auto backend = std::make_unique<SimulatedBackend>();
  for (const char* name : {"PEDESTAL.xml", "OVERHEAD.xml"}) {
    auto board = test::BoardFromFile(dir.File(name));
    ASSERT_TRUE(board);
    backend->Add(board);
  }
  BoardSession session(std::move(backend));
  ASSERT_TRUE(session.Enumerate().ok);
  const LockResult held = LockSimulatedBoard(dir.File("OVERHEAD.xml"), 0ms);
  ASSERT_EQ(held.outcome, LockOutcome::Locked);
  OpenedCockpit opened = OpenCockpit(session);
  session.Close();
  const auto start = std::chrono::steady_clock::now();
  const CockpitRead read = ReadOpenedCockpit(std::move(opened), 0ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_EQ(read.result.text, "1 board read; not read: OVERHEAD");
  ASSERT_EQ(read.cockpit.size(), 1u);
  EXPECT_EQ(read.cockpit[0].name, "PEDESTAL");
}

}  // namespace
}  // namespace rvx51
