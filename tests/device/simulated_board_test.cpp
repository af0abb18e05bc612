#include "device/simulated_board.h"

#include <gtest/gtest.h>

#include "device/board_session.h"
#include "files/config_file.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::PatternImage;
using test::ReadText;
using test::TempDir;
using test::WriteText;

ConfigImage WithFirmware(ConfigImage image, Byte high, Byte low) {
  image.configuration[ConfigByte::FirmwareHigh] = high;
  image.configuration[ConfigByte::FirmwareLow] = low;
  return image;
}

// A session over the boards kept in the given files.
std::unique_ptr<BoardSession> SessionOver(const std::vector<std::string>& files) {
  auto backend = std::make_unique<SimulatedBackend>();
  for (const std::string& file : files) {
    std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
    if (made) backend->Add(std::move(made));
  }
  return std::make_unique<BoardSession>(std::move(backend));
}

TEST(SimulatedBoardFile, MissingFileIsCreatedWithFactoryContents) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->serial, "demo");
  ConfigImage saved;
  ASSERT_TRUE(LoadConfigFile(file, saved).ok);
  ConfigImage factory = WithFirmware(InitialImage(), 30, 0);
  factory.configuration[ConfigByte::KeystrokeLength] = 10;
  factory.configuration[ConfigByte::KeystrokePause] = 5;
  factory.configuration[ConfigByte::AutorepeatRate] = 10;
  EXPECT_EQ(saved, factory);
  EXPECT_EQ(made->Image(), saved);
}

// The whole base name, decoded where fetch --all encoded it: two boards whose names differ past
// the 15 characters the list shows are two serials, with their own backups and names.
TEST(SimulatedBoardFile, SerialIsTheWholeBaseName) {
  const struct {
    const char* file;
    std::optional<std::string> serial;
  } cases[] = {
      {"/tmp/x/Cockpit-left.xml", "Cockpit-left"},
      {"a-very-long-board-name.xml", "a-very-long-board-name"},
      {"PANEL-LEFT-00000001.xml", "PANEL-LEFT-00000001"},
      {"PANEL-LEFT-00000002.xml", "PANEL-LEFT-00000002"},
      {"BRD%201.xml", "BRD 1"},
      {"B%72%641.xml", "Brd1"},
      {"%no-serial.xml", std::nullopt},
      {"my board.xml", "my board"},  // no name fetch --all writes: as it is
  };
  for (const auto& c : cases) EXPECT_EQ(SimulatedSerial(c.file), c.serial) << c.file;
}

TEST(SimulatedBoardFile, FileThatIsNoConfigurationIsLeftAlone) {
  TempDir dir;
  for (const std::string text : {"not xml at all", "<Arrays><Configuration/></Arrays>", ""}) {
    const std::string file = dir.File("bad.xml");
    WriteText(file, text);
    std::shared_ptr<SimulatedBoard> made;
    const Result load = SimulatedBoardFromFile(file, made);
    EXPECT_FALSE(made) << text;
    EXPECT_NE(load.text.find("bad.xml"), std::string::npos) << load.text;
    EXPECT_EQ(ReadText(file), text);
  }
}

TEST(SimulatedBoardFile, StoreKeepsTheImageAndTheBoardsFirmwareInTheFile) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  auto session = SessionOver({file});
  session->Enumerate();
  ASSERT_TRUE(session->Write(PatternImage(1)).ok);
  ConfigImage saved;
  ASSERT_TRUE(LoadConfigFile(file, saved).ok);
  EXPECT_EQ(saved, WithFirmware(PatternImage(1), 30, 0));

  // A new run of the utility finds the board as it was left.
  auto next = SessionOver({file});
  next->Enumerate();
  ConfigImage image;
  ASSERT_TRUE(next->Read(image).ok);
  EXPECT_EQ(image, saved);
}

TEST(SimulatedBoardFile, IncompleteStoreLeavesTheFile) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  auto backend = std::make_unique<SimulatedBackend>();
  std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
  ASSERT_TRUE(made);
  made->writeFaults[7] = Fault::Fail;
  backend->Add(made);
  BoardSession session(std::move(backend));
  session.Enumerate();
  const std::string before = ReadText(file);
  EXPECT_FALSE(session.Write(PatternImage(1)).ok);
  EXPECT_EQ(ReadText(file), before);
}

TEST(SimulatedBoardFile, OpeningReadsTheFileAgain) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  auto session = SessionOver({file});
  ASSERT_TRUE(SaveConfigFile(file, WithFirmware(PatternImage(2), 31, 2)).ok);
  session->Enumerate();
  ConfigImage image;
  ASSERT_TRUE(session->Read(image).ok);
  EXPECT_EQ(image, WithFirmware(PatternImage(2), 31, 2));
}

TEST(SimulatedBoardFile, FileSpoiltSinceStartDoesNotOpen) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  auto session = SessionOver({file});
  WriteText(file, "spoilt");
  EXPECT_EQ(session->Enumerate().text, "No device(s) present");
  EXPECT_EQ(ReadText(file), "spoilt");
}

// A Store that fails part way, at any report, leaves memory and file as they were, even
// when a good Store follows and, with the fault gone, a later one stores everything.
TEST(SimulatedBoardFile, AFailedStoreLeavesNothingOfItsReports) {
  for (int failing = 1; failing <= kReportCount; ++failing) {
    SCOPED_TRACE(failing);
    TempDir dir;
    const std::string file = dir.File("demo.xml");
    std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
    ASSERT_TRUE(made);
    const auto& board = made;
    auto backend = std::make_unique<SimulatedBackend>();
    backend->Add(board);
    BoardSession session(std::move(backend));
    session.Enumerate();
    const std::string before = ReadText(file);
    const ConfigImage memory = board->Image();

    board->writeFaults[static_cast<std::size_t>(failing - 1)] = Fault::Fail;
    EXPECT_FALSE(session.Write(PatternImage(1)).ok);
    EXPECT_EQ(ReadText(file), before);
    EXPECT_EQ(board->Image(), memory);

    // The next Store fails at report 1 only (when report 1 failed, at report 2): whatever
    // arrived of the first one must not complete it.
    board->writeFaults = {};
    board->writeFaults[failing == 1 ? 1 : 0] = Fault::Fail;
    EXPECT_FALSE(session.Write(PatternImage(2)).ok);
    EXPECT_EQ(ReadText(file), before);
    EXPECT_EQ(board->Image(), memory);

    board->writeFaults = {};
    ASSERT_TRUE(session.Write(PatternImage(3)).ok);
    ConfigImage saved;
    ASSERT_TRUE(LoadConfigFile(file, saved).ok);
    EXPECT_EQ(saved, WithFirmware(PatternImage(3), 30, 0));
    EXPECT_EQ(board->Image(), saved);
  }
}

// The file is the board's memory while the board is open: what another program stores into
// it is what the next read gets, and a Store replaces it only with a whole new image.
TEST(SimulatedBoardFile, AReadTakesUpAFileChangedWhileTheBoardIsOpen) {
  TempDir dir;
  const std::string file = dir.File("demo.xml");
  auto session = SessionOver({file});
  session->Enumerate();
  ConfigImage image;
  ASSERT_TRUE(session->Read(image).ok);
  EXPECT_EQ(image, FactoryImage());

  ASSERT_TRUE(SaveConfigFile(file, WithFirmware(PatternImage(4), 31, 2)).ok);
  ASSERT_TRUE(session->Read(image).ok);
  EXPECT_EQ(image, WithFirmware(PatternImage(4), 31, 2));

  // The board's own Store is no change from outside: a read after it needs no reload.
  ASSERT_TRUE(session->Write(PatternImage(5)).ok);
  ASSERT_TRUE(session->Read(image).ok);
  EXPECT_EQ(image, WithFirmware(PatternImage(5), 31, 2));

  // Spoilt from outside: the read fails and nothing else changes.
  WriteText(file, "spoilt");
  ConfigImage kept = image;
  EXPECT_FALSE(session->Read(kept).ok);
  EXPECT_EQ(kept, image);
  EXPECT_EQ(ReadText(file), "spoilt");
}

}  // namespace
}  // namespace rvx51
