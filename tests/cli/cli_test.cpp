#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "files/config_file.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A folder of files for the tool and its captured output.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rvx51-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Run(std::initializer_list<std::string> args) {
    std::string command = RVX51_CLI;
    for (const auto& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir_ / "out"), ReadText(dir_ / "err")};
  }
  std::string Saved(const std::string& name, const ConfigImage& image) {
    const auto path = (dir_ / name).string();
    EXPECT_EQ(SaveConfigFile(path, image), SaveStatus::Saved);
    return path;
  }
  std::string Written(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  fs::path dir_;
};

// Channel 1 an encoder with pushbutton, keys Ctrl+Esc, Alt+PgUp and none; firmware 3.1.2.0.
ConfigImage SampleImage() {
  ConfigImage image = InitialImage();
  image.configuration[ConfigByte::ChannelFunction] = 0x11;
  image.configuration[ConfigByte::Reduction] = 4;
  image.configuration[ConfigByte::ChannelFunction + 1] = 0x03;
  image.configuration[ConfigByte::FirmwareHigh] = 31;
  image.configuration[ConfigByte::FirmwareLow] = 20;
  image.configuration[ConfigByte::KeystrokeLength] = 37;
  image.modifier[KeySlot(1, 1)] = 0x01;
  image.usageId[KeySlot(1, 1)] = 0x29;
  image.modifier[KeySlot(2, 1)] = 0x04;
  image.usageId[KeySlot(2, 1)] = 0x4B;
  return image;
}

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
