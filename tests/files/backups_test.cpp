#include "files/backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "file_fixtures.h"
#include "files/config_file.h"
#include "support/backups_in.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using Serial = std::optional<std::wstring>;

// 2026-12-16 10:15:02 UTC.
constexpr std::time_t kTime = 1797416102;

ConfigImage Image(int seed) {
  ConfigImage image = InitialImage();
  image.usageId[0] = static_cast<Byte>(seed);
  image.configuration[0] = static_cast<Byte>(seed >> 8);
  return image;
}

class Backups : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    folder_ = Path("backups");
  }
  std::vector<Backup> Of(const Serial& serial) {
    return BackupsOfBoard(
        test::BackupsIn(folder_), [&](const Serial& s) { return s == serial; }, serial);
  }
  std::vector<std::string> Names(const std::vector<Backup>& backups) {
    std::vector<std::string> names;
    for (const Backup& backup : backups) names.push_back(fs::path(backup.path).filename());
    return names;
  }
  std::string Save(const Serial& serial, int seed, std::time_t when = kTime) {
    const auto saved = SaveBackup(folder_, BackupSerialName(serial), Image(seed), when);
    EXPECT_TRUE(saved);
    return saved.value_or("");
  }

  std::string folder_;
};

// Serials that the first naming gave one name: each must keep its own backups.
const std::pair<Serial, Serial> kLookAlikes[] = {
    {L"BRD 1", L"BRD_1"},          {L"BRD.1", L"BRD_1"}, {L"K\u00fchler", L"K_hler"}, {std::nullopt, L"no-serial"},
    {std::nullopt, L"%no-serial"}, {L"a%20b", L"a b"},   {L"BRD-1", L"BRD_1"},        {L"x/../y", L"x_.._y"},
    {L"\u00fc", L"\u00c3\u00bc"},  {L"A-000001", L"A"},  // a serial that looks like a name's sequence
};

TEST(BackupNames, EachSerialHasItsOwnNameAndComesBackFromIt) {
  for (const auto& [a, b] : kLookAlikes) {
    SCOPED_TRACE(testing::PrintToString(BackupSerialName(a)) + " " + testing::PrintToString(BackupSerialName(b)));
    EXPECT_NE(BackupSerialName(a), BackupSerialName(b));
    for (const Serial& serial : {a, b}) {
      const std::string name = BackupSerialName(serial);
      EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-%"),
                std::string::npos);
      EXPECT_EQ(SerialOfBackupName(name), std::optional<Serial>(serial));
    }
  }
  EXPECT_EQ(BackupSerialName(L"BRD0042"), "BRD0042");
  EXPECT_EQ(BackupSerialName(L"a b/\u00fc"), "a%20b%2F%C3%BC");
  EXPECT_EQ(BackupSerialName(std::nullopt), "%no-serial");
}

TEST(BackupNames, OnlyNamesTheEncodingMakesStandForASerial) {
  for (const char* name : {"", "%41", "%c3%bc", "%C3", "%", "%2", "%G0", "a.b", "a b", "%no-serialx", "\xC3\xBC"}) {
    EXPECT_FALSE(SerialOfBackupName(name)) << name;
  }
}

TEST(BackupNames, FolderFollowsXdgStateHomeThenHomeWhenAbsolute) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/s", "/h", "/s/rvx51/backups"},
      {nullptr, "/h", "/h/.local/state/rvx51/backups"},
      {"", "/h", "/h/.local/state/rvx51/backups"},
      {"state", "/h", "/h/.local/state/rvx51/backups"},  // a relative value is not valid
      {"state", "home", std::nullopt},                   // nor is a relative HOME
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const std::string xdg = std::getenv("XDG_STATE_HOME") != nullptr ? std::getenv("XDG_STATE_HOME") : "";
  for (const Case& c : cases) {
    c.xdg ? ::setenv("XDG_STATE_HOME", c.xdg, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(BackupFolder(), c.folder);
  }
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_STATE_HOME", xdg.c_str(), 1);
}

TEST_F(Backups, NamedByBoardSequenceAndUtcTimeNeverReplacingAFile) {
  ::setenv("TZ", "America/New_York", 1);  // the name's time is UTC whatever the local zone
  ::tzset();
  fs::create_directories(folder_);
  test::WriteText(folder_ + "/BRD0042-000002-20261216T101502Z.xml", "someone's file");
  EXPECT_EQ(Save(L"BRD0042", 1), folder_ + "/BRD0042-000003-20261216T101502Z.xml");
  EXPECT_EQ(Save(L"BRD0042", 2), folder_ + "/BRD0042-000004-20261216T101502Z.xml");
  EXPECT_EQ(Save(L"BRD 42", 3, kTime + 1), folder_ + "/BRD%2042-000001-20261216T101503Z.xml");
  EXPECT_EQ(Save(std::nullopt, 4), folder_ + "/%no-serial-000001-20261216T101502Z.xml");
  EXPECT_EQ(test::ReadText(folder_ + "/BRD0042-000002-20261216T101502Z.xml"), "someone's file");
  ConfigImage image;
  ASSERT_TRUE(LoadConfigFile(folder_ + "/BRD0042-000004-20261216T101502Z.xml", image).ok);
  EXPECT_EQ(image, Image(2));
  // Board by board, newest first; no temporary file is left behind.
  EXPECT_EQ(Names(test::BackupsIn(folder_)),
            (std::vector<std::string>{"%no-serial-000001-20261216T101502Z.xml", "BRD%2042-000001-20261216T101503Z.xml",
                                      "BRD0042-000004-20261216T101502Z.xml", "BRD0042-000003-20261216T101502Z.xml",
                                      "BRD0042-000002-20261216T101502Z.xml"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 5);
  ::unsetenv("TZ");
  ::tzset();
}

// 51 stores to one board never touch the backups of a board whose serial looks alike.
TEST_F(Backups, LookAlikeSerialsKeepTheirOwnBackups) {
  for (const auto& [a, b] : kLookAlikes) {
    SCOPED_TRACE(BackupSerialName(a) + " " + BackupSerialName(b));
    fs::remove_all(folder_);
    const std::string onlyOfA = Save(a, 1000);
    for (int k = 0; k < 51; ++k) Save(b, k, kTime + k);
    EXPECT_TRUE(fs::exists(onlyOfA));
    EXPECT_EQ(Names(Of(a)), std::vector<std::string>{fs::path(onlyOfA).filename()});
    EXPECT_EQ(Of(b).size(), kBackupsKept);
  }
}

// The order is the board's count of backups: a clock set back, or once set ahead, costs no
// backup newer than the one pruning would take.
TEST_F(Backups, AClockSetBackCostsNoBackup) {
  struct Step {
    const char* what;
    std::time_t ahead;  // the clock of the first 50 stores, against that of the last 3
  };
  const Step steps[] = {{"two hours ahead", 7200}, {"a year ahead", 86400 * 365}, {"one second ahead", 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    fs::remove_all(folder_);
    for (int k = 0; k < 50; ++k) Save(L"BRD0042", k, kTime + step.ahead + k);
    std::vector<std::string> last;
    for (int k = 0; k < 3; ++k) {
      last.push_back(Save(L"BRD0042", 100 + k, kTime + k));
      for (const std::string& saved : last) EXPECT_TRUE(fs::exists(saved)) << saved;
    }
    const std::vector<Backup> kept = Of(L"BRD0042");
    ASSERT_EQ(kept.size(), kBackupsKept);
    EXPECT_EQ(kept[0].path, last[2]);  // newest first, whatever the times say
    EXPECT_EQ(kept[2].path, last[0]);
    EXPECT_EQ(kept[0].sequence, 53);
    EXPECT_EQ(kept.back().sequence, 4);  // the three oldest went
  }
}

// The count goes on from the board's highest sequence present, not from how many there are.
TEST_F(Backups, TheSequenceGoesOnFromTheHighestPresent) {
  fs::create_directories(folder_);
  for (int k = 60; k > 0; --k) {
    char name[64];
    std::snprintf(name, sizeof name, "/BRD0042-%06d-20261216T101502Z.xml", k + 100);
    ASSERT_TRUE(SaveConfigFile(folder_ + name, Image(k)).ok);
  }
  const std::string saved = Save(L"BRD0042", 1);
  EXPECT_TRUE(saved.ends_with("-000161-20261216T101502Z.xml")) << saved;
  EXPECT_EQ(Of(L"BRD0042").size(), kBackupsKept);
  EXPECT_EQ(Of(L"BRD0042").front().path, saved);
}

// Backups saved under the first naming stay, listed as a group of their own after the others.
TEST_F(Backups, LegacyNamesAreKeptAndListedApart) {
  fs::create_directories(folder_);
  const char* legacy[] = {"BRD_1-20261216-101502.xml", "BRD_1-20261216-101502-1.xml", "BRD_1-20250101-000000.xml",
                          "no-serial-20261216-101502.xml"};
  for (const char* name : legacy) ASSERT_TRUE(SaveConfigFile(folder_ + "/" + name, Image(7)).ok);
  for (int k = 0; k < 51; ++k) Save(L"BRD_1", k, kTime + k);
  for (const char* name : legacy) EXPECT_TRUE(fs::exists(folder_ + "/" + name)) << name;
  const std::vector<Backup> all = test::BackupsIn(folder_);
  ASSERT_EQ(all.size(), kBackupsKept + 4);
  EXPECT_EQ(Names({all.end() - 4, all.end()}),
            (std::vector<std::string>{"BRD_1-20261216-101502-1.xml", "BRD_1-20261216-101502.xml",
                                      "no-serial-20261216-101502.xml", "BRD_1-20250101-000000.xml"}));
  // Asked for by "BRD 1": none of its own, then the legacy ones its serial was once given.
  EXPECT_EQ(Names(Of(L"BRD 1")), (std::vector<std::string>{"BRD_1-20261216-101502-1.xml", "BRD_1-20261216-101502.xml",
                                                           "BRD_1-20250101-000000.xml"}));
  EXPECT_EQ(Names(Of(std::nullopt)), std::vector<std::string>{"no-serial-20261216-101502.xml"});
}

TEST_F(Backups, AFolderThatCannotBeReadSaysWhy) {
  test::WriteText(Path("file"), "");
  EXPECT_FALSE(SaveBackup(Path("file") + "/backups", "BRD0042", Image(1), kTime));
  // No backups folder yet: nothing to list, and nothing wrong.
  std::vector<Backup> listed{Backup{}};
  const Result missing = ListBackups(Path("missing"), listed);
  EXPECT_TRUE(missing.ok);
  EXPECT_TRUE(listed.empty());

  fs::create_symlink("loop", Path("loop"));
  fs::create_directories(folder_);
  Save(L"BRD0042", 1);
  ::chmod(folder_.c_str(), 0);
  const std::pair<std::string, const char*> cases[] = {
      {Path("file") + "/backups", "Not a directory"},
      {Path("loop"), "Too many levels of symbolic links"},
  };
  for (const auto& [folder, why] : cases) {
    const Result list = ListBackups(folder, listed);
    EXPECT_FALSE(list.ok);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(list.text, "Can't list the backups");
    EXPECT_EQ(list.detail, why);
  }
  EXPECT_TRUE(test::InChild({.unprivileged = true}, [&] {
    const Result list = ListBackups(folder_, listed);
    return listed.empty() && !list.ok && list.detail == "Permission denied";
  }));
  ::chmod(folder_.c_str(), 0755);
}

}  // namespace
}  // namespace rvx51
