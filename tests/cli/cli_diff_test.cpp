/*
 * Runs the command-line tool's diff on saved files and simulated boards and pins down its exit
 * code and exact output. Each test derives variants of one sample image, saves them as XML and
 * runs diff on pairs of them, mostly from a table of cases. The exit code carries the verdict: 0
 * for no difference, 1 for differences printed on standard output, 2 when the comparison or its
 * output failed. Code 2 must stay distinct from 1, so that a script never takes a failure for a
 * difference.
 */
#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/name_store.h"

namespace rvx51 {
namespace {

// diff over files and simulated boards; the lines themselves are the core's, tested there.
class CliDiff : public Cli {};

TEST_F(CliDiff, ExitsAsDiffDoesWithOneLinePerDifference) {
  ConfigImage changed = SampleImage();
  changed.configuration[ConfigByte::KeystrokeLength] = 20;
  // Clears the modifier alone and leaves the key, so the expected line reads "ctl+Esc -> Esc".
  changed.modifier[KeySlot(1, 1)] = 0;
  changed.configuration[ConfigByte::FirmwareLow] = 21;
  const std::string a = Saved("a.xml", SampleImage());
  const std::string b = Saved("b.xml", changed);
  // This file exists but does not parse, while missing.xml below does not exist; both must give
  // exit code 2 and the same opening message.
  const std::string junk = Written("junk.xml", "not XML");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"diff", a, a}, 0, "", ""},
      {{"diff", a, b},
       1,
       "channel 1 A UP or ON: ctl+Esc -> Esc\nkeystroke length: 37 -> 20 ms\n"
       "firmware version: 3.1.2.0 -> 3.1.2.1 (not part of the configuration)\n",
       ""},
      {{"diff", a, junk}, 2, "", "Can't load file: " + junk},
      {{"diff", a, (dir_ / "missing.xml").string()}, 2, "", "Can't load file: " + (dir_ / "missing.xml").string()},
  };
  for (const auto& [args, code, out, err] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, code);
    EXPECT_EQ(result.out, out);
    // Compares only the start of the message, so any detail after the file name is free to vary.
    // With an empty expectation this holds for whatever was printed, which is why the next check
    // also requires both to be empty or both not.
    EXPECT_EQ(result.err.substr(0, err.size()), err);
    EXPECT_EQ(result.err.empty(), err.empty()) << result.err;
  }
}

TEST_F(CliDiff, ComparesFilesWithBoards) {
  ConfigImage other = SampleImage();
  other.configuration[ConfigByte::ChannelFunction] = 0x01;
  const std::string file = Saved("file.xml", SampleImage());
  // The file's name without its extension is the serial that "board:ALPHA" selects.
  const std::string alpha = Saved("ALPHA.xml", SampleImage());
  const std::string beta = Saved("BETA.xml", other);
  const std::string boards[] = {"--simulate=" + alpha, "--simulate=" + beta};
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  // A bare "board:" works while one board is attached; with two it is ambiguous and gives 2, as
  // does a serial that no board has.
  const Case cases[] = {
      {{boards[0], "diff", file, "board:"}, 0, ""},
      {{boards[0], "diff", "board:ALPHA", file}, 0, ""},
      {{boards[0], boards[1], "diff", file, "board:BETA"},
       1,
       "channel 1 function: Encoder + PushBtn -> Single Encoder\n"},
      {{boards[0], boards[1], "diff", "board:ALPHA", "board:BETA"},
       1,
       "channel 1 function: Encoder + PushBtn -> Single Encoder\n"},
      {{boards[0], boards[1], "diff", file, "board:"}, 2, ""},
      {{boards[0], "diff", file, "board:GAMMA"}, 2, ""},
  };
  for (const auto& [args, code, out] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, code) << result.err;
    EXPECT_EQ(result.out, out);
  }
}

// Names that differ are differences, each on a line after the settings', in the order of the
// pages; a board's names are those kept for it.
TEST_F(CliDiff, NamesThatDifferAreDifferences) {
  const NamedInputs names = Names({{{3, INPUT_A}, "HDG knob"}, {{7, INPUT_L}, "Gear lever"}});
  // Against the first set this covers all three kinds of change: channel 3 A renamed, channel 16 B
  // added, switch 7 dropped. A missing name prints as "(none)" on its side.
  const NamedInputs renamed = Names({{{3, INPUT_A}, "Flaps \u2708"}, {{16, INPUT_B}, "Baro"}});
  ConfigImage changed = SampleImage();
  changed.configuration[ConfigByte::KeystrokeLength] = 20;
  const std::string plain = Saved("plain.xml", SampleImage());
  const std::string named = Saved("named.xml", SampleImage(), names);
  const std::string copy = Saved("copy.xml", SampleImage(), names);
  const std::string other = Saved("other.xml", changed, renamed);
  // The names go straight into the store under the serial BOARD, and BOARD.xml below is saved
  // without any, so names that diff reports for the board can only come from the store.
  ASSERT_TRUE(KeepBoardNames(SimulatedNames(), std::string("BOARD"), SampleImage(), names).ok);
  const std::string board = "--simulate=" + Saved("BOARD.xml", SampleImage());
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  const Case cases[] = {
      {{"diff", plain, named}, 1, "channel 3 A name: (none) -> HDG knob\nswitch 7 name: (none) -> Gear lever\n"},
      {{"diff", named, plain}, 1, "channel 3 A name: HDG knob -> (none)\nswitch 7 name: Gear lever -> (none)\n"},
      {{"diff", named, copy}, 0, ""},
      {{"diff", named, other},
       1,
       "keystroke length: 37 -> 20 ms\nchannel 3 A name: HDG knob -> Flaps \u2708\nchannel 16 B name: (none) -> "
       "Baro\nswitch 7 name: Gear lever -> (none)\n"},
      {{board, "diff", named, "board:"}, 0, ""},
      {{board, "diff", "board:BOARD", plain},
       1,
       "channel 3 A name: HDG knob -> (none)\nswitch 7 name: Gear lever -> (none)\n"},
  };
  for (const auto& [args, code, out] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, code) << result.err;
    EXPECT_EQ(result.out, out);
  }
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
TEST_F(CliDiff, OutputThatCannotBeWrittenIsTroubleNotADifference) {
  ConfigImage changed = SampleImage();
  // The images have to differ: equal ones print nothing, so no write to /dev/full, where writes
  // fail for lack of space, would be attempted.
  changed.configuration[ConfigByte::KeystrokeLength] = 20;
  const RunResult result = Run({"diff", Saved("a.xml", SampleImage()), Saved("b.xml", changed)}, "", "/dev/full");
  // A diff whose output got through would return 1 here; the failed write takes precedence.
  EXPECT_EQ(result.code, 2);
  EXPECT_NE(result.err.find("cannot write the output"), std::string::npos);
}
#endif

}  // namespace
}  // namespace rvx51
