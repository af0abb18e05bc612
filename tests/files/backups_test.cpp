#include "files/backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "files/config_file.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;

// 2026-12-16 10:15:02 UTC; the tests run with TZ=UTC so names are predictable.
constexpr std::time_t kTime = 1797416102;

class Backups : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    folder_ = dir_.File("backups");
  }
  ConfigImage Image(int seed) {
    ConfigImage image = InitialImage();
    image.usageId[0] = static_cast<Byte>(seed);
    image.configuration[0] = static_cast<Byte>(seed >> 8);
    return image;
  }
  std::vector<std::string> Names(const std::optional<std::string>& serial = {}) {
    std::vector<std::string> names;
    for (const Backup& backup : ListBackups(folder_, serial)) names.push_back(fs::path(backup.path).filename());
    return names;
  }

  test::TempDir dir_;
  std::string folder_;
};

TEST(BackupNames, SerialBecomesASafeName) {
  const std::pair<std::optional<std::wstring>, std::string> cases[] = {
      {L"BRD0042", "BRD0042"},    {L"rvx-51_a", "rvx-51_a"}, {L"a b/c.x", "a_b_c_x"},     {L"../..", "_____"},
      {L"K\u00fchler", "K_hler"}, {L"", "no-serial"},        {std::nullopt, "no-serial"},
  };
  for (const auto& [serial, name] : cases) EXPECT_EQ(BackupSerialName(serial), name);
}

TEST(BackupNames, FolderFollowsXdgStateHomeThenHome) {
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

TEST_F(Backups, ABackupIsNeverReplaced) {
  fs::create_directories(folder_);
  test::WriteAll(folder_ + "/BRD0042-20261216-101502-1.xml", "someone's file");
  const auto first = SaveBackup(folder_, "BRD0042", Image(1), kTime);
  const auto second = SaveBackup(folder_, "BRD0042", Image(2), kTime);
  const auto third = SaveBackup(folder_, "BRD0042", Image(3), kTime);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, folder_ + "/BRD0042-20261216-101502.xml");
  EXPECT_EQ(*second, folder_ + "/BRD0042-20261216-101502-2.xml");
  EXPECT_EQ(*third, folder_ + "/BRD0042-20261216-101502-3.xml");
  EXPECT_EQ(test::ReadAll(folder_ + "/BRD0042-20261216-101502-1.xml"), "someone's file");
  ConfigImage image;
  ASSERT_EQ(LoadConfigFile(*second, image), LoadStatus::Loaded);
  EXPECT_EQ(image, Image(2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"BRD0042-20261216-101502-3.xml", "BRD0042-20261216-101502-2.xml",
                                               "BRD0042-20261216-101502-1.xml", "BRD0042-20261216-101502.xml"}));
}

TEST_F(Backups, TheNewestFiftyOfEachBoardAreKept) {
  ASSERT_TRUE(SaveBackup(folder_, "other", Image(0), kTime - 3600));
  for (int k = 0; k < 53; ++k) ASSERT_TRUE(SaveBackup(folder_, "BRD0042", Image(k), kTime + k));
  const std::vector<Backup> kept = ListBackups(folder_, "BRD0042");
  ASSERT_EQ(kept.size(), kBackupsKept);
  EXPECT_EQ(kept.front().time, "20261216-101554");  // the 53rd
  EXPECT_EQ(kept.back().time, "20261216-101505");   // the 4th: three oldest removed
  EXPECT_EQ(Names("other"), std::vector<std::string>{"other-20261216-091502.xml"});
  EXPECT_EQ(ListBackups(folder_).size(), kBackupsKept + 1);
  // Nothing else is left in the folder: no temporary files.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())),
            kBackupsKept + 1);
}

// Backups named by a clock that was once set ahead sort first; the new one still stays.
TEST_F(Backups, TheBackupJustSavedIsNeverRemoved) {
  for (int k = 0; k < 50; ++k) ASSERT_TRUE(SaveBackup(folder_, "BRD0042", Image(k), kTime + 86400 * 365 + k));
  for (int k = 0; k < 2; ++k) {
    const auto saved = SaveBackup(folder_, "BRD0042", Image(100 + k), kTime + k);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(fs::exists(*saved)) << k;
    EXPECT_EQ(ListBackups(folder_, "BRD0042").size(), kBackupsKept);
  }
}

TEST_F(Backups, AFolderThatCannotBeMadeGivesNoBackup) {
  test::WriteAll(dir_.File("file"), "");
  EXPECT_FALSE(SaveBackup(dir_.File("file") + "/backups", "BRD0042", Image(1), kTime));
  EXPECT_TRUE(ListBackups(dir_.File("missing")).empty());
}

}  // namespace
}  // namespace rvx51
