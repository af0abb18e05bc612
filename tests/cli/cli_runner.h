#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/board_session.h"
#include "device/simulated_board.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/utf8_path.h"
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
#ifdef _WIN32
  // Backups and kept input names go where the tool puts them, the application data of the
  // test's own Wine prefix, emptied for each test.
  void SetUp() override {
    dir_ = temp_.Path();
    backups_ = ::rvx51::BackupFolder().value_or("");
    std::error_code ignored;
    fs::remove_all(PathFromUtf8(backups_), ignored);
    fs::remove_all(PathFromUtf8(::rvx51::NamesFolder().value_or("")), ignored);
    fs::remove_all(PathFromUtf8(::rvx51::SetsFolder().value_or("")), ignored);
  }
  std::string BackupFolder() const { return backups_; }

  // rvx51-cli.exe beside the test's program, its command line quoted as Windows programs read
  // it; `out` takes the standard output when given. Of the Linux tests' `env`, "cd FOLDER &&"
  // is the test's folder made the working folder; a changed environment is tested on Linux.
  RunResult Run(const std::vector<std::string>& args, const std::string& env = "", const std::string& out = "") {
    const bool inFolder = env.starts_with("cd ");
    EXPECT_TRUE(env.empty() || inFolder) << "no environment changes on Windows";
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
    const fs::path cli = fs::path(self).parent_path() / L"rvx51-cli.exe";
    std::wstring command = QuotedArgument(cli.wstring());
    for (const auto& arg : args) command += L" " + QuotedArgument(PathFromUtf8(arg).wstring());
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto create = [&](const fs::path& file) {
      return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE output = create(out.empty() ? dir_ / "out" : PathFromUtf8(out));
    HANDLE errors = create(dir_ / "err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        inFolder ? dir_.c_str() : nullptr, &startup, &process);
    CloseHandle(output);
    CloseHandle(errors);
    if (!started) return {-1, "", "cannot start rvx51-cli.exe"};
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return {static_cast<int>(code), ReadText(dir_ / "out"), ReadText(dir_ / "err")};
  }

  // One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a
  // quote doubled.
  static std::wstring QuotedArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
  }
  std::string backups_;
#else
  // Backups of the boards the tool stores to, and the names kept for them, go to the test's own
  // folder (for this process too, which reads and keeps names as the tool does).
  void SetUp() override {
    dir_ = temp_.Path();
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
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
#endif
  std::string Saved(const std::string& name, const ConfigImage& image, const NamedInputs& names = {}) {
    auto path = Native(name);
    EXPECT_TRUE(SaveConfigFile(path, image, names).ok);
    return path;
  }
  ConfigImage Loaded(const std::string& path) {
    ConfigImage image{};
    EXPECT_TRUE(LoadConfigFile(path, image).ok) << path;
    return image;
  }
  std::string Written(const std::string& name, const std::string& text) {
    std::ofstream(PathFromUtf8(Native(name))) << text;
    return Native(name);
  }
  // The test folder's file name ("boards/M10.xml") as the tool prints paths it makes: with the
  // system's own separators.
  std::string Native(const std::string& name) const { return Utf8OfPath((dir_ / PathFromUtf8(name)).make_preferred()); }
  // Where the boards simulated by the files of the test's folder `folder` ("" for the folder
  // itself) keep their backups and their names: apart from the real boards'.
  std::string SimulatedBackups(const std::string& folder = "") const {
    return BoardSession::FoldersFor(SimulatedKeepingFolderOf(Native(folder.empty() ? "." : folder)))
        .backups.value_or("");
  }
  std::string SimulatedNames(const std::string& folder = "") const {
    return BoardSession::FoldersFor(SimulatedKeepingFolderOf(Native(folder.empty() ? "." : folder))).names.value_or("");
  }

  test::TempDir temp_;
  fs::path dir_;
};

// Names of inputs: Names({{{3, INPUT_A}, "HDG knob"}, {{7, INPUT_L}, "Gear lever"}}).
inline NamedInputs Names(std::initializer_list<std::pair<BoardInput, const char*>> named) {
  NamedInputs names;
  for (const auto& [input, name] : named) names.Set(input, name);
  return names;
}

// The names a configuration file holds; nothing for a file without a name element.
inline std::optional<NamedInputs> NamesIn(const std::string& path) {
  ConfigImage image = InitialImage();
  LoadDetails details;
  EXPECT_TRUE(LoadConfigFile(path, image, &details).ok) << path;
  return details.names;
}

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
