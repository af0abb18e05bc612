/*
 * Checks which backend the command line selects: USB by default, simulated boards for files named
 * with the simulate option, or the demo cockpit. Each test passes arguments to BackendFromArgs and
 * inspects the result: the backend's actual type through dynamic_cast, the serials of its boards,
 * the messages and the arguments left over. The simulate cases run from a table in a fresh
 * directory each. The demo tests share a fixture that clears the demo folder before and after each
 * one, because what is on disk decides whether a cockpit is made.
 */
#include "device/backend_from_args.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/demo_cockpit.h"
#include "device/hidapi_backend.h"
#include "device/simulated_board.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

TEST(BackendFromArgs, WithoutSimulateItIsUsb) {
  const BackendChoice choice = BackendFromArgs({"list", "--serial", "S1"});
  EXPECT_NE(dynamic_cast<HidapiBackend*>(choice.backend.get()), nullptr);
  EXPECT_TRUE(choice.messages.empty());
  EXPECT_EQ(choice.otherArgs, (std::vector<std::string>{"list", "--serial", "S1"}));
}

struct SimulateCase {
  const char* name;
  std::vector<std::string> files;  // relative to a fresh directory; "!" marks a file holding garbage
  std::vector<std::string> serials;
  std::size_t messages;
};

class Simulate : public ::testing::TestWithParam<SimulateCase> {};

TEST_P(Simulate, StartsOneBoardPerGoodFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("other"));
  std::vector<std::string> args{"fetch"};
  // Taken by value because the "!" mark is stripped from the copy; GetParam() keeps it for the
  // check at the end.
  for (std::string file : GetParam().files) {
    const bool garbage = file.starts_with("!");
    if (garbage) file = file.substr(1);
    // Only garbage files are written. The others do not exist yet, so a board must start from a
    // bare file name too.
    if (garbage) WriteText(dir.File(file), "garbage");
    // An empty name stays empty, since joining it to the directory would no longer test an option
    // without a value.
    args.push_back(kSimulateOption + (file.empty() ? file : dir.File(file)));
  }
  const BackendChoice choice = BackendFromArgs(args);
  auto* simulated = dynamic_cast<SimulatedBackend*>(choice.backend.get());
  // Required even where no board starts: a refused file must not lead back to USB. It also guards
  // the pointer used next.
  ASSERT_NE(simulated, nullptr);
  std::vector<std::string> serials;
  for (const auto& board : simulated->Boards()) serials.push_back(*board->serial);
  EXPECT_EQ(serials, GetParam().serials);
  EXPECT_EQ(choice.messages.size(), GetParam().messages);
  EXPECT_EQ(choice.otherArgs, std::vector<std::string>{"fetch"});
  // A file that could not be read as a board must be left exactly as it was.
  for (const std::string& file : GetParam().files) {
    if (file.starts_with("!")) {
      EXPECT_EQ(ReadText(dir.File(file.substr(1))), "garbage");
    }
  }
}

std::vector<SimulateCase> SimulateCases() {
  // The serial is the file name without folder and extension, so other/a.xml and a.cfg both clash
  // with a.xml. The first one given keeps the serial and the later one costs a message.
  std::vector<SimulateCase> cases{
      {"One", {"a.xml"}, {"a"}, 0},
      {"Two", {"a.xml", "b.xml"}, {"a", "b"}, 0},
      {"SameBaseNameRefused", {"a.xml", "other/a.xml"}, {"a"}, 1},
      {"SameSerialRefused", {"a.xml", "a.cfg"}, {"a"}, 1},
      {"GarbageNotStarted", {"a.xml", "!b.xml"}, {"a"}, 1},
      {"OnlyGarbageStillSimulates", {"!b.xml"}, {}, 1},
      {"EmptyName", {""}, {}, 1},
  };
  SimulateCase many{"SeventeenStartSixteen", {}, {}, 1};
  // b0 to b15 start, b16 is one too many and yields the single message.
  for (int k = 0; k < 17; ++k) {
    many.files.push_back("b" + std::to_string(k) + ".xml");
    if (k < 16) many.serials.push_back("b" + std::to_string(k));
  }
  cases.push_back(many);
  return cases;
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, Simulate, ::testing::ValuesIn(SimulateCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// --demo: the demo cockpit's boards, made in the user's data folder on first use and kept there
// as the person changed them; never USB, even when no cockpit can be made.
class Demo : public ::testing::Test {
 protected:
  // The variable has to be set before DemoFolder() is asked, so that the lookup sees the temporary
  // folder. Removing what is there makes each test begin as a first use.
  void SetUp() override {
#ifndef _WIN32
    ::setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
#endif
    ASSERT_TRUE(DemoFolder());
    folder_ = PathFromUtf8(*DemoFolder());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::vector<std::string> Serials(const BackendChoice& choice) {
    std::vector<std::string> serials;
    auto* simulated = dynamic_cast<SimulatedBackend*>(choice.backend.get());
    // A marker instead of an empty list, so that a wrong backend cannot pass for a simulated one
    // without boards.
    if (simulated == nullptr) return {"not simulated"};
    for (const DeviceEntry& entry : simulated->ListBoards()) serials.push_back(entry.serial.value_or(""));
    return serials;
  }
  TempDir data_;
  std::filesystem::path folder_;
};

TEST_F(Demo, MadeOnFirstUseAndKeptAfter) {
  const std::vector<std::string> cockpit = DemoCockpitSerials();
  ASSERT_EQ(cockpit.size(), 3u);
  const BackendChoice first = BackendFromArgs({kDemoOption});
  EXPECT_TRUE(first.messages.empty());
  EXPECT_EQ(Serials(first), cockpit);
  EXPECT_EQ(folder_.filename(), "demo");
  EXPECT_EQ(folder_.parent_path().filename(), "rvx51");
  const std::filesystem::path kept = folder_ / (cockpit.front() + ".xml");
  // An added newline leaves the XML readable but changes the text, so a file written anew would be
  // noticed.
  WriteText(Utf8OfPath(kept), ReadText(Utf8OfPath(kept)) + "\n");
  const std::string changed = ReadText(Utf8OfPath(kept));
  // With one of the three files gone, the second start must list two boards; three would mean the
  // cockpit was made again.
  std::filesystem::remove(folder_ / (cockpit.back() + ".xml"));
  const BackendChoice again = BackendFromArgs({kDemoOption});
  EXPECT_EQ(Serials(again), std::vector<std::string>(cockpit.begin(), cockpit.end() - 1)) << "not made again";
  EXPECT_EQ(ReadText(Utf8OfPath(kept)), changed);
  for (const auto& entry : std::filesystem::directory_iterator(folder_.parent_path()))
    EXPECT_FALSE(Utf8OfPath(entry.path().filename()).starts_with(".demo")) << "nothing left beside it";
}

TEST_F(Demo, AFolderThatCannotBeMadeIsSaidAndNoUsbIsTouched) {
  std::filesystem::create_directories(folder_.parent_path());
  // A plain file at the folder's path makes creating the directory fail. The parent has to exist
  // first, or this write would fail instead.
  WriteText(Utf8OfPath(folder_), "a file where the folder goes");
  const BackendChoice choice = BackendFromArgs({kDemoOption});
  ASSERT_EQ(choice.messages.size(), 1u);
  EXPECT_TRUE(choice.messages.front().ends_with("; no demo cockpit made")) << choice.messages.front();
  EXPECT_EQ(Serials(choice), std::vector<std::string>{});
  std::filesystem::remove(folder_);
}

}  // namespace
}  // namespace rvx51
