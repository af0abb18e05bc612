/*
 * Runs the command-line tool on simulated boards, which are XML files in the test's folder, and
 * checks its exit code, its output and error streams and the files it leaves. The cases cover
 * listing, fetching, storing, showing and backups, with names from plain ASCII to control
 * characters. A test writes board and configuration files, runs the tool, then loads the files
 * again or compares their text, so a change the tool does not report is seen too. State passes
 * between runs through these files and the backups folder, so the order of runs within a test
 * matters. Tests that need POSIX shells, links or users are left out on Windows.
 */
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "device/usb_backend.h"
#include "files/backups.h"
#include "support/backups_in.h"

namespace rvx51 {
namespace {

// The tool on simulated boards, each kept in a file of the test's folder.
class CliBoards : public Cli {
 protected:
  // "@name" anywhere in an argument stands for the folder's file of that name.
  RunResult RunIn(std::vector<std::string> args) {
    for (auto& arg : args) {
      // Replaces the first @ of an argument, so an argument can name one file this way. Joining
      // the folder with an empty name leaves a separator at its end: "--simulate=@alpha.xml"
      // becomes "--simulate=", the folder, a separator and "alpha.xml". An argument without @
      // passes unchanged, which lets full paths and short names stand side by side in one call.
      if (const auto at = arg.find('@'); at != arg.npos) arg.replace(at, 1, (dir_ / "").string());
    }
    return Run(args);
  }
  std::string Path(const std::string& name) const { return Native(name); }
  // Gives the path of a file that exists but holds no configuration. Named by --simulate it makes
  // no board; given to store it fails at its first character.
  std::string Junk() { return Written("junk.xml", "not XML"); }
};

// An empty part is found in any text, so a case that expects "" through this function puts no
// demand on the stream.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

ConfigImage Factory() {
  ConfigImage image = InitialImage();
  image.configuration[ConfigByte::FirmwareHigh] = 30;
  image.configuration[ConfigByte::FirmwareLow] = 0;
  image.configuration[ConfigByte::KeystrokeLength] = 10;
  image.configuration[ConfigByte::KeystrokePause] = 5;
  image.configuration[ConfigByte::AutorepeatRate] = 10;
  return image;
}

TEST_F(CliBoards, ListPrintsOneSerialPerLine) {
  // The junk file must be there before the loop, since the cases refer to it by name. alpha.xml
  // and beta.xml are not written beforehand: a simulated board needs no file to start from.
  Junk();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;  // contained in the error stream
  };
  // The option is taken with = or as two arguments, before or after the command, and more than
  // once. A serial is cut to 15 characters in the list: a-rather-long-board-name gives
  // a-rather-long-b. A file that is no configuration is reported but does not hide the good board
  // beside it; list fails when no board is left.
  const Case cases[] = {
      {{"--simulate=@alpha.xml", "list"}, 0, "alpha\n", ""},
      {{"--simulate", "@alpha.xml", "--simulate=@beta.xml", "list"}, 0, "alpha\nbeta\n", ""},
      {{"list", "--simulate=@alpha.xml"}, 0, "alpha\n", ""},
      {{"--simulate=@a-rather-long-board-name.xml", "list"}, 0, "a-rather-long-b\n", ""},
      {{"--simulate=@alpha.xml", "--simulate=@beta.xml", "list", "--serial", "beta"}, 0, "beta\n", ""},
      {{"--simulate=@alpha.xml", "list", "--serial=gamma"}, 1, "", "No board with serial gamma\n"},
      {{"--simulate=@junk.xml", "--simulate=@alpha.xml", "list"}, 0, "alpha\n", "junk.xml: not a configuration file"},
      {{"--simulate=@junk.xml", "list"}, 1, "", "not a configuration file"},
      {{"--simulate=@junk.xml", "list"}, 1, "", "\nNo device(s) present\nA board plugged in but not listed: "},
  };
  for (const auto& [args, code, out, err] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = RunIn(args);
    EXPECT_EQ(result.code, code);
    EXPECT_EQ(result.out, out);
    // An empty expectation here means an empty error stream; a text needs only to be contained in
    // it.
    EXPECT_TRUE(err.empty() ? result.err.empty() : Contains(result.err, err)) << result.err;
  }
  // Being refused as a board must not cost the file its contents, whereas a missing file would
  // have been filled with factory contents.
  EXPECT_EQ(ReadText(Path("junk.xml")), "not XML");
}

TEST_F(CliBoards, FetchSavesTheBoardsMemory) {
  Saved("sample.xml", SampleImage());
  // fresh.xml is not written by the test, so its run shows what a new board starts with;
  // sample.xml shows that an existing file is taken as it is.
  const std::pair<const char*, ConfigImage> cases[] = {
      {"fresh.xml", Factory()},  // created with factory contents: timing set, firmware 3.0.0.0
      {"sample.xml", SampleImage()},
  };
  for (const auto& [board, expected] : cases) {
    SCOPED_TRACE(board);
    const RunResult result = RunIn({std::string("--simulate=@") + board, "fetch", "@out.xml"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Configuration upload complete\n");
    const ConfigImage fetched = Loaded(Path("out.xml"));
    EXPECT_EQ(fetched, expected);
    // The first comparison could hold while the board's file lacked the contents; this one shows
    // that the new board was written to its file as well. In the second case out.xml already
    // exists from the first and has to be replaced.
    EXPECT_EQ(fetched, Loaded(Path(board)));
  }
}

// A name in any script, as a board and as a file: given in UTF-8 on Linux, as UTF-16 arguments
// on Windows, printed back in UTF-8.
TEST_F(CliBoards, NamesInAnyScriptAreBoardsAndFiles) {
  const std::string board = Saved("Cockpit \u2708.xml", SampleImage());
  // The fetch creates this file, so the name goes out through the tool's own saving before show
  // and store read it back.
  const std::string file = Utf8OfPath(dir_ / PathFromUtf8("\u00dcbung \u2708.xml"));
  const RunResult fetched = Run({"--simulate=" + board, "fetch", file});
  EXPECT_EQ(fetched.code, 0) << fetched.err;
  EXPECT_EQ(Loaded(file), SampleImage());
  const RunResult listed = Run({"--simulate=" + board, "list"});
  EXPECT_EQ(listed.out, "Cockpit \u2708\n");
  const RunResult shown = Run({"show", file});
  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_TRUE(Contains(shown.out, "ctl+Esc")) << shown.out;
  // This file does not exist. The failure message must carry its name intact, umlaut included.
  const RunResult missing = Run({"show", Utf8OfPath(dir_ / PathFromUtf8("\u00dcbung 2.xml"))});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(Contains(missing.err, Utf8OfPath(dir_ / PathFromUtf8("\u00dcbung 2.xml")))) << missing.err;
  const RunResult stored = Run({"--simulate=" + board, "store", file});
  EXPECT_EQ(stored.code, 0) << stored.err;
}

#ifdef _WIN32
// Without --simulate the tool goes to USB. Where the system's HID interfaces cannot be used, it
// says so, not "No device(s) present".
TEST_F(CliBoards, WithoutTheHidLibraryTheToolSaysWhy) {
  // The backend, asked within the test itself, decides which first line to expect: its own text
  // when the HID interfaces cannot be used, null when they can. In the second case the test counts
  // on no board being plugged in, as list has to fail either way.
  const char* unavailable = UsbBackend()->Unavailable();
  const RunResult listed = Run({"list"});
  EXPECT_EQ(listed.code, 1);
  EXPECT_TRUE(listed.err.starts_with(std::string(unavailable != nullptr ? unavailable : "No device(s) present") + "\n"))
      << listed.err;
}
#endif

TEST_F(CliBoards, StoreThenFetchGivesTheFileBackButTheBoardKeepsItsFirmware) {
  const auto file = Saved("sample.xml", SampleImage());
  ConfigImage expected = SampleImage();
  expected.configuration[ConfigByte::FirmwareHigh] = 30;
  expected.configuration[ConfigByte::FirmwareLow] = 0;

  const RunResult stored = RunIn({"--simulate=@board.xml", "store", file});
  EXPECT_EQ(stored.code, 0);
  EXPECT_TRUE(stored.err.starts_with("Backup of the board before the store: ")) << stored.err;
  // With the path's .xml directly before the line feed, no note about an earlier backup can stand
  // there: this board had none.
  EXPECT_TRUE(stored.err.ends_with(".xml\nConfiguration download complete\n")) << stored.err;
  EXPECT_EQ(Loaded(Path("board.xml")), expected);

  const RunResult fetched = RunIn({"--simulate=@board.xml", "fetch", "@back.xml"});
  EXPECT_EQ(fetched.code, 0);
  // The fetch is a run of its own, so what it returns has come through the board's file and not
  // from memory of the store.
  EXPECT_EQ(Loaded(Path("back.xml")), expected);
}

// Names beyond ASCII go through whole, as UTF-8 from the command line to the system's calls and
// back: a board file's name is the board's serial, and a file the core saved under such a name
// is stored, fetched and named in a refusal as given.
TEST_F(CliBoards, NamesBeyondAsciiGoThroughWhole) {
  // The board starts with factory contents, so the later check that it differs from them shows
  // that the store arrived.
  const std::string board = Saved("\u00DCbung \u2708.xml", Factory());
  EXPECT_EQ(RunIn({"--simulate=@\u00DCbung \u2708.xml", "list"}).out, "\u00DCbung \u2708\n");
  const std::string file = Saved("Flug \u2708 Plan.xml", SampleImage());
  const RunResult stored = RunIn({"--simulate=@\u00DCbung \u2708.xml", "store", "--serial", "\u00DCbung \u2708", file});
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_NE(Loaded(board), Factory());
  const RunResult fetched = RunIn({"--simulate=@\u00DCbung \u2708.xml", "fetch", "@Zur\u00FCck \u2708.xml"});
  EXPECT_EQ(fetched.code, 0) << fetched.err;
  // Compared with the board and not with the sample, because the board kept its own firmware
  // bytes, 30 and 0 where the sample has 31 and 20.
  EXPECT_EQ(Loaded(Path("Zur\u00FCck \u2708.xml")), Loaded(board));
  EXPECT_EQ(RunIn({"show", "@Fehlt \u2708.xml"}).err,
            "Can't load file: " + Path("Fehlt \u2708.xml") + ": No such file or directory\n");
}

TEST_F(CliBoards, StoreOfABadFileWritesNothing) {
  Saved("board.xml", SampleImage());
  const std::string before = ReadText(Path("board.xml"));
  // Each file fails at another stage: parsing, opening, the number of elements, what follows the
  // last group, and the content of one element. In mixed.xml element c40 becomes 25, a comment and
  // 999; a reader that stopped at the comment would take a valid 25, so the whole element has to
  // be refused. missing.xml is a path with nothing behind it.
  const std::pair<std::string, std::string> cases[] = {
      {Junk(), "Can't load file: " + Path("junk.xml") + ": line 1, column 1: syntax error\n"},
      {Path("missing.xml"), "Can't load file: " + Path("missing.xml") + ": No such file or directory\n"},
      {Written("short.xml", "<Arrays><Configuration><c0>1</c0></Configuration></Arrays>"),
       "Incorrect number of elements in node 'Configuration': " + Path("short.xml") + "\n"},
      {Written("tail.xml", std::regex_replace(ReadText(Path("board.xml")), std::regex("</Arrays>"),
                                              "  <!-- kept by hand -->\n</Arrays>")),
       "Can't find node 'Configuration' in file: " + Path("tail.xml") +
           ": a comment after UsageID, where the file must end\n"},
      {Written("mixed.xml",
               std::regex_replace(ReadText(Path("board.xml")), std::regex("<c40>\\d+"), "<c40>25<!--x-->999")),
       "Can't load file: " + Path("mixed.xml") + ": element c40 holds a comment, not only a number from 0 to 255\n"},
  };
  for (const auto& [file, text] : cases) {
    SCOPED_TRACE(file);
    const RunResult result = RunIn({"--simulate=@board.xml", "store", file});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, text);
    // The text is compared, not the loaded image, so even writing the same values again in another
    // layout would show.
    EXPECT_EQ(ReadText(Path("board.xml")), before);
  }
}

TEST_F(CliBoards, ShowBoardPrintsWhatShowFilePrints) {
  const auto file = Saved("sample.xml", SampleImage());
  // One round without options and one with --raw, since the two forms print the firmware
  // differently.
  for (const auto& form : {std::vector<std::string>{}, std::vector<std::string>{"--raw"}}) {
    std::vector<std::string> fromFile{"show", file};
    std::vector<std::string> fromBoard{"--simulate=@sample.xml", "show", "--board"};
    fromFile.insert(fromFile.end(), form.begin(), form.end());
    fromBoard.insert(fromBoard.end(), form.begin(), form.end());
    const RunResult expected = RunIn(fromFile);
    const RunResult result = RunIn(fromBoard);
    EXPECT_EQ(result.code, 0);
    // The status line of reading the board goes to the error stream, which is why the output can
    // match that of the file exactly.
    EXPECT_EQ(result.err, "Configuration upload complete\n");
    EXPECT_EQ(result.out, expected.out);
    EXPECT_TRUE(Contains(result.out, "3.1.2.0") || Contains(result.out, " 31 20 ")) << result.out;
  }
}

TEST_F(CliBoards, WithTwoBoardsSerialPicksOneAndIsRequired) {
  // The two boards and the file to store hold three different images, so the contents alone tell
  // which board was read or written.
  Saved("alpha.xml", SampleImage());
  Saved("beta.xml", Factory());
  const auto file = Saved("new.xml", InitialImage());
  const std::string alpha = ReadText(Path("alpha.xml"));
  const std::string beta = ReadText(Path("beta.xml"));
  const std::vector<std::string> boards{"--simulate=@alpha.xml", "--simulate=@beta.xml"};
  struct Case {
    std::vector<std::string> command;
    int code;
    std::string err;  // contained in the error stream
  };
  const std::string pick = "2 boards attached; pick one with --serial:\n  alpha\n  beta\n";
  // Leaving the choice open is a usage error, code 2, and lists the boards to pick from; a serial
  // that no board has is a failure, code 1. The last case asks for alph: the beginning of a serial
  // must not select alpha.
  const Case refused[] = {
      {{"fetch", "@out.xml"}, 2, pick},
      {{"store", file}, 2, pick},
      {{"show", "--board"}, 2, pick},
      {{"fetch", "--serial", "gamma", "@out.xml"}, 1, "No board with serial gamma\n"},
      {{"store", "--serial=gamma", file}, 1, "No board with serial gamma\n"},
      {{"show", "--board", "--serial", "gamma"}, 1, "No board with serial gamma\n"},
      {{"fetch", "--serial", "alph", "@out.xml"}, 1, "No board with serial alph\n"},
  };
  for (const auto& [command, code, err] : refused) {
    SCOPED_TRACE(testing::PrintToString(command));
    std::vector<std::string> args = boards;
    args.insert(args.end(), command.begin(), command.end());
    const RunResult result = RunIn(args);
    EXPECT_EQ(result.code, code);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(Contains(result.err, err)) << result.err;
    // The refusal has to come before the output file is created and before either board is
    // touched.
    EXPECT_FALSE(fs::exists(Path("out.xml")));
    EXPECT_EQ(ReadText(Path("alpha.xml")), alpha);
    EXPECT_EQ(ReadText(Path("beta.xml")), beta);
  }

  // alpha is listed first, so picking it means leaving the board the enumeration selected.
  const std::pair<std::vector<std::string>, ConfigImage> fetches[] = {
      {{"fetch", "--serial", "alpha", "@out.xml"}, SampleImage()},
      {{"--serial=beta", "fetch", "@out.xml"}, Factory()},
  };
  for (const auto& [command, expected] : fetches) {
    SCOPED_TRACE(testing::PrintToString(command));
    std::vector<std::string> args = boards;
    args.insert(args.end(), command.begin(), command.end());
    EXPECT_EQ(RunIn(args).code, 0);
    EXPECT_EQ(Loaded(Path("out.xml")), expected);
  }

  std::vector<std::string> store = boards;
  store.insert(store.end(), {"store", "--serial", "alpha", file});
  EXPECT_EQ(RunIn(store).code, 0);
  // What alpha must hold now: the stored file's bytes except for the firmware, which stays the
  // sample's 31 and 20.
  ConfigImage stored = InitialImage();
  stored.configuration[ConfigByte::FirmwareHigh] = 31;  // alpha's own firmware 3.1.2.0
  stored.configuration[ConfigByte::FirmwareLow] = 20;
  EXPECT_EQ(Loaded(Path("alpha.xml")), stored);
  // beta's text is unchanged after the fetches and the store, so picking alpha for a write did not
  // reach the other board.
  EXPECT_EQ(ReadText(Path("beta.xml")), beta);
}

// Where to look, after the unchanged first line.
constexpr const char* kNoDeviceHint =
    "A board plugged in but not listed: on Linux, see the udev rule in the README (docs/linux.md); "
    "without a board, --simulate=FILE makes one";

TEST_F(CliBoards, WithoutABoardEveryBoardCommandFails) {
  const auto file = Saved("new.xml", InitialImage());
  const auto junk = Junk();
  for (const auto& command : {std::vector<std::string>{"fetch", "@out.xml"},
                              {"store", file},
                              {"show", "--board"},
                              {"list"},
                              {"fetch", "--serial", "alpha", "@out.xml"}}) {
    SCOPED_TRACE(testing::PrintToString(command));
    // A file that gives no board keeps the run on simulated boards. Without --simulate the tool
    // would look at USB, and the result would depend on what is plugged in.
    std::vector<std::string> args{"--simulate=" + junk};
    args.insert(args.end(), command.begin(), command.end());
    const RunResult result = RunIn(args);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    // Only the end is compared because a line about the junk file comes first. The same ending is
    // expected with --serial alpha: having no board at all is reported ahead of a serial that was
    // not found.
    EXPECT_TRUE(result.err.ends_with("\nNo device(s) present\n" + std::string(kNoDeviceHint) + "\n")) << result.err;
    EXPECT_FALSE(fs::exists(Path("out.xml")));
  }
}

TEST_F(CliBoards, AUsageErrorTouchesNoBoard) {
  const auto file = Saved("sample.xml", SampleImage());
  // The cases are contradictory, missing, repeated or misplaced arguments. --raw is refused before
  // the command, although --serial and --simulate are taken there. --serial with show needs
  // --board, since a file has no board to pick, and the last two cases give no command.
  const std::vector<std::string> cases[] = {
      {"--simulate=@board.xml", "show", "--board", file},
      {"--simulate=@board.xml", "show", file, "--serial", "board"},
      {"--simulate=@board.xml", "show", "--board", "--serial"},
      {"--simulate=@board.xml", "fetch"},
      {"--simulate=@board.xml", "store", file, file},
      {"--simulate=@board.xml", "list", file},
      {"--simulate=@board.xml", "--serial=a", "--serial=b", "list"},
      {"--simulate=@board.xml", "--raw", "show", file},
      {"--simulate=@board.xml"},
      {"--simulate"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = RunIn(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.ends_with("\nTry 'rvx51-cli --help' for more information.\n")) << result.err;
    // The hint to --help stands in for the full usage text, which would push the actual complaint
    // out of sight.
    EXPECT_FALSE(Contains(result.err, "usage:")) << result.err;
    // board.xml is not made beforehand, and simulating it would create it. Its absence shows that
    // the arguments were refused before a board was opened.
    EXPECT_FALSE(fs::exists(Path("board.xml")));
  }
}

// The line feed after a command's form pins the form to its very end. The two spaces after an
// option find its entry in the list of options; in the forms an option is followed by one space or
// a bracket.
TEST_F(CliBoards, HelpNamesEveryCommandAndOption) {
  const RunResult result = Run({"--help"});
  EXPECT_EQ(result.code, 0);
  for (const char* expected :
       {"show [--raw] --board [--serial S]\n", "list [--serial S]\n", "fetch [--serial S] FILE\n",
        "fetch --all [--replace] DIR\n", "store [--serial S] [--any-board] FILE\n", "store --all [--any-board] DIR\n",
        "restore [--serial S] [--any-board] BACKUP\n", "--simulate=FILE  ", "--serial=S  ", "--board  ",
        "--any-board  ", "--replace  "}) {
    EXPECT_TRUE(Contains(result.out, expected)) << expected << " missing from\n" << result.out;
  }
}

// A file without groups changes nothing in the window's Load; stored, it must not either.
TEST_F(CliBoards, StoreOfAFileWithoutGroupsKeepsEveryByteOfTheBoard) {
  ConfigImage full = SampleImage();
  // Gives a byte its position plus one, so index 0 holds 1 and index 4 holds 5. Neighbours differ
  // and the first bytes are not zero, so a byte that was cleared or shifted by the store would
  // show.
  for (auto& b : full.usageId) b = static_cast<Byte>(&b - full.usageId.data() + 1);
  for (const auto& text : {"<Arrays/>", "<Arrays>\n   \n\t</Arrays>"}) {
    SCOPED_TRACE(text);
    // Writes the same contents for both rounds. That is what lets the second store find its newest
    // backup still matching the board.
    Saved("board.xml", full);
    const std::string before = ReadText(Path("board.xml"));
    const RunResult result = RunIn({"--simulate=@board.xml", "store", Written("empty.xml", text)});
    EXPECT_EQ(result.code, 0);
    // The second time the board still holds what the first one backed up.
    const bool again = std::string_view(text) != "<Arrays/>";
    EXPECT_TRUE(result.err.ends_with(again ? ".xml (the board still held it)\nConfiguration download complete\n"
                                           : ".xml\nConfiguration download complete\n"))
        << result.err;
    EXPECT_EQ(ReadText(Path("board.xml")), before);
  }
}

// The board's configuration before each store is kept, and storing the backup puts it back.
TEST_F(CliBoards, StoreLeavesABackupThatStoreRestores) {
  Saved("board.xml", SampleImage());
  const std::string before = ReadText(Path("board.xml"));
  const RunResult stored = RunIn({"--simulate=@board.xml", "store", Saved("new.xml", InitialImage())});
  ASSERT_EQ(stored.code, 0) << stored.err;
  const std::vector<Backup> backups = test::BackupsIn(SimulatedBackups());
  ASSERT_EQ(backups.size(), 1u);
  // Run without --simulate, the listing covers the real boards' folder. The backup just made for
  // the simulated board must not turn up there.
  EXPECT_EQ(RunIn({"backups"}).out, "") << "a simulated board's backups are apart from the real boards'";
  EXPECT_EQ(stored.out, "");
  EXPECT_EQ(stored.err,
            "Backup of the board before the store: " + backups[0].path + "\nConfiguration download complete\n");
  // The lower-case letters of the serial are written as a percent sign and their ASCII code in
  // hexadecimal: b is 62 and o is 6F, so the serial board gives this beginning.
  EXPECT_TRUE(Utf8OfPath(PathFromUtf8(backups[0].path).filename()).starts_with("%62%6F%61%72%64-")) << backups[0].path;
  // The backup must hold what was on the board before the store, not what the store brought.
  EXPECT_EQ(Loaded(backups[0].path), SampleImage());
  EXPECT_NE(ReadText(Path("board.xml")), before);

  const RunResult listed = RunIn({"--simulate=@board.xml", "backups"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, backups[0].path + "\n");
  EXPECT_EQ(RunIn({"--simulate=@board.xml", "backups", "--serial", "board"}).out, listed.out);
  // A serial without backups gives an empty list.
  EXPECT_EQ(RunIn({"--simulate=@board.xml", "backups", "--serial", "other"}).out, "");

  const RunResult restored = RunIn({"--simulate=@board.xml", "store", backups[0].path});
  EXPECT_EQ(restored.code, 0);
  // The text matches to the last character, firmware included, because the backup came from this
  // same board.
  EXPECT_EQ(ReadText(Path("board.xml")), before);
  // The restore was a store too: its backup is the newest.
  const std::vector<Backup> after = test::BackupsIn(SimulatedBackups());
  ASSERT_EQ(after.size(), 2u);
  // The newest comes first: after[0] is the backup the restoring store made, after[1] the one it
  // restored from.
  EXPECT_EQ(RunIn({"--simulate=@board.xml", "backups"}).out, after[0].path + "\n" + after[1].path + "\n");
  // Before the restore the board held the initial image with its own firmware bytes. The newest
  // backup must hold exactly that, so the restore can itself be undone.
  ConfigImage overwritten = InitialImage();
  overwritten.configuration[ConfigByte::FirmwareHigh] = 31;  // the board keeps its firmware 3.1.2.0
  overwritten.configuration[ConfigByte::FirmwareLow] = 20;
  EXPECT_EQ(Loaded(after[0].path), overwritten);
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
TEST_F(CliBoards, WithoutAPlaceForTheBackupNothingIsStored) {
  Saved("board.xml", SampleImage());
  const std::string before = ReadText(Path("board.xml"));
  const auto file = Saved("new.xml", InitialImage());
  // A file where the backup folder should be.
  Written("blocked", "");
  // The part of the path that sets simulated boards apart, cut out by dropping the length of the
  // backups folder from the front. The cases below move the root through the environment and need
  // this part to build the path they expect.
  const std::string apart = SimulatedBackups().substr(BackupFolder().size());
  // The values are command prefixes that change the environment of the tool alone. With both
  // variables gone, or both relative, there is no place at all; with blocked, a plain file stands
  // where a folder is needed, and the system's reason is passed on.
  const std::pair<std::string, std::string> cases[] = {
      {"env -u XDG_STATE_HOME -u HOME", "No place for a backup (set HOME or XDG_STATE_HOME): nothing stored\n"},
      // Relative values would put backups wherever the tool was started.
      {"env XDG_STATE_HOME=state HOME=home", "No place for a backup (set HOME or XDG_STATE_HOME): nothing stored\n"},
      {"env XDG_STATE_HOME=" + Path("blocked"),
       "Can't save a backup in " + Path("blocked") + "/rvx51/backups" + apart + ": Not a directory: nothing stored\n"},
  };
  for (const auto& [env, err] : cases) {
    SCOPED_TRACE(env);
    const RunResult result = Run({"--simulate=" + Path("board.xml"), "store", file}, env);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(ReadText(Path("board.xml")), before);
  }
  // Here the listing fails instead of printing nothing, since an empty list would claim that no
  // backups exist. A known place whose folder is merely not there yet counts as empty.
  for (const char* env : {"env -u XDG_STATE_HOME -u HOME", "env XDG_STATE_HOME=state HOME=home"}) {
    const RunResult listed = Run({"backups"}, env);
    EXPECT_EQ(listed.code, 1);
    EXPECT_EQ(listed.err, "No place for a backup (set HOME or XDG_STATE_HOME)\n");
  }
  EXPECT_FALSE(fs::exists(Path("state")));
  // Has to come before the next run, which uses this very path as HOME and creates folders in it.
  EXPECT_FALSE(fs::exists(Path("home")));
  // Without XDG_STATE_HOME the backups go under HOME.
  const RunResult home =
      Run({"--simulate=" + Path("board.xml"), "store", file}, "env -u XDG_STATE_HOME HOME=" + Path("home"));
  EXPECT_EQ(home.code, 0) << home.err;
  // With HOME set, the backups go to .local/state below it, followed by the same path as under
  // XDG_STATE_HOME.
  EXPECT_EQ(test::BackupsIn(Path("home/.local/state/rvx51/backups") + apart).size(), 1u);
}
#endif

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// Eight stores at once to one board: one after the other, each result either on the board
// (the last) or in the backup the next store took; the first configuration backed up too.
TEST_F(CliBoards, ConcurrentStoresFromSeveralProgramsLoseNothing) {
  constexpr int kStores = 8;
  ConfigImage first = SampleImage();
  Saved("board.xml", first);
  std::string command;
  for (int k = 1; k <= kStores; ++k) {
    ConfigImage image = SampleImage();
    // One byte marks which store an image came from, 1 to 8; the rest equals the sample.
    image.usageId[100] = static_cast<Byte>(k);
    const std::string file = Saved("store" + std::to_string(k) + ".xml", image);
    // Builds one background subshell per store. Its exit code goes to a file because the shell's
    // wait without operands returns 0 whatever the jobs returned, and its error stream goes to
    // another file, shown when a code is not 0.
    command += "( " + std::string(RVX51_CLI) + " --simulate=" + Quoted(Path("board.xml")) + " store " + Quoted(file) +
               " 2>" + Quoted(Path("err" + std::to_string(k))) + "; echo $? >" +
               Quoted(Path("code" + std::to_string(k))) + " ) & ";
  }
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int k = 1; k <= kStores; ++k) {
    EXPECT_EQ(ReadText(Path("code" + std::to_string(k))), "0\n") << ReadText(Path("err" + std::to_string(k)));
  }
  // Eight backups and the board make nine marks: the sample's own and 1 to 8. If store 3 ran first
  // and 5 next, the backups would hold the sample's mark and 3, with 5 on the board. The order is
  // open, so only the collection is compared; two stores that overlapped would lose one mark and
  // repeat another, which a multiset shows and a plain set could hide.
  std::multiset<int> held;  // usageId[100] of each backup and of the board
  for (const Backup& backup : test::BackupsIn(SimulatedBackups())) held.insert(Loaded(backup.path).usageId[100]);
  held.insert(Loaded(Path("board.xml")).usageId[100]);
  std::multiset<int> expected{first.usageId[100]};
  for (int k = 1; k <= kStores; ++k) expected.insert(k);
  EXPECT_EQ(held, expected);
}
#endif

// backups --serial takes the board's full serial or the serial as list prints it.
TEST_F(CliBoards, BackupsOfABoardByFullOrListedSerial) {
  const std::string folder = BackupFolder();
  // Saves straight through the library, without a board or the tool, so serials of any form can be
  // tried. No value for the serial stands for a board that has none.
  const auto save = [&](const std::optional<std::string>& serial) {
    SavedBackup saved;
    EXPECT_TRUE(SaveBackup(folder, serial, SampleImage(), 1797416102, saved).ok);
    return saved.path;
  };
  const std::string longer = save("0123456789ABCDEFGHIJ");
  const std::string spaced = save("BRD 1");
  const std::string underscored = save("BRD_1");
  const std::string none = save(std::nullopt);
  // This real serial must stay apart from the name for boards without one. Its file name begins
  // with %6E, the code of n, while the other begins with %n, so it also sorts first. Digits follow
  // the percent sign in ASCII, and BRD%201 comes before BRD_1 for the same reason, which gives the
  // order expected of the full listing.
  const std::string named = save("no-serial");
  // The listed form is the first 15 characters: 0123456789ABCDE finds the longer serial, while the
  // 14 of 0123456789ABCD find nothing. A blank, an underscore and a dot are different characters
  // here, so BRD.1 matches neither of its neighbours.
  const std::pair<std::string, std::string> cases[] = {
      {"0123456789ABCDEFGHIJ", longer}, {"0123456789ABCDE", longer}, {"0123456789ABCD", ""}, {"BRD 1", spaced},
      {"BRD_1", underscored},           {"(no serial)", none},       {"no-serial", named},   {"BRD.1", ""},
  };
  for (const auto& [serial, path] : cases) {
    SCOPED_TRACE(serial);
    const RunResult result = Run({"backups", "--serial", serial});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, path.empty() ? "" : path + "\n");
  }
  // Board by board, in the order of their names.
  EXPECT_EQ(Run({"backups"}).out, named + "\n" + none + "\n" + longer + "\n" + spaced + "\n" + underscored + "\n");

  // A backup of the former naming follows the board's own, with a word on what it may be.
  const std::string legacy = Utf8OfPath(PathFromUtf8(folder) / "BRD_1-20261216-101502.xml");
  ASSERT_TRUE(SaveConfigFile(legacy, SampleImage()).ok);
  // The former file name reads BRD_1, yet the serial asked for is BRD 1. The file is still listed,
  // after the certain match, and the note on the error stream tells that the match is not sure.
  const RunResult withLegacy = Run({"backups", "--serial", "BRD 1"});
  EXPECT_EQ(withLegacy.code, 0);
  EXPECT_EQ(withLegacy.out, spaced + "\n" + legacy + "\n");
  EXPECT_TRUE(Contains(withLegacy.err, "former naming")) << withLegacy.err;
  // In the full listing the file of the former naming comes after the backups named in the present
  // way.
  EXPECT_EQ(Run({"backups"}).out,
            named + "\n" + none + "\n" + longer + "\n" + spaced + "\n" + underscored + "\n" + legacy + "\n");
}

// Two boards whose serials share their first 15 characters list alike: backups --serial with
// that form lists both, and says so board by board.
TEST_F(CliBoards, BackupsOfBoardsListedAlikeAreToldApart) {
  const std::string folder = BackupFolder();
  // Each backup holds another image: a board's backup alike its newest is not saved again.
  const auto save = [&](const std::string& serial, std::time_t when) {
    ConfigImage image = SampleImage();
    // The two times used for the first board leave 102 and 2, so its two images differ. Boards
    // saved at the same time share an image, which does no harm, as a backup is compared with its
    // own board's newest.
    image.usageId[0] = static_cast<Byte>(when % 200);
    SavedBackup saved;
    EXPECT_TRUE(SaveBackup(folder, serial, image, when, saved).ok);
    // Shows that a new file was made and no earlier backup was reused; otherwise the counts
    // expected below would be off.
    EXPECT_FALSE(saved.existing);
    return saved.path;
  };
  // The first two serials agree in ABCDEFGHIJKLMNO, their first 15 characters, and are listed
  // alike. The last one differs at the fifteenth, X in place of O, so the short form must not find
  // it.
  const std::string first1 = save("ABCDEFGHIJKLMNOP1", 1797416102);
  const std::string first2 = save("ABCDEFGHIJKLMNOP1", 1797416202);
  const std::string second = save("ABCDEFGHIJKLMNO\u202EQ", 1797416102);
  const std::string other = save("ABCDEFGHIJKLMNX", 1797416102);
  struct Case {
    std::string serial;
    std::string out;
    std::string err;
  };
  // With the short form the board whose sixteenth character is the escaped one comes first, since
  // a percent sign sorts before P; within a board the newer backup leads. A full serial settles
  // the question, so its error stream stays empty.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNO", second + "\n" + first2 + "\n" + first1 + "\n",
       "ABCDEFGHIJKLMNO stands for 2 boards whose serials begin alike; their backups follow board by board:\n"
       "  ABCDEFGHIJKLMNO\\u202EQ: 1 backup\n"
       "  ABCDEFGHIJKLMNOP1: 2 backups\n"},
      {"ABCDEFGHIJKLMNOP1", first2 + "\n" + first1 + "\n", ""},
      {"ABCDEFGHIJKLMNO\\u202EQ", second + "\n", ""},  // the full serial as list would show it
      {"ABCDEFGHIJKLMNX", other + "\n", ""},
  };
  for (const auto& [serial, out, err] : cases) {
    SCOPED_TRACE(serial);
    const RunResult result = Run({"backups", "--serial", serial});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
  }
}

// Serials that would break a line or turn it around are printed escaped, everywhere, and the
// escaped form is what --serial, board: and backups --serial take.
TEST_F(CliBoards, SerialsShowEscapedAndAreTakenAsShown) {
  fs::create_directory(Path("boards"));
  // Named as fetch --all names them: A, a line feed and B; the same with a NUL; a backslash; an
  // override that shows what follows right to left.
  for (const char* name : {"A%0AB", "B%5CS", "N%00L", "R%E2%80%AELTR"})
    Saved(std::string("boards/") + name + ".xml", SampleImage());
  const std::string boards = "--simulate=" + Path("boards");
  const RunResult listed = Run({boards, "list"});
  EXPECT_EQ(listed.code, 0);
  // A backslash in a serial is doubled, which keeps a real one apart from the start of an escape:
  // B\\S stands for one backslash, \x0A for a line feed.
  EXPECT_EQ(listed.out, "A\\x0AB\nB\\\\S\nN\\x00L\nR\\u202ELTR\n");

  const auto file = Saved("new.xml", InitialImage());
  struct Case {
    std::vector<std::string> command;
    int code;
    std::string inErr;
  };
  // The escaped form is taken by each way of naming a board. The raw line feed and the single
  // backslash are refused although boards with such serials are attached: the form shown is the
  // one that counts. The last two cases check the lists offered for choosing, one name per line or
  // separated by commas.
  const Case cases[] = {
      {{"fetch", "--serial", "A\\x0AB", "@out.xml"}, 0, ""},
      {{"list", "--serial=R\\u202ELTR"}, 0, ""},
      {{"show", "--board", "--serial", "N\\x00L"}, 0, ""},
      {{"diff", "board:A\\x0AB", "board:B\\\\S"}, 0, ""},
      {{"store", "--serial", "R\\u202ELTR", file}, 0, ""},
      {{"fetch", "--serial", "A\nB", "@out.xml"}, 1, "No board with serial"},
      {{"fetch", "--serial", "B\\S", "@out.xml"}, 1, "No board with serial"},
      {{"fetch", "@out.xml"}, 2, "  A\\x0AB\n  B\\\\S\n  N\\x00L\n  R\\u202ELTR\n"},
      {{"diff", "board:", file}, 2, "name one: board:A\\x0AB, board:B\\\\S, board:N\\x00L, board:R\\u202ELTR\n"},
  };
  for (const auto& [command, code, inErr] : cases) {
    SCOPED_TRACE(testing::PrintToString(command));
    std::vector<std::string> args{boards};
    args.insert(args.end(), command.begin(), command.end());
    const RunResult result = RunIn(args);
    EXPECT_EQ(result.code, code) << result.err;
    EXPECT_TRUE(Contains(result.err, inErr)) << result.err;
    // Neither a NUL nor the three UTF-8 bytes of U+202E may reach the terminal unescaped, in a
    // success or a refusal.
    EXPECT_EQ(result.err.find('\0'), std::string::npos);
    EXPECT_EQ(result.err.find("\xE2\x80\xAE"), std::string::npos);
  }
  EXPECT_EQ(Loaded(Path("boards/R%E2%80%AELTR.xml")).configuration, [] {
    ConfigImage stored = InitialImage();
    stored.configuration[ConfigByte::FirmwareHigh] = 31;  // the board keeps its firmware 3.1.2.0
    stored.configuration[ConfigByte::FirmwareLow] = 20;
    return stored.configuration;
  }());

  // The store's backup is named after the full serial, and found by the serial as listed.
  const std::vector<Backup> backups = test::BackupsIn(SimulatedBackups("boards"));
  // One of the cases above is a store that succeeds, so there is one backup; the fetches and the
  // comparison leave none.
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(Run({boards, "backups", "--serial", "R\\u202ELTR"}).out, backups[0].path + "\n");
  const RunResult sheet = Run({boards, "show", "--format=csv", "--all"});
  EXPECT_EQ(sheet.code, 0);
  // A row starts after CR LF with the board's serial. Unescaped, the line feed in it would split
  // the row for a reader that goes by lines.
  EXPECT_TRUE(Contains(sheet.out, "\r\nA\\x0AB,1,1,")) << sheet.out;
  EXPECT_EQ(sheet.out.find("\xE2\x80\xAE"), std::string::npos);
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
TEST_F(CliBoards, BackupsSaysWhyItCannotList) {
  const RunResult none = Run({"backups"});
  EXPECT_EQ(none.code, 0);  // no backups folder yet: nothing to list
  EXPECT_EQ(none.out + none.err, "");
  Written("file", "");
  // The path to the backups leads through a plain file. That is an error of the system, unlike the
  // missing folder above, so it must not pass as an empty list.
  const RunResult file = Run({"backups"}, "env XDG_STATE_HOME=" + Path("file"));
  EXPECT_EQ(file.code, 1);
  EXPECT_EQ(file.err, "Can't list the backups: " + Path("file") + "/rvx51/backups: Not a directory\n");
  fs::create_directories(Path("links/rvx51"));
  // The link's target is relative to the folder it lies in, so backups points at itself and
  // resolving it never ends at a folder.
  fs::create_symlink("backups", Path("links/rvx51/backups"));
  const RunResult loop = Run({"backups"}, "env XDG_STATE_HOME=" + Path("links"));
  EXPECT_EQ(loop.code, 1);
  EXPECT_EQ(loop.err,
            "Can't list the backups: " + Path("links/rvx51/backups") + ": Too many levels of symbolic links\n");
}
#endif

// Beyond sixteen boards, the rest are named on the error stream.
TEST_F(CliBoards, BoardsBeyondSixteenAreNamed) {
  fs::create_directory(Path("boards"));
  // 21 boards, M10 to M30. Two digits throughout keep the order of the names equal to that of the
  // numbers, so the first sixteen are M10 to M25 and M26 to M30 are left out.
  for (int k = 10; k < 31; ++k) Saved("boards/M" + std::to_string(k) + ".xml", SampleImage());
  const RunResult result = RunIn({"--simulate=@boards", "list"});
  EXPECT_EQ(result.code, 0);
  std::string listed;
  for (int k = 10; k < 26; ++k) listed += "M" + std::to_string(k) + "\n";
  EXPECT_EQ(result.out, listed);
  std::string err = "21 boards found, 16 listed; left out:\n";
  for (int k = 26; k < 31; ++k)
    err += "  M" + std::to_string(k) + "  " + Path("boards/M" + std::to_string(k) + ".xml") + "\n";
  EXPECT_EQ(result.err, err);
  // A board that was left out cannot be picked by its serial either. The store fails, and the
  // error stream names M29 among those left out, so the user can see why.
  const RunResult missed = RunIn({"--simulate=@boards", "store", "--serial", "M29", Path("boards/M10.xml")});
  EXPECT_EQ(missed.code, 1);
  EXPECT_TRUE(Contains(missed.err, "  M29  ")) << missed.err;
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// What only a user without root's rights sees: files and folders that cannot be read or written.
TEST_F(CliBoards, FailuresNameTheFileAndTheReason) {
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  // Tries the change of user on a command that does nothing. Where the test may not switch users
  // it is skipped, since root would not meet the refusals checked here.
  if (std::system((nobody + " true 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "cannot run as nobody";
  // The other user needs to enter and write in the test's folder; the single files and folders
  // below are then closed one at a time.
  fs::permissions(dir_, fs::perms::all);
  Saved("board.xml", SampleImage());
  ::chmod(Path("board.xml").c_str(), 0444);
  const auto file = Saved("new.xml", InitialImage());

  const RunResult stored = Run({"--simulate=" + Path("board.xml"), "store", file}, nobody);
  EXPECT_EQ(stored.code, 1);
  const std::vector<Backup> backups = test::BackupsIn(SimulatedBackups());
  ASSERT_EQ(backups.size(), 1u);
  // The board's file is read-only, so it can be read and backed up but not written. The order of
  // the lines shows the backup was saved before the write was tried, and the last line repeats its
  // path, where the user will need it.
  EXPECT_EQ(stored.err,
            "Backup of the board before the store: " + backups[0].path + "\n" + Path("board.xml") +
                ": Permission denied\nConfiguration download failed; the board's previous configuration is in " +
                backups[0].path + "\n");

  // Reading the board works in spite of its read-only file; what fails is saving to a folder that
  // does not exist.
  const RunResult fetched = Run({"--simulate=" + Path("board.xml"), "fetch", Path("missing/out.xml")}, nobody);
  EXPECT_EQ(fetched.code, 1);
  EXPECT_TRUE(fetched.err.ends_with("Can't save file: " + Path("missing/out.xml") + ": No such file or directory\n"))
      << fetched.err;

  fs::create_directory(Path("closed"));
  // The board is saved before the folder loses its rights. It is there, but the tool must say that
  // it could not look, ahead of reporting that no device is present.
  Saved("closed/M1.xml", SampleImage());
  fs::permissions(Path("closed"), fs::perms::none);
  const RunResult folder = Run({"--simulate=" + Path("closed"), "list"}, nobody);
  EXPECT_EQ(folder.code, 1);
  EXPECT_EQ(folder.err, Path("closed") + ": cannot read the folder (Permission denied)\nNo device(s) present\n" +
                            kNoDeviceHint + "\n");

  ::chmod(Path("board.xml").c_str(), 0);
  // Without any rights the file cannot be told from a good or a bad configuration, so the message
  // speaks of reading and not of its contents.
  const RunResult unreadable = Run({"--simulate=" + Path("board.xml"), "list"}, nobody);
  EXPECT_EQ(unreadable.code, 1);
  EXPECT_TRUE(unreadable.err.starts_with(Path("board.xml") + ": cannot be read (Permission denied)")) << unreadable.err;

  ::chmod(BackupFolder().c_str(), 0);
  const RunResult listed = Run({"backups"}, nobody);
  EXPECT_EQ(listed.code, 1);
  EXPECT_EQ(listed.err, "Can't list the backups: " + BackupFolder() + ": Permission denied\n");
  // Gives the rights back, as an ordinary user could not empty a folder without them. The checks
  // after the folder was closed are of the kind that carries on after a failure, so these lines
  // are reached even then.
  fs::permissions(Path("closed"), fs::perms::owner_all);
  ::chmod(BackupFolder().c_str(), 0755);
}
#endif

}  // namespace
}  // namespace rvx51
