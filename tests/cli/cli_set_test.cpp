#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/config_sets.h"
#include "files/serial_file_name.h"
#include "files/user_folders.h"

namespace rvx51 {
namespace {

// A cockpit of three simulated boards, and the sets kept of it in the user's data.
class CliSet : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    Cockpit(0);
  }
  // Every board holding the configuration `first` + its place.
  void Cockpit(int first) {
    for (int i = 0; i < 3; ++i) Saved(std::string("boards/") + kFiles[i], Image(first + i));
  }
  static ConfigImage Image(int n) {
    ConfigImage image = InitialImage();
    image.configuration[ConfigByte::ChannelFunction] = 0x01;
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(10 + n);
    image.usageId[0] = static_cast<Byte>(0x04 + n);
    image.configuration[ConfigByte::FirmwareHigh] = 30;
    return image;
  }
  // Whether every board holds the configuration Cockpit(first) gave it.
  void ExpectCockpit(int first) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Loaded(Board(kFiles[i])), Image(first + i)) << kFiles[i];
  }
  std::string Board(const std::string& file) const { return (dir_ / "boards" / file).string(); }
  std::string Boards() const { return "--simulate=" + (dir_ / "boards").string(); }
  static fs::path Sets() { return PathFromUtf8(SetsFolder().value_or("")); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  RunResult Set(const std::vector<std::string>& args) {
    std::vector<std::string> line{Boards(), "set"};
    line.insert(line.end(), args.begin(), args.end());
    return Run(line);
  }

  static constexpr const char* kFiles[] = {"ALPHA.xml", "BRD%201.xml", "GAMMA.xml"};
  static constexpr const char* kA320 = "A320 Neo \xE2\x9C\x88";  // "A320 Neo ✈"
};

// Two aircraft saved, the cockpit switched from one to the other and back, each way in one
// command, and compared before and after.
TEST_F(CliSet, ACockpitSavedSwitchedComparedAndStoredBack) {
  const RunResult saved = Set({"save", "C172"});
  ASSERT_EQ(saved.code, 0) << saved.err;
  EXPECT_TRUE(Has(saved.err, "BRD 1: saved in " + Utf8OfPath(Sets() / "C172" / "BRD%201.xml"))) << saved.err;
  EXPECT_TRUE(Has(saved.err, "Set C172 saved\n")) << saved.err;
  Cockpit(5);
  ASSERT_EQ(Set({"save", kA320}).code, 0);
  EXPECT_TRUE(fs::is_directory(Sets() / "A320%20N%65%6F%20%E2%9C%88")) << "encoded as a serial is";

  const RunResult listed = Set({"list"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_TRUE(Has(listed.out, std::string(kA320) + "\tsaved ")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "\tALPHA, BRD 1, GAMMA\nC172\tsaved ")) << listed.out;

  const RunResult compared = Set({"diff", "C172"});
  EXPECT_EQ(compared.code, 1) << compared.err;
  EXPECT_TRUE(Has(compared.out, "BRD 1: ")) << compared.out;
  ExpectCockpit(5);

  const RunResult stored = Set({"store", "C172"});
  ASSERT_EQ(stored.code, 0) << stored.err;
  EXPECT_TRUE(Has(stored.err, "GAMMA: backup of the board before the store: ")) << stored.err;
  EXPECT_TRUE(Has(stored.err, "Set C172 stored on ALPHA, BRD 1, GAMMA\n")) << stored.err;
  ExpectCockpit(0);
  // One backup a board, in the simulated folder's own place inside the backups folder.
  int backups = 0;
  for (const auto& entry : fs::recursive_directory_iterator(PathFromUtf8(BackupFolder())))
    backups += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(backups, 3);
  const RunResult same = Set({"diff", "C172"});
  EXPECT_EQ(same.code, 0) << same.out << same.err;
  EXPECT_EQ(same.out, "");

  // What a set stores is what fetch --all reads back, byte for byte.
  ASSERT_EQ(Run({Boards(), "fetch", "--all", (dir_ / "back").string()}).code, 0);
  for (const char* file : kFiles) EXPECT_EQ(ReadText(dir_ / "back" / file), ReadText(Sets() / "C172" / file)) << file;

  ASSERT_EQ(Set({"store", kA320}).code, 0);
  ExpectCockpit(5);
}

// A board whose serial is cut in its file's name is known in the set by the file's record.
TEST_F(CliSet, ASerialCutInItsNameIsStoredBackByTheRecord) {
  std::string serial;
  for (int i = 0; i < 26; ++i) serial += "\xE2\x9C\x88";  // "✈"
  fs::remove_all(dir_ / "boards");
  fs::create_directories(dir_ / "boards");
  const std::string board = "boards/" + UncutSerialFileName(serial) + ".xml";
  Saved(board, Image(0));
  ASSERT_EQ(Set({"save", "LONG"}).code, 0);
  EXPECT_TRUE(fs::exists(Sets() / "LONG" / (SerialFileName(serial) + ".xml")));
  const RunResult listed = Set({"list"});
  EXPECT_TRUE(Has(listed.out, "LONG\tsaved ") && Has(listed.out, "\t" + serial + "\n")) << listed.out;
  Saved(board, Image(5));
  const RunResult stored = Set({"store", "LONG"});
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_EQ(Loaded(Native(board)), Image(0));
}

// A cockpit that does not match its set stores nothing unless --partial, and a set that cannot
// be read whole stores nothing at all.
TEST_F(CliSet, AStoreChecksTheWholeSetFirst) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& boards, const fs::path& set);
    bool partial;
    int code;
    const char* said;
    bool stored;  // ALPHA, which the set and the cockpit both have
  };
  const auto removeGamma = [](const fs::path& boards, const fs::path&) { fs::remove(boards / "GAMMA.xml"); };
  const auto addDelta = [](const fs::path& boards, const fs::path&) {
    EXPECT_TRUE(SaveConfigFile(boards / "DELTA.xml", InitialImage()).ok);
  };
  const auto spoilGamma = [](const fs::path&, const fs::path& set) { std::ofstream(set / "GAMMA.xml") << "not XML"; };
  const auto otherBoards = [](const fs::path&, const fs::path& set) {
    fs::remove(set / "GAMMA.xml");  // overwrite_existing fails under Wine
    fs::copy_file(set / "ALPHA.xml", set / "GAMMA.xml");
  };
  const Case cases[] = {
      {"a board of the set missing", removeGamma, false, 1, "GAMMA.xml: no board attached has this serial number",
       false},
      {"a board of the set missing, --partial", removeGamma, true, 0, "Set C172 stored on ALPHA, BRD 1\n", true},
      {"an extra board attached", addDelta, false, 1, "DELTA: attached, not in the set\n", false},
      {"an extra board attached, --partial", addDelta, true, 0, "Set C172 stored on ALPHA, BRD 1, GAMMA\n", true},
      {"a file of the set that does not load", spoilGamma, true, 1, "Set C172: nothing stored\n", false},
      {"a file of the set of another board", otherBoards, true, 1, "Set C172: nothing stored\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "boards");
    fs::remove_all(Sets());
    fs::create_directories(dir_ / "boards");
    Cockpit(0);
    ASSERT_EQ(Set({"save", "C172"}).code, 0);
    Cockpit(5);
    c.change(dir_ / "boards", Sets() / "C172");
    const RunResult stored = c.partial ? Set({"store", "--partial", "C172"}) : Set({"store", "C172"});
    EXPECT_EQ(stored.code, c.code) << stored.err;
    EXPECT_TRUE(Has(stored.err, c.said)) << stored.err;
    if (!c.partial) {
      EXPECT_TRUE(Has(stored.err, "nothing stored")) << stored.err;
    }
    EXPECT_EQ(Loaded(Board("ALPHA.xml")), Image(c.stored ? 0 : 5));
  }
}

// A set is replaced only when asked, and a folder given by path serves as a set.
TEST_F(CliSet, SavingOverASetNeedsReplaceAndAPathIsASet) {
  ASSERT_EQ(Set({"save", "C172"}).code, 0);
  Cockpit(5);
  const RunResult again = Set({"save", "C172"});
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(Has(again.err, "the set C172 exists; --replace replaces it")) << again.err;
  EXPECT_EQ(Loaded(Utf8OfPath(Sets() / "C172" / "ALPHA.xml")), Image(0)) << "kept as it was";
  const RunResult replaced = Set({"save", "--replace", "C172"});
  EXPECT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_TRUE(Has(replaced.err, "Set C172 replaced")) << replaced.err;
  EXPECT_EQ(Loaded(Utf8OfPath(Sets() / "C172" / "ALPHA.xml")), Image(5));
  EXPECT_EQ(std::distance(fs::directory_iterator(Sets()), fs::directory_iterator()), 1) << "no folder left beside";

  const std::string path = Native("kept/PA28");
  ASSERT_EQ(Set({"save", path}).code, 0);
  EXPECT_EQ(ReadText(dir_ / "kept/PA28" / kSetNameFile), "PA28\n");
  EXPECT_FALSE(Has(Set({"list"}).out, "PA28")) << "not in the sets folder";
  Cockpit(0);
  EXPECT_EQ(Set({"store", path}).code, 0);
  ExpectCockpit(5);

  // A folder that is no set is never replaced nor removed.
  Written("kept/mine.txt", "someone's");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"save", "--replace", Native("kept")}, {"remove", Native("kept")}}) {
    const RunResult refused = Set(args);
    EXPECT_EQ(refused.code, 1) << args.front();
    EXPECT_TRUE(Has(refused.err, "is no set")) << refused.err;
  }
  EXPECT_EQ(ReadText(dir_ / "kept/mine.txt"), "someone's");
}

// A name longer than its folder's name may be is cut in the folder and kept whole in the set;
// another name cut alike never replaces it.
TEST_F(CliSet, ALongNameIsListedWholeAndKeepsItsFolder) {
  const std::string name = "\xC3\x9C" + std::string(39, 'x');  // 40 characters, 123 once encoded
  const std::string alike = "\xC3\x9C" + std::string(38, 'x') + "y";
  ASSERT_EQ(SetFolderName(name), SetFolderName(alike));
  ASSERT_EQ(Set({"save", name}).code, 0);
  EXPECT_TRUE(fs::is_directory(Sets() / SetFolderName(name)));
  EXPECT_EQ(Set({"list"}).out.substr(0, name.size() + 1), name + "\t");
  const RunResult other = Set({"save", "--replace", alike});
  EXPECT_EQ(other.code, 1);
  EXPECT_TRUE(Has(other.err, "holds the set " + name + "; nothing replaced")) << other.err;
  EXPECT_EQ(Set({"save", std::string(41, 'X')}).code, 1) << "longer than a name";
}

TEST_F(CliSet, TheSheetIsNamedWithTheSet) {
  ASSERT_EQ(Set({"save", "C172"}).code, 0);
  const RunResult html = Set({"sheet", "C172"});
  EXPECT_EQ(html.code, 0) << html.err;
  EXPECT_TRUE(Has(html.out, "<title>C172 - RVX51 key assignments</title>")) << html.out.substr(0, 300);
  EXPECT_TRUE(Has(html.out, "<h1>BRD 1 (C172)</h1>"));
  const RunResult csv = Set({"sheet", "--format=csv", "C172"});
  EXPECT_EQ(csv.code, 0) << csv.err;
  EXPECT_TRUE(Has(csv.out, "\r\n\"GAMMA (C172)\",1,1,") || Has(csv.out, "\r\nGAMMA (C172),1,1,")) << csv.out;
}

TEST_F(CliSet, RemoveDeletesTheSetOnce) {
  ASSERT_EQ(Set({"save", "C172"}).code, 0);
  const RunResult removed = Set({"remove", "C172"});
  EXPECT_EQ(removed.code, 0) << removed.err;
  EXPECT_FALSE(fs::exists(Sets() / "C172"));
  EXPECT_EQ(Set({"list"}).out, "");
  const RunResult again = Set({"remove", "C172"});
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(Has(again.err, "no set C172")) << again.err;
}

TEST_F(CliSet, ExitCodes) {
  ASSERT_EQ(Set({"save", "C172"}).code, 0);
  fs::remove(dir_ / "boards/GAMMA.xml");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{}, 2},
      {{"fly"}, 2},
      {{"save"}, 2},
      {{"list", "C172"}, 2},
      {{"store", "--replace", "C172"}, 2},
      {{"sheet", "--format=pdf", "C172"}, 2},
      {{"store", "--serial=ALPHA", "C172"}, 2},
      {{"diff", "C172"}, 2},  // GAMMA cannot be read
      {{"diff", "A320"}, 2},  // no such set
      {{"store", "A320"}, 1},
      {{"save", "   "}, 1},
  };
  for (const Case& c : cases) {
    const RunResult run = Set(c.args);
    EXPECT_EQ(run.code, c.code) << testing::PrintToString(c.args) << run.err;
  }
}

}  // namespace
}  // namespace rvx51
