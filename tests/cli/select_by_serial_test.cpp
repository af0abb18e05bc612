/*
 * Checks how a board is picked by its serial number when numbers are shared, missing or out of
 * date, by calling SelectBySerial on a session of simulated boards. A Bench lists its boards once,
 * while it is built, and then hands the selection's messages to string streams. It shares
 * ownership of the boards with the backend, so a test can unplug one or count its open handles
 * after the session has taken the backend over.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/board_access.h"
#include "device/simulated_board.h"

namespace rvx51::cli {
namespace {

// Boards that --simulate cannot make: same serial numbers, none at all, or gone after the listing.
struct Bench {
  explicit Bench(std::initializer_list<std::optional<std::string>> serials) {
    auto backend = std::make_unique<SimulatedBackend>();
    for (const auto& serial : serials) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      boards.push_back(board);
      backend->Add(board);
    }
    session = std::make_unique<BoardSession>(std::move(backend));
    session->Enumerate();
  }

  int Select(const std::string& serial) {
    BoardOptions options;
    options.serial = serial;
    Io io{out, err};
    return SelectBySerial(*session, options, io);
  }

  std::vector<std::shared_ptr<SimulatedBoard>> boards;
  std::unique_ptr<BoardSession> session;
  std::ostringstream out, err;
};

TEST(SelectBySerial, RefusesABoardItCannotTellApartOrReach) {
  struct Case {
    const char* what;
    std::initializer_list<std::optional<std::string>> serials;
    int gone;  // board unplugged after the listing, -1 for none
    std::string serial;
    std::string err;
  };
  // No serial and an empty one count as the same "(no serial)", so asking for that text finds two
  // boards.
  const Case cases[] = {
      {"same serial twice", {"X", "X"}, -1, "X", "2 boards have serial X; cannot tell which one is meant\n"},
      {"two without serial", {std::nullopt, ""}, -1, "(no serial)", "2 boards have serial (no serial)"},
      {"unplugged since the listing", {"A", "B"}, 0, "A", "Selected board is no longer present: A\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench bench(c.serials);
    // Done after the Bench has listed its boards, so the session still knows a board that no
    // longer answers.
    if (c.gone >= 0) bench.boards[static_cast<std::size_t>(c.gone)]->present = false;
    EXPECT_EQ(bench.Select(c.serial), kExitFailure);
    // Compares the beginning, so a row may give just the first part of a message.
    EXPECT_EQ(bench.err.str().rfind(c.err, 0), 0u) << bench.err.str();
    // The board the listing left selected must not be taken for the one asked for.
    EXPECT_EQ(bench.session->SelectedEntry(), 1);
  }
}

TEST(SelectBySerial, PicksTheNamedBoardAndOpensOnlyIt) {
  Bench bench({"A", "B", "C"});
  EXPECT_EQ(bench.Select("A"), kExitOk);
  EXPECT_EQ(bench.session->SelectedEntry(), 0);
  EXPECT_EQ(bench.boards[0]->openHandles, 1);
  // C is last in the list, the place that stays selected after a listing in the cases above, so it
  // must not be left open.
  EXPECT_EQ(bench.boards[2]->openHandles, 0);
  EXPECT_EQ(bench.err.str(), "");
}

}  // namespace
}  // namespace rvx51::cli
