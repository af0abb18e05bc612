// One transfer per board at a time, and a Store that writes only the file it read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "device/board_session.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/file_fixtures.h"
#include "files/file_lock.h"
#include "model/status_texts.h"
#include "support/backups_in.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using test::PatternImage;
using test::ReadText;
using test::WriteText;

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
  // A board simulated by a file keeps its backups apart from the real boards', by its folder.
  std::vector<Backup> Backups() const {
    return test::BackupsIn(BoardSession::FoldersFor(SimulatedKeepingFolder(file_)).backups.value_or(""));
  }
  static Result Store(BoardSession& session, int seed, std::chrono::milliseconds wait = kShortWait,
                      SavedBackup* backup = nullptr) {
    StoreOutcome outcome = StoreWithBackup(
        session, {.image = PatternImage(seed), .wait = wait, .now = std::time(nullptr), .names = std::nullopt});
    if (backup != nullptr) *backup = outcome.backup.value_or(SavedBackup{});
    return outcome.result;
  }

  test::TempDir dir_;
  std::string file_;
  std::string savedState_;
};

// While one program holds the board, another reads and writes nothing, and says why.
TEST_F(BoardLock, ABoardInUseIsNeitherReadNorWritten) {
  auto holder = Program(file_);
  auto other = Program(file_);
  ASSERT_TRUE(holder->Claim(kShortWait, ClaimFor::Read).ok);
  EXPECT_TRUE(fs::exists(dir_.File(".demo.xml.lock")));  // dot-named: no folder takes it for a board

  ConfigImage image = InitialImage();
  const Result read = other->Fetch(image, kShortWait);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.text, "Board is in use by another program: nothing read");
  EXPECT_EQ(image, InitialImage());

  const std::string before = ReadText(file_);
  const Result stored = Store(*other, 2);
  EXPECT_FALSE(stored.ok);
  EXPECT_EQ(stored.text, "Board is in use by another program: nothing stored");
  EXPECT_EQ(ReadText(file_), before);
  EXPECT_TRUE(Backups().empty());

  // Let go, the board is the other program's.
  holder->Release();
  EXPECT_TRUE(Store(*other, 2).ok);
  EXPECT_TRUE(other->Fetch(image, kShortWait).ok);
  EXPECT_EQ(image.modifier, PatternImage(2).modifier);
  EXPECT_EQ(Backups().size(), 1u);
}

// A transfer runs only under its lock: a lock file that cannot be had, whatever was put in its
// place, lets nothing be read or written, and never makes the program create or lock a file
// elsewhere.
TEST_F(BoardLock, ALockThatCannotBeTakenLetsNothingThrough) {
  const std::string lock = dir_.File(".demo.xml.lock");
  const std::string elsewhere = dir_.File("elsewhere");
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string why;
  };
  const Case cases[] = {
      {"a link to another file",
       [&] {
         WriteText(elsewhere, "someone's");
         fs::create_symlink(elsewhere, lock);
       },
       lock + ": a symbolic link, not followed"},
      {"a link to nothing", [&] { fs::create_symlink(elsewhere, lock); }, lock + ": a symbolic link, not followed"},
      {"a folder", [&] { fs::create_directory(lock); }, lock + ": not a regular file"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }, lock + ": not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock);
    fs::remove(elsewhere);
    c.plant();
    const bool hadElsewhere = fs::exists(elsewhere);
    auto session = Program(file_);
    const std::string before = ReadText(file_);
    ConfigImage image = InitialImage();
    const Result read = session->Fetch(image, kShortWait);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.text, "Can't lock the board: " + c.why + ": nothing read");
    EXPECT_EQ(image, InitialImage());
    const Result stored = Store(*session, 2);
    EXPECT_FALSE(stored.ok);
    EXPECT_EQ(stored.text, "Can't lock the board: " + c.why + ": nothing stored");
    EXPECT_EQ(ReadText(file_), before);
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(fs::exists(elsewhere), hadElsewhere);
    if (hadElsewhere) {
      EXPECT_EQ(ReadText(elsewhere), "someone's");
    }
  }
}

// What another user meets: a lock file he may not open stops him; one he may only read locks as
// well as any; in a folder he may not write and without a lock file, the board's file itself is
// locked, so that he can still read the board.
TEST_F(BoardLock, AnotherUserLocksWhatHeCanOpenAndIsStoppedByWhatHeCannot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of its own and act as another user";
  fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  ::chmod(file_.c_str(), 0644);
  const std::string lock = dir_.File(".demo.xml.lock");
  const std::string busy = "Board is in use by another program: nothing read";
  const std::string read = "Configuration upload complete";
  struct Case {
    const char* what;
    mode_t lockMode;  // 0: no lock file
    mode_t folderMode;
    bool held;  // by this user, on the lock file or else on the board's file
    std::string text;
  };
  const Case cases[] = {
      {"a lock file he may not open", 0600, 0755, false,
       "Can't lock the board: " + lock + ": Permission denied: nothing read"},
      {"a lock file he may read", 0644, 0755, false, read},
      {"a lock file he may read, held", 0644, 0755, true, busy},
      {"no lock file in a folder he may not write", 0, 0555, false, read},
      {"no lock file in a folder he may not write, the board's file held", 0, 0555, true, busy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(dir_.Path().c_str(), 0755);
    fs::remove(lock);
    if (c.lockMode != 0) {
      WriteText(lock, "");
      ::chmod(lock.c_str(), c.lockMode);
    }
    ::chmod(dir_.Path().c_str(), c.folderMode);
    LockResult holder;
    if (c.held) {
      holder = c.lockMode != 0 ? LockFile(lock, LockTarget::LockFile, kShortWait)
                               : LockFile(file_, LockTarget::BoardFile, kShortWait);
      ASSERT_EQ(holder.outcome, LockOutcome::Locked);
    }
    EXPECT_TRUE(test::InChild({.unprivileged = true}, [&] {
      ConfigImage image = InitialImage();
      const Result fetched = Program(file_)->Fetch(image, kShortWait);
      if (fetched.text != c.text) std::fprintf(stderr, "said: %s\n", fetched.text.c_str());
      return fetched.text == c.text &&
             (fetched.ok ? image.modifier == PatternImage(1).modifier : image == InitialImage());
    }));
    EXPECT_EQ(fs::exists(lock), c.lockMode != 0);
  }
  ::chmod(dir_.Path().c_str(), 0755);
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
         WriteText(file + ".new", "notes");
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
    const std::string elsewhereBefore = ReadText(elsewhere);
    auto session = Program(file_);
    ConfigImage image;
    ASSERT_TRUE(session->Read(image).ok);
    c.change(file_, elsewhere);
    const bool existed = fs::exists(fs::symlink_status(file_));
    const std::string after = existed ? ReadText(file_) : "";
    const Result written = session->Write(PatternImage(2));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.text, "Configuration download failed");
    EXPECT_EQ(written.detail, file_ + ": replaced, removed or made a link since the board was read");
    EXPECT_EQ(fs::exists(fs::symlink_status(file_)), existed);
    if (existed) {
      EXPECT_EQ(ReadText(file_), after);
    }
    EXPECT_EQ(ReadText(elsewhere), elsewhereBefore);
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
  SavedBackup backup;
  const Result stored = Store(session, 2, kShortWait, &backup);
  EXPECT_FALSE(stored.ok);
  ASSERT_FALSE(backup.path.empty());
  EXPECT_EQ(stored.text, "Configuration download failed; the board's previous configuration is in " + backup.path);
  ConfigImage held;
  ASSERT_TRUE(LoadConfigFile(backup.path, held).ok);
  EXPECT_EQ(held.modifier, PatternImage(1).modifier);
}

TEST(BoardsBeyondTheList, AreCountedAndNamed) {
  auto backend = std::make_unique<SimulatedBackend>();
  for (int k = 1; k <= 21; ++k) {
    auto board = std::make_shared<SimulatedBoard>();
    board->serial = "M" + std::to_string(k);
    backend->Add(board);
  }
  BoardSession session(std::move(backend));
  const Result status = session.Enumerate();
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.text, "21 boards found, 16 listed");
  EXPECT_EQ(session.ListedCount(), kMaxBoards);
  std::vector<std::string> leftOut;
  for (const ListedBoard& board : session.LeftOut()) leftOut.push_back(board.text);
  EXPECT_EQ(leftOut, (std::vector<std::string>{"M17", "M18", "M19", "M20", "M21"}));
}

}  // namespace
}  // namespace rvx51
