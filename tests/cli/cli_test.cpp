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
       {"Encoder + PushBtn", "1:4", "ctl+Esc", "alt+PgUp", "(no key)", "unknown (0x03)", "37 ms", "3.1.2.0"}) {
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

}  // namespace
}  // namespace rvx51
