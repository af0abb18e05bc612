/*
 * Runs the command-line program on simulated boards and checks how it reports key combinations
 * that more than one board sends. Each test builds board images, saves them as XML files, passes
 * them as --simulate options or as plain files, and compares the exit code and the text of both
 * output streams. The check command answers by exit code: 0 for no shared keys, 1 for a conflict,
 * 2 for trouble. The show command must put the same findings after its last board, in HTML and in
 * text. Input names come either from the file itself or from a store kept per board, which is
 * written before each run that depends on it.
 */
#include <fcntl.h>
#ifndef _WIN32
#include <sys/file.h>
#endif
#include <unistd.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/name_store.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

// USB HID keyboard usage codes. In the triples given to PanelImage they come last, after the input
// and the modifier byte: 0x01 with kF5 is reported as ctl+F5, 0x00 with kF6 as plain F6.
constexpr Byte kF5 = 0x3E, kF6 = 0x3F;
// Channel 3 A UP or ON, channel 5 D ON, switch 2 UP or ON.
constexpr int kCh3AUp = 2, kCh5DOn = 68, kSwitch2Up = 97;

using test::KeyAt;
using test::PanelImage;

// A name belongs to an input, not to one of its positions, so reports print it before the full
// description: "HDG knob (channel 3 A UP or ON)". The INPUT_L entry of 2 is reported as switch 2.
// The non-ASCII character checks that names come through as UTF-8.
const NamedInputs kPedestalNames = Names({{{3, INPUT_A}, "HDG knob"}, {{2, INPUT_L}, "Gear \u2708"}});

// check, and the sheets of several boards, over a cockpit of simulated boards, one file each.
class CliCheck : public Cli {
 protected:
  // name serves both as the file name without .xml and as the serial under which the names are
  // kept, so the two must agree for the names to be found.
  struct Board {
    const char* name;
    ConfigImage image;
    NamedInputs names = {};  // kept for the board on this PC
  };
  // Saves each board as its own file and returns one --simulate option per board, in the order
  // given; the reports list the boards in that order. The caller appends the command.
  std::vector<std::string> Cockpit(const std::vector<Board>& boards) {
    std::vector<std::string> args;
    for (const Board& board : boards) {
      args.push_back("--simulate=" + Saved(std::string(board.name) + ".xml", board.image));
      // Done for each board, with an empty list too, because the same serials recur from case to
      // case. EXPECT rather than ASSERT, since a fatal assertion needs a function that returns
      // void.
      EXPECT_TRUE(KeepBoardNames(SimulatedNames(), std::string(board.name), board.image, board.names).ok);
    }
    return args;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Compares both streams whole, so an extra line fails as well as a missing one. A conflict needs
// the same key with the same modifier on different boards: ctl+F5 and plain F5 do not clash, nor
// do two inputs of one board that both send ctl+F5.
TEST_F(CliCheck, PrintsOnlyTheKeysSeveralBoardsSendAndExitsByThem) {
  const std::string ctlF5 = "  ctl+F5: PEDESTAL channel 3 A UP or ON, OVERHEAD channel 5 D ON\n";
  // In the default key set case both images hold ctl+F5, yet only F6 is reported: channel 5 D of
  // OVERHEAD lies on the page left out, while its switch 2 is still compared. The note about that
  // page goes to the error stream and leaves the exit code to the conflict.
  const struct {
    const char* what;
    std::vector<Board> boards;
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {"one board sharing keys only with itself",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}, {kCh5DOn, 0x01, kF5}})}},
       0,
       "",
       ""},
      {"three boards, no key on two of them",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}})},
        {"OVERHEAD", PanelImage({{kCh5DOn, 0x00, kF5}})},
        {"GLARESHIELD", PanelImage({{kCh3AUp, 0x01, kF6}})}},
       0,
       "",
       ""},
      {"two boards send ctl+F5",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}})},
        {"OVERHEAD", PanelImage({{kCh5DOn, 0x01, kF5}})},
        {"GLARESHIELD", PanelImage({{kCh3AUp, 0x01, kF6}})}},
       1,
       "Same keys on several boards:\n" + ctlF5,
       ""},
      {"page 1 of a board with the default key set is not checked, and that is said",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}})},
        {"OVERHEAD", PanelImage({{kCh5DOn, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}}, 1)}},
       1,
       "Same keys on several boards:\n  F6: PEDESTAL switch 2 UP or ON, OVERHEAD switch 2 UP or ON\n",
       "page 1 of OVERHEAD sends the board's default keys\n"},
      {"named inputs are named, on every board that names them",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}}), kPedestalNames},
        {"OVERHEAD", PanelImage({{kCh5DOn, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}})},
        {"GLARESHIELD", PanelImage({{kCh3AUp, 0x00, kF6}}), Names({{{3, INPUT_A}, "Baro"}})}},
       1,
       "Same keys on several boards:\n  ctl+F5: PEDESTAL HDG knob (channel 3 A UP or ON), OVERHEAD channel 5 D ON\n"
       "  F6: PEDESTAL Gear \u2708 (switch 2 UP or ON), OVERHEAD switch 2 UP or ON, GLARESHIELD Baro (channel 3 A UP "
       "or ON)\n",
       ""},
      {"names alone make no conflict",
       {{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}}), kPedestalNames},
        {"OVERHEAD", PanelImage({{kCh5DOn, 0x01, kF6}}), kPedestalNames}},
       0,
       "",
       ""},
  };
  for (const auto& c : cases) {
    // Kept apart from args, which also gets the command, so that the loop's last step finds board
    // options only.
    const std::vector<std::string> boards = Cockpit(c.boards);
    std::vector<std::string> args = boards;
    args.push_back("check");
    const RunResult checked = Run(args);
    EXPECT_EQ(checked.code, c.code) << c.what << '\n' << checked.err;
    EXPECT_EQ(checked.out, c.out) << c.what;
    EXPECT_EQ(checked.err, c.err) << c.what;
    // Cutting the 11 characters of "--simulate=" leaves the path. Removing the files keeps one
    // case's boards from lying around in the next, which reuses their names.
    for (const std::string& file : boards) fs::remove(file.substr(std::string("--simulate=").size()));
  }
}

// Exit code 2 must win over both other answers, so that a script cannot take an incomplete check
// for a finished one.
TEST_F(CliCheck, TroubleIsTwoNotAPass) {
  // These two share ctl+F5, so reading them alone would give 1; the case with the broken file
  // shows that trouble outranks a conflict already there.
  const std::vector<std::string> cockpit =
      Cockpit({{"PEDESTAL", PanelImage({{kCh3AUp, 0x01, kF5}})}, {"OVERHEAD", PanelImage({{kCh5DOn, 0x01, kF5}})}});
  Written("BROKEN.xml", "not XML");
  fs::create_directories(dir_ / "empty");
  // Only part of the error text is compared here, since the messages may carry paths of the test
  // folder.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string err;  // a part of the error output
  } cases[] = {
      {"a board file that gives no board",
       {cockpit[0], cockpit[1], "--simulate=" + (dir_ / "BROKEN.xml").string(), "check"},
       "BROKEN.xml"},
      {"no board at all", {"--simulate=" + (dir_ / "empty").string(), "check"}, "No device(s) present"},
      {"a board picked",
       {cockpit[0], "check", "--serial", "PEDESTAL"},
       "check: reads every board; it takes no --serial"},
  };
  for (const auto& c : cases) {
    const RunResult checked = Run(c.args);
    EXPECT_EQ(checked.code, 2) << c.what << '\n' << checked.err;
    EXPECT_TRUE(Has(checked.err, c.err)) << c.what << '\n' << checked.err;
  }
#ifndef _WIN32  // the Windows lock file is held the Windows way in the cockpit tests
  // A board another program keeps for the whole wait is not read: the others are checked, and
  // the check fails as trouble all the same.
  const int lock = ::open((dir_ / ".OVERHEAD.xml.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Fatal, because without the lock the run below would read both boards and find their conflict
  // instead.
  ASSERT_GE(lock, 0);
  // The lock belongs to this open file and lasts until it is closed, so the descriptor must stay
  // open while the command runs.
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const RunResult busy = Run({cockpit[0], cockpit[1], "check"});
  ::close(lock);
  EXPECT_EQ(busy.code, 2) << busy.err;
  EXPECT_EQ(busy.err, "1 board read; not read: OVERHEAD\n");
  // With OVERHEAD unread, PEDESTAL has no other board to share ctl+F5 with, so no conflict is
  // printed.
  EXPECT_EQ(busy.out, "");
#endif
}

// In HTML the section appears as soon as there are several boards, and says "None." when they
// share nothing; a single board gets no section.
TEST_F(CliCheck, TheSheetOfSeveralBoardsEndsWithTheirSharedKeys) {
  const std::string pedestal = Saved("PEDESTAL.xml", PanelImage({{kCh3AUp, 0x01, kF5}}));
  const std::string overhead = Saved("OVERHEAD.xml", PanelImage({{kCh5DOn, 0x01, kF5}}));
  const std::string glareshield = Saved("GLARESHIELD.xml", PanelImage({{kCh3AUp, 0x01, kF6}}));
  const std::string heading = "<h2>Same keys on several boards:</h2>";
  // A subfolder lets the file with names also be called PEDESTAL.xml, so its row differs from the
  // unnamed one by the input's name only.
  fs::create_directories(dir_ / "named");
  const std::string namedPedestal = Saved("named/PEDESTAL.xml", PanelImage({{kCh3AUp, 0x01, kF5}}), kPedestalNames);
  // Boards given as files are listed by file name, .xml included; attached boards are listed by
  // serial, as in the rows without it.
  const std::string row =
      "<tr><td>ctl+F5</td><td>PEDESTAL.xml channel 3 A UP or ON, OVERHEAD.xml channel 5 D ON</td></tr>";
  // section tells whether the heading is expected, conflict whether the row is; conflict is looked
  // at only when section is true. An empty namedRow selects one of the two unnamed rows.
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool section;
    bool conflict;
    NamedInputs kept = {};      // for the board PEDESTAL
    std::string namedRow = {};  // the conflict's row when inputs have names
  } cases[] = {
      {"one file", {"show", "--format=html", pedestal}, false, false},
      {"two files that share ctl+F5", {"show", "--format=html", pedestal, overhead}, true, true},
      {"two files that share nothing", {"show", "--format=html", pedestal, glareshield}, true, false},
      {"every board attached",
       {"--simulate=" + pedestal, "--simulate=" + overhead, "show", "--format=html", "--all"},
       true,
       true},
      {"two files, one with names",
       {"show", "--format=html", namedPedestal, overhead},
       true,
       true,
       {},
       "<tr><td>ctl+F5</td><td>PEDESTAL.xml HDG knob (channel 3 A UP or ON), OVERHEAD.xml channel 5 D ON</td></tr>"},
      {"every board attached, one with names kept for it",
       {"--simulate=" + pedestal, "--simulate=" + overhead, "show", "--format=html", "--all"},
       true,
       true,
       kPedestalNames,
       "<tr><td>ctl+F5</td><td>PEDESTAL HDG knob (channel 3 A UP or ON), OVERHEAD channel 5 D ON</td></tr>"},
  };
  for (const auto& c : cases) {
    // Set anew before each run, since the store outlasts a case. The --all case with names takes
    // them from here, while the case with a named file carries them in the file.
    ASSERT_TRUE(KeepBoardNames(SimulatedNames(), std::string("PEDESTAL"), InitialImage(), c.kept).ok);
    const RunResult shown = Run(c.args);
    ASSERT_EQ(shown.code, 0) << c.what << '\n' << shown.err;
    const auto at = shown.out.find(heading);
    EXPECT_EQ(at != std::string::npos, c.section) << c.what;
    // Needed before the checks below: at is npos here, and substr(npos) would throw.
    if (!c.section) continue;
    // rfind finds the start of the last board's section. Were there none, it would give npos,
    // which no position exceeds, so the check would fail as well.
    EXPECT_GT(at, shown.out.rfind("<section class=\"board\">")) << c.what << ": after every board";
    const bool boards = Has(c.args.back(), "--all");
    const std::string expected =
        !c.namedRow.empty() ? c.namedRow
        : boards            ? "<tr><td>ctl+F5</td><td>PEDESTAL channel 3 A UP or ON, OVERHEAD channel 5 D ON</td></tr>"
                            : row;
    EXPECT_EQ(Has(shown.out, expected), c.conflict) << c.what << '\n' << shown.out.substr(at);
    // Searched from the heading on, so that the same words in a board's own section do not count.
    EXPECT_EQ(Has(shown.out.substr(at), "<p>None.</p>"), !c.conflict) << c.what;
  }
}

// Unlike the HTML sheet, the text leaves the section out altogether when the boards share nothing.
TEST_F(CliCheck, TheTextOfSeveralBoardsEndsWithTheirSharedKeys) {
  const std::string pedestal = Saved("PEDESTAL.xml", PanelImage({{kCh3AUp, 0x01, kF5}}));
  const std::string overhead = Saved("OVERHEAD.xml", PanelImage({{kCh5DOn, 0x01, kF5}}));
  const std::string glareshield = Saved("GLARESHIELD.xml", PanelImage({{kCh3AUp, 0x01, kF6}}));
  fs::create_directories(dir_ / "named");
  const std::string namedPedestal = Saved("named/PEDESTAL.xml", PanelImage({{kCh3AUp, 0x01, kF5}}), kPedestalNames);
  // Stops in the middle of the next heading so that it fits both forms: cases add ".xml ==" for
  // files and " ==" for attached boards. Running into that heading shows that the names close the
  // board's part.
  const std::string pedestalNames = "\nInput names:\n  channel 3 A: HDG knob\n  switch 2: Gear \u2708\n\n== OVERHEAD";
  const struct {
    const char* what;
    std::vector<std::string> args;
    // The first must open the output; the others may stand anywhere in it.
    std::vector<std::string> heads;
    std::string end;        // "" for no section
    NamedInputs kept = {};  // for the board PEDESTAL
  } cases[] = {
      {"two files that share ctl+F5",
       {"show", pedestal, overhead},
       {"== PEDESTAL.xml ==\n", "\n== OVERHEAD.xml ==\n"},
       "\nSame keys on several boards:\n  ctl+F5: PEDESTAL.xml channel 3 A UP or ON, OVERHEAD.xml channel 5 D ON\n"},
      {"two files that share nothing",
       {"show", pedestal, glareshield},
       {"== PEDESTAL.xml ==\n", "== GLARESHIELD.xml =="},
       ""},
      {"every board attached",
       {"--simulate=" + pedestal, "--simulate=" + overhead, "--simulate=" + glareshield, "show", "--all"},
       {"== PEDESTAL ==\n", "== OVERHEAD ==\n", "== GLARESHIELD ==\n"},
       "\nSame keys on several boards:\n  ctl+F5: PEDESTAL channel 3 A UP or ON, OVERHEAD channel 5 D ON\n"},
      {"two files, one with names",
       {"show", namedPedestal, overhead},
       {"== PEDESTAL.xml ==\n", pedestalNames + ".xml ==\n"},
       "\nSame keys on several boards:\n  ctl+F5: PEDESTAL.xml HDG knob (channel 3 A UP or ON), OVERHEAD.xml channel 5 "
       "D ON\n"},
      {"every board attached, one with names kept for it",
       {"--simulate=" + pedestal, "--simulate=" + overhead, "show", "--all"},
       {"== PEDESTAL ==\n", pedestalNames + " ==\n"},
       "\nSame keys on several boards:\n  ctl+F5: PEDESTAL HDG knob (channel 3 A UP or ON), OVERHEAD channel 5 D ON\n",
       kPedestalNames},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(KeepBoardNames(SimulatedNames(), std::string("PEDESTAL"), InitialImage(), c.kept).ok);
    const RunResult shown = Run(c.args);
    ASSERT_EQ(shown.code, 0) << c.what << '\n' << shown.err;
    EXPECT_TRUE(shown.out.starts_with(c.heads.front())) << c.what << '\n' << shown.out;
    for (const std::string& head : c.heads) EXPECT_TRUE(Has(shown.out, head)) << c.what << ": " << head;
    EXPECT_TRUE(Has(shown.out, "Channels\n")) << c.what;
    // ends_with also proves that nothing follows the shared keys, neither another board nor a
    // second conflict.
    if (c.end.empty())
      EXPECT_FALSE(Has(shown.out, "Same keys on several boards:")) << c.what;
    else
      EXPECT_TRUE(shown.out.ends_with(c.end)) << c.what << '\n' << shown.out;
  }
}

}  // namespace
}  // namespace rvx51
