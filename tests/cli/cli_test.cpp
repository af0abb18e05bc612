/*
 * Runs the command line tool on files in the test's folder and compares its exit status, output
 * and error stream with what is expected. Saved and Written put an image or plain text in a file
 * and give back its path, which goes into the arguments of Run. A file named by --simulate plays
 * the board, and Loaded reads it back after a store. In these tests 0 is success, 1 a file or an
 * output that failed, and 2 a command line that is wrong. Many messages are compared whole, so a
 * change of wording in the tool has to be made here as well.
 */
#include <initializer_list>
#include <regex>
#include <string>

#include "cli_runner.h"

namespace rvx51 {
namespace {

// Looks for samples of each kind of value, such as a function's name, a ratio, key combinations
// and a time, wherever they stand in the table; their order is not checked. A byte without a name
// is expected as "unknown" with its hexadecimal value.
TEST_F(Cli, ShowPrintsTheConfigurationForAPerson) {
  const auto path = Saved("board.xml", SampleImage());
  const RunResult result = Run({"show", path});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.err, "");
  for (const char* expected : {"Encoder + PushBtn", "1:4", "ctl+Esc", "alt+PgUp",
                               "A DOWN or OFF: alt+PgUp   B UP or ON: (none)", "unknown (0x03)", "37 ms", "3.1.2.0"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << " missing from\n" << result.out;
  }
}

// Combinations compare as the board sends them: right Control is Control, the GUI bits do not count.
// Each line is a combination, ordered by its first input.
TEST_F(Cli, ShowEndsWithTheCombinationsSeveralInputsSend) {
  ConfigImage image = SampleImage();
  // Run before the image is changed, so the section that appears later is due to the keys set
  // below.
  EXPECT_EQ(Run({"show", Saved("alone.xml", image)}).out.find("Same keys"), std::string::npos)
      << "no section when every input sends its own keys";
  // Offsets count from 0 while the output counts from 1: + 2 is channel 3, + 6 below is switch 7
  // and + 15 is channel 16.
  image.configuration[ConfigByte::ChannelFunction + 2] = 0x20;
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::SwitchFunction + 6] = 0x20;
  // Modifier and usage id are parallel arrays, so both must be written at the same slot to make
  // one combination. The second argument of KeySlot is the channel or switch number from 1, the
  // first picks the input on it: 1 is A UP, 3 is B UP, 7 is a switch's UP.
  const auto key = [&](int slot, Byte modifier, Byte usage) {
    image.modifier[slot] = modifier;
    image.usageId[slot] = usage;
  };
  key(KeySlot(1, 3), 0x01, 0x3E);   // ctl+F5
  // 0x01 is the left Control bit and 0x10 the right one; both must come out as ctl+F5, in one line
  // with channel 3.
  key(KeySlot(7, 7), 0x10, 0x3E);   // right Control + F5
  key(KeySlot(8, 7), 0x02, 0x14);   // shft+Q
  key(KeySlot(6, 3), 0x82, 0x14);   // shft+Q and the right GUI key: another combination
  key(KeySlot(3, 3), 0x02, 0x14);   // and a third
  key(KeySlot(4, 1), 0x01, 0x3E);   // ctl+F5 on channel 1 B DOWN, which its function does not use
  key(KeySlot(1, 16), 0x00, 0xF0);  // a usage id without a name, twice
  key(KeySlot(2, 16), 0x00, 0xF0);
  image.configuration[ConfigByte::ChannelFunction + 15] = 0x01;
  const RunResult result = Run({"show", Saved("shared.xml", image)});
  EXPECT_EQ(result.code, 0);
  // The order goes by kind of input before channel number: channel 16 A UP comes ahead of channel
  // 3 B UP, so the 0xF0 line stands before shft+Q. Channel 1 B DOWN holds ctl+F5 as well but is
  // not in use, and so is not listed.
  const std::string section =
      "\nSame keys on several inputs:\n"
      "  ctl+F5: channel 3 A UP or ON, switch 7 UP or ON\n"
      "  usage 0xF0: channel 16 A UP or ON, channel 16 A DOWN or OFF\n"
      "  shft+Q: channel 3 B UP or ON, switch 7 DOWN or OFF\n";
  // Stops the test on a short output; the unsigned subtraction below would otherwise wrap round
  // and substr would throw.
  ASSERT_GE(result.out.size(), section.size());
  // Comparing the tail of the output proves both the section's text and that nothing follows it.
  EXPECT_EQ(result.out.substr(result.out.size() - section.size()), section) << result.out;
  EXPECT_NE(result.out.find("Firmware version: 3.1.2.0\n\nSame keys"), std::string::npos) << "after the parameters";
}

TEST_F(Cli, ShowRawPrintsExactlyThreeLinesOfBytes) {
  const ConfigImage image = SampleImage();
  std::string expected;
  // Builds a line as the name followed by a space and a decimal number for each byte.
  // std::to_string takes the byte as an integer, so 65 is written as "65" and not as a letter.
  const auto line = [&](const char* name, const auto& bytes) {
    expected += name;
    for (const Byte b : bytes) expected += " " + std::to_string(b);
    expected += "\n";
  };
  line("Configuration:", image.configuration);
  line("Modifier:", image.modifier);
  line("UsageID:", image.usageId);
  const auto path = Saved("board.xml", image);
  // The option may stand before or after the file, and "--" before the file changes nothing: all
  // three must print the same bytes.
  for (const auto& args : {std::initializer_list<std::string>{"show", "--raw", path},
                           std::initializer_list<std::string>{"show", path, "--raw"},
                           std::initializer_list<std::string>{"show", "--raw", "--", path}}) {
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
  }
}

// The status text, then the file and what was wrong with it.
TEST_F(Cli, ABadFileEndsWithItsStatusTextPathAndReason) {
  ConfigImage wide = SampleImage();
  const std::string saved = ReadText(Saved("wide.xml", wide));
  std::string edited = saved;
  // Ten characters are "<c5>", one digit and "</c5>", so this relies on c5 of the sample image
  // being a single digit. 300 is a well-formed number that does not fit a byte.
  edited.replace(edited.find("<c5>"), 10, "<c5>300</c5>");
  fs::create_directory(dir_ / "folder");
  // "@" stands for the test's folder with its separator. The rows go from text that is not XML,
  // through a wrong root name and too few elements, to a path that is missing or is a folder, and
  // last a value out of range.
  const std::pair<std::string, std::string> cases[] = {
      {Written("junk.xml", "not XML"), "Can't load file: @junk.xml: line 1, column 1: syntax error\n"},
      {Written("lower.xml", "<arrays/>"), "Can't find node 'Arrays' in file: @lower.xml\n"},
      {Written("short.xml", "<Arrays><Configuration><c0>1</c0></Configuration></Arrays>"),
       "Incorrect number of elements in node 'Configuration': @short.xml\n"},
      {(dir_ / "missing.xml").string(), "Can't load file: @missing.xml: No such file or directory\n"},
      {(dir_ / "folder").string(), "Can't load file: @folder: not a regular file\n"},
      {Written("wide.xml", edited),
       "Can't load file: @wide.xml: element c5 holds \"300\", not a number from 0 to 255\n"},
  };
  // Taken by value, because the expected text is changed in the loop while the table is const.
  for (auto [path, text] : cases) {
    SCOPED_TRACE(path);
    // Appending an empty name gives the folder a trailing separator, so "@junk.xml" turns into the
    // full path.
    text.replace(text.find('@'), 1, (dir_ / "").string());
    const RunResult result = Run({"show", path});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, text);
  }
}

// Any non-zero key-set byte is the board's default key set, as the window reads it.
TEST_F(Cli, TheKeySetFlagReadsAsTheWindowReadsIt) {
  const std::pair<Byte, const char*> cases[] = {{0, "Key set: own keys"},
                                                {1, "Key set: the board's default keys"},
                                                {2, "Key set: the board's default keys"},
                                                {255, "Key set: the board's default keys"}};
  for (const auto& [flag, text] : cases) {
    ConfigImage image = SampleImage();
    image.configuration[ConfigByte::KeySetFlag] = flag;
    const RunResult result = Run({"show", Saved("flag.xml", image)});
    // The flag is widened to int so that a failure prints its number and not a character.
    EXPECT_NE(result.out.find(text), std::string::npos) << int{flag} << result.out;
    // Checks the shared function against the same table as the printed text, so the two cannot
    // drift apart: false for 0, true for 1, 2 and 255.
    EXPECT_EQ(UsesBoardKeySet(image), flag != 0);
  }
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// A closed pipe is a failed output, not a death by signal; a store's outcome is its exit status.
TEST_F(Cli, AClosedPipeIsAFailureNotASignal) {
  const auto path = Saved("board.xml", SampleImage());
  const auto file = Saved("new.xml", InitialImage());
  // A pipeline ends with the status of its last command, here true, so the tool's own status has
  // to be carried out through a file.
  const std::string code = (dir_ / "code").string();
  const auto run = [&](const std::string& args) {
    // The reader is gone before the tool writes a byte.
    const std::string command = "(sleep 0.3; " + std::string(RVX51_CLI) + " " + args + " 2>" +
                                Quoted((dir_ / "err").string()) + "; echo $? >" + Quoted(code) + ") | true";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return std::make_pair(std::stoi(ReadText(code)), ReadText(dir_ / "err"));
  };
  const auto [shown, showErr] = run("show " + Quoted(path));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(showErr, "rvx51-cli: cannot write the output\n");
  // A store reports on the error stream, which goes to a file here, so the closed pipe does not
  // touch it. The status must be 0 and the board's file must hold the new keys.
  const auto [stored, storeErr] = run("--simulate=" + Quoted(path) + " store " + Quoted(file));
  EXPECT_EQ(stored, 0) << storeErr;
  EXPECT_NE(storeErr.find("Configuration download complete\n"), std::string::npos) << storeErr;
  EXPECT_EQ(Loaded(path).usageId, InitialImage().usageId);
}
#endif

// One line says what is wrong, the next where to read more: the whole usage would bury the first.
TEST_F(Cli, AUsageErrorSaysWhatIsWrongAndPointsToHelp) {
  const auto path = Saved("board.xml", SampleImage());
  // The word before the colon tells who objects: the command, as in "show: too few arguments", or
  // the tool as a whole, as in "rvx51-cli: too few arguments" for diff. The texts are compared
  // exactly, so the difference matters.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "rvx51-cli: no command given"},
      {{"show"}, "show: too few arguments"},
      {{"show", "--raw", path, path}, "show: --raw prints one configuration; give one FILE or --board"},
      {{"list-everything"}, "rvx51-cli: unknown command list-everything"},
      {{"show", "--bogus", path}, "rvx51-cli: unknown option --bogus"},
      {{"show", "-r", path}, "rvx51-cli: unknown option -r"},
      {{"show", "--raw=1", path}, "rvx51-cli: --raw takes no value"},
      {{"show", "--raw", "--raw", path}, "rvx51-cli: --raw given twice"},
      {{"diff", path}, "rvx51-cli: too few arguments"},
  };
  for (const auto& [args, why] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, why + "\nTry 'rvx51-cli --help' for more information.\n");
  }
}

TEST_F(Cli, HelpPrintsTheUsageAndSucceeds) {
  for (const auto& args :
       {std::initializer_list<std::string>{"--help"}, std::initializer_list<std::string>{"show", "--help"}}) {
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 0);
    // With position 0 rfind can match at the very start and nowhere else, so this asks whether the
    // output begins with the usage.
    EXPECT_EQ(result.out.rfind("usage: rvx51-cli show [--raw] FILE\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

// Whatever the parser finds wrong, the tool's exit status is 2 and the reason one line in its own
// words, and no board is reached.
TEST_F(Cli, AMalformedCommandLineIsOneLineAndExitTwo) {
  const auto file = Saved("board.xml", SampleImage());
  // The test never creates this file. If it is there after a run, the command got as far as the
  // simulated board before its arguments were refused.
  const std::string board = (dir_ / "simulated.xml").string();
  std::vector<std::string> many{"show", "--format=csv"};
  // Show with a format takes several files, so it needs a long list to be refused; 65 is past what
  // it accepts.
  many.insert(many.end(), 65, file);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      // Options that do not go together, wherever each is given: the command's words.
      {{"fetch", "--all", "--serial=A", dir_.string()}, "fetch: --all takes every board; no --serial"},
      {{"--serial=A", "store", "--all", dir_.string()}, "store: --all takes every board; no --serial"},
      {{"show", "--raw", "--format=csv", file}, "show: --raw prints bytes; it takes no --format"},
      {{"show", "--format=html", "--all", file}, "show: give FILE or board:SERIAL operands, --board, or --all"},
      {{"show", "--format=csv", "--board", "--all"}, "show: give FILE or board:SERIAL operands, --board, or --all"},
      {{"--serial=A", "show", file}, "show: --serial picks a board; use it with --board"},
      {{"show", "--format=csv", "--all", "--serial=A"}, "show: --serial picks a board; use it with --board"},
      {{"diff", file, file, "--serial=A"}, "diff: name boards as board:SERIAL, not with --serial"},
      {{"show", "--format=xml", file}, "show: --format takes text, html or csv"},
      // Options and operands.
      {{"--simulate"}, "rvx51-cli: --simulate needs a value"},
      {{"list", "--serial"}, "rvx51-cli: --serial needs a value"},
      {{"show", file, "--format"}, "rvx51-cli: --format needs a value"},
      {{"--serial=A", "list", "--serial=B"}, "rvx51-cli: --serial given twice"},
      {{"--raw", "show", file}, "rvx51-cli: unknown option --raw"},
      {{"list", "--all"}, "rvx51-cli: unknown option --all"},
      {{"list", file, "--bogus"}, "rvx51-cli: unknown option --bogus"},
      {{"fetch"}, "rvx51-cli: too few arguments"},
      {{"restore", file, file}, "rvx51-cli: too many arguments"},
      {{"list", file}, "rvx51-cli: too many arguments"},
      {{"diff", file, file, file}, "rvx51-cli: too many arguments"},
      {many, "rvx51-cli: too many arguments"},
      {{"--", "show", file}, "rvx51-cli: unknown command --"},
  };
  // The board's option goes in front of each row's words. The row with a bare --simulate thus
  // gives it twice, and the missing value is what must be reported.
  for (const auto& [command, why] : cases) {
    SCOPED_TRACE(testing::PrintToString(command));
    std::vector<std::string> args{"--simulate=" + board};
    args.insert(args.end(), command.begin(), command.end());
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, why + "\nTry 'rvx51-cli --help' for more information.\n");
    EXPECT_FALSE(fs::exists(board));
  }
}

// --version and --help are options like the others: before or after the command, until "--".
TEST_F(Cli, VersionAndHelpAnywhereBeforeTheOperandsEnd) {
  const auto file = Saved("board.xml", SampleImage());
  const RunResult version = Run({"--version"});
  EXPECT_EQ(version.code, 0);
  // regex_match has to cover the whole output, so one line with three numbers is all that may be
  // printed. The later runs are compared with this text and need no pattern of their own.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("rvx51-cli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
  // The last row shows that --version wins over an unknown option. The first entry spells out its
  // type because the type of the braced ones is deduced from it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "--version"},
                                               {"show", file, "--version"},
                                               {"--simulate=" + file, "list", "--version"},
                                               {"--bogus", "--version"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, version.out);
    EXPECT_EQ(result.err, "");
  }
  const std::string usage = Run({"--help"}).out;
  // Help wins in the same way over an unknown option and over the operand that fetch lacks.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"diff", "--help"},
                                               {"list", "--bogus", "--help"},
                                               {"--simulate=x", "fetch", "--help"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, usage);
    EXPECT_EQ(result.err, "");
  }
  // Behind "--" the word is a file name, so the run fails with 1 for a file that cannot be loaded
  // and not with 2 for a wrong command line.
  const RunResult operand = Run({"show", "--", "--version"});
  EXPECT_EQ(operand.code, 1);
  EXPECT_EQ(operand.out, "");
  EXPECT_TRUE(operand.err.starts_with("Can't load file: --version: ")) << operand.err;
}

// An operand is the file it names, whatever it looks like: a list in brackets, a command's
// name, or after "--" one that begins with a dash, also after other operands.
TEST_F(Cli, OperandsAreTakenAsGiven) {
  for (const char* name : {"[a,b]", "list", "-b.xml"}) Saved(name, SampleImage());
  const std::string raw = Run({"show", "--raw", Saved("board.xml", SampleImage())}).out;
  // Runs the tool inside the test's folder so that the bare names can be given; with the folder in
  // front, "-b.xml" would not begin with a dash.
  const std::string here = "cd " + Quoted(dir_.string()) + " &&";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "--raw", "[a,b]"},
                                               {"show", "--raw", "list"},
                                               {"show", "--raw", "--", "-b.xml"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args, here);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, raw);
    EXPECT_EQ(result.err, "");
  }
  // Options end at "--" but the operands before it still count, so all three files get a row. The
  // line break in each pattern ties the name to the start of its row: the one with a comma is in
  // quotes, and the one with a leading dash gets an apostrophe, which keeps a spreadsheet from
  // reading it as a formula.
  const RunResult sheet = Run({"show", "--format=csv", "[a,b]", "list", "--", "-b.xml"}, here);
  EXPECT_EQ(sheet.code, 0) << sheet.err;
  for (const char* row : {"\n\"[a,b]\",", "\nlist,", "\n'-b.xml,"})
    EXPECT_NE(sheet.out.find(row), std::string::npos) << row << " missing from\n" << sheet.out;
  // Both files hold the same image, and diff ends with 0 for that.
  const RunResult diff = Run({"diff", "--", "-b.xml", "[a,b]"}, here);
  EXPECT_EQ(diff.code, 0) << diff.err;
}

TEST_F(Cli, AFileWithoutGroupsSaysSoBeforeItsTable) {
  const std::string note =
      "The file holds no Configuration, Modifier, UsageID group; shown as a program start holds them\n";
  const RunResult full = Run({"show", Saved("full.xml", SampleImage())});
  EXPECT_EQ(full.out.find("The file holds no"), std::string::npos);
  // A root that holds nothing but white space must count as empty, the same as one closed at once.
  for (const auto& text : {"<Arrays/>", "<Arrays>\n  \t\n</Arrays>"}) {
    SCOPED_TRACE(text);
    const auto path = Written("empty.xml", text);
    const RunResult shown = Run({"show", path});
    EXPECT_EQ(shown.code, 0);
    // Stops here if the note is missing, since the next check cuts off its length and compares the
    // rest with the table of the starting image.
    ASSERT_TRUE(shown.out.starts_with(note)) << shown.out;
    EXPECT_EQ(shown.out.substr(note.size()), Run({"show", Saved("start.xml", InitialImage())}).out);
    // With --raw the note moves to the error stream, so the standard output still holds nothing
    // but the bytes.
    const RunResult raw = Run({"show", "--raw", path});
    EXPECT_EQ(raw.out, Run({"show", "--raw", Saved("start.xml", InitialImage())}).out);
    EXPECT_EQ(raw.err, note);
  }
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// Output that does not reach its file is a failure, whatever the command.
TEST_F(Cli, OutputThatCannotBeWrittenFails) {
  // Linux has this device, which opens normally and then refuses each write as if the disk were
  // full; other systems may lack it.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto path = Saved("board.xml", SampleImage());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", path},
                                               {"show", "--raw", path},
                                               {"--help"},
                                               {"list", "--simulate", path},
                                               {"backups", "--simulate", path},
                                               {"--version"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    // A backup to list.
    ASSERT_EQ(Run({"--simulate", path, "store", path}).code, 0);
    const RunResult result = Run(args, "", "/dev/full");
    EXPECT_EQ(result.code, 1);
    // Searched for rather than compared whole, so other messages on the error stream do not matter
    // here.
    EXPECT_NE(result.err.find("rvx51-cli: cannot write the output\n"), std::string::npos) << result.err;
  }
  // A store writes nothing on the standard output: whatever became of it, the board was written.
  const RunResult stored = Run({"--simulate", path, "store", Saved("new.xml", InitialImage())}, "", "/dev/full");
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_EQ(Loaded(path).usageId, InitialImage().usageId);
}
#endif

}  // namespace
}  // namespace rvx51
