// Stores that keep a backup of what the board held and hold the board's lock, and restore.
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace rvx51 {
namespace {

// A cockpit of three simulated boards, one of them "BRD 1" (its file named as fetch --all does).
class CliBackup : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    for (int i = 0; i < 3; ++i) Saved(std::string("boards/") + kFiles[i], Image(i));
    Saved("new.xml", Image(7));
  }
  static ConfigImage Image(int n) {
    ConfigImage image = SampleImage();
    image.usageId[0] = static_cast<Byte>(0x04 + n);
    return image;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The tool with the cockpit's boards attached.
  RunResult On(std::vector<std::string> args, const std::string& env = "") {
    args.insert(args.begin(), "--simulate=" + Path("boards"));
    return Run(args, env);
  }
  std::vector<std::string> BackupsOf(const std::string& serial) {
    std::vector<std::string> paths;
    std::istringstream lines(On({"backups", "--serial", serial}).out);
    for (std::string line; std::getline(lines, line);) paths.push_back(line);
    return paths;
  }
  // The boards' files, to see that nothing was written.
  std::vector<std::string> BoardFiles() const {
    std::vector<std::string> texts;
    for (const char* file : kFiles) texts.push_back(ReadText(dir_ / "boards" / file));
    return texts;
  }

  static constexpr const char* kFiles[] = {"BRD%201.xml", "OVERHEAD.xml", "PEDESTAL.xml"};
};

// The README's recipe, with three boards attached: list a board's backups, compare one with
// the board, restore it; the board comes from the backup's name, its serial decoded.
TEST_F(CliBackup, TheRecipeRestoresABoardWithThreeAttached) {
  for (const auto& [serial, file] : {std::pair{"OVERHEAD", "OVERHEAD.xml"}, std::pair{"BRD 1", "BRD%201.xml"}}) {
    SCOPED_TRACE(serial);
    const std::vector<std::string> others = BoardFiles();
    const std::string before = ReadText(dir_ / "boards" / file);
    ASSERT_EQ(On({"store", "--serial", serial, Path("new.xml")}).code, 0);
    const std::vector<std::string> backups = BackupsOf(serial);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(On({"diff", backups[0], std::string("board:") + serial}).code, 1);

    const RunResult restored = On({"restore", backups[0]});
    EXPECT_EQ(restored.code, 0) << restored.err;
    EXPECT_EQ(restored.out, "");
    const std::vector<std::string> after = BackupsOf(serial);
    ASSERT_EQ(after.size(), 2u);  // the restore kept what it replaced, as every store
    EXPECT_EQ(restored.err,
              "Backup of the board before the store: " + after[0] + "\nConfiguration download complete\n");
    EXPECT_EQ(ReadText(dir_ / "boards" / file), before);
    EXPECT_EQ(On({"diff", backups[0], std::string("board:") + serial}).code, 0);
    EXPECT_EQ(BoardFiles(), others);
  }
}

// A board without a serial number: its backups are named %no-serial, and restore finds the
// one board attached without a serial from that name.
TEST_F(CliBackup, ABoardWithoutSerialIsRestoredFromItsBackupsName) {
  Saved("boards/%no-serial.xml", Image(5));
  const std::string before = ReadText(dir_ / "boards" / "%no-serial.xml");
  ASSERT_EQ(On({"store", "--serial", "(no serial)", Path("new.xml")}).code, 0);
  const std::vector<std::string> backups = BackupsOf("(no serial)");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(fs::path(backups[0]).filename().string().starts_with("%no-serial-000001-")) << backups[0];
  const std::vector<std::string> others = BoardFiles();

  const RunResult restored = On({"restore", backups[0]});
  EXPECT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(ReadText(dir_ / "boards" / "%no-serial.xml"), before);
  EXPECT_EQ(BoardFiles(), others);
}

// Fifty stores of one file must not push out the backup from before the first: a board that
// holds what its newest backup holds gets no new one, and the line names that one.
TEST_F(CliBackup, AStoreOfWhatTheBoardStillHoldsNamesItsNewestBackup) {
  for (int k = 0; k < 3; ++k) {
    const RunResult stored = On({"store", "--serial", "PEDESTAL", Path("new.xml")});
    ASSERT_EQ(stored.code, 0) << stored.err;
    const std::vector<std::string> backups = BackupsOf("PEDESTAL");
    ASSERT_EQ(backups.size(), k == 0 ? 1u : 2u);
    EXPECT_EQ(stored.err, "Backup of the board before the store: " + backups[0] +
                              (k == 2 ? " (the board still held it)" : "") + "\nConfiguration download complete\n");
  }
  EXPECT_EQ(Loaded(BackupsOf("PEDESTAL")[1]), Image(2));
}

// --simulate=FILE takes the whole file name as the serial, as a folder does: two boards whose
// names differ past what the list shows keep their backups apart.
TEST_F(CliBackup, SimulatedFilesWithLongNamesAreBoardsOfTheirOwn) {
  const std::string panels[] = {"PANEL-LEFT-00000001", "PANEL-LEFT-00000002"};
  for (const std::string& panel : panels) {
    Saved(panel + ".xml", Image(3));
    const RunResult stored = Run({"--simulate=" + Path(panel + ".xml"), "store", Path("new.xml")});
    ASSERT_EQ(stored.code, 0) << stored.err;
    EXPECT_NE(stored.err.find(panel + "-000001-"), std::string::npos) << "a backup of its own: " << stored.err;
  }
  for (const std::string& panel : panels) {
    const RunResult listed = Run({"--simulate=" + Path(panel + ".xml"), "backups", "--serial", panel});
    EXPECT_EQ(listed.out.find(panel + "-000001-"), listed.out.rfind(panel + "-000001-")) << listed.out;
    EXPECT_NE(listed.out.find(panel + "-000001-"), std::string::npos) << listed.out;
  }
}

// restore writes nothing when it cannot tell which board is meant; --serial picks the board
// instead of the name.
TEST_F(CliBackup, RestoreWritesNothingToABoardItCannotTell) {
  const std::string stamp = "-000001-20261216T101502Z.xml";
  for (const char* name : {"PEDESTAL-20261216-101502.xml", "saved.xml", "GONE", "%no-serial", "BRD_1"}) {
    Saved(std::string(name) + (std::string(name).ends_with(".xml") ? "" : stamp), Image(9));
  }
  Written("OVERHEAD" + stamp, "not XML");
  const std::string renamed =
      " is not named as the backups now are (SERIAL-NUMBER-TIME.xml), so it names no board: give the board with "
      "--serial S\nTry 'rvx51-cli --help' for more information.\n";
  struct Case {
    std::string backup;
    int code;
    std::string err;                       // how the error stream ends
    std::vector<std::string> boards = {};  // in place of the cockpit's
  };
  const Case cases[] = {
      {Path("PEDESTAL-20261216-101502.xml"), 2, "restore: " + Path("PEDESTAL-20261216-101502.xml") + renamed},
      {Path("saved.xml"), 2, "restore: " + Path("saved.xml") + renamed},
      {Path("GONE" + stamp), 1, "No board attached has serial GONE, which the backup's name gives: nothing stored\n"},
      {Path("%no-serial" + stamp), 1,
       "No board attached has serial (no serial), which the backup's name gives: nothing stored\n"},
      {Path("BRD_1" + stamp), 1, "No board attached has serial BRD_1, which the backup's name gives: nothing stored\n"},
      {Path("OVERHEAD" + stamp), 1,
       "Can't load file: " + Path("OVERHEAD" + stamp) + ": line 1, column 1: syntax error\n"},
      {Path("GONE" + stamp),
       1,
       "No device(s) present\nA board plugged in but not listed: on Linux, see the udev rule in the README "
       "(docs/linux.md); without a board, --simulate=FILE makes one\n",
       {"--simulate=" + Path("OVERHEAD" + stamp)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    const std::vector<std::string> before = BoardFiles();
    std::vector<std::string> args = c.boards;
    args.insert(args.end(), {"restore", c.backup});
    const RunResult result = c.boards.empty() ? On({"restore", c.backup}) : Run(args);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.ends_with(c.err)) << result.err;
    EXPECT_EQ(result.err.find("usage:"), std::string::npos) << result.err;
    EXPECT_EQ(BoardFiles(), before);
    EXPECT_FALSE(fs::exists(BackupFolder()));
    EXPECT_FALSE(fs::exists(SimulatedBackups("boards")));
  }

  const std::pair<std::string, const char*> picked[] = {
      {Path("saved.xml"), "OVERHEAD"},
      {Path("PEDESTAL-20261216-101502.xml"), "PEDESTAL"},
      {Path("GONE" + stamp), "BRD 1"},
  };
  for (const auto& [backup, serial] : picked) {
    SCOPED_TRACE(backup);
    const RunResult result = On({"restore", "--serial", serial, backup});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(On({"diff", backup, std::string("board:") + serial}).code, 0);
  }
}

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// A transfer runs only under its lock: a lock file that cannot be had stops it, and says why.
TEST_F(CliBackup, ALockThatCannotBeTakenStopsTheTransfer) {
  const std::string lock = Path("boards/.OVERHEAD.xml.lock");
  fs::create_symlink(Path("elsewhere"), lock);
  const std::string why = "Can't lock the board: " + lock + ": a symbolic link, not followed: nothing ";
  const std::vector<std::string> before = BoardFiles();
  const RunResult stored = On({"store", "--serial", "OVERHEAD", Path("new.xml")});
  EXPECT_EQ(stored.code, 1);
  EXPECT_EQ(stored.err, why + "stored\n");
  const RunResult fetched = On({"fetch", "--serial", "OVERHEAD", Path("out.xml")});
  EXPECT_EQ(fetched.code, 1);
  EXPECT_EQ(fetched.err, why + "read\n");
  EXPECT_EQ(BoardFiles(), before);
  EXPECT_FALSE(fs::exists(Path("out.xml")));
  EXPECT_FALSE(fs::exists(Path("elsewhere")));
  EXPECT_FALSE(fs::exists(BackupFolder()));
  EXPECT_FALSE(fs::exists(SimulatedBackups("boards")));
}
#endif

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// Why a backup could not be saved, in the system's words; the board is not written.
TEST_F(CliBackup, ABackupThatCannotBeSavedSaysWhy) {
  Written("file", "");
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  struct Case {
    std::string env;
    std::string err;
  };
  // The simulated boards' own part of the backups folder.
  const std::string apart = SimulatedBackups("boards").substr(BackupFolder().size());
  std::vector<Case> cases = {
      {"env XDG_STATE_HOME=" + Path("file"),
       "Can't save a backup in " + Path("file") + "/rvx51/backups" + apart + ": Not a directory: nothing stored\n"},
      {"env XDG_STATE_HOME=" + Path("dangling"), "Can't save a backup in " + Path("dangling") + "/rvx51/backups" +
                                                     apart + ": " + Path("dangling") +
                                                     ": a symbolic link to nothing: nothing stored\n"},
  };
  // A full disk: a filesystem of one page, where the backups go, that only the tool sees; where
  // no test may mount one, a limit on the size of the files the tool writes.
  fs::create_directories(Path("full/rvx51/backups"));
  const std::string full = "Can't save a backup in " + Path("full") + "/rvx51/backups" + apart + ": ";
  const std::string mount = "unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs " + Path("full/rvx51/backups") +
                            " && exec env XDG_STATE_HOME=" + Path("full") + " \"$0\" \"$@\"'";
  if (std::system((mount + " true 2>/dev/null").c_str()) == 0) {
    cases.push_back({mount, full + "No space left on device: nothing stored\n"});
  } else {
    cases.push_back(
        {"env XDG_STATE_HOME=" + Path("full") + " sh -c 'trap \"\" XFSZ; ulimit -f 1 && exec \"$0\" \"$@\"'",
         full + "File too large: nothing stored\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    const std::vector<std::string> before = BoardFiles();
    const RunResult result = On({"store", "--serial", "OVERHEAD", Path("new.xml")}, c.env);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(BoardFiles(), before);
  }
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}
#endif

#ifndef _WIN32  // POSIX links, modes, users or shell pipes
// In a folder of boards this user may not write, a board without a lock file yet is still read
// (its own file is locked); a Store fails, since its file cannot be replaced.
TEST_F(CliBackup, ABoardInAFolderThatCannotBeWrittenIsRead) {
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  if (std::system((nobody + " true 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "cannot run as nobody";
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(dir_ / "boards", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  const RunResult fetched = On({"fetch", "--serial", "OVERHEAD", Path("out.xml")}, nobody);
  EXPECT_EQ(fetched.code, 0) << fetched.err;
  EXPECT_EQ(Loaded(Path("out.xml")), Image(1));
  const std::vector<std::string> before = BoardFiles();
  const RunResult stored = On({"store", "--serial", "OVERHEAD", Path("new.xml")}, nobody);
  EXPECT_EQ(stored.code, 1);
  EXPECT_TRUE(stored.err.ends_with("Configuration download failed; the board's previous configuration is in " +
                                   BackupsOf("OVERHEAD").front() + "\n"))
      << stored.err;
  EXPECT_EQ(BoardFiles(), before);
  EXPECT_FALSE(fs::exists(Path("boards/.OVERHEAD.xml.lock")));
}
#endif

}  // namespace
}  // namespace rvx51
