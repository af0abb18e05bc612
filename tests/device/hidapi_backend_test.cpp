/*
 * Drives BoardSession and HidapiBackend through hidapi itself, against hidraw devices mocked by
 * umockdev. A test adds devices to the bed and calls Enumerate, which lists the boards and opens
 * the selected one; it then reads or writes whole images and compares the status text and the
 * image with the mocked board's memory. The tests look into that memory under the bed's lock,
 * because ioctls are answered on another thread. The main function ends the run early when the
 * mock environment is absent.
 */
#include "device/hidapi_backend.h"

#include <gtest/gtest.h>
#include <hidapi/hidapi.h>
#include <umockdev.h>

#include <clocale>
#include <string>
#include <vector>

#include "device/board_session.h"
#include "mock_hid_bed.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::MockHid;
using test::MockHidBed;
using test::PatternImage;

constexpr DeviceIds kMouseIds{0x046D, 0xC52B};

class HidapiBoards : public ::testing::Test {
 protected:
  // The length counts the report id byte, so 1 + 32 means 32 bytes of data.
  MockHid& AddBoard(const std::string& serial, int reports6to8Bytes = kReportSize) {
    return bed_.AddDevice(kBoardIds, serial, reports6to8Bytes);
  }
  // The board's memory as the image it holds.
  ConfigImage ImageOnBoard(MockHid& board) {
    return bed_.Locked([&] {
      ConfigImage image;
      for (const Report& report : board.memory) UnpackReport(image, report);
      return image;
    });
  }
  // Copies just the bytes that carry data, id included; the rest of each stored report keeps its
  // value. Ids start at 1 and the array at 0, hence id - 1.
  void SetImageOnBoard(MockHid& board, const ConfigImage& image) {
    bed_.Locked([&] {
      for (int id = 1; id <= kReportCount; ++id) {
        const Report packed = PackReport(image, id);
        std::copy_n(packed.begin(), ReportCarriedBytes(id), board.memory[static_cast<std::size_t>(id - 1)].begin());
      }
    });
  }

  MockHidBed bed_;  // before the session: the bed outlives the handles
  BoardSession session_{std::make_unique<HidapiBackend>()};
};

TEST_F(HidapiBoards, OneBoardIsListedSelectedAndOpen) {
  MockHid& board = AddBoard("RVX-0001");
  const Result status = session_.Enumerate();
  EXPECT_EQ(status.text, "1 device present");
  EXPECT_EQ(session_.EntryTexts(), std::vector<std::string>{"RVX-0001"});
  EXPECT_EQ(session_.SelectedEntry(), 0);
  EXPECT_EQ(std::string(session_.Serial().data()), "RVX-0001");
  EXPECT_EQ(bed_.OpenHandles(board, 1), 1);
}

// hidapi hands serials over as wide strings; they arrive in the session as UTF-8, whole
// inside, cut to 15 characters (not bytes) in the list and the serial shown.
TEST_F(HidapiBoards, NonAsciiSerialArrivesAsUtf8) {
  // hidapi turns the system's UTF-8 into wide strings through the C library's locale.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  // The old locale name was copied into a string first, since a later setlocale call may overwrite
  // the text its result points to. If this assertion fails the locale is unchanged, so there is
  // nothing to restore.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::string serial = "Übung ✈ 0123456789";  // 18 characters, more bytes
  AddBoard(serial);
  const Result status = session_.Enumerate();
  // Restored right after Enumerate, which has converted the serial by then; the locale is shared
  // by the whole process.
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(status.text, "1 device present");
  EXPECT_EQ(session_.Members()[0].serial, serial);
  // The cut keeps 15 characters, which take 18 bytes here. A cut at 15 bytes would have ended at
  // "Übung ✈ 0123".
  EXPECT_EQ(session_.EntryTexts(), std::vector<std::string>{"Übung ✈ 0123456"});
  EXPECT_EQ(session_.Serial(), "Übung ✈ 0123456");
  EXPECT_EQ(session_.FindEntry("Übung ✈ 0123456"), 0);
}

TEST_F(HidapiBoards, EachBoardIsListedOnceThoughHidapiNamesItPerCollection) {
  AddBoard("RVX-0001");
  int hidapiEntries = 0;
  hid_device_info* list = hid_enumerate(kBoardVendorId, kBoardProductId);
  for (hid_device_info* info = list; info != nullptr; info = info->next) ++hidapiEntries;
  hid_free_enumeration(list);
  // Precondition of the test: with a single entry from hidapi, the check below would pass even if
  // the backend merged nothing.
  ASSERT_EQ(hidapiEntries, 2) << "the mocked board should have two top-level collections";

  HidapiBackend backend;
  EXPECT_EQ(backend.ListBoards().size(), 1u);
}

TEST_F(HidapiBoards, TwoBoardsTheSecondSelectedAndOnlyItOpen) {
  MockHid& first = AddBoard("RVX-0001");
  MockHid& second = AddBoard("RVX-0002");
  EXPECT_EQ(session_.Enumerate().text, "2 devices present");
  EXPECT_EQ(session_.EntryTexts(), (std::vector<std::string>{"RVX-0001", "RVX-0002"}));
  // With no choice made yet, the last of the two entries is the selected one.
  EXPECT_EQ(session_.SelectedEntry(), 1);
  EXPECT_EQ(bed_.OpenHandles(first, 0), 0);
  EXPECT_EQ(bed_.OpenHandles(second, 1), 1);

  // Fetch reads the selected board, not the other.
  SetImageOnBoard(first, PatternImage(1));
  SetImageOnBoard(second, PatternImage(2));
  ConfigImage image;
  EXPECT_EQ(session_.Read(image).text, "Configuration upload complete");
  EXPECT_EQ(image, PatternImage(2));

  EXPECT_TRUE(session_.Select(0).ok);
  EXPECT_EQ(bed_.OpenHandles(first, 1), 1);
  // The close of the second board may be seen late, so OpenHandles waits for the count to drop to
  // 0.
  EXPECT_EQ(bed_.OpenHandles(second, 0), 0);
  EXPECT_EQ(session_.Read(image).text, "Configuration upload complete");
  EXPECT_EQ(image, PatternImage(1));
}

TEST_F(HidapiBoards, DeviceWithOtherIdsIsNeverOpened) {
  MockHid& mouse = bed_.AddDevice(kMouseIds, "MOUSE");
  AddBoard("RVX-0001");
  EXPECT_EQ(session_.Enumerate().text, "1 device present");
  EXPECT_EQ(session_.EntryTexts(), std::vector<std::string>{"RVX-0001"});
  // Counts opens over the device's whole life, so even a handle opened and closed again during the
  // listing would show up.
  EXPECT_EQ(bed_.Locked([&] { return mouse.connections; }), 0);
}

TEST_F(HidapiBoards, EnumerateTwiceListsTheSameAndKeepsOneHandle) {
  MockHid& first = AddBoard("RVX-0001");
  MockHid& second = AddBoard("RVX-0002");
  session_.Enumerate();
  EXPECT_EQ(session_.Enumerate().text, "2 devices present");
  EXPECT_EQ(session_.EntryTexts(), (std::vector<std::string>{"RVX-0001", "RVX-0002"}));
  EXPECT_EQ(bed_.OpenHandles(first, 0), 0);
  EXPECT_EQ(bed_.OpenHandles(second, 1), 1);
}

// The mock returns 33 bytes for these reports instead of the full size. That is just enough: the
// last data byte, usageId[127], sits at byte 32 of report 8.
TEST_F(HidapiBoards, ReportsSixToEightDeclaredShorterStillRead) {
  MockHid& board = AddBoard("RVX-0001", 1 + 32);
  SetImageOnBoard(board, PatternImage(3));
  session_.Enumerate();
  ConfigImage image;
  EXPECT_EQ(session_.Read(image).text, "Configuration upload complete");
  EXPECT_EQ(image, PatternImage(3));
}

// One byte less than the shortest length that works: 32 bytes arrive, ending at byte 31, so byte
// 32 of report 8 is missing. The ioctl itself succeeds, so the text does not say that the board
// did not answer. The caller's image keeps its former contents.
TEST_F(HidapiBoards, ReportDeclaredShorterThanItsDataFailsTheRead) {
  MockHid& board = AddBoard("RVX-0001", 1 + 31);
  SetImageOnBoard(board, PatternImage(3));
  session_.Enumerate();
  ConfigImage image = PatternImage(9);
  EXPECT_EQ(session_.Read(image).text, "Configuration upload failed");
  EXPECT_EQ(image, PatternImage(9));
}

TEST_F(HidapiBoards, StoreThenFetchReturnsTheImage) {
  AddBoard("RVX-0001");
  session_.Enumerate();
  EXPECT_EQ(session_.Write(PatternImage(4)).text, "Configuration download complete");
  ConfigImage image;
  EXPECT_EQ(session_.Read(image).text, "Configuration upload complete");
  EXPECT_EQ(image, PatternImage(4));
}

// A round trip passes with whatever layout packing and unpacking share, so this test pins single
// values to fixed bytes in the board's memory.
TEST_F(HidapiBoards, WirePositionsOnTheBoardsMemory) {
  MockHid& board = AddBoard("RVX-0001");
  session_.Enumerate();
  const ConfigImage image = PatternImage(5);
  ASSERT_TRUE(session_.Write(image).ok);
  bed_.Locked([&] {
    EXPECT_EQ(board.memory[0][1], image.configuration[0]);
    EXPECT_EQ(board.memory[0][48], image.configuration[47]);
    EXPECT_EQ(board.memory[5][1], image.configuration[48]);
    EXPECT_EQ(board.memory[7][32], image.usageId[127]);
    EXPECT_EQ(board.memory[2][1], image.modifier[48]);
    for (int id = 1; id <= kReportCount; ++id) {
      const Report& report = board.memory[static_cast<std::size_t>(id - 1)];
      EXPECT_EQ(report[0], id);
      // The bytes behind the data must reach the board as zeros.
      for (int b = ReportCarriedBytes(id); b < kReportSize; ++b)
        EXPECT_EQ(report[b], 0) << "report " << id << " byte " << b;
    }
  });
}

struct FailingReport {
  bool read;
  int id;
};

// HidapiBoards already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HidapiFailingReport : public HidapiBoards, public ::testing::WithParamInterface<FailingReport> {};

TEST_P(HidapiFailingReport, StopsThereChangesNothingOnReadAndIsReportedOnWrite) {
  // Plain names, not a structured binding: the lambdas below capture them.
  const auto read = GetParam().read;
  const auto id = GetParam().id;
  MockHid& board = AddBoard("RVX-0001");
  SetImageOnBoard(board, PatternImage(6));
  session_.Enumerate();
  // Set after Enumerate and for one direction, so listing and opening go through undisturbed and
  // exactly one report transfer fails.
  bed_.Locked([&] { (read ? board.failGet : board.failSet)[static_cast<std::size_t>(id - 1)] = true; });
  if (read) {
    ConfigImage image = PatternImage(7);
    // The board is still listed, so the failed call is a board that did not answer.
    EXPECT_EQ(session_.Read(image).text, "Board did not answer: configuration upload failed");
    EXPECT_EQ(image, PatternImage(7));
  } else {
    EXPECT_EQ(session_.Write(PatternImage(8)).text, "Board did not answer: configuration download failed");
    // The reports before the failed one went out, none after it.
    const ConfigImage written = PatternImage(8);
    bed_.Locked([&] {
      for (int other = 1; other <= kReportCount; ++other) {
        // With id 3, reports 1 and 2 hold the new image 8, while reports 3 to 8 still hold image
        // 6.
        const Report expected = other >= id ? PackReport(PatternImage(6), other) : PackReport(written, other);
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + ReportCarriedBytes(other),
                               board.memory[static_cast<std::size_t>(other - 1)].begin()))
            << "report " << other;
      }
    });
  }
}

// Two directions times eight reports give the sixteen cases.
std::vector<FailingReport> AllTransfers() {
  std::vector<FailingReport> cases;
  for (bool read : {true, false}) {
    for (int id = 1; id <= kReportCount; ++id) cases.push_back({read, id});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EachOfSixteen, HidapiFailingReport, ::testing::ValuesIn(AllTransfers()),
                         [](const auto& param) {
                           // Yields Read1 to Write8; GoogleTest needs names that are unique and
                           // made of letters, digits or underscores.
                           return std::string(param.param.read ? "Read" : "Write") + std::to_string(param.param.id);
                         });

TEST_F(HidapiBoards, UnplugBeforeFetch) {
  MockHid& board = AddBoard("RVX-0001");
  session_.Enumerate();
  bed_.Unplug(board);
  ConfigImage image = PatternImage(2);
  // The handle is still open, but its board has gone from the system, so the text differs from
  // that of a listed board that fails. Until the next Enumerate the session keeps the old entry,
  // which is why Select can still name the serial.
  EXPECT_EQ(session_.Read(image).text, "Configuration upload failed");
  EXPECT_EQ(image, PatternImage(2));
  EXPECT_EQ(session_.Select(0).text, "Selected board is no longer present: RVX-0001");
  EXPECT_EQ(session_.Enumerate().text, "No device(s) present");
  EXPECT_FALSE(session_.IsOpen());
}

}  // namespace
}  // namespace rvx51

int main(int argc, char** argv) {
  // Without the preload the testbed would not be seen and real devices would be. The
  // check looks at /sys, which a testbed must exist to redirect.
  UMockdevTestbed* probe = umockdev_testbed_new();
  const bool mocked = umockdev_in_mock_environment();
  g_object_unref(probe);
  if (!mocked) {
    std::fputs("not running under umockdev-wrapper: skipped\n", stderr);
    // Test harnesses such as Automake's and Meson's take exit code 77 as skipped, not failed.
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
