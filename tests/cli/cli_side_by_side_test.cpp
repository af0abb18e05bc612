// Every command over all boards reads and writes them side by side: silent boards cost one
// time-out between them, and each is named. Boards made silent through RVX51_SIMULATED_FAULTS.
#include <chrono>

#include "cli_runner.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CliSideBySide : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    for (const char* serial : {"MUTE1", "GOOD", "MUTE2", "MUTE3"})
      Saved("boards/" + std::string(serial) + ".xml", FactoryImageOf(serial));
  }
  static ConfigImage FactoryImageOf(const std::string& serial) {
    ConfigImage image = InitialImage();
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(serial.size());
    return image;
  }
  RunResult Timed(const std::vector<std::string>& args, std::chrono::milliseconds& took) {
    const auto start = Clock::now();
    RunResult result = Run(args, "env RVX51_SIMULATED_FAULTS=MUTE1:silent,MUTE2:silent,MUTE3:silent");
    took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
  }
  std::string Boards() const { return "--simulate=" + (dir_ / "boards").string(); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// One silent board waits 5 s; three waited one after another would take 15.
constexpr std::chrono::milliseconds kOneTimeOut{5000}, kTwoTimeOuts{10000};

TEST_F(CliSideBySide, CheckWaitsOneTimeOutAndNamesTheSilentBoards) {
  std::chrono::milliseconds took{};
  const RunResult checked = Timed({Boards(), "check"}, took);
  EXPECT_EQ(checked.code, 2) << checked.err;
  EXPECT_TRUE(Has(checked.err, "1 board read; not read: MUTE1, MUTE2, MUTE3")) << checked.err;
  EXPECT_GE(took, kOneTimeOut);
  EXPECT_LT(took, kTwoTimeOuts);
}

TEST_F(CliSideBySide, FetchAllAndStoreAllWaitOneTimeOutAndNameEachBoard) {
  std::chrono::milliseconds took{};
  const RunResult fetched = Timed({Boards(), "fetch", "--all", (dir_ / "cockpit").string()}, took);
  EXPECT_EQ(fetched.code, 1);
  EXPECT_LT(took, kTwoTimeOuts);
  EXPECT_TRUE(Has(fetched.err, "GOOD: saved in ")) << fetched.err;
  for (const char* mute : {"MUTE1", "MUTE2", "MUTE3"})
    EXPECT_TRUE(Has(fetched.err, std::string(mute) + ": Board did not answer: configuration upload failed"))
        << fetched.err;
  // In the order of the list (the folder's files by name), not as the boards answered.
  EXPECT_LT(fetched.err.find("GOOD:"), fetched.err.find("MUTE1:")) << fetched.err;
  EXPECT_LT(fetched.err.find("MUTE1:"), fetched.err.find("MUTE2:"));

  for (const char* serial : {"MUTE1", "GOOD", "MUTE2", "MUTE3"})
    Saved("cockpit/" + std::string(serial) + ".xml", FactoryImageOf("changed"));
  const RunResult stored = Timed({Boards(), "store", "--all", (dir_ / "cockpit").string()}, took);
  EXPECT_EQ(stored.code, 1);
  EXPECT_LT(took, kTwoTimeOuts);
  EXPECT_TRUE(Has(stored.err, "GOOD: Configuration download complete")) << stored.err;
  EXPECT_TRUE(Has(stored.err, "MUTE3: Board did not answer: configuration upload failed")) << stored.err;
  EXPECT_EQ(Loaded((dir_ / "boards/GOOD.xml").string()).configuration[ConfigByte::KeystrokeLength], 7);
  EXPECT_EQ(Loaded((dir_ / "boards/MUTE2.xml").string()), FactoryImageOf("MUTE2")) << "nothing written";
}

}  // namespace
}  // namespace rvx51
