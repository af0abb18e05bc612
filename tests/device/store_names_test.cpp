// The names of a board's inputs, which this PC keeps for it: kept only once a Store worked, and
// held by the backup of what the board held before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "device/board_check.h"
#include "device/board_session.h"
#include "device/simulated_board.h"
#include "device/store_with_backup.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/name_store.h"
#include "model/status_texts.h"
#include "support/backups_in.h"
#include "support/simulated_file_board.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::PatternImage;

// Passed as the wait of each StoreWithBackup and CheckBoard call below.
constexpr std::chrono::milliseconds kWait{50};

// Calls that leave out the input all name the same one, {3, INPUT_A}, so two such sets differ in
// their text alone and comparing them shows which Store's names were kept.
NamedInputs Named(const char* name, BoardInput input = {3, INPUT_A}) {
  NamedInputs names;
  names.Set(input, name);
  return names;
}

// Runs each test on one board simulated by PEDESTAL.xml, with the state and data folders moved
// into a temporary folder so that backups and kept names land there. dir_ is declared first and so
// destroyed last, after the session and the board whose file lies in it.
class StoreNames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* variable : {"XDG_STATE_HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(variable);
      // The value is copied into a string because the setenv calls below may invalidate what
      // getenv returned. An unset variable is remembered as empty, which the XDG base directory
      // rules treat like unset.
      saved_.emplace_back(variable, value != nullptr ? value : "");
    }
    ::setenv("XDG_STATE_HOME", dir_.File("state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    auto backend = std::make_unique<SimulatedBackend>();
    // The board is shared with the backend, so a test can set faults or look at its memory while
    // the session owns the backend.
    board_ = test::BoardFromFile(dir_.File("PEDESTAL.xml"));
    backend->Add(board_);
    session_ = std::make_unique<BoardSession>(std::move(backend));
    ASSERT_TRUE(session_->Enumerate().ok);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) ::setenv(variable.c_str(), value.c_str(), 1);
  }
  // A null pointer gives no names at all, which leaves the kept ones alone; a pointer to an empty
  // set is a value and takes them away. backup_ is replaced on each call and becomes empty when
  // the Store made no backup.
  Result Store(int seed, const NamedInputs* names) {
    StoreOutcome outcome = StoreWithBackup(*session_, {.image = PatternImage(seed),
                                                       .wait = kWait,
                                                       .now = std::time(nullptr),
                                                       .names = names ? std::optional(*names) : std::nullopt});
    backup_ = outcome.backup.value_or(SavedBackup{});
    return outcome.result;
  }
  // A board simulated by a file keeps its names apart from the real boards', by its folder.
  std::string NamesDir() const { return session_->FoldersOf(0).names.value_or(""); }
  std::string NamesFile() const { return *BoardNamesPath(NamesDir(), std::string("PEDESTAL")); }
  // Expects the lookup to succeed even when nothing was kept: a missing names file or a missing
  // serial gives an empty set, not an error.
  NamedInputs Kept(const std::optional<std::string>& serial = std::string("PEDESTAL")) const {
    NamedInputs names;
    EXPECT_TRUE(KeptBoardNames(session_->FoldersOf(0).names, serial, names).ok);
    return names;
  }

  test::TempDir dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
  std::shared_ptr<SimulatedBoard> board_;
  std::unique_ptr<BoardSession> session_;
  SavedBackup backup_;
};

// The Stores build on each other: image 1 with the first names, image 2 with the second, a failed
// 3, image 4 without names, then image 5 with an empty set.
TEST_F(StoreNames, KeptOnlyOnceAStoreWorkedAndTheBackupHoldsTheOldOnes) {
  EXPECT_TRUE(Kept().Empty()) << "nothing kept before a Store";
  const NamedInputs first = Named("HDG knob");
  ASSERT_TRUE(Store(1, &first).ok);
  EXPECT_EQ(Kept(), first);
  EXPECT_TRUE(std::filesystem::exists(NamesFile()));

  const NamedInputs second = Named("Gear lever", {7, INPUT_L});
  ASSERT_TRUE(Store(2, &second).ok);
  EXPECT_EQ(Kept(), second);
  ConfigImage held = InitialImage();
  LoadDetails details;
  // backup_ comes from the second Store, so it must hold image 1 and the first names, both taken
  // before image 2 and the second names replaced them.
  ASSERT_TRUE(LoadConfigFile(backup_.path, held, &details).ok);
  EXPECT_EQ(held.usageId, PatternImage(1).usageId) << "the backup holds what the board held";
  ASSERT_TRUE(details.names);
  EXPECT_EQ(*details.names, first) << "... with the names it had";

  // Index 3 is the fourth report, so the Store breaks off part way. The fault stays set until it
  // is cleared below.
  board_->writeFaults[3] = Fault::Fail;
  const NamedInputs third = Named("never kept");
  EXPECT_FALSE(Store(3, &third).ok);
  EXPECT_EQ(Kept(), second) << "a Store that failed keeps no names";

  board_->writeFaults[3] = Fault::None;
  ASSERT_TRUE(Store(4, nullptr).ok);
  EXPECT_EQ(Kept(), second) << "a Store without names leaves those kept";
  ConfigImage keptImage = InitialImage();
  ASSERT_TRUE(LoadConfigFile(NamesFile(), keptImage).ok);
  EXPECT_EQ(keptImage, PatternImage(4)) << "the file is the configuration last stored from here";

  const NamedInputs none;
  ASSERT_TRUE(Store(5, &none).ok);
  EXPECT_TRUE(Kept().Empty()) << "names taken away are kept taken away";
}

TEST_F(StoreNames, TheBoardsFileKeepsItsOwnNamesThroughAStore) {
  // Writes names straight into the board's own file, a different file from the one in the names
  // folder that a Store fills.
  ASSERT_TRUE(SaveConfigFile(board_->file, PatternImage(1), Named("in the board's file")).ok);
  const NamedInputs pages = Named("from the pages");
  ASSERT_TRUE(Store(2, &pages).ok);
  ConfigImage image = InitialImage();
  LoadDetails details;
  ASSERT_TRUE(LoadConfigFile(board_->file, image, &details).ok);
  EXPECT_EQ(image.usageId, PatternImage(2).usageId);
  ASSERT_TRUE(details.names);
  EXPECT_EQ(details.names->Of({3, INPUT_A}), "in the board's file") << "a board never sees names";
}

TEST_F(StoreNames, NamesThatCannotBeKeptLeaveTheStoreDoneAndSaySo) {
  // With a plain file at the data path, no names folder can be made below it. This must come
  // before the first Store.
  test::WriteText(dir_.File("data"), "a file where the folder would be");
  const NamedInputs names = Named("HDG knob");
  const Result stored = Store(1, &names);
  EXPECT_TRUE(stored.ok);
  // rfind from position 0 tests for a prefix; the reason after the colon is left open.
  EXPECT_EQ(stored.text.rfind(std::string(status::kDownloadComplete) + "; " + status::kNamesNotKept + ": ", 0), 0u)
      << stored.text;
}

// With nowhere to keep names, a Store without names says nothing of them; one with names does.
TEST_F(StoreNames, NoPlaceForNamesMattersOnlyWithNames) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  // An empty set counts as no names here: there is nothing to lose, so the result is the plain
  // success text.
  const NamedInputs none;
  const Result plain = Store(1, &none);
  const NamedInputs names = Named("HDG knob");
  const Result named = Store(2, &names);
  ::setenv("HOME", savedHome.c_str(), 1);
  // Checked only after HOME is back. The fixture restores XDG_DATA_HOME but not HOME, so this test
  // does that itself.
  EXPECT_EQ(plain.text, status::kDownloadComplete);
  EXPECT_TRUE(named.ok);
  EXPECT_EQ(named.text,
            std::string(status::kDownloadComplete) + "; " + status::kNamesNotKept + ": " + status::kNoNamesFolder);
}

TEST_F(StoreNames, ABoardWithoutASerialKeepsNone) {
  board_->serial.reset();
  // Listing again makes the session take up the board's missing serial.
  ASSERT_TRUE(session_->Enumerate().ok);
  const NamedInputs names = Named("HDG knob");
  // Calls StoreWithBackup directly because the helper drops outcome.names, which fails here while
  // the Store itself succeeds.
  const StoreOutcome outcome =
      StoreWithBackup(*session_, {.image = PatternImage(1), .wait = kWait, .now = std::time(nullptr), .names = names});
  const Result& stored = outcome.result;
  ASSERT_TRUE(stored.ok);
  EXPECT_FALSE(outcome.names.ok);
  EXPECT_EQ(stored.text, std::string(status::kDownloadComplete) + "; " + status::kNamesNotKept + ": " +
                             status::kNoSerialKeepsNoNames);
  EXPECT_TRUE(Kept(std::nullopt).Empty());
  EXPECT_FALSE(std::filesystem::exists(NamesDir()));
}

TEST_F(StoreNames, AKeptFileThatCannotBeReadSaysSoAndGivesNoNames) {
  ASSERT_TRUE(std::filesystem::create_directories(NamesDir()));
  test::WriteText(NamesFile(), "<Arrays><Configuration>");
  // Starts filled so that the last check proves a failed read empties the set instead of leaving
  // old names in it.
  NamedInputs names = Named("left over");
  const Result kept = KeptBoardNames(NamesDir(), std::string("PEDESTAL"), names);
  EXPECT_FALSE(kept.ok);
  EXPECT_EQ(kept.text, status::kNamesNotRead);
  EXPECT_NE(kept.detail.find("PEDESTAL.xml"), std::string::npos) << kept.detail;
  EXPECT_TRUE(names.Empty());
}

// What a window remembers of a board is compared with what it holds: every byte but the firmware
// version, and the names kept for it; a Store given what it expects stores nothing over another
// program's change.
TEST_F(StoreNames, ABoardChangedElsewhereIsSeenBeforeItIsStoredOver) {
  ASSERT_TRUE(Store(1, nullptr).ok);
  BoardMemory remembered{PatternImage(1), {}};
  ConfigImage firmware = PatternImage(1);
  // XOR with a nonzero value changes the byte whatever it held, so both firmware bytes surely
  // differ from the remembered ones.
  firmware.configuration[ConfigByte::FirmwareHigh] ^= 0x55;
  firmware.configuration[ConfigByte::FirmwareLow] ^= 0x0F;
  EXPECT_TRUE(HoldsSame(remembered, {firmware, {}})) << "the board's own firmware version is no change";
  ConfigImage key = PatternImage(1);
  key.usageId[127] ^= 1;
  EXPECT_FALSE(HoldsSame(remembered, {key, {}}));
  EXPECT_FALSE(HoldsSame(remembered, {PatternImage(1), Named("HDG")}));

  BoardCheck check = CheckBoard(*session_, remembered, kWait);
  EXPECT_EQ(check.look, BoardLook::Same);
  // The same session plays the other program; remembered is left at image 1 and no names.
  ASSERT_TRUE(Store(2, nullptr).ok);  // another program
  check = CheckBoard(*session_, remembered, kWait);
  EXPECT_EQ(check.look, BoardLook::Changed);
  EXPECT_TRUE(HoldsSame({PatternImage(2), {}}, check.now));
  const NamedInputs names = Named("HDG");
  // Image 2 is stored again, so the names are the only difference the next check can find.
  ASSERT_TRUE(Store(2, &names).ok);  // another program's names alone
  EXPECT_EQ(CheckBoard(*session_, {PatternImage(2), {}}, kWait).look, BoardLook::Changed);

  // Counted before the refused Store: an equal count afterwards shows that the comparison comes
  // before the backup.
  const std::size_t backups = test::BackupsIn(dir_.File("state/rvx51/backups")).size();
  const StoreOutcome refused = StoreWithBackup(*session_, {.image = PatternImage(3),
                                                           .wait = kWait,
                                                           .now = std::time(nullptr),
                                                           .names = std::nullopt,
                                                           .expected = remembered});
  EXPECT_FALSE(refused.result.ok);
  EXPECT_TRUE(refused.changedElsewhere);
  EXPECT_FALSE(refused.backup);
  EXPECT_TRUE(HoldsSame({PatternImage(2), {}}, {board_->Image(), {}})) << "nothing stored";
  EXPECT_EQ(test::BackupsIn(dir_.File("state/rvx51/backups")).size(), backups) << "nor backed up";
  // Matches the board in both image and kept names, so the Store that expects it goes through.
  const BoardMemory now{PatternImage(2), names};
  const StoreOutcome stored = StoreWithBackup(
      *session_,
      {.image = PatternImage(3), .wait = kWait, .now = std::time(nullptr), .names = std::nullopt, .expected = now});
  EXPECT_TRUE(stored.result.ok);
  EXPECT_FALSE(stored.changedElsewhere);
  EXPECT_TRUE(HoldsSame({PatternImage(3), {}}, {board_->Image(), {}}));
}

// Does not use the fixture, so it saves and restores both variables itself.
TEST(NamesFolder, FollowsXdgDataHomeThenHomeWhenAbsolute) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedData = data != nullptr ? data : "", savedHome = home != nullptr ? home : "";
  struct Case {
    const char* data;
    const char* home;
    std::optional<std::string> folder;
  } const cases[] = {
      {"/d", "/h", "/d/rvx51/names"},
      {nullptr, "/h", "/h/.local/share/rvx51/names"},
      {"relative", "/h", "/h/.local/share/rvx51/names"},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // A null in a case means the variable is unset, not empty.
    c.data != nullptr ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home != nullptr ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    // For the sets, the five letters of "names" are cut off and "sets" is added: /d/rvx51/names
    // gives /d/rvx51/sets. Without a names folder there is no sets folder either.
    EXPECT_EQ(NamesFolder(), c.folder);
    // The sets are kept beside the names.
    EXPECT_EQ(SetsFolder(),
              c.folder ? std::optional(c.folder->substr(0, c.folder->size() - 5) + "sets") : std::nullopt);
  }
  ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace rvx51
