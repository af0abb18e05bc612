#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "support/temp_dir.h"

namespace rvx51 {

namespace fs = std::filesystem;

// What a run of rvx51-cli gave: its exit status and what it wrote.
struct RunResult {
  int code;
  std::string out;
  std::string err;
};

using test::ReadText;

inline std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A folder of files for the tool and its captured output.
class Cli : public ::testing::Test {
 protected:
  // Backups of the boards the tool stores to go to the test's own folder.
  void SetUp() override {
    dir_ = temp_.Path();
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  std::string BackupFolder() const { return (dir_ / "state/rvx51/backups").string(); }

  // `env` is put before the tool ("env -u HOME"); `out` takes the standard output when given.
  RunResult Run(const std::vector<std::string>& args, const std::string& env = "", const std::string& out = "") {
    std::string command = env + " " + RVX51_CLI;
    for (const auto& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted(out.empty() ? (dir_ / "out").string() : out) + " 2>" + Quoted((dir_ / "err").string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(dir_ / "out"), ReadText(dir_ / "err")};
  }
  std::string Saved(const std::string& name, const ConfigImage& image) {
    auto path = (dir_ / name).string();
    EXPECT_TRUE(SaveConfigFile(path, image).ok);
    return path;
  }
  ConfigImage Loaded(const std::string& path) {
    ConfigImage image{};
    EXPECT_TRUE(LoadConfigFile(path, image).ok) << path;
    return image;
  }
  std::string Written(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  test::TempDir temp_;
  fs::path dir_;
};

// Channel 1 an encoder with pushbutton, keys Ctrl+Esc, Alt+PgUp and none; firmware 3.1.2.0.
inline ConfigImage SampleImage() {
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

}  // namespace rvx51
