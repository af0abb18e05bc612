#include <fcntl.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/file.h>
#endif
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/board_record.h"
#include "files/config_file.h"
#include "files/serial_file_name.h"
#include "model/shown_serial.h"
#ifdef _WIN32
#include <cwctype>

#include "device/simulated_lock.h"
#include "files/system_reason.h"
#endif

namespace rvx51 {
namespace {

// fetch --all and store --all over a folder of simulated boards, a cockpit without its boards.
class CliCockpit : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    // "BRD 1" is kept as its encoded name, as fetch --all saves it; the folder decodes it.
    for (int i = 0; i < 3; ++i) Saved(std::string("boards/") + kFiles[i], Image(i));
  }
  static ConfigImage Image(int n) {
    ConfigImage image = InitialImage();
    image.configuration[ConfigByte::ChannelFunction] = 0x01;
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(10 + n);
    image.usageId[0] = static_cast<Byte>(0x04 + n);
    image.configuration[ConfigByte::FirmwareHigh] = 30;
    return image;
  }
  std::string Boards() const { return "--simulate=" + (dir_ / "boards").string(); }
  std::string Out() const { return (dir_ / "cockpit").string(); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  // What fetch saves of a board kept in file whose serial is serial: the file, recording the board.
  std::string Fetched(const std::string& file, const std::optional<std::string>& serial) {
    return ConfigFileText(Loaded((dir_ / "boards" / file).string()), {}, BoardRecordOf(serial)).value();
  }

  static constexpr const char* kFiles[] = {"ALPHA.xml", "BRD%201.xml", "GAMMA.xml"};
  static constexpr const char* kSerials[] = {"ALPHA", "BRD 1", "GAMMA"};
};

TEST_F(CliCockpit, FetchAllSavesEveryBoardAndTheFolderServesAsTheBoards) {
  const RunResult fetched = Run({Boards(), "fetch", "--all", Out()});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Loaded((dir_ / "cockpit" / kFiles[i]).string()), Image(i)) << kFiles[i];
    EXPECT_EQ(ReadText(dir_ / "cockpit" / kFiles[i]), Fetched(kFiles[i], kSerials[i])) << "byte for byte";
  }
  EXPECT_TRUE(Has(fetched.err, "BRD 1: saved in ")) << fetched.err;
  const RunResult listed = Run({"--simulate=" + Out(), "list"});
  EXPECT_EQ(listed.out, "ALPHA\nBRD 1\nGAMMA\n") << "each board has its own serial again";
}

TEST_F(CliCockpit, StoreAllStoresEachBoardItsOwnFileWithABackup) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  for (int i = 0; i < 3; ++i) Saved(std::string("cockpit/") + kFiles[i], Image(i + 5));
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  ASSERT_EQ(stored.code, 0) << stored.err;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Loaded((dir_ / "boards" / kFiles[i]).string()), Image(i + 5)) << kFiles[i];
  EXPECT_EQ(std::distance(fs::directory_iterator(SimulatedBackups("boards")), fs::directory_iterator()), 3);
  EXPECT_FALSE(fs::exists(BackupFolder() + "/PEDESTAL-000001-")) << "none where the real boards' go";
}

// A board without a file and a file without a board leave the others stored; a file that fails
// to load stores nothing on any board, since the folder is one cockpit.
TEST_F(CliCockpit, StoreAllGoesOnPastBoardsWithoutFilesAndFilesWithoutBoardsButNotPastBadFiles) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  fs::remove(dir_ / "cockpit/GAMMA.xml");   // a board without a file: left as it is
  Written("cockpit/ALPHA.xml", "not XML");  // a file that fails to load: nothing stored anywhere
  Saved("cockpit/ZETA.xml", Image(7));      // a file without a board
  Saved("cockpit/BRD%201.xml", Image(8));
  const RunResult refused = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(Has(refused.err, "ALPHA: nothing stored: Can't load file")) << refused.err;
  EXPECT_TRUE(Has(refused.err, Out() + ": nothing stored on any board")) << refused.err;
  EXPECT_EQ(Loaded((dir_ / "boards/BRD%201.xml").string()), Image(1)) << "no board is stored";
  EXPECT_FALSE(fs::exists(BackupFolder())) << "nor backed up";

  fs::remove(dir_ / "cockpit/ALPHA.xml");
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(stored.code, 1);
  EXPECT_TRUE(Has(stored.err, "GAMMA: no file")) << stored.err;
  EXPECT_TRUE(Has(stored.err, "ZETA.xml: no board attached")) << stored.err;
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(0));
  EXPECT_EQ(Loaded((dir_ / "boards/GAMMA.xml").string()), Image(2));
  EXPECT_EQ(Loaded((dir_ / "boards/BRD%201.xml").string()), Image(8)) << "the others are stored all the same";
}

// A name differing from a board's file in case only is another serial's, where the file system
// ignores case too: the board is left as it is, and the file is named as no board's.
TEST_F(CliCockpit, StoreAllMatchesNamesToSerialsInTheirCase) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  fs::remove(dir_ / "cockpit/ALPHA.xml");
  Saved("cockpit/alpha.xml", Image(7));
  Saved("cockpit/GAMMA.xml", Image(8));
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(stored.code, 1);
  EXPECT_TRUE(Has(stored.err, "ALPHA: no file")) << stored.err;
  EXPECT_EQ(Count(stored.err, "alpha.xml: no board attached has this serial number"), 1) << stored.err;
  EXPECT_FALSE(Has(stored.err, "ALPHA: backup")) << stored.err;
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(0));
  EXPECT_EQ(Loaded((dir_ / "boards/GAMMA.xml").string()), Image(8));
}

// A file that records another board, a folder with one such file or none at all, an earlier set
// fetched over: each refusal leaves every board as it was, byte for byte, and makes no backup.
TEST_F(CliCockpit, ARefusalLeavesEveryBoardAsItWasAndMakesNoBackup) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  fs::create_directories(dir_ / "sets/C172");
  ASSERT_TRUE(SaveConfigFile(Native("sets/C172/GLARESHIELD.xml"), Image(7), {}, "GAMMA").ok);
  fs::create_directories(dir_ / "wrong");
  fs::create_directories(dir_ / "empty");
  ASSERT_TRUE(SaveConfigFile(Native("wrong/ALPHA.xml"), Image(7), {}, "GAMMA").ok);
  Saved("wrong/GAMMA.xml", Image(8));
  const std::string gamma = Native("cockpit/GAMMA.xml");
  const std::string wrongAlpha = Native("wrong/ALPHA.xml");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  } const cases[] = {
      {{"--serial=ALPHA", "store", gamma},
       gamma + " holds the configuration of board GAMMA, not ALPHA; to store it to ALPHA all the same, add "
               "--any-board\n"},
      {{"--serial=ALPHA", "restore", gamma}, gamma + " holds the configuration of board GAMMA, not ALPHA"},
      {{"store", "--all", (dir_ / "wrong").string()},
       "ALPHA: " + wrongAlpha + " holds the configuration of board GAMMA, not ALPHA"},
      {{"store", "--all", (dir_ / "sets").string()},
       (dir_ / "sets").string() + ": no board files here; nothing stored\n"},
      {{"store", "--all", (dir_ / "empty").string()},
       (dir_ / "empty").string() + ": no board files here; nothing stored\n"},
      {{"fetch", "--all", Out()}, Out() + ": holds board files already"},
  };
  std::vector<std::string> boardFiles;
  for (const char* file : kFiles) boardFiles.push_back(ReadText(dir_ / "boards" / file));
  const std::string fetched = ReadText(dir_ / "cockpit/ALPHA.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {Boards()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult refused = Run(args);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(Has(refused.err, c.said)) << refused.err;
    for (std::size_t i = 0; i < boardFiles.size(); ++i)
      EXPECT_EQ(ReadText(dir_ / "boards" / kFiles[i]), boardFiles[i]) << kFiles[i] << " byte for byte";
    EXPECT_FALSE(fs::exists(BackupFolder())) << "no backup";
    EXPECT_EQ(ReadText(dir_ / "cockpit/ALPHA.xml"), fetched) << "the earlier set is kept";
  }

  // Told to, each goes ahead: a twin panel's keys, a refreshed copy.
  EXPECT_EQ(Run({Boards(), "--serial=ALPHA", "store", "--any-board", gamma}).code, 0);
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(2));
  EXPECT_EQ(Run({Boards(), "store", "--all", "--any-board", (dir_ / "wrong").string()}).code, 0);
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(7));
  EXPECT_EQ(Loaded((dir_ / "boards/GAMMA.xml").string()), Image(8));
  EXPECT_EQ(Run({Boards(), "fetch", "--all", "--replace", Out()}).code, 0);
  EXPECT_EQ(Loaded((dir_ / "cockpit/ALPHA.xml").string()), Image(7));
}

// A backup names its board, and records it: --serial alone does not send it elsewhere.
TEST_F(CliCockpit, ABackupThatRecordsItsBoardGoesElsewhereOnlyWithAnyBoard) {
  Saved("file.xml", Image(5));
  ASSERT_EQ(Run({Boards(), "--serial=GAMMA", "store", Native("file.xml")}).code, 0);
  const std::string backup = (*fs::directory_iterator(SimulatedBackups("boards"))).path().string();
  const std::string alpha = ReadText(dir_ / "boards/ALPHA.xml");
  const RunResult refused = Run({Boards(), "--serial=ALPHA", "restore", backup});
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(Has(refused.err, "holds the configuration of board GAMMA, not ALPHA")) << refused.err;
  EXPECT_EQ(ReadText(dir_ / "boards/ALPHA.xml"), alpha);
  EXPECT_EQ(Run({Boards(), "restore", backup}).code, 0) << "to its own board";
  EXPECT_EQ(Loaded((dir_ / "boards/GAMMA.xml").string()), Image(2));
  EXPECT_EQ(Run({Boards(), "--serial=ALPHA", "restore", "--any-board", backup}).code, 0);
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(2));
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// A name fetch --all computes may hold a link someone planted, leading out of DIR: it is never
// written through, and the other boards are saved all the same.
TEST_F(CliCockpit, FetchAllRefusesALinkAtANameItComputed) {
  fs::create_directories(dir_ / "cockpit");
  Written("outside.xml", "someone else's");
  fs::create_symlink(dir_ / "outside.xml", dir_ / "cockpit/ALPHA.xml");
  fs::create_symlink(dir_ / "nowhere.xml", dir_ / "cockpit/GAMMA.xml");
  const RunResult fetched = Run({Boards(), "fetch", "--all", "--replace", Out()});
  EXPECT_EQ(fetched.code, 1);
  for (const char* name : {"ALPHA", "GAMMA"}) {
    EXPECT_TRUE(
        Has(fetched.err, std::string(name) + ": " + Out() + "/" + name + ".xml is a symbolic link; not saved\n"))
        << fetched.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "cockpit" / (std::string(name) + ".xml")));
  }
  EXPECT_EQ(ReadText(dir_ / "outside.xml"), "someone else's");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.xml"));
  EXPECT_EQ(Loaded((dir_ / "cockpit/BRD%201.xml").string()), Image(1));
}
#endif

// Fetched, taken as the boards, stored back: every board keeps its whole serial, the one
// without a serial included, and two serials alike in their first 15 characters stay apart.
TEST_F(CliCockpit, EverySerialComesBackWholeThroughTheFolder) {
  fs::remove_all(dir_ / "boards");
  fs::create_directories(dir_ / "boards");
  const std::vector<std::string> files = {"%no-serial.xml", "ABCDEFGHIJKLMNOPQ1.xml", "ABCDEFGHIJKLMNOPQ2.xml",
                                          "BRD%201.xml"};
  for (std::size_t i = 0; i < files.size(); ++i) Saved("boards/" + files[i], Image(static_cast<int>(i)));
  EXPECT_EQ(Run({Boards(), "list"}).out, "(no serial)\nABCDEFGHIJKLMNO\nABCDEFGHIJKLMNO\nBRD 1\n");

  const RunResult fetched = Run({Boards(), "fetch", "--all", Out()});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  const std::vector<std::optional<std::string>> serials = {std::nullopt, "ABCDEFGHIJKLMNOPQ1", "ABCDEFGHIJKLMNOPQ2",
                                                           "BRD 1"};
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(ReadText(dir_ / "cockpit" / files[i]), Fetched(files[i], serials[i]));

  for (std::size_t i = 0; i < files.size(); ++i) Saved("cockpit/" + files[i], Image(static_cast<int>(i) + 5));
  // Stored from the folder to the boards, and from the folder to itself as the boards.
  for (const std::string& boards : {Boards(), "--simulate=" + Out()}) {
    SCOPED_TRACE(boards);
    const RunResult stored = Run({boards, "store", "--all", Out()});
    EXPECT_EQ(stored.code, 0) << stored.err;
    EXPECT_FALSE(Has(stored.err, "no file") || Has(stored.err, "no board")) << stored.err;
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(Loaded((dir_ / "boards" / files[i]).string()), Image(static_cast<int>(i) + 5)) << files[i];
}

// A serial too long for a file's name: fetch --all saves it under the cut name with its record,
// and the folder, as the boards or as what is stored, knows the board by that record.
TEST_F(CliCockpit, ASerialCutInTheNameComesBackWholeFromTheRecord) {
  std::string serial;
  for (int i = 0; i < 26; ++i) serial += "\xE2\x9C\x88";  // "✈"
  fs::remove_all(dir_ / "boards");
  fs::create_directories(dir_ / "boards");
  Saved("boards/" + UncutSerialFileName(serial) + ".xml", Image(0));

  const RunResult fetched = Run({Boards(), "fetch", "--all", Out()});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  const fs::path cut = dir_ / "cockpit" / (SerialFileName(serial) + ".xml");
  ASSERT_TRUE(IsCutSerialFileName(SerialFileName(serial)));
  EXPECT_EQ(ReadText(cut), Fetched(UncutSerialFileName(serial) + ".xml", serial));

  const RunResult listed = Run({"--simulate=" + Out(), "list"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out + listed.err, std::string(FirstSerialCharacters(serial, 15)) + "\n");

  ASSERT_TRUE(SaveConfigFile(cut, Image(5), {}, BoardRecordOf(serial)).ok);
  // Stored onto the folder itself as the boards, the record fits only a board with the whole serial.
  for (const std::string& boards : {Boards(), "--simulate=" + Out()}) {
    SCOPED_TRACE(boards);
    const RunResult stored = Run({boards, "store", "--all", Out()});
    EXPECT_EQ(stored.code, 0) << stored.err;
  }
  EXPECT_EQ(Loaded((dir_ / "boards" / (UncutSerialFileName(serial) + ".xml")).string()), Image(5));
  // A record that is not this name's serial is not trusted: the board is not started.
  ASSERT_TRUE(SaveConfigFile(cut, Image(5), {}, BoardRecordOf(serial + "X")).ok);
  EXPECT_TRUE(Has(Run({"--simulate=" + Out(), "list"}).err, "cut to fit"));
}

// A file whose name the encoding never makes is no board's: named once, with what is wrong with
// its name, whether the folder is also the boards or not.
TEST_F(CliCockpit, AFileNamedOutsideTheEncodingIsNamedOnceWithWhy) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  const std::pair<std::string, std::string> cases[] = {
      {"BRD 1.xml", "' ' must be written %20"},
      {"a.b.xml", "'.' must be written %2E"},
      {"%41LPHA.xml", "'%41' must be written 'A'"},
      {"%zz.xml", "'%zz' is not % and two hex digits in capitals"},
      {"%2.xml", "'%2' is not % and two hex digits in capitals"},
      {"%C3.xml", "the bytes of its %XX are not UTF-8"},
      {"K\xC3\xBChler.xml", "'\xC3\xBC' must be written %C3%BC"},
      {"R\xE2\x80\xAEL.xml", "'\\u202E' must be written %E2%80%AE"},
#ifndef _WIN32  // Windows' names are UTF-16: no name holds a byte that is not UTF-8
      {"\xFF.xml", "byte 0xFF must be written %FF"},
#endif
  };
  for (const auto& [name, why] : cases) {
    SCOPED_TRACE(name);
    const std::string file = Saved("cockpit/" + name, Image(9));
    for (const auto& [boards, ending] : {std::pair<std::string, std::string>{Boards(), "; nothing stored\n"},
                                         {"--simulate=" + Out(), "; board not started\n"}}) {
      SCOPED_TRACE(boards);
      const RunResult stored = Run({boards, "store", "--all", Out()});
      EXPECT_EQ(stored.code, 1);
      EXPECT_EQ(Count(stored.err, name), 1) << stored.err;
      EXPECT_TRUE(Has(stored.err, file + ": name not as fetch --all writes a serial: " + why + ending)) << stored.err;
      EXPECT_FALSE(Has(stored.err, "no file") || Has(stored.err, "no board")) << stored.err;
    }
    fs::remove(file);
  }
}

// Beyond 16 boards the rest are left out of every --all, and each command says so and fails.
TEST_F(CliCockpit, BoardsBeyondSixteenAreLeftOutAndFailTheCommand) {
  fs::remove_all(dir_ / "boards");
  fs::create_directories(dir_ / "boards");
  for (int k = 10; k < 21; ++k) Saved("boards/M" + std::to_string(k) + ".xml", SampleImage());
  for (int k = 21; k < 31; ++k) Saved("boards/M" + std::to_string(k) + ".xml", SampleImage());
  const RunResult fetched = Run({Boards(), "fetch", "--all", Out()});
  EXPECT_EQ(fetched.code, 1);
  for (int k = 10; k < 31; ++k) {
    const std::string serial = "M" + std::to_string(k);
    EXPECT_EQ(fs::exists(dir_ / "cockpit" / (serial + ".xml")), k < 26) << serial;
    EXPECT_EQ(Has(fetched.err, serial + ": left out (more than 16 attached); not saved\n"), k >= 26) << serial;
  }

  const RunResult sheet = Run({Boards(), "show", "--format=csv", "--all"});
  EXPECT_EQ(sheet.code, 1);
  EXPECT_TRUE(Has(sheet.out, "M25,")) << "the sheet of the boards listed is made";
  EXPECT_FALSE(Has(sheet.out, "M26,"));

  for (int k = 26; k < 31; ++k) Saved("cockpit/M" + std::to_string(k) + ".xml", InitialImage());
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(stored.code, 1);
  for (int k = 26; k < 31; ++k) {
    const std::string serial = "M" + std::to_string(k);
    EXPECT_TRUE(Has(stored.err, serial + ": left out (more than 16 attached); " + Native("cockpit/" + serial + ".xml") +
                                    " not stored\n"))
        << stored.err;
    EXPECT_EQ(Loaded((dir_ / "boards" / (serial + ".xml")).string()), SampleImage());
  }
  EXPECT_FALSE(Has(stored.err, "no board attached")) << stored.err;

  for (int k = 26; k < 31; ++k) fs::remove(dir_ / "cockpit" / ("M" + std::to_string(k) + ".xml"));
  const RunResult withoutFiles = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(withoutFiles.code, 1) << "a board left out fails the command also when it has no file";
  EXPECT_TRUE(Has(withoutFiles.err, "M26: left out (more than 16 attached); not stored\n")) << withoutFiles.err;
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// A sheet is of every board it names, or it is no sheet: a board in use by another program
// fails the command, whichever way it was named.
TEST_F(CliCockpit, ASheetWithABoardNotReadFails) {
  const int lock = ::open((dir_ / "boards/.GAMMA.xml.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const std::vector<std::vector<std::string>> cases = {
      {"show", "--format=html", "--all"},
      {"show", "--format=csv", "--all"},
      {"show", "--format=csv", "--board", "--serial=GAMMA"},
      {"show", "--format=html", "board:ALPHA", "board:GAMMA"},
      {"show", "--board", "--serial=GAMMA"},
  };
  // All at once: each waits out the lock before it gives up.
  std::string command;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string run = std::string(RVX51_CLI) + " " + Quoted(Boards());
    for (const std::string& arg : cases[i]) run += " " + Quoted(arg);
    const std::string k = std::to_string(i);
    command += "( " + run + " >" + Quoted((dir_ / ("out" + k)).string()) + " 2>" +
               Quoted((dir_ / ("err" + k)).string()) + "; echo $? >" + Quoted((dir_ / ("code" + k)).string()) + " ) & ";
  }
  ASSERT_EQ(std::system((command + "wait").c_str()), 0);
  ::close(lock);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(cases[i]));
    const std::string k = std::to_string(i);
    EXPECT_EQ(ReadText(dir_ / ("code" + k)), "1\n");
    EXPECT_EQ(ReadText(dir_ / ("out" + k)), "");
    EXPECT_TRUE(Has(ReadText(dir_ / ("err" + k)), "Board is in use by another program: nothing read\n"))
        << ReadText(dir_ / ("err" + k));
  }
}
#endif

// board: alone is for the only board; with several, the ways to name each are offered.
TEST_F(CliCockpit, BoardWithSeveralAttachedNamesThemAll) {
  const std::string file = Saved("panel.xml", Image(0));
  const std::string names = "3 boards attached; name one: board:ALPHA, board:BRD 1, board:GAMMA\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"diff", "board:", file}, names},
      {{"diff", file, "board:"}, names},
      {{"show", "--format=csv", "board:"}, names + "Try 'rvx51-cli --help' for more information.\n"},
  };
  for (const auto& [command, err] : cases) {
    SCOPED_TRACE(testing::PrintToString(command));
    std::vector<std::string> args{Boards()};
    args.insert(args.end(), command.begin(), command.end());
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, err);
  }
}

TEST_F(CliCockpit, AllTakesNoSerial) {
  for (const char* command : {"fetch", "store"}) {
    const RunResult result = Run({Boards(), command, "--all", "--serial=ALPHA", Out()});
    EXPECT_EQ(result.code, 2) << command;
  }
}

#ifdef _WIN32
// The board held by another program (its named mutex, as every program of ours takes it), named
// by another spelling of the same file: the command waits it out, reads nothing and fails,
// whichever way the board was named; no lock file is left in the folder.
TEST_F(CliCockpit, ABoardHeldByAnotherProgramIsNotRead) {
  std::wstring other = (dir_ / "boards/./GAMMA.xml").wstring();
  for (wchar_t& c : other) c = static_cast<wchar_t>(std::towlower(c));
  HANDLE lock = CreateMutexW(nullptr, TRUE, Wide(SimulatedBoardMutexName(Utf8FromWide(other))).c_str());
  ASSERT_NE(lock, nullptr);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", "--format=csv", "--all"}, {"show", "--board", "--serial=GAMMA"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<std::string> command{Boards()};
    command.insert(command.end(), args.begin(), args.end());
    const RunResult result = Run(command);
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(Has(result.err, "Board is in use by another program: nothing read")) << result.err;
  }
  ReleaseMutex(lock);
  CloseHandle(lock);
  const RunResult freed = Run({Boards(), "show", "--board", "--serial=GAMMA"});
  EXPECT_EQ(freed.code, 0) << freed.err;
  ASSERT_EQ(Run({Boards(), "store", "--all", (dir_ / "boards").string()}).code, 0);
  for (const auto& entry : fs::directory_iterator(dir_ / "boards"))
    EXPECT_FALSE(entry.path().extension() == ".lock") << entry.path();
}
#endif

}  // namespace
}  // namespace rvx51
