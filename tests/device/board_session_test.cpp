/*
 * Drives a BoardSession over simulated boards and checks how it lists and selects boards and how
 * it moves whole configurations to and from them. The fixture's session owns the backend, while
 * the tests keep a pointer to it and shared boards, so they can alter a board behind the session's
 * back and then compare the session's answers with the board's own handle count and memory.
 * Enumerate() comes first in each test: it fills the list and opens the last board, the one Read()
 * and Write() then work on until Select() moves the handle. Parameterized suites vary the boards
 * listed, the ways a listed board can change, and the report at which a transfer breaks.
 */
#include "device/board_session.h"

#include <gtest/gtest.h>

#include <numeric>

#include "device/simulated_board.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::PatternImage;

class Session : public ::testing::Test {
 protected:
  Session() {
    auto backend = std::make_unique<SimulatedBackend>();
    // Must be read before the move below, which empties the local pointer.
    backend_ = backend.get();
    session_ = std::make_unique<BoardSession>(std::move(backend));
  }

  // A serial of std::nullopt makes a board that reports none. The board goes to the backend alone,
  // so it is listed only once the test enumerates.
  std::shared_ptr<SimulatedBoard> AddBoard(std::optional<std::string> serial,
                                           const ConfigImage& image = FactoryImage()) {
    auto board = std::make_shared<SimulatedBoard>();
    board->serial = std::move(serial);
    board->SetImage(image);
    backend_->Add(board);
    return board;
  }

  int OpenHandles() const {
    return std::accumulate(backend_->Boards().begin(), backend_->Boards().end(), 0,
                           [](int sum, const auto& board) { return sum + board->openHandles; });
  }

  // Only the pointer is used, so the text ends at the first zero byte, as it would for a caller
  // treating the buffer as a C string.
  std::string SerialBuffer() const { return session_->Serial().data(); }

  SimulatedBackend* backend_;
  std::unique_ptr<BoardSession> session_;
};

// The expected entries are the serials as shown, after cutting. They also decide the other
// expectations: an empty list means a failed status, no selection and no open handle.
struct ListingCase {
  const char* name;
  std::vector<std::optional<std::string>> serials;
  std::vector<std::string> entries;
  std::string status;
};

class Listing : public Session, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(Listing, ListsSelectsTheLastAndKeepsOneHandle) {
  const ListingCase& c = GetParam();
  for (const auto& serial : c.serials) AddBoard(serial);
  const Result status = session_->Enumerate();
  EXPECT_EQ(status.text, c.status);
  EXPECT_EQ(status.ok, !c.entries.empty());
  EXPECT_EQ(session_->EntryTexts(), c.entries);
  EXPECT_EQ(session_->ListedCount(), static_cast<int>(c.entries.size()));
  // The last entry is selected; for an empty list the same sum gives -1, the value for no
  // selection.
  EXPECT_EQ(session_->SelectedEntry(), static_cast<int>(c.entries.size()) - 1);
  EXPECT_EQ(session_->IsOpen(), !c.entries.empty());
  EXPECT_EQ(OpenHandles(), c.entries.empty() ? 0 : 1);
  if (!c.entries.empty()) {
    const int last = static_cast<int>(c.entries.size()) - 1;
    // A list position serves as a backend position here because boards are listed in the order
    // they were added and the limit drops them from the end.
    EXPECT_EQ(backend_->Boards()[static_cast<std::size_t>(last)]->openHandles, 1);
    EXPECT_LE(session_->Serial().size(), kShownSerialChars);
  }
}

// The long serial has 18 characters and is shown with its first 15. A missing serial and an empty
// one get the same entry text.
std::vector<ListingCase> ListingCases() {
  std::vector<ListingCase> cases{
      {"None", {}, {}, "No device(s) present"},
      {"One", {"A1"}, {"A1"}, "1 device present"},
      {"Two", {"A1", "B2"}, {"A1", "B2"}, "2 devices present"},
      {"LongSerialCut", {"0123456789ABCDEFGH"}, {"0123456789ABCDE"}, "1 device present"},
      {"NoSerial", {std::nullopt, std::string()}, {"(no serial)", "(no serial)"}, "2 devices present"},
  };
  // S0 to S16 are attached and S16 is left out, so S15 at entry 15 is the one selected. The row is
  // built in a loop so that its entries follow kMaxBoards.
  ListingCase many{"SeventeenListSixteen", {}, {}, "17 boards found, 16 listed"};
  for (int k = 0; k < 17; ++k) {
    many.serials.push_back("S" + std::to_string(k));
    if (k < kMaxBoards) many.entries.push_back("S" + std::to_string(k));
  }
  cases.push_back(many);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Boards, Listing, ::testing::ValuesIn(ListingCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Session, SerialBufferHoldsTheSelectedBoardCut) {
  AddBoard("first");
  AddBoard("0123456789ABCDEFGH");
  session_->Enumerate();
  EXPECT_EQ(SerialBuffer(), "0123456789ABCDE");
  // The new serial is shorter than the one in the buffer before it: without a zero byte after it,
  // the text would read first56789ABCDE.
  ASSERT_TRUE(session_->Select(0).ok);
  EXPECT_EQ(SerialBuffer(), "first");
}

TEST_F(Session, FindEntryBySerialAsListed) {
  AddBoard("A1");
  AddBoard("0123456789ABCDEFGH");
  session_->Enumerate();
  EXPECT_EQ(session_->FindEntry("A1"), 0);
  // The search compares with the serial as cut for the list, so 15 of the board's 18 characters
  // find it.
  EXPECT_EQ(session_->FindEntry("0123456789ABCDE"), 1);
  EXPECT_EQ(session_->FindEntry("B2"), -1);
}

// A backup names its board by the full serial, which the list cuts: restore finds it by that.
TEST_F(Session, EntriesOfAFullSerialOrOfBoardsWithoutOne) {
  // The first two serials differ only in their 16th character and look the same in the list. The
  // next two are a missing and an empty serial, and the last two are duplicates.
  for (const auto& serial :
       std::vector<std::optional<std::string>>{"0123456789ABCDE1", "0123456789ABCDE2", std::nullopt, "", "A1", "A1"}) {
    AddBoard(serial);
  }
  session_->Enumerate();
  // The full serial ending in 2 finds entry 1 alone, and the cut form finds nothing. No serial
  // finds both the missing and the empty one, 2 and 3, and a shared serial finds each of its
  // boards, so a caller must be ready for several entries or none.
  const std::pair<std::optional<std::string>, std::vector<int>> cases[] = {
      {"0123456789ABCDE2", {1}}, {"0123456789ABCDE", {}}, {std::nullopt, {2, 3}}, {"A1", {4, 5}}, {"B2", {}},
  };
  for (const auto& [serial, entries] : cases) EXPECT_EQ(session_->EntriesOf(serial), entries);
}

TEST_F(Session, EnumerateTwiceClosesTheFirstHandles) {
  AddBoard("A1");
  AddBoard("B2");
  session_->Enumerate();
  EXPECT_EQ(session_->Enumerate().text, "2 devices present");
  EXPECT_EQ(session_->EntryTexts(), (std::vector<std::string>{"A1", "B2"}));
  // B2 is selected both times; had the second enumeration kept the first handle, the count would
  // be 2.
  EXPECT_EQ(OpenHandles(), 1);
  EXPECT_EQ(backend_->Boards()[1]->openHandles, 1);
}

TEST_F(Session, EnumerateAfterUnplugEmptiesTheList) {
  auto board = AddBoard("A1");
  session_->Enumerate();
  // The session still holds a handle on the board at this point, and the enumeration has to let go
  // of it although the board is gone.
  board->present = false;
  EXPECT_EQ(session_->Enumerate().text, "No device(s) present");
  EXPECT_TRUE(session_->EntryTexts().empty());
  EXPECT_FALSE(session_->IsOpen());
  EXPECT_EQ(OpenHandles(), 0);
}

TEST_F(Session, BoardDeniedIsSaidNotSkippedSilently) {
  auto denied = AddBoard("A1");
  denied->accessDenied = true;
  EXPECT_EQ(session_->Enumerate().text, "Access to the board denied: see the udev rule in the README");
  EXPECT_EQ(session_->ListedCount(), 0);

  AddBoard("B2");
  const Result status = session_->Enumerate();
  // The denial outranks the usual count of devices: it stays in the status even though B2 was
  // listed and opened.
  EXPECT_EQ(status.text, "Access to the board denied: see the udev rule in the README");
  EXPECT_EQ(session_->EntryTexts(), std::vector<std::string>{"B2"});
  EXPECT_TRUE(session_->IsOpen());
}

TEST_F(Session, SelectMovesTheOneHandle) {
  auto first = AddBoard("A1");
  auto second = AddBoard("B2");
  session_->Enumerate();
  EXPECT_EQ(session_->Select(0).ok, true);
  EXPECT_EQ(session_->SelectedEntry(), 0);
  EXPECT_EQ(first->openHandles, 1);
  EXPECT_EQ(second->openHandles, 0);
  EXPECT_TRUE(session_->Select(0).ok);  // the entry already selected reopens it
  // Reopening the same entry must not leave its earlier handle behind, which would make the count
  // 2.
  EXPECT_EQ(OpenHandles(), 1);
}

// The change is made after the enumeration, so the list still describes the board as it was. It is
// a plain function pointer, so the lambdas in the table can't capture anything.
struct GoneCase {
  const char* name;
  void (*change)(SimulatedBoard&);
};

class SelectGone : public Session, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SelectGone, KeepsThePreviousBoardSelected) {
  auto first = AddBoard("A1", PatternImage(1));
  auto second = AddBoard("B2", PatternImage(2));
  session_->Enumerate();
  GetParam().change(*first);
  // Only the unplugged board is really absent. The other two rows leave one present with another
  // serial or other ids, and the session must refuse it because it is no longer the board that was
  // listed.
  const Result status = session_->Select(0);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.text, "Selected board is no longer present: A1") << "named as the list named it";
  EXPECT_EQ(session_->SelectedEntry(), 1);
  EXPECT_EQ(SerialBuffer(), "B2");
  // A board opened just to find out that it is a different one has to be closed again.
  EXPECT_EQ(first->openHandles, 0);
  ConfigImage image;
  // The earlier selection must still work and not merely be shown: the image read is B2's pattern.
  EXPECT_TRUE(session_->Read(image).ok);
  EXPECT_EQ(image, PatternImage(2));
}

INSTANTIATE_TEST_SUITE_P(Boards, SelectGone,
                         ::testing::Values(GoneCase{"Unplugged", [](SimulatedBoard& b) { b.present = false; }},
                                           GoneCase{"OtherSerial", [](SimulatedBoard& b) { b.serial = "Z9"; }},
                                           GoneCase{"OtherIds",
                                                    [](SimulatedBoard& b) {
                                                      b.ids = {0x04D8, 0x0001};
                                                    }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Session, NoBoardNoTransfer) {
  session_->Enumerate();
  // A pattern rather than an empty image, so that the last line would notice a read that cleared
  // it.
  ConfigImage image = PatternImage(1);
  EXPECT_EQ(session_->Read(image).text, "No device(s) present");
  EXPECT_EQ(session_->Write(image).text, "No device(s) present");
  EXPECT_EQ(image, PatternImage(1));
}

TEST_F(Session, FetchReplacesTheWholeImage) {
  AddBoard("A1", PatternImage(3));
  session_->Enumerate();
  // Starts from another pattern, so a part that the read failed to replace would differ from the
  // board's.
  ConfigImage image = PatternImage(9);
  const Result status = session_->Read(image);
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.text, "Configuration upload complete");
  EXPECT_EQ(image, PatternImage(3));
}

TEST_F(Session, StoreThenFetchReturnsTheImageButTheBoardsFirmware) {
  auto board = AddBoard("A1");  // firmware 3.0.0.0
  session_->Enumerate();
  const Result stored = session_->Write(PatternImage(4));
  EXPECT_TRUE(stored.ok);
  EXPECT_EQ(stored.text, "Configuration download complete");
  ConfigImage image;
  ASSERT_TRUE(session_->Read(image).ok);
  ConfigImage expected = PatternImage(4);
  expected.configuration[ConfigByte::FirmwareHigh] = 30;
  expected.configuration[ConfigByte::FirmwareLow] = 0;
  EXPECT_EQ(image, expected);
}

TEST_F(Session, WirePositionsOnTheBoardsMemory) {
  auto board = AddBoard("A1");
  session_->Enumerate();
  const ConfigImage image = PatternImage(5);
  ASSERT_TRUE(session_->Write(image).ok);
  // Report id n is kept in memory[n - 1], and its byte 0 is the id, so the data starts at byte 1.
  // For example, memory[7][32] is byte 32 of report 8 and holds usageId[127].
  EXPECT_EQ(board->memory[0][1], image.configuration[0]);
  EXPECT_EQ(board->memory[5][1], image.configuration[48]);
  EXPECT_EQ(board->memory[7][32], image.usageId[127]);
  EXPECT_EQ(board->memory[1][1], image.modifier[0]);
  EXPECT_EQ(board->memory[4][48], image.usageId[95]);
  for (int id = 1; id <= kReportCount; ++id) {
    const Report& report = board->memory[static_cast<std::size_t>(id - 1)];
    EXPECT_EQ(report[0], id);
    // The bytes after those the report carries must be zero, so nothing stray goes to the board.
    for (int b = ReportCarriedBytes(id); b < kReportSize; ++b)
      EXPECT_EQ(report[b], 0) << "report " << id << " byte " << b;
  }
}

TEST_F(Session, UnplugBeforeFetchChangesNothing) {
  auto board = AddBoard("A1", PatternImage(1));
  session_->Enumerate();
  // The session still has the board selected, so the transfers get as far as failing, unlike the
  // case without a board, where the text says that no device is present.
  board->present = false;
  ConfigImage image = PatternImage(2);
  EXPECT_EQ(session_->Read(image).text, "Configuration upload failed");
  EXPECT_EQ(image, PatternImage(2));
  EXPECT_EQ(session_->Write(image).text, "Configuration download failed");
}

// The fault hits the report with this id, counted from 1, in a read or in a write.
struct TransferFault {
  bool read;
  int id;
  Fault fault;
};

class FaultyTransfer : public Session, public ::testing::WithParamInterface<TransferFault> {};

// A failed call with the board still there is a board that did not answer; a board gone,
// or one that answered with less than the report, keeps the plain failure text.
std::string ExpectedText(bool read, Fault fault) {
  // Only Fail blames a silent board. Short and WrongId mean that something did answer, and Vanish
  // means that there is no board left to answer.
  if (fault == Fault::Fail) {
    return read ? "Board did not answer: configuration upload failed"
                : "Board did not answer: configuration download failed";
  }
  return read ? "Configuration upload failed" : "Configuration download failed";
}

TEST_P(FaultyTransfer, StopsAtTheFailedReportReadChangesNothingWriteKeepsTheRest) {
  const auto [read, id, fault] = GetParam();
  auto board = AddBoard("A1", PatternImage(1));
  session_->Enumerate();
  (read ? board->readFaults : board->writeFaults)[static_cast<std::size_t>(id - 1)] = fault;
  if (read) {
    ConfigImage image = PatternImage(2);
    const Result status = session_->Read(image);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.text, ExpectedText(read, fault));
    EXPECT_EQ(image, PatternImage(2));
    // Reports go in order from 1 and the failed one counts as a call, so a fault at report 5 gives
    // exactly 5 calls: no retry, and nothing sent after it.
    EXPECT_EQ(board->transferCalls, id);
    return;
  }
  const Result status = session_->Write(PatternImage(2));
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.text, ExpectedText(read, fault));
  EXPECT_EQ(board->transferCalls, id);
  // The memory of a board that is gone is not compared.
  if (fault == Fault::Vanish) return;
  // A Store the board did not receive whole takes no effect: it holds all it held before.
  for (int other = 1; other <= kReportCount; ++other) {
    // Reports before the faulty one did arrive: with a fault at report 5, the board had already
    // taken 1 to 4 of the new pattern, yet it must still hold the old pattern in these as well.
    EXPECT_EQ(board->memory[static_cast<std::size_t>(other - 1)], PackReport(PatternImage(1), other))
        << "report " << other;
  }
}

std::vector<TransferFault> TransferFaults() {
  std::vector<TransferFault> cases;
  for (int id = 1; id <= kReportCount; ++id) {
    for (Fault fault : {Fault::Fail, Fault::Short, Fault::WrongId, Fault::Vanish}) cases.push_back({true, id, fault});
    // WrongId is left out for writes, because SetFeature() takes its report as const and hands
    // back only a number, so no id returns that could be wrong. That makes seven cases for each
    // report id.
    for (Fault fault : {Fault::Fail, Fault::Short, Fault::Vanish}) cases.push_back({false, id, fault});
  }
  return cases;
}

std::string FaultName(Fault fault) {
  switch (fault) {
    case Fault::Fail: return "Fail";
    case Fault::Short: return "Short";
    case Fault::WrongId: return "WrongId";
    case Fault::Vanish: return "Vanish";
    // None is not among the generated cases. Listing it instead of using a default lets a compiler
    // warn when a new Fault has no name here.
    case Fault::None: break;
  }
  return "None";
}

// Direction, id and fault together give each case a unique name, such as Read5Short, as the test
// framework requires.
INSTANTIATE_TEST_SUITE_P(EachOfSixteen, FaultyTransfer, ::testing::ValuesIn(TransferFaults()), [](const auto& param) {
  return std::string(param.param.read ? "Read" : "Write") + std::to_string(param.param.id) +
         FaultName(param.param.fault);
});

}  // namespace
}  // namespace rvx51
