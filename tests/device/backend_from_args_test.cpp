#include "device/backend_from_args.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/simulated_board.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

TEST(BackendFromArgs, WithoutSimulateItIsUsb) {
  const BackendChoice choice = BackendFromArgs({"list", "--serial", "S1"});
  ASSERT_NE(choice.backend, nullptr);
  EXPECT_EQ(dynamic_cast<SimulatedBackend*>(choice.backend.get()), nullptr);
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
  for (std::string file : GetParam().files) {
    const bool garbage = file.starts_with("!");
    if (garbage) file = file.substr(1);
    if (garbage) WriteText(dir.File(file), "garbage");
    args.push_back(kSimulateOption + (file.empty() ? file : dir.File(file)));
  }
  const BackendChoice choice = BackendFromArgs(args);
  auto* simulated = dynamic_cast<SimulatedBackend*>(choice.backend.get());
  ASSERT_NE(simulated, nullptr);
  std::vector<std::string> serials;
  for (const auto& board : simulated->Boards()) serials.push_back(*board->serial);
  EXPECT_EQ(serials, GetParam().serials);
  EXPECT_EQ(choice.messages.size(), GetParam().messages);
  EXPECT_EQ(choice.otherArgs, std::vector<std::string>{"fetch"});
  for (const std::string& file : GetParam().files) {
    if (file.starts_with("!")) {
      EXPECT_EQ(ReadText(dir.File(file.substr(1))), "garbage");
    }
  }
}

std::vector<SimulateCase> SimulateCases() {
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
  for (int k = 0; k < 17; ++k) {
    many.files.push_back("b" + std::to_string(k) + ".xml");
    if (k < 16) many.serials.push_back("b" + std::to_string(k));
  }
  cases.push_back(many);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, Simulate, ::testing::ValuesIn(SimulateCases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rvx51
