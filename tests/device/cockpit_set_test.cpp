/*
 * Tests previewing a set store, saving a cockpit as a set and the wording of a change, with
 * simulated boards on one side and configuration files in a temporary folder on the other. A seed
 * stands for contents: a board and a file made from the same seed hold equal images, so a change
 * shows up where the seeds differ. Attach must run before a preview or a save, because it creates
 * the session that both work on.
 */
#include "device/cockpit_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "device/simulated_board.h"
#include "files/config_file.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::BoardImage;

// Boards attached, each with its image's seed, against a set of files, each with its own.
struct SetCase {
  const char* name;
  std::vector<std::pair<std::string, unsigned>> attached;
  std::vector<std::pair<std::string, unsigned>> files;
  std::vector<std::string> preview;  // PreviewLines with each count left out
  // True when a board or a file lacks its counterpart; contents that differ do not make a store
  // partial.
  bool partial;
};

class CockpitSet : public ::testing::TestWithParam<SetCase> {
 protected:
  // data_ is built before this body runs, so its path can be used here. The last argument makes
  // setenv overwrite, which gives each test its own folder although the environment belongs to the
  // whole process.
  CockpitSet() {
    ::setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", data_.File("state").c_str(), 1);
  }
  // The backend is filled before it moves into the session, and Enumerate then lists what it
  // holds.
  void Attach(const std::vector<std::pair<std::string, unsigned>>& boards) {
    auto backend = std::make_unique<SimulatedBackend>();
    for (const auto& [serial, seed] : boards) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      board->SetImage(BoardImage(seed));
      backend->Add(board);
    }
    session_ = std::make_unique<BoardSession>(std::move(backend));
    session_->Enumerate();
  }
  SetPlace MakeSet(const std::vector<std::pair<std::string, unsigned>>& files) {
    SetPlace place{data_.Path() / "C172", "C172"};
    std::filesystem::create_directories(place.folder);
    // The stream is a temporary, closed at the end of the statement, so the name is on disk before
    // anything reads the folder.
    std::ofstream(place.folder / kSetNameFile) << "C172\n";
    // The serial goes into the file name and into the file, and the two have to agree. EXPECT is
    // used since a fatal ASSERT cannot leave a function that returns a value.
    for (const auto& [serial, seed] : files)
      EXPECT_TRUE(SaveConfigFile(place.folder / (serial + ".xml"), BoardImage(seed), {}, serial).ok);
    return place;
  }

  test::TempDir data_;
  std::unique_ptr<BoardSession> session_;
};

// "OVERHEAD: 120 settings and 127 keys change" as "OVERHEAD: # settings and # keys change".
std::string WithoutCounts(std::string line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(line[at])) == 0) continue;
    std::size_t end = at;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0) ++end;
    // The run of digits shrinks to one character at the same index, so the loop goes on right
    // behind it. A serial with digits would be altered too, which is why the cases use serials
    // without them.
    line.replace(at, end - at, "#");
  }
  return line;
}

TEST_P(CockpitSet, PreviewSaysPerBoardWhatAStoreChanges) {
  const SetCase& c = GetParam();
  Attach(c.attached);
  const SetPreview preview = PreviewSetStore(*session_, MakeSet(c.files), {}, std::chrono::milliseconds(100));
  std::vector<std::string> lines;
  for (const std::string& line : PreviewLines(preview)) lines.push_back(WithoutCounts(line));
  EXPECT_EQ(lines, c.preview);
  EXPECT_EQ(preview.Partial(), c.partial);
  EXPECT_FALSE(preview.check.failed);
}

// The lines are compared in order: boards found on both sides come first, then the unmatched one.
// In BoardExtra, GLARESHIELD is attached first yet listed last.
INSTANTIATE_TEST_SUITE_P(Cockpits, CockpitSet,
                         ::testing::Values(SetCase{"Whole",
                                                   {{"OVERHEAD", 1}, {"PEDESTAL", 2}},
                                                   {{"OVERHEAD", 1}, {"PEDESTAL", 3}},
                                                   {"OVERHEAD: stays as it is",
                                                    "PEDESTAL: # settings and # keys change"},
                                                   false},
                                           SetCase{"BoardMissing",
                                                   {{"PEDESTAL", 2}},
                                                   {{"OVERHEAD", 1}, {"PEDESTAL", 2}},
                                                   {"PEDESTAL: stays as it is", "OVERHEAD: in the set, not attached"},
                                                   true},
                                           SetCase{"BoardExtra",
                                                   {{"GLARESHIELD", 4}, {"PEDESTAL", 2}},
                                                   {{"PEDESTAL", 5}},
                                                   {"PEDESTAL: # settings and # keys change",
                                                    "GLARESHIELD: attached, not in the set; left as it is"},
                                                   true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(CockpitSet, AFileOfAnotherBoardStoresNothing) {
  Attach({{"OVERHEAD", 1}, {"PEDESTAL", 2}});
  const SetPlace place = MakeSet({{"OVERHEAD", 1}});
  // The name says PEDESTAL while the serial inside says GLARESHIELD. The good OVERHEAD file beside
  // it does not help: the check covers the set as a whole.
  ASSERT_TRUE(SaveConfigFile(place.folder / "PEDESTAL.xml", BoardImage(3), {}, "GLARESHIELD").ok);
  const SetPreview preview = PreviewSetStore(*session_, place, {}, std::chrono::milliseconds(100));
  EXPECT_TRUE(preview.check.failed);
  EXPECT_TRUE(preview.boards.empty()) << "nothing read, nothing stored";
}

// A cockpit saved as a set is what the cockpit holds; saving over it takes `replace`.
TEST_F(CockpitSet, ASavedCockpitIsHeldAndReplacedOnlyWhenSaid) {
  Attach({{"OVERHEAD", 1}, {"PEDESTAL", 2}});
  // Folder and set name differ on purpose, so the name read back below cannot have been taken from
  // the folder. The test leaves creating the folder to the save.
  const SetPlace place{data_.Path() / "sets" / "A320%20Neo", "A320 Neo"};
  const Result saved = SaveCockpitAsSet(*session_, place, false, std::chrono::milliseconds(100));
  EXPECT_EQ(saved.text, "Set A320 Neo saved: OVERHEAD, PEDESTAL");
  EXPECT_EQ(SetNameIn(place.folder), "A320 Neo");
  const SetPreview preview = PreviewSetStore(*session_, place, {}, std::chrono::milliseconds(100));
  EXPECT_TRUE(SetDifferenceLines(preview).empty());
  EXPECT_FALSE(SaveCockpitAsSet(*session_, place, false, std::chrono::milliseconds(100)).ok);
  EXPECT_EQ(SaveCockpitAsSet(*session_, place, true, std::chrono::milliseconds(100)).text,
            "Set A320 Neo replaced: OVERHEAD, PEDESTAL");
}

TEST(StoreChangeText, CountsSettingsKeysAndNames) {
  const struct {
    int settings, keys, names;
    const char* text;
  } cases[] = {
      {0, 0, 0, "stays as it is"},
      {0, 1, 0, "1 key changes"},
      {3, 5, 0, "3 settings and 5 keys change"},
      {1, 2, 1, "1 setting, 2 keys and 1 name change"},
  };
  for (const auto& c : cases) {
    // The list gets one empty entry per counted change, so its size agrees with the counts: 3
    // settings and 5 keys make 8 entries. In the expected texts a kind with count zero is left
    // out, and the verb is singular for a total of one.
    StoreChange change{std::vector<std::string>(static_cast<std::size_t>(c.settings + c.keys + c.names)), c.settings,
                       c.keys, c.names};
    EXPECT_EQ(StoreChangeText(change), c.text);
  }
}

}  // namespace
}  // namespace rvx51
