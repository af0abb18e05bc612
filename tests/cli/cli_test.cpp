#include <initializer_list>
#include <string>

#include "cli_runner.h"

namespace rvx51 {
namespace {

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
  EXPECT_EQ(Run({"show", Saved("alone.xml", image)}).out.find("Same keys"), std::string::npos)
      << "no section when every input sends its own keys";
  image.configuration[ConfigByte::ChannelFunction + 2] = 0x20;
  image.configuration[ConfigByte::EnableSwitches] = 1;
  image.configuration[ConfigByte::SwitchFunction + 6] = 0x20;
  const auto key = [&](int slot, Byte modifier, Byte usage) {
    image.modifier[slot] = modifier;
    image.usageId[slot] = usage;
  };
  key(KeySlot(1, 3), 0x01, 0x3E);   // ctl+F5
  key(KeySlot(7, 7), 0x10, 0x3E);   // right Control + F5
  key(KeySlot(8, 7), 0x02, 0x14);   // shft+Q
  key(KeySlot(6, 3), 0x82, 0x14);   // shft+Q and the right GUI key
  key(KeySlot(3, 3), 0x02, 0x14);   // and a third
  key(KeySlot(4, 1), 0x01, 0x3E);   // ctl+F5 on channel 1 B DOWN, which its function does not use
  key(KeySlot(1, 16), 0x00, 0xF0);  // a usage id without a name, twice
  key(KeySlot(2, 16), 0x00, 0xF0);
  image.configuration[ConfigByte::ChannelFunction + 15] = 0x01;
  const RunResult result = Run({"show", Saved("shared.xml", image)});
  EXPECT_EQ(result.code, 0);
  const std::string section =
      "\nSame keys on several inputs:\n"
      "  ctl+F5: channel 3 A UP or ON, switch 7 UP or ON\n"
      "  usage 0xF0: channel 16 A UP or ON, channel 16 A DOWN or OFF\n"
      "  shft+Q: channel 3 B UP or ON, channel 3 D OFF, switch 7 DOWN or OFF\n";
  ASSERT_GE(result.out.size(), section.size());
  EXPECT_EQ(result.out.substr(result.out.size() - section.size()), section) << result.out;
  EXPECT_NE(result.out.find("Firmware version: 3.1.2.0\n\nSame keys"), std::string::npos) << "after the parameters";
}

TEST_F(Cli, ShowRawPrintsExactlyThreeLinesOfBytes) {
  const ConfigImage image = SampleImage();
  std::string expected;
  const auto line = [&](const char* name, const auto& bytes) {
    expected += name;
    for (const Byte b : bytes) expected += " " + std::to_string(b);
    expected += "\n";
  };
  line("Configuration:", image.configuration);
  line("Modifier:", image.modifier);
  line("UsageID:", image.usageId);
  const auto path = Saved("board.xml", image);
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
  edited.replace(edited.find("<c5>"), 10, "<c5>300</c5>");
  fs::create_directory(dir_ / "folder");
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
  for (auto [path, text] : cases) {
    SCOPED_TRACE(path);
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
    EXPECT_NE(result.out.find(text), std::string::npos) << int{flag} << result.out;
    EXPECT_EQ(UsesBoardKeySet(image), flag != 0);
  }
}

// A closed pipe is a failed output, not a death by signal; a store's outcome is its exit status.
TEST_F(Cli, AClosedPipeIsAFailureNotASignal) {
  const auto path = Saved("board.xml", SampleImage());
  const auto file = Saved("new.xml", InitialImage());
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
  const auto [stored, storeErr] = run("--simulate=" + Quoted(path) + " store " + Quoted(file));
  EXPECT_EQ(stored, 0) << storeErr;
  EXPECT_NE(storeErr.find("Configuration download complete\n"), std::string::npos) << storeErr;
  EXPECT_EQ(Loaded(path).usageId, InitialImage().usageId);
}

// One line says what is wrong, the next where to read more: the whole usage would bury the first.
TEST_F(Cli, AUsageErrorSaysWhatIsWrongAndPointsToHelp) {
  const auto path = Saved("board.xml", SampleImage());
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "rvx51-cli: no command given"},
      {{"show"}, "show: too few arguments"},
      {{"show", path, path}, "show: the text shows one configuration; --format=html or csv show several"},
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
    EXPECT_EQ(result.out.rfind("usage: rvx51-cli show [--raw] FILE\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Cli, AFileWithoutGroupsSaysSoBeforeItsTable) {
  const std::string note =
      "The file holds no Configuration, Modifier, UsageID group; shown as a program start holds them\n";
  const RunResult full = Run({"show", Saved("full.xml", SampleImage())});
  EXPECT_EQ(full.out.find("The file holds no"), std::string::npos);
  for (const auto& text : {"<Arrays/>", "<Arrays>\n  \t\n</Arrays>"}) {
    SCOPED_TRACE(text);
    const auto path = Written("empty.xml", text);
    const RunResult shown = Run({"show", path});
    EXPECT_EQ(shown.code, 0);
    ASSERT_TRUE(shown.out.starts_with(note)) << shown.out;
    EXPECT_EQ(shown.out.substr(note.size()), Run({"show", Saved("start.xml", InitialImage())}).out);
    const RunResult raw = Run({"show", "--raw", path});
    EXPECT_EQ(raw.out, Run({"show", "--raw", Saved("start.xml", InitialImage())}).out);
    EXPECT_EQ(raw.err, note);
  }
}

// Output that does not reach its file is a failure, whatever the command.
TEST_F(Cli, OutputThatCannotBeWrittenFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto path = Saved("board.xml", SampleImage());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", path},
                                               {"show", "--raw", path},
                                               {"--help"},
                                               {"list", "--simulate", path},
                                               {"backups"},
                                               {"--version"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    // A backup to list.
    ASSERT_EQ(Run({"--simulate", path, "store", path}).code, 0);
    const RunResult result = Run(args, "", "/dev/full");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("rvx51-cli: cannot write the output\n"), std::string::npos) << result.err;
  }
  // A store writes nothing on the standard output: whatever became of it, the board was written.
  const RunResult stored = Run({"--simulate", path, "store", Saved("new.xml", InitialImage())}, "", "/dev/full");
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_EQ(Loaded(path).usageId, InitialImage().usageId);
}

}  // namespace
}  // namespace rvx51
