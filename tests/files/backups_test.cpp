#include "files/backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>

#include "file_fixtures.h"
#include "files/config_file.h"
#include "look_alike_serials.h"
#include "support/backups_in.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using test::kLookAlikes;
using test::Serial;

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
  // A new backup of image; its path.
  std::string SaveImage(const Serial& serial, const ConfigImage& image, std::time_t when = kTime) {
    SavedBackup saved;
    const Result result = SaveBackup(folder_, serial, image, when, saved);
    EXPECT_TRUE(result.ok) << result.detail;
    EXPECT_FALSE(saved.existing);
    return saved.path;
  }
  std::string Save(const Serial& serial, int seed, std::time_t when = kTime) {
    return SaveImage(serial, Image(seed), when);
  }
  std::vector<long long> Sequences(const Serial& serial) {
    std::vector<long long> sequences;
    for (const Backup& backup : Of(serial)) sequences.push_back(backup.sequence);
    return sequences;
  }
  // Puts a backup of the board BRD0042 numbered sequence in the folder, as another program would.
  void Plant(long long sequence, const ConfigImage& image) {
    fs::create_directories(folder_);
    const std::string name = "/BRD0042-" + std::to_string(sequence) + "-20261216T101502Z.xml";
    ASSERT_TRUE(SaveConfigFile(folder_ + name, image).ok);
  }

  std::string folder_;
};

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
  EXPECT_EQ(Save("BRD0042", 1), folder_ + "/BRD0042-000003-20261216T101502Z.xml");
  EXPECT_EQ(Save("BRD0042", 2), folder_ + "/BRD0042-000004-20261216T101502Z.xml");
  EXPECT_EQ(Save("BRD 42", 3, kTime + 1), folder_ + "/BRD%2042-000001-20261216T101503Z.xml");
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

// 52 stores to one board never touch the backups of a board whose serial looks alike.
TEST_F(Backups, LookAlikeSerialsKeepTheirOwnBackups) {
  for (const auto& [a, b] : kLookAlikes) {
    SCOPED_TRACE(SerialFileName(a) + " " + SerialFileName(b));
    fs::remove_all(folder_);
    const std::string onlyOfA = Save(a, 1000);
    for (int k = 0; k < 52; ++k) Save(b, k, kTime + k);
    EXPECT_TRUE(fs::exists(onlyOfA));
    EXPECT_EQ(Names(Of(a)), std::vector<std::string>{fs::path(onlyOfA).filename()});
    EXPECT_EQ(Of(b).size(), kBackupsKept + 1);  // its oldest and newest 50
  }
}

// The order is the board's count of backups: a clock set back, or once set ahead, costs no
// backup newer than the one pruning would take.
TEST_F(Backups, AClockSetBackCostsNoBackup) {
  struct Step {
    const char* what;
    std::time_t ahead;  // the clock of the first 50 stores, against that of the last 3
  };
  const Step steps[] = {{"two hours ahead", 7200}, {"a year ahead", std::time_t{86400} * 365}, {"one second ahead", 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    fs::remove_all(folder_);
    for (int k = 0; k < 50; ++k) Save("BRD0042", k, kTime + step.ahead + k);
    std::vector<std::string> last;
    for (int k = 0; k < 3; ++k) {
      last.push_back(Save("BRD0042", 100 + k, kTime + k));
      for (const std::string& saved : last) EXPECT_TRUE(fs::exists(saved)) << saved;
    }
    const std::vector<Backup> kept = Of("BRD0042");
    ASSERT_EQ(kept.size(), kBackupsKept + 1);
    EXPECT_EQ(kept[0].path, last[2]);  // newest first, whatever the times say
    EXPECT_EQ(kept[2].path, last[0]);
    EXPECT_EQ(kept[0].sequence, 53);
    EXPECT_EQ(kept[kBackupsKept - 1].sequence, 4);  // the two after the oldest went
    EXPECT_EQ(kept.back().sequence, 1);             // the oldest stays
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
  const std::string saved = Save("BRD0042", 1000);
  EXPECT_TRUE(saved.ends_with("-000161-20261216T101502Z.xml")) << saved;
  EXPECT_EQ(Of("BRD0042").size(), kBackupsKept + 1);
  EXPECT_EQ(Of("BRD0042").front().path, saved);
  EXPECT_EQ(Of("BRD0042").back().sequence, 101);
}

// Backups saved under the first naming stay, listed as a group of their own after the others.
TEST_F(Backups, LegacyNamesAreKeptAndListedApart) {
  fs::create_directories(folder_);
  const char* legacy[] = {"BRD_1-20261216-101502.xml", "BRD_1-20261216-101502-1.xml", "BRD_1-20250101-000000.xml",
                          "no-serial-20261216-101502.xml"};
  for (const char* name : legacy) ASSERT_TRUE(SaveConfigFile(folder_ + "/" + name, Image(7)).ok);
  for (int k = 0; k < 52; ++k) Save("BRD_1", k, kTime + k);
  for (const char* name : legacy) EXPECT_TRUE(fs::exists(folder_ + "/" + name)) << name;
  const std::vector<Backup> all = test::BackupsIn(folder_);
  ASSERT_EQ(all.size(), kBackupsKept + 1 + 4);
  EXPECT_EQ(Names({all.end() - 4, all.end()}),
            (std::vector<std::string>{"BRD_1-20261216-101502-1.xml", "BRD_1-20261216-101502.xml",
                                      "no-serial-20261216-101502.xml", "BRD_1-20250101-000000.xml"}));
  // Asked for by "BRD 1": none of its own, then the legacy ones its serial was once given.
  EXPECT_EQ(Names(Of("BRD 1")), (std::vector<std::string>{"BRD_1-20261216-101502-1.xml", "BRD_1-20261216-101502.xml",
                                                          "BRD_1-20250101-000000.xml"}));
  EXPECT_EQ(Names(Of(std::nullopt)), std::vector<std::string>{"no-serial-20261216-101502.xml"});
}

TEST_F(Backups, AFolderThatCannotBeReadSaysWhy) {
  test::WriteText(Path("file"), "");
  // No backups folder yet: nothing to list, and nothing wrong.
  std::vector<Backup> listed{Backup{}};
  const Result missing = ListBackups(Path("missing"), listed);
  EXPECT_TRUE(missing.ok);
  EXPECT_TRUE(listed.empty());

  fs::create_symlink("loop", Path("loop"));
  fs::create_directories(folder_);
  Save("BRD0042", 1);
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

// Fifty stores of the same file must not push out the backup from before a mistake: a board
// that holds what its newest backup holds gets no new one, and that one is named instead.
TEST_F(Backups, ABoardThatStillHoldsItsNewestBackupGetsNoNewOne) {
  const std::string beforeTheMistake = Save("BRD0042", 1);
  const std::string mistake = Save("BRD0042", 2, kTime + 1);
  for (int k = 0; k < 60; ++k) {
    SavedBackup saved;
    ASSERT_TRUE(SaveBackup(folder_, "BRD0042", Image(2), kTime + 2 + k, saved).ok);
    ASSERT_EQ(saved.path, mistake);
    ASSERT_TRUE(saved.existing);
  }
  EXPECT_EQ(Of("BRD0042").back().path, beforeTheMistake);
  // Alike is the whole content: one byte anywhere is another backup. Nor is a board's newest
  // backup another board's, and only the newest counts: 2 1 2 are no two alike in a row.
  ConfigImage lastByte = Image(2);
  lastByte.usageId.back() = 1;
  SaveImage("BRD0042", lastByte, kTime + 70);
  Save("BRD0043", 2, kTime + 71);
  Save("BRD0042", 2, kTime + 72);
  EXPECT_EQ(Sequences("BRD0042"), (std::vector<long long>{4, 3, 2, 1}));
  EXPECT_EQ(Sequences("BRD0043"), std::vector<long long>{1});
}

// Backups alike in a row, from before this rule, are kept once, by the oldest of each run.
// A command of several Stores lists the shared folder once and keeps its listing as it saves
// and prunes: every board ends as a Store of its own would leave it, and the listing as the folder.
TEST_F(Backups, OneListingForTheStoresOfACommandKeepsWhatEachStoreWould) {
  const Serial boards[] = {std::string("GLARESHIELD"), std::string("OVERHEAD"), std::string("PEDESTAL")};
  BackupListing listing;
  constexpr int kRounds = static_cast<int>(kBackupsKept) + 5;
  for (int round = 0; round < kRounds; ++round) {
    for (const Serial& board : boards) {
      SavedBackup saved;
      ASSERT_TRUE(SaveBackup(folder_, board, Image(round + 1), kTime + round, saved, {}, {}, &listing).ok);
      EXPECT_FALSE(saved.existing);
    }
  }
  for (const Serial& board : boards) {
    const std::vector<long long> sequences = Sequences(board);
    ASSERT_EQ(sequences.size(), kBackupsKept + 1) << *board;
    EXPECT_EQ(sequences.front(), kRounds) << "the newest";
    EXPECT_EQ(sequences.back(), 1) << "and the oldest";
  }
  EXPECT_EQ(Names(listing.backups), Names(test::BackupsIn(folder_)));
  // What the board still holds saves none, found in the listing kept.
  SavedBackup again;
  ASSERT_TRUE(SaveBackup(folder_, boards[1], Image(kRounds), kTime, again, {}, {}, &listing).ok);
  EXPECT_TRUE(again.existing);
}

TEST_F(Backups, OfBackupsAlikeInARowTheOldestIsKept) {
  const int seeds[] = {1, 1, 1, 2, 2, 1, 3};
  for (int k = 0; k < 7; ++k) Plant(k + 1, Image(seeds[k]));
  Save("BRD0042", 4);
  EXPECT_EQ(Sequences("BRD0042"), (std::vector<long long>{8, 7, 6, 4, 1}));
}

// Whatever the numbers already in the folder and the clock say, the writer makes only names that
// the lister reads back as the board's backup of that number, or saves nothing and says why.
TEST(BackupNames, EveryNameTheWriterMakesIsListedAsThatBoardsNumber) {
  constexpr std::time_t kYear10000 = 253402300800;  // 10000-01-01 00:00:00 UTC
  constexpr std::time_t kYear1000 = -30610224000;   // 1000-01-01 00:00:00 UTC
  struct Case {
    Serial serial;
    long long highest;  // of a backup of the board put in the folder before; 0: none
    std::time_t now;
    long long sequence;  // expected; 0: refused
    std::string why = {};
  };
  const Case cases[] = {
      {"BRD1", 0, kTime, 1},
      {"BRD1", 999999, kTime, 1000000},
      {"BRD1", 999999999999999998, kTime, 999999999999999999},
      {"BRD1", 999999999999999999, kTime, 0,
       "the board's backups are numbered up to 999999999999999999: a higher number does not fit a backup's name"},
      {std::nullopt, 41, kTime, 42},
      {"", 0, kTime, 1},
      {"a b-000001-20261216T101502Z", 7, kTime, 8},
      {"\u00fc\u202e\n", 0, kTime, 1},
      {"BRD1", 0, 0, 1},
      {"BRD1", 0, kYear10000 - 1, 1},
      {"BRD1", 0, kYear1000, 1},
      {"BRD1", 0, kYear10000, 0, "the clock reads 10000-01-01 00:00:00 UTC, which a backup's name cannot hold"},
      {"BRD1", 0, kYear1000 - 1, 0, "the clock reads 999-12-31 23:59:59 UTC, which a backup's name cannot hold"},
      {"BRD1", 0, std::numeric_limits<std::time_t>::max(), 0,
       "the clock reads 9223372036854775807 seconds from 1970, which a backup's name cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SerialFileName(c.serial) + " " + std::to_string(c.highest) + " " + std::to_string(c.now));
    test::TempDir dir;
    const std::string folder = dir.File("backups");
    fs::create_directories(folder);
    if (c.highest > 0) {
      const std::string planted = SerialFileName(c.serial) + "-" + std::to_string(c.highest) + "-20261216T101502Z.xml";
      ASSERT_TRUE(SaveConfigFile(folder + "/" + planted, InitialImage()).ok);
    }
    SavedBackup saved;
    const Result result = SaveBackup(folder, c.serial, Image(1), c.now, saved);
    const std::vector<Backup> listed = test::BackupsIn(folder);
    if (c.sequence == 0) {
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.text, "Can't save a backup in " + folder);
      EXPECT_EQ(result.detail, c.why);
      EXPECT_EQ(saved.path, "");
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.highest > 0 ? 1 : 0);
      continue;
    }
    ASSERT_TRUE(result.ok) << result.detail;
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front().path, saved.path);
    EXPECT_EQ(listed.front().serial, c.serial && !c.serial->empty() ? c.serial : std::nullopt);
    EXPECT_EQ(listed.front().sequence, c.sequence);
    EXPECT_FALSE(listed.front().legacy);
    EXPECT_EQ(listed.size(), c.highest > 0 ? 2u : 1u);
  }
}

// A backup that cannot be saved says why, in the system's words; nothing is left behind, and a
// folder that cannot be listed is not taken for one without backups.
TEST_F(Backups, ABackupThatCannotBeSavedSaysWhy) {
  test::WriteText(Path("file"), "");
  fs::create_symlink("nowhere", Path("dangling"));
  for (const char* folder : {"unlisted", "readonly", "full"}) fs::create_directories(Path(folder));
  ASSERT_TRUE(SaveConfigFile(Path("unlisted/BRD0042-000005-20261216T101502Z.xml"), Image(5)).ok);
  ::chmod(Path("unlisted").c_str(), 0333);
  ::chmod(Path("readonly").c_str(), 0555);
  const bool tinyDisk = test::MayMountTinyFilesystem(Path("full"));
  struct Case {
    std::string folder;
    test::ChildLimits limits;
    std::string why;
  };
  const Case cases[] = {
      {Path("file") + "/backups", {}, "Not a directory"},
      {Path("file"), {}, "Not a directory"},
      {Path("dangling"), {}, Path("dangling") + ": a symbolic link to nothing"},
      {Path("dangling") + "/backups", {}, Path("dangling") + ": a symbolic link to nothing"},
      {Path("unlisted"), {.unprivileged = true}, "Permission denied"},
      {Path("readonly"), {.unprivileged = true}, "Permission denied"},
      tinyDisk ? Case{Path("full"), {.tinyFilesystemAt = Path("full")}, "No space left on device"}
               : Case{Path("full"), {.maxFileBytes = 1000}, "File too large"},
  };
  // What the folder holds, seen from where the backup was tried.
  const auto count = [](const std::string& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) ? std::distance(fs::directory_iterator(folder), fs::directory_iterator())
                                           : 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_TRUE(test::InChild(c.limits, [&] {
      SavedBackup saved;
      const Result result = SaveBackup(c.folder, "BRD0042", Image(1), kTime, saved);
      if (result.detail != c.why) std::fprintf(stderr, "said: %s\n", result.detail.c_str());
      const bool nothingLeft = c.limits.tinyFilesystemAt.empty() || count(c.folder) == 0;
      return !result.ok && result.text == "Can't save a backup in " + c.folder && result.detail == c.why &&
             saved.path.empty() && nothingLeft;
    }));
  }
  ::chmod(Path("unlisted").c_str(), 0755);
  for (const char* folder : {"readonly", "full"}) EXPECT_EQ(count(Path(folder)), 0) << folder;
  // The backup the folder held stays the only one: the count did not start again at 1.
  EXPECT_EQ(Names(test::BackupsIn(Path("unlisted"))), std::vector<std::string>{"BRD0042-000005-20261216T101502Z.xml"});
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

}  // namespace
}  // namespace rvx51
