// check reads every board side by side: silent boards cost one time-out between them, and each
// is named. Boards made silent through RVX51_SIMULATED_FAULTS.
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

}  // namespace
}  // namespace rvx51
