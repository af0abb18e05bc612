#include <initializer_list>
#include <string>

#include "cli_runner.h"

namespace rvx51 {
namespace {

TEST_F(Cli, ShowPrintsTheConfigurationForAPerson) {
  const auto path = Saved("board.xml", SampleImage());
  const Result result = Run({"show", path});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.err, "");
  for (const char* expected :
       {"Encoder + PushBtn", "1:4", "ctl+Esc", "alt+PgUp", "A DOWN or OFF: alt+PgUp   B UP or ON: (none)", "unknown (0x03)", "37 ms", "3.1.2.0"}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << " missing from\n" << result.out;
  }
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
    const Result result = Run(args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Cli, ABadFileEndsWithItsStatusText) {
  const std::pair<std::string, const char*> cases[] = {
      {Written("junk.xml", "not XML"), "Can't load file\n"},
      {Written("lower.xml", "<arrays/>"), "Can't find node 'Arrays' in file\n"},
      {Written("short.xml", "<Arrays><Configuration><c0>1</c0></Configuration></Arrays>"),
       "Incorrect number of elements in node 'Configuration'\n"},
      {(dir_ / "missing.xml").string(), "Can't load file\n"},
  };
  for (const auto& [path, text] : cases) {
    SCOPED_TRACE(path);
    const Result result = Run({"show", path});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, text);
  }
}

TEST_F(Cli, AUsageErrorPrintsTheUsageOnTheErrorStream) {
  const auto path = Saved("board.xml", SampleImage());
  const std::initializer_list<std::string> cases[] = {
      {},
      {"show"},
      {"show", path, path},
      {"list-everything"},
      {"show", "--bogus", path},
      {"show", "-r", path},
      {"show", "--raw=1", path},
      {"show", "--raw", "--raw", path},
  };
  for (const auto& args : cases) {
    const Result result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: rvx51-cli show [--raw] FILE\n"), std::string::npos) << result.err;
  }
}

TEST_F(Cli, HelpPrintsTheUsageAndSucceeds) {
  for (const auto& args :
       {std::initializer_list<std::string>{"--help"}, std::initializer_list<std::string>{"show", "--help"}}) {
    const Result result = Run(args);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("usage: rvx51-cli show [--raw] FILE\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Cli, AFileWithoutGroupsSaysSoBeforeItsTable) {
  const std::string note =
      "The file holds no Configuration, Modifier, UsageID group; shown as a program start holds them\n";
  const Result full = Run({"show", Saved("full.xml", SampleImage())});
  EXPECT_EQ(full.out.find("The file holds no"), std::string::npos);
  for (const auto& text : {"<Arrays/>", "<Arrays>\n  \t\n</Arrays>"}) {
    SCOPED_TRACE(text);
    const auto path = Written("empty.xml", text);
    const Result shown = Run({"show", path});
    EXPECT_EQ(shown.code, 0);
    ASSERT_TRUE(shown.out.starts_with(note)) << shown.out;
    EXPECT_EQ(shown.out.substr(note.size()), Run({"show", Saved("start.xml", InitialImage())}).out);
    const Result raw = Run({"show", "--raw", path});
    EXPECT_EQ(raw.out, Run({"show", "--raw", Saved("start.xml", InitialImage())}).out);
    EXPECT_EQ(raw.err, note);
  }
}

// Output that does not reach its file is a failure, whatever the command.
TEST_F(Cli, OutputThatCannotBeWrittenFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto path = Saved("board.xml", SampleImage());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", path}, {"show", "--raw", path}, {"--help"}, {"list", "--simulate", path},
        {"--simulate", path, "store", path}, {"backups"}, {"--version"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result result = Run(args, "", "/dev/full");
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("rvx51-cli: cannot write the output\n"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace rvx51
