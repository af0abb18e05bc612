// One transfer per board at a time, and a Store that writes only the file it read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "device/board_session.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "model/status_texts.h"
#include "support/backups_in.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using test::PatternImage;
using test::ReadAll;
using test::WriteAll;

constexpr std::chrono::milliseconds kShortWait{50};

// A program working on the board kept in file: a session of its own over it, enumerated.
std::unique_ptr<BoardSession> Program(const std::string& file) {
  auto backend = std::make_unique<SimulatedBackend>();
  std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file);
  if (made) backend->Add(std::move(made));
  auto session = std::make_unique<BoardSession>(std::move(backend));
  EXPECT_TRUE(session->Enumerate().ok);
  return session;
}

class BoardLock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* state = std::getenv("XDG_STATE_HOME");
    savedState_ = state != nullptr ? state : "";
    ::setenv("XDG_STATE_HOME", dir_.File("state").c_str(), 1);
    file_ = dir_.File("demo.xml");
    ASSERT_TRUE(SaveConfigFile(file_, PatternImage(1)).ok);
  }
  void TearDown() override { ::setenv("XDG_STATE_HOME", savedState_.c_str(), 1); }
  std::vector<Backup> Backups() const { return test::BackupsIn(dir_.File("state/rvx51/backups")); }
  static Result Store(BoardSession& session, int seed, std::chrono::milliseconds wait = kShortWait,
                      std::string* backup = nullptr) {
    return StoreWithBackup(
        session, [seed](const ConfigImage&) { return PatternImage(seed); }, wait, backup);
  }

  test::TempDir dir_;
  std::string file_;
  std::string savedState_;
};

// While one program holds the board, another reads and writes nothing, and says why.
TEST_F(BoardLock, ABoardInUseIsNeitherReadNorWritten) {
  auto holder = Program(file_);
  auto other = Program(file_);
  ASSERT_TRUE(holder->Claim(kShortWait, status::kBusyNothingRead).ok);
  EXPECT_TRUE(fs::exists(dir_.File(".demo.xml.lock")));  // dot-named: no folder takes it for a board

  ConfigImage image = InitialImage();
  const Result read = other->Fetch(image, kShortWait);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.text, "Board is in use by another program: nothing read");
  EXPECT_EQ(image, InitialImage());

  const std::string before = ReadAll(file_);
  const Result stored = Store(*other, 2);
  EXPECT_FALSE(stored.ok);
  EXPECT_EQ(stored.text, "Board is in use by another program: nothing stored");
  EXPECT_EQ(ReadAll(file_), before);
  EXPECT_TRUE(Backups().empty());

  // Let go, the board is the other program's.
  holder->Release();
  EXPECT_TRUE(Store(*other, 2).ok);
  EXPECT_TRUE(other->Fetch(image, kShortWait).ok);
  EXPECT_EQ(image.modifier, PatternImage(2).modifier);
  EXPECT_EQ(Backups().size(), 1u);
}

// A Store holds the board from its read to its write: the lock is released after it, and a
// Store of the same program waits for nobody.
TEST_F(BoardLock, EachTransferTakesAndReleasesTheLock) {
  auto first = Program(file_);
  auto second = Program(file_);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Store(*first, 10 + k).ok) << k;
    EXPECT_TRUE(Store(*second, 20 + k).ok) << k;
  }
  // Each backup holds what the other program stored just before: nothing was lost.
  const std::vector<Backup> backups = Backups();
  ASSERT_EQ(backups.size(), 6u);
  ConfigImage held;
  ASSERT_TRUE(LoadConfigFile(backups[0].path, held).ok);
  EXPECT_EQ(held.modifier, PatternImage(12).modifier);
  ASSERT_TRUE(LoadConfigFile(backups[5].path, held).ok);
  EXPECT_EQ(held.modifier, PatternImage(1).modifier);
}

// Another program put something else in the board's place between the read and the write: the
// write takes nothing, never writing through a link made since nor making the file again.
TEST_F(BoardLock, AStoreWritesOnlyTheFileItRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file, const std::string& elsewhere)> change;
  };
  const Case cases[] = {
      {"replaced by a text file",
       [](const auto& file, const auto&) {
         WriteAll(file + ".new", "notes");
         fs::rename(file + ".new", file);
       }},
      {"replaced by another configuration",
       [](const auto& file, const auto&) { ASSERT_TRUE(SaveConfigFile(file, PatternImage(7)).ok); }},
      {"made a link to another file",
       [](const auto& file, const auto& elsewhere) {
         fs::remove(file);
         fs::create_symlink(elsewhere, file);
       }},
      {"deleted (the board unplugged from its folder)", [](const auto& file, const auto&) { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SaveConfigFile(file_, PatternImage(1)).ok);
    const std::string elsewhere = dir_.File("elsewhere.xml");
    ASSERT_TRUE(SaveConfigFile(elsewhere, PatternImage(3)).ok);
    const std::string elsewhereBefore = ReadAll(elsewhere);
    auto session = Program(file_);
    ConfigImage image;
    ASSERT_TRUE(session->Read(image).ok);
    c.change(file_, elsewhere);
    const bool existed = fs::exists(fs::symlink_status(file_));
    const std::string after = existed ? ReadAll(file_) : "";
    const Result written = session->Write(PatternImage(2));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.text, "Configuration download failed");
    EXPECT_EQ(written.detail, file_ + ": replaced, removed or made a link since the board was read");
    EXPECT_EQ(fs::exists(fs::symlink_status(file_)), existed);
    if (existed) {
      EXPECT_EQ(ReadAll(file_), after);
    }
    EXPECT_EQ(ReadAll(elsewhere), elsewhereBefore);
    fs::remove(file_);
  }
}

// A board kept through a link that was there at the read is written through it.
TEST_F(BoardLock, ALinkThatWasThereAtTheReadIsWrittenThrough) {
  const std::string real = dir_.File("real.xml");
  ASSERT_TRUE(SaveConfigFile(real, PatternImage(1)).ok);
  fs::remove(file_);
  fs::create_symlink(real, file_);
  auto session = Program(file_);
  ConfigImage image;
  ASSERT_TRUE(session->Read(image).ok);
  ASSERT_TRUE(session->Write(PatternImage(2)).ok);
  EXPECT_TRUE(fs::is_symlink(file_));
  ConfigImage saved;
  ASSERT_TRUE(LoadConfigFile(real, saved).ok);
  EXPECT_EQ(saved.modifier, PatternImage(2).modifier);
}

// A Store that fails part way may leave part of the new configuration on the board: it says
// where the configuration the board held before is.
TEST_F(BoardLock, AFailedStoreNamesTheBackupOfThePreviousConfiguration) {
  auto backend = std::make_unique<SimulatedBackend>();
  std::shared_ptr<SimulatedBoard> made = test::BoardFromFile(file_);
  ASSERT_TRUE(made);
  made->writeFaults[5] = Fault::Short;
  backend->Add(made);
  BoardSession session(std::move(backend));
  session.Enumerate();
  std::string backup;
  const Result stored = Store(session, 2, kShortWait, &backup);
  EXPECT_FALSE(stored.ok);
  ASSERT_FALSE(backup.empty());
  EXPECT_EQ(stored.text, "Configuration download failed; the board's previous configuration is in " + backup);
  ConfigImage held;
  ASSERT_TRUE(LoadConfigFile(backup, held).ok);
  EXPECT_EQ(held.modifier, PatternImage(1).modifier);
}

TEST(BoardsBeyondTheList, AreCountedAndNamed) {
  auto backend = std::make_unique<SimulatedBackend>();
  for (int k = 1; k <= 21; ++k) {
    auto board = std::make_shared<SimulatedBoard>();
    board->serial = L"M" + std::to_wstring(k);
    backend->Add(board);
  }
  BoardSession session(std::move(backend));
  const Result status = session.Enumerate();
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.text, "21 boards found, 16 listed");
  EXPECT_EQ(session.MemberHit(), kMaxBoards);
  std::vector<std::wstring> leftOut;
  for (const ListedBoard& board : session.LeftOut()) leftOut.push_back(board.text);
  EXPECT_EQ(leftOut, (std::vector<std::wstring>{L"M17", L"M18", L"M19", L"M20", L"M21"}));
}

}  // namespace
}  // namespace rvx51
