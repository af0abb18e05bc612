// Files, locks and folders the Windows way: wide paths, the atomic replace, LockFileEx and the
// board's named mutex.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "device/hidapi_backend.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/file_lock.h"
#include "files/open_to_read.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"
#include "model/status_texts.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ConfigImage Sample(int seed) {
  ConfigImage image = InitialImage();
  image.usageId[0] = static_cast<Byte>(seed);
  return image;
}

class WindowsFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return Utf8OfPath(temp_.Path() / PathFromUtf8(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.Path())) names.push_back(Utf8OfPath(entry.path().filename()));
    return names;
  }
  test::TempDir temp_;
};

TEST_F(WindowsFiles, AUnicodeNameSavesAndLoads) {
  const std::string path = Path("\u00dcbung \u2708.xml");
  ASSERT_TRUE(SaveConfigFile(path, Sample(1)).ok);
  EXPECT_TRUE(fs::exists(PathFromUtf8(path)));
  EXPECT_EQ(Names(), std::vector<std::string>{"\u00dcbung \u2708.xml"});
  ASSERT_TRUE(SaveConfigFile(path, Sample(2)).ok) << "replaced";
  ConfigImage loaded{};
  ASSERT_TRUE(LoadConfigFile(path, loaded).ok);
  EXPECT_EQ(loaded, Sample(2));
}

// Another program holds the file open without letting it be replaced, or the file is
// read-only: the save is refused with Windows' reason, and the file and folder are as they were.
TEST_F(WindowsFiles, AFileHeldOpenOrReadOnlyIsLeftAsItWas) {
  const std::string path = Path("held.xml");
  ASSERT_TRUE(SaveConfigFile(path, Sample(1)).ok);
  const std::string before = test::ReadText(PathFromUtf8(path));
  HANDLE held = CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Result refused = SaveConfigFile(path, Sample(2));
  CloseHandle(held);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, status::kCantSave);
  EXPECT_FALSE(refused.detail.empty());
  EXPECT_EQ(test::ReadText(PathFromUtf8(path)), before);
  EXPECT_EQ(Names(), std::vector<std::string>{"held.xml"}) << "no temporary file left";

  ASSERT_TRUE(SetFileAttributesW(PathFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));
  const Result readOnly = SaveConfigFile(path, Sample(3));
  SetFileAttributesW(PathFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(readOnly.ok);
  EXPECT_FALSE(readOnly.detail.empty());
  EXPECT_EQ(test::ReadText(PathFromUtf8(path)), before);
}

// Whatever this program holds open for reading can be written, renamed and deleted meanwhile:
// another of its processes may be storing to the same board file. (A replace by rename waits
// for the reader to close it, as the next test shows.)
TEST_F(WindowsFiles, AFileThisProgramReadsCanBeRenamedAndDeletedMeanwhile) {
  const std::string path = Path("read.xml");
  ASSERT_TRUE(SaveConfigFile(path, Sample(1)).ok);
  const int fd = OpenToRead(path).fd;
  ASSERT_GE(fd, 0);
  HANDLE writer =
      CreateFileW(PathFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  CloseHandle(writer);
  EXPECT_TRUE(MoveFileExW(PathFromUtf8(path).c_str(), PathFromUtf8(Path("moved.xml")).c_str(), 0));
  EXPECT_TRUE(DeleteFileW(PathFromUtf8(Path("moved.xml")).c_str()));
  ::_close(fd);
  const ReadOpen none = OpenToRead(Path("none.xml"));
  EXPECT_LT(none.fd, 0);
  EXPECT_FALSE(none.opened);
}

// A reader that holds the file for a moment only (another of our processes, a scanner, an
// indexer) is waited out once; one that holds it on is not, and the file is left as it was.
TEST_F(WindowsFiles, TheReplaceWaitsOutAReaderOfAMoment) {
  const std::string path = Path("scanned.xml");
  ASSERT_TRUE(SaveConfigFile(path, Sample(1)).ok);
  for (const auto held : {20ms, 2000ms}) {
    SCOPED_TRACE(held.count());
    const int reader = OpenToRead(path).fd;
    ASSERT_GE(reader, 0);
    std::thread closing([&] {
      std::this_thread::sleep_for(held);
      ::_close(reader);
    });
    const Result saved = SaveConfigFile(path, Sample(held == 20ms ? 2 : 3));
    closing.join();
    EXPECT_EQ(saved.ok, held == 20ms) << saved.detail;
    ConfigImage loaded{};
    ASSERT_TRUE(LoadConfigFile(path, loaded).ok);
    EXPECT_EQ(loaded, Sample(2));
    EXPECT_EQ(Names(), std::vector<std::string>{"scanned.xml"}) << "no temporary file left";
  }
}

// The programs declare themselves aware of long paths; Wine does not enforce the old limit of
// 260 characters, so this shows that every call on the way takes a longer path whole.
TEST_F(WindowsFiles, APathLongerThan260CharactersSavesAndLoads) {
  fs::path folder = temp_.Path();
  while (folder.native().size() < 300) folder /= std::wstring(60, L'd');
  ASSERT_TRUE(fs::create_directories(folder));
  const std::string path = Utf8OfPath(folder / "a board of a long path.xml");
  ASSERT_GT(Wide(path).size(), 260u);
  ASSERT_TRUE(SaveConfigFile(path, Sample(1)).ok);
  ASSERT_TRUE(SaveConfigFile(path, Sample(2)).ok) << "replaced";
  ConfigImage loaded{};
  ASSERT_TRUE(LoadConfigFile(path, loaded).ok);
  EXPECT_EQ(loaded, Sample(2));
  const LockResult locked = LockFile(path, LockTarget::BoardFile, 0ms);
  EXPECT_EQ(locked.outcome, LockOutcome::Locked) << locked.why;
}

TEST_F(WindowsFiles, ALockFileIsHeldUntilItsLockIsGone) {
  const std::string lockFile = Path(".board.xml.lock");
  LockResult first = LockFile(lockFile, LockTarget::LockFile, 0ms);
  ASSERT_EQ(first.outcome, LockOutcome::Locked) << first.why;
  EXPECT_EQ(LockFile(lockFile, LockTarget::LockFile, 50ms).outcome, LockOutcome::Busy);
  first.lock.reset();
  EXPECT_EQ(LockFile(lockFile, LockTarget::LockFile, 0ms).outcome, LockOutcome::Locked);
  const LockResult missing = LockFile(Path("none/.x.lock"), LockTarget::LockFile, 0ms);
  EXPECT_EQ(missing.outcome, LockOutcome::Failed);
  EXPECT_TRUE(missing.why.starts_with(Path("none/.x.lock") + ": ")) << missing.why;
}

// A board's mutex held elsewhere keeps the board; one whose holder ended without letting it go
// (WAIT_ABANDONED) is taken: that holder no longer uses the board.
TEST(BoardMutex, HeldKeepsTheBoardAbandonedFreesIt) {
  const std::string name = BoardMutexName("\\\\?\\hid#vid_04d8&pid_fe7a#test-" + std::to_string(GetCurrentProcessId()));
  LockResult held;
  std::thread([&] { held = LockNamedMutex(name, 0ms); }).join();  // the thread ends holding it
  ASSERT_EQ(held.outcome, LockOutcome::Locked) << held.why;
  LockResult abandoned = LockNamedMutex(name, 1000ms);
  EXPECT_EQ(abandoned.outcome, LockOutcome::Locked) << abandoned.why;
  std::thread([&] { EXPECT_EQ(LockNamedMutex(name, 50ms).outcome, LockOutcome::Busy); }).join();
  abandoned.lock.reset();
  std::thread([&] { EXPECT_EQ(LockNamedMutex(name, 0ms).outcome, LockOutcome::Locked); }).join();
  held.lock.release();  // its thread is gone; the handle closes with the process
}

TEST(BoardMutex, NamedAfterThePathWhateverItsCase) {
  EXPECT_EQ(BoardMutexName("\\\\?\\HID#VID_04D8&PID_FE7A#7&1A2B&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}"),
            "Global\\rvx51-board-%5C%5C%3F%5Chid%23vid_04d8%26pid_fe7a%237%261a2b%260%260000%23%7B4d1e55b2-f16f-"
            "11cf-88cb-001111000030%7D");
  EXPECT_EQ(BoardMutexName("\\\\?\\hid#a"), BoardMutexName("\\\\?\\HID#A"));
  EXPECT_NE(BoardMutexName("\\\\?\\hid#a"), BoardMutexName("\\\\?\\hid#b"));
}

TEST(BackupFolder, IsTheUsersLocalApplicationData) {
  const auto folder = BackupFolder();
  ASSERT_TRUE(folder);
  EXPECT_TRUE(PathFromUtf8(*folder).is_absolute()) << *folder;
  EXPECT_TRUE(folder->ends_with("\\rvx51\\backups")) << *folder;
  EXPECT_NE(folder->find("AppData\\Local"), std::string::npos) << *folder;
}

}  // namespace
}  // namespace rvx51
