#include "files/board_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_fixtures.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/folder_store.h"
#include "files/name_store.h"
#include "files/serial_file_name.h"
#include "support/test_images.h"
#include "support/tree_loader.h"

namespace rvx51::test {
namespace {

class BoardRecord : public TempDirTest {
 protected:
  // What a load of the file at path says of its board.
  static std::optional<std::string> RecordIn(const std::string& path) {
    ConfigImage image = InitialImage();
    LoadDetails details;
    EXPECT_TRUE(LoadConfigFile(path, image, &details).ok) << path;
    return details.board;
  }
  static NamedInputs OneName() {
    NamedInputs names;
    names.Set({16, INPUT_L}, "GEAR");
    return names;
  }
};

// A cut name's serial comes from the record only when the record is that serial's, shown as
// ShownSerial shows it, and the serial's cut name is this name; a whole name needs no record.
TEST_F(BoardRecord, ACutNameTakesItsWholeSerialFromAFittingRecordOnly) {
  std::string plane;
  for (int i = 0; i < 26; ++i) plane += "\xE2\x9C\x88";
  const std::string odd = std::string(190, 'Q') + "\x01\\\xE2\x80\xAE\xFF";  // control, backslash, U+202E, lone byte
  const std::string cut = SerialFileName(plane);
  using Serial = std::optional<std::optional<std::string>>;
  struct Case {
    std::string name;
    std::optional<std::string> record;
    Serial serial;
  } cases[] = {
      {cut, BoardRecordOf(plane), Serial(plane)},
      {SerialFileName(odd), BoardRecordOf(odd), Serial(odd)},
      {cut, std::nullopt, std::nullopt},
      {cut, BoardRecordOf(plane + "X"), std::nullopt},         // another serial's record
      {cut, plane, Serial(plane)},                             // nothing to escape: the same text
      {SerialFileName(odd), odd, std::nullopt},                // unescaped: not how a record shows it
      {cut, std::string("\\u2708"), std::nullopt},             // an escape the record never writes
      {"PEDESTAL", BoardRecordOf(plane), Serial("PEDESTAL")},  // a whole name is its own serial
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.record.value_or("(none)"));
    std::string why;
    EXPECT_EQ(SerialOfRecordedFile(c.name, c.record, &why), c.serial);
    EXPECT_EQ(why.empty(), c.serial.has_value()) << why;
  }
}

// The record comes after the names, as the serial shows escaped, and loads back; a board
// without a serial has none; a reader that knows only the values reads the same bytes.
TEST_F(BoardRecord, RidesAfterTheNamesEscapedAndComesBack) {
  struct Case {
    std::optional<std::string> serial;
    std::optional<std::string> record;
  } const cases[] = {
      {"PEDESTAL", "PEDESTAL"}, {"A\nB<&>", "A\\x0AB<&>"},    {"R\xE2\x80\xAEL", "R\\u202EL"},
      {"", std::nullopt},       {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial.value_or("(none)"));
    EXPECT_EQ(BoardRecordOf(c.serial), c.record);
    ASSERT_TRUE(SaveConfigFile(Path("board.xml"), PatternImage(), OneName(), BoardRecordOf(c.serial)).ok);
    const std::string text = ReadText(Path("board.xml"));
    EXPECT_EQ(text.find("<board>") != std::string::npos, c.record.has_value()) << text;
    if (c.record) {
      EXPECT_LT(text.find("<n16S>GEAR</n16S>"), text.find("<board>")) << text;
    }
    EXPECT_EQ(text.find("\nB"), std::string::npos) << "no control character reaches the file";
    EXPECT_EQ(RecordIn(Path("board.xml")), c.record);
    ConfigImage tree = InitialImage();
    EXPECT_STREQ(TreeLoad(text, tree), said::kLoaded);
    EXPECT_EQ(tree, PatternImage()) << "byte for byte the same image";
  }
  ASSERT_TRUE(SaveConfigFile(Path("old.xml"), PatternImage()).ok);
  EXPECT_EQ(RecordIn(Path("old.xml")), std::nullopt) << "a file from before records none";
}

// A backup and the file that keeps a board's names both say whose they are.
TEST_F(BoardRecord, BackupsAndKeptNamesRecordTheirBoard) {
  for (const std::optional<std::string>& serial :
       {std::optional<std::string>("OVERHEAD"), std::optional<std::string>()}) {
    SCOPED_TRACE(serial.value_or("(none)"));
    SavedBackup saved;
    ASSERT_TRUE(SaveBackup(Path("backups"), serial, PatternImage(), 1700000000, saved, OneName()).ok);
    EXPECT_EQ(RecordIn(saved.path), serial);
  }
  ASSERT_TRUE(KeepBoardNames(Path("names"), std::string("OVERHEAD"), PatternImage(), OneName()).ok);
  EXPECT_EQ(RecordIn(*BoardNamesPath(Path("names"), std::string("OVERHEAD"))), "OVERHEAD");
}

// Where store and restore send a file: a record of another board is refused unless told.
TEST_F(BoardRecord, AFileGoesToItsOwnBoardOrWhereToldAllTheSame) {
  struct Case {
    std::optional<std::string> record;
    std::optional<std::string> target;  // the board's full serial
    bool anyBoard;
    std::optional<std::string> refusal;
  } const cases[] = {
      {"PEDESTAL", "PEDESTAL", false, std::nullopt},
      {std::nullopt, "PEDESTAL", false, std::nullopt},
      {"GLARESHIELD", "PEDESTAL", false,
       "C172-GLARESHIELD.xml holds the configuration of board GLARESHIELD, not PEDESTAL; to store it to PEDESTAL "
       "all the same, add --any-board"},
      {"GLARESHIELD", "PEDESTAL", true, std::nullopt},
      {"GLARESHIELD", std::nullopt, false,
       "C172-GLARESHIELD.xml holds the configuration of board GLARESHIELD, not (no serial); to store it to (no "
       "serial) all the same, add --any-board"},
      {"A\\x0AB", "A\nB", false, std::nullopt},
      {"A\\x0AB", "A\\x0AB", false,
       "C172-GLARESHIELD.xml holds the configuration of board A\\x0AB, not A\\\\x0AB; to store it to A\\\\x0AB all "
       "the same, add --any-board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.value_or("(none)") + " to " + c.target.value_or("(none)"));
    EXPECT_EQ(RecordRefusal("C172-GLARESHIELD.xml", c.record, c.target, c.anyBoard), c.refusal);
  }
}

// store --all checks the whole folder before it writes any board.
TEST_F(BoardRecord, AFolderIsCheckedWholeBeforeAnyBoardIsStored) {
  const std::vector<AttachedBoard> three = {
      {0, "PEDESTAL", "PEDESTAL"}, {1, "OVERHEAD", "OVERHEAD"}, {2, "GLARESHIELD", "GLARESHIELD"}};
  const auto write = [&](const std::string& folder, const std::string& name, const std::optional<std::string>& record) {
    fs::create_directories(dir_ / folder);
    ASSERT_TRUE(SaveConfigFile(dir_ / folder / name, PatternImage(), NamedInputs{}, record).ok);
  };
  write("set", "PEDESTAL.xml", "PEDESTAL");
  write("set", "OVERHEAD.xml", std::nullopt);
  write("set", "GLARESHIELD.xml", "GLARESHIELD");
  write("wrong", "PEDESTAL.xml", "GLARESHIELD");  // the trial's Save under the selected board's name
  write("wrong", "OVERHEAD.xml", "OVERHEAD");
  write("bad", "PEDESTAL.xml", "PEDESTAL");
  WriteText(dir_ / "bad/OVERHEAD.xml", "not XML");
  fs::create_directories(dir_ / "empty");
  write("parent/C172", "PEDESTAL.xml", "PEDESTAL");
  WriteText(dir_ / "parent/notes.txt", "");
  std::vector<AttachedBoard> sixteen;
  for (int k = 0; k < 16; ++k) sixteen.push_back({k, "M" + std::to_string(k), "M" + std::to_string(k)});
  sixteen[0] = {0, "PEDESTAL", "PEDESTAL"};
  const std::vector<AttachedBoard> oneLeftOut = {{-1, "M99", "M99"}};

  struct Case {
    std::string folder;
    std::vector<AttachedBoard> boards;
    std::vector<AttachedBoard> leftOut;
    bool anyBoard;
    std::size_t stores;
    bool blocked;
    bool failed;
    std::string said;  // one of the lines
  } const cases[] = {
      {"set", three, {}, false, 3, false, false, ""},
      {"wrong",
       three,
       {},
       false,
       0,
       true,
       true,
       "PEDESTAL: " + Path("wrong/PEDESTAL.xml") + " holds the configuration of board GLARESHIELD, not PEDESTAL"},
      {"wrong", three, {}, true, 2, false, false, "GLARESHIELD: no file"},
      {"bad", three, {}, false, 0, true, true, "OVERHEAD: nothing stored: Can't load file"},
      {"bad", three, {}, true, 0, true, true, Path("bad") + ": nothing stored on any board"},
      {"empty", three, {}, false, 0, true, true, Path("empty") + ": no board files here; nothing stored"},
      {"parent", three, {}, false, 0, true, true, Path("parent") + ": no board files here; nothing stored"},
      {"set", sixteen, oneLeftOut, false, 1, false, true, "M99: left out (more than 16 attached); not stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + (c.anyBoard ? " --any-board" : "") + " with " + std::to_string(c.boards.size()) +
                 " boards");
    const FolderCheck check = CheckFolderStore(dir_ / c.folder, c.boards, c.leftOut, {}, c.anyBoard);
    EXPECT_EQ(check.stores.size(), c.stores);
    EXPECT_EQ(check.blocked, c.blocked);
    EXPECT_EQ(check.failed, c.failed);
    std::string lines;
    for (const std::string& line : check.lines) lines += line + "\n";
    EXPECT_NE(lines.find(c.said), std::string::npos) << lines;
  }
}

}  // namespace
}  // namespace rvx51::test
