// The commands that take every board move them side by side: silent boards cost one time-out
// between them, each is named, and what is said keeps the boards' order. Boards made silent
// through RVX51_SIMULATED_FAULTS.
#include <chrono>

#include "cli_runner.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives a test a folder of saved images, one per serial, that Boards() hands to the tool as its
// simulated boards. Serials() is virtual so that a derived fixture can change the set; SetUp calls
// it rather than the constructor, because an override is not yet in effect while the base is being
// built.
class CliSideBySide : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    for (const std::string& serial : Serials()) Saved("boards/" + serial + ".xml", FactoryImageOf(serial));
  }
  virtual std::vector<std::string> Serials() const { return {"MUTE1", "GOOD", "MUTE2", "MUTE3"}; }
  // The keystroke length is the length of the serial, 4 for GOOD and 5 for MUTE1, so a board's
  // untouched image can be told from one stored later.
  static ConfigImage FactoryImageOf(const std::string& serial) {
    ConfigImage image = InitialImage();
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(serial.size());
    return image;
  }
  // Measures with a steady clock, which a change of the system time does not disturb. The time
  // includes starting the tool, so it runs somewhat over the boards' own wait.
  RunResult Timed(const std::vector<std::string>& args, std::chrono::milliseconds& took) {
    const auto start = Clock::now();
    // The prefix sets the variable for this one command and leaves the test process as it was. Its
    // serials must match those in Serials().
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
  // The lower bound shows that the time-out was really waited for; without it the upper bound
  // would also pass if the silent boards were never asked.
  EXPECT_GE(took, kOneTimeOut);
  EXPECT_LT(took, kTwoTimeOuts);
}

// A command over every board, with two silent boards among four; "@" stands for the test's folder.
struct SilentCase {
  // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
  // no spaces or dashes.
  const char* what;
  std::vector<std::string> args;
  int code;
  std::vector<std::string> said;    // parts of the error stream, in this order
  std::vector<std::string> made;    // files there afterwards
  std::vector<std::string> absent;  // files not made
  bool stores = false;              // the good boards hold what was stored, the silent ones what they held
};

class CliSilentAmongGood : public CliSideBySide, public ::testing::WithParamInterface<SilentCase> {
 protected:
  // The base goes first: it makes the folder and, through the override of Serials(), saves this
  // fixture's four boards. The files to store cover the silent boards too, so a silent board that
  // stays unchanged does so for want of an answer, not of a file.
  void SetUp() override {
    CliSideBySide::SetUp();
    fs::create_directories(dir_ / "to-store");
    ConfigImage stored = InitialImage();
    // Must differ from the length of the serials, 5 for all four, or a stored image would look
    // like the one held before.
    stored.configuration[ConfigByte::KeystrokeLength] = 42;
    for (const char* serial : kSerials) Saved("to-store/" + std::string(serial) + ".xml", stored);
  }
  std::vector<std::string> Serials() const override { return {std::begin(kSerials), std::end(kSerials)}; }
  // Puts the test's folder in for "@": with /tmp/t, "@/fetched/BGOOD.xml" becomes
  // "/tmp/t/fetched/BGOOD.xml". Arguments, expected messages and file names all pass through here,
  // so a row can be written before the folder is known.
  std::string Placed(const std::string& text) const {
    std::string placed = text;
    for (std::size_t at = placed.find('@'); at != std::string::npos; at = placed.find('@', at + 1))
      placed.replace(at, 1, dir_.string());
    return placed;
  }
  // A silent board first, so that the good one after it shows it is not held up.
  static constexpr const char* kSerials[] = {"AMUTE", "BGOOD", "CMUTE", "DGOOD"};
};

TEST_P(CliSilentAmongGood, EndsInOneTimeOutWithTheGoodBoardsDoneAndTheSilentOnesNamed) {
  const SilentCase& c = GetParam();
  std::vector<std::string> args{Boards()};
  for (const std::string& arg : c.args) args.push_back(Placed(arg));
  const auto start = Clock::now();
  const RunResult ran = Run(args, "env RVX51_SIMULATED_FAULTS=AMUTE:silent,CMUTE:silent");
  const auto took = Clock::now() - start;
  EXPECT_EQ(ran.code, c.code) << ran.err;
  // Each search starts beyond the beginning of the previous match, so parts that are all present
  // but in the wrong order fail. A part that is not found leaves the position alone, and the rest
  // are still looked for.
  std::size_t from = 0;
  for (const std::string& part : c.said) {
    const std::size_t at = ran.err.find(Placed(part), from);
    EXPECT_NE(at, std::string::npos) << "\"" << Placed(part) << "\" after " << from << " in:\n" << ran.err;
    if (at != std::string::npos) from = at + part.size();
  }
  for (const std::string& file : c.made) EXPECT_TRUE(fs::exists(Placed(file))) << Placed(file);
  for (const std::string& file : c.absent) EXPECT_FALSE(fs::exists(Placed(file))) << Placed(file);
  // The simulated boards keep their contents in their files, so reading these back shows what a
  // store did: 42 for BGOOD and DGOOD, still 5 for AMUTE and CMUTE.
  if (c.stores) {
    for (const char* serial : kSerials) {
      // Goes by the name, so the serials made silent in the command above must be those that
      // contain MUTE.
      const bool silent = std::string(serial).find("MUTE") != std::string::npos;
      EXPECT_EQ(Loaded((dir_ / "boards" / (std::string(serial) + ".xml")).string())
                    .configuration[ConfigByte::KeystrokeLength],
                silent ? static_cast<Byte>(std::string(serial).size()) : 42)
          << serial;
    }
  }
  EXPECT_GE(took, kOneTimeOut);
  EXPECT_LT(took, kTwoTimeOuts);
}

// Upload is the direction from the board to the computer, download the one that stores. These two
// lines serve the commands that just read; a store adds that nothing was stored.
constexpr const char* kAMuteRead = "AMUTE: Board did not answer: configuration upload failed\n";
constexpr const char* kCMuteRead = "CMUTE: Board did not answer: configuration upload failed\n";

// With the same two boards silent, the commands differ in what they leave behind. A fetch keeps
// the files of the boards that answered, while a set is all or nothing: its good boards are
// reported as saved, yet the folder must be absent at the end. A store reads a backup first and
// leaves a board alone when that fails. Check ends with 2, the others with 1.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliSilentAmongGood,
    ::testing::Values(
        SilentCase{"check", {"check"}, 2, {"2 boards read; not read: AMUTE, CMUTE\n"}, {}, {}},
        SilentCase{
            "fetch_all",
            {"fetch", "--all", "@/fetched"},
            1,
            {kAMuteRead, "BGOOD: saved in @/fetched/BGOOD.xml\n", kCMuteRead, "DGOOD: saved in @/fetched/DGOOD.xml\n"},
            {"@/fetched/BGOOD.xml", "@/fetched/DGOOD.xml"},
            {"@/fetched/AMUTE.xml", "@/fetched/CMUTE.xml"}},
        SilentCase{"set_save",
                   {"set", "save", "@/C172"},
                   1,
                   {kAMuteRead, "BGOOD: saved in @/C172/BGOOD.xml\n", kCMuteRead, "DGOOD: saved in @/C172/DGOOD.xml\n",
                    "not saved: every board attached goes into a set\n"},
                   {},
                   {"@/C172"}},
        SilentCase{"store_all",
                   {"store", "--all", "@/to-store"},
                   1,
                   {"AMUTE: Board did not answer: configuration upload failed, no backup: nothing stored\n",
                    "BGOOD: backup of the board before the store: ", "BGOOD: Configuration download complete\n",
                    "CMUTE: Board did not answer", "DGOOD: Configuration download complete\n"},
                   {},
                   {},
                   true}),
    [](const ::testing::TestParamInfo<SilentCase>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace rvx51
