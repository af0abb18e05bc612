#include "files/config_sets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files/serial_file_name.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;

// A set's folder name is a serial's file name: one to one and safe on every file system, cut
// only between two %XX and never longer than every file system takes.
TEST(SetFolderName, IsEncodedAsASerialAndCutBetweenCharacters) {
  const std::string x39(39, 'x');
  const struct {
    std::string name;
    std::string folder;
  } cases[] = {
      {"C172", "C172"}, {"A320 Neo", "A320%20N%65%6F"},         {"CON", "%43ON"},  // a Windows device name
      {"A/B", "A%2FB"}, {"X" + x39, "X" + SerialFileName(x39)},                    // 118 characters: whole
  };
  for (const auto& c : cases) EXPECT_EQ(SetFolderName(c.name), c.folder) << c.name;

  // 121 and 123 characters once encoded: cut at 118 (within the 38th %78) and at 120.
  const std::string u = "\xC3\x9C";
  EXPECT_EQ(SetFolderName("A" + u + std::string(38, 'x')).size(), 118U);
  EXPECT_EQ(SetFolderName(u + x39).size(), 120U);
  for (const std::string& name : {"A" + u + std::string(38, 'x'), u + x39}) {
    std::string why;
    const std::string folder = SetFolderName(name);
    EXPECT_LE(folder.size(), 120U);
    EXPECT_TRUE(SerialOfFileName(folder, &why).has_value()) << folder << ": " << why;
  }
}

// An argument with a path separator is the folder itself, called by its name file, else by
// the folder's own name; any other is a name, refused when it breaks the input-name rule.
TEST(SetOfArgument, APathIsTheFolderItselfAndANameIsChecked) {
  const test::TempDir temp;
  const fs::path kept = temp.Path() / "kept";
  fs::create_directories(kept);
  std::string why;
  for (const std::string& given : {(temp.Path() / "kept").string(), (temp.Path() / "kept").string() + "/"}) {
    const auto place = SetOfArgument(given, why);
    ASSERT_TRUE(place) << given;
    EXPECT_EQ(place->name, "kept") << given;
    EXPECT_EQ(place->folder.filename(), "kept") << given;
  }
  std::ofstream(kept / kSetNameFile) << "A320 Neo\n";
  EXPECT_EQ(SetOfArgument((temp.Path() / "kept").string(), why)->name, "A320 Neo");
  EXPECT_EQ(SetOfArgument("./C172", why)->folder, fs::path("./C172"));

  const auto named = SetOfArgument("C172", why);
  ASSERT_TRUE(named) << why;
  EXPECT_EQ(named->folder.filename(), "C172");
  EXPECT_EQ(named->folder.parent_path().filename(), "sets");
  for (const std::string& bad : {std::string(), std::string("  "), std::string(41, 'x'), std::string("C\t172")}) {
    why.clear();
    EXPECT_FALSE(SetOfArgument(bad, why)) << bad;
    EXPECT_NE(why, "") << bad;
  }
}

TEST(SetBoardOfFile, NamesTheBoardAndItsSet) {
  const test::TempDir temp;
  const fs::path set = temp.Path() / "C172";
  fs::create_directories(set);
  EXPECT_EQ(SetBoardOfFile(set / "BRD%201.xml"), std::nullopt) << "no name file: no set";
  std::ofstream(set / kSetNameFile) << "C172\n";
  EXPECT_EQ(SetBoardOfFile(set / "BRD%201.xml"), "BRD 1 (C172)");
  EXPECT_EQ(SetBoardOfFile(set / "%no-serial.xml"), "(no serial) (C172)");
  EXPECT_EQ(SetBoardOfFile(set / "BRD 1.xml"), std::nullopt) << "no name fetch --all writes";
  EXPECT_EQ(SetBoardOfFile(set / "notes.txt"), std::nullopt);
}

}  // namespace
}  // namespace rvx51
