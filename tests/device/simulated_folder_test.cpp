// Simulated boards kept in the files of a folder, coming and going with them.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/backend_from_args.h"
#include "device/board_session.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::PatternImage;
using test::TempDir;
using test::WriteText;

std::vector<std::string> Serials(HidBackend& backend) {
  std::vector<std::string> serials;
  for (const DeviceEntry& entry : backend.ListBoards()) serials.push_back(entry.serial.value_or("?"));
  return serials;
}

// A failed ASSERT_TRUE here marks the test as failed but returns from this helper alone; the
// caller goes on.
void SaveBoard(const std::string& file, int seed) { ASSERT_TRUE(SaveConfigFile(file, PatternImage(seed)).ok); }

// The folder is filled before BackendFromArgs looks at it, so these files are the boards present
// at the start. A test that hands choice.backend to a BoardSession moves it out, and must reach
// the boards through the session from then on.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    // b is written before a, so the expected order a, b cannot come from the order of creation.
    // The file in sub must never show up as a board: the folder's own files count, not those of
    // its subfolders.
    for (const char* name : {"b.xml", "a.xml", "sub/c.xml"}) {
      std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
      SaveBoard(dir.File(name), 1);
    }
    // Not boards: hidden files (the atomic save's temporary ones among them), other extensions.
    SaveBoard(dir.File(".a.xml.4242-0.tmp"), 1);
    SaveBoard(dir.File(".hidden.xml"), 1);
    SaveBoard(dir.File("notes.txt"), 1);
    // A visible .xml name whose content does not load: no board comes of it, but a message does.
    WriteText(dir.File("broken.xml"), "<Arrays>");
    choice = BackendFromArgs({kSimulateOption + dir.Path().string()});
    // A null backend fails here too, since dynamic_cast of a null pointer gives null.
    ASSERT_NE(dynamic_cast<SimulatedBackend*>(choice.backend.get()), nullptr);
  }

  TempDir dir;
  BackendChoice choice;
};

TEST_F(Folder, EveryVisibleXmlFileIsABoardAndTheBrokenOneIsTold) {
  EXPECT_EQ(Serials(*choice.backend), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(choice.messages.size(), 1u);
  EXPECT_NE(choice.messages[0].find("broken.xml"), std::string::npos) << choice.messages[0];
}

TEST_F(Folder, FilesAddedAndRemovedPlugAndUnplugBoards) {
  BoardSession session(std::move(choice.backend));
  session.Enumerate();
  EXPECT_EQ(session.EntryTexts(), (std::vector<std::string>{"a", "b"}));
  ConfigImage image;
  ASSERT_TRUE(session.Read(image).ok);

  std::filesystem::remove(dir.File("b.xml"));  // the selected board
  SaveBoard(dir.File("d.xml"), 4);
  EXPECT_EQ(session.Poll().text, "Selected board is no longer present: b");
  EXPECT_EQ(session.EntryTexts(), (std::vector<std::string>{"a", "d"}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.xml"))) << "an unplugged board's file is not made again";

  ASSERT_TRUE(session.Select(1).ok);
  ASSERT_TRUE(session.Read(image).ok);
  EXPECT_EQ(image, PatternImage(4));
  std::filesystem::remove(dir.File("d.xml"));
  EXPECT_EQ(session.Poll().text, "Selected board is no longer present: d");
  EXPECT_FALSE(session.Read(image).ok);
}

TEST_F(Folder, ABrokenFileBecomesABoardOnceMended) {
  BoardSession session(std::move(choice.backend));
  session.Enumerate();
  EXPECT_FALSE(session.Poll().changed);
  SaveBoard(dir.File("broken.xml"), 2);
  EXPECT_EQ(session.Poll().text, "Board broken connected");
  EXPECT_EQ(session.EntryTexts(), (std::vector<std::string>{"a", "b", "broken"}));
}

// A file that can be no board, added while the boards are followed, is named once when it
// appears, with any change of the list; one there from the start was named then.
TEST_F(Folder, AFileThatIsNoBoardIsNamedOnceWhenItAppears) {
  BoardSession session(std::move(choice.backend));
  session.Enumerate();
  EXPECT_FALSE(session.Poll().changed) << "broken.xml was named at the start";
  WriteText(dir.File("junk.xml"), "not XML");
  BoardChange change = session.Poll();
  EXPECT_TRUE(change.changed);
  EXPECT_TRUE(change.text.starts_with(dir.File("junk.xml") + ": ")) << change.text;
  EXPECT_TRUE(change.text.ends_with("board not started")) << change.text;
  EXPECT_FALSE(session.Poll().changed) << "named once";

  SaveBoard(dir.File("e.xml"), 5);
  WriteText(dir.File("BAD NAME.xml"), "x");
  change = session.Poll();
  EXPECT_TRUE(change.text.starts_with("Board e connected; " + dir.File("BAD NAME.xml") + ": name not as fetch --all"))
      << change.text;

  std::filesystem::remove(dir.File("junk.xml"));
  EXPECT_FALSE(session.Poll().changed);
  WriteText(dir.File("junk.xml"), "not XML again");
  EXPECT_TRUE(session.Poll().text.starts_with(dir.File("junk.xml") + ": ")) << "back again, named again";
}

TEST_F(Folder, SameSerialAsAnotherBoardWaitsUntilThatOneLeaves) {
  TempDir other;
  SaveBoard(other.File("a.xml"), 3);
  BackendChoice both = BackendFromArgs({kSimulateOption + other.File("a.xml"), kSimulateOption + dir.Path().string()});
  auto& backend = *both.backend;
  EXPECT_EQ(Serials(backend), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(both.messages.size(), 2u);  // broken.xml and the second a.xml
}

// A folder's file names its board's whole serial as fetch --all writes it (a lower-case letter
// as %XX, or as it is from an earlier build); a name the encoding never makes is no board, and
// the message says what is wrong with it.
TEST(SimulatedFolder, NamesGiveWholeSerialsOrAreRefusedWithWhy) {
  TempDir dir;
  for (const char* name :
       {"%no-serial.xml", "0123456789ABCDEFGHIJ.xml", "BRD%201.xml", "BRD 2.xml", "%62.xml", "%41.xml", "c.xml"})
    SaveBoard(dir.File(name), 1);
  const BackendChoice choice = BackendFromArgs({kSimulateOption + dir.Path().string()});
  std::vector<std::optional<std::string>> serials;
  for (const DeviceEntry& entry : choice.backend->ListBoards()) serials.push_back(entry.serial);
  EXPECT_EQ(serials,
            (std::vector<std::optional<std::string>>{"b", std::nullopt, "0123456789ABCDEFGHIJ", "BRD 1", "c"}));
  EXPECT_EQ(choice.messages,
            (std::vector<std::string>{
                dir.File("%41.xml") +
                    ": name not as fetch --all writes a serial: '%41' must be written 'A'; board not started",
                dir.File("BRD 2.xml") +
                    ": name not as fetch --all writes a serial: ' ' must be written %20; board not started"}));
  EXPECT_EQ(choice.refused, (std::vector<std::string>{dir.File("%41.xml"), dir.File("BRD 2.xml")}));
}

TEST(SimulatedBoardFile, MissingFileNotCreatedWhenAskedNotTo) {
  TempDir dir;
  std::shared_ptr<SimulatedBoard> made;
  // With false as the last argument a missing file is an error, where the default would create it
  // with factory contents.
  EXPECT_FALSE(SimulatedBoardFromFile(dir.File("gone.xml"), made, false).ok);
  EXPECT_FALSE(made);
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone.xml")));
}

}  // namespace
}  // namespace rvx51
