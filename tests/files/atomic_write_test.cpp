/*
 * Runs WriteFileAtomically and WriteTemporaryFile on real files in a temporary folder and looks at
 * what is left on disk afterwards. The expected course is that the new text goes whole into a
 * dot-named temporary, an optional last check is asked, and a rename then puts it in place of the
 * target. Tests therefore compare the folder's listing as well as the contents, since a leftover
 * temporary is a failure too. Cases that need a file size limit or an unprivileged user run the
 * write through InChild and check the files from this process.
 */
#include "files/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_fixtures.h"

namespace rvx51::test {
namespace {

using AtomicWrite = TempDirTest;

// Longer than kNew, so that writing over the old text without cutting it would leave a tail that
// the comparisons catch.
const std::string kOld = "old contents, longer than the new\n";
const std::string kNew = "new\n";

TEST_F(AtomicWrite, ReplacesTheContentsAndKeepsTheMode) {
  // With the common umask 022 a new file would get 0644, which is none of these, so a match there
  // means that the mode was carried over from the old file.
  for (const unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
    SCOPED_TRACE(mode);
    const auto path = Path("target");
    WriteText(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    EXPECT_EQ(ReadText(path), kNew);
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Listing(), std::set<std::string>{"target"});
  }
}

TEST_F(AtomicWrite, ANewFileGetsTheUsualModeLessTheUmask) {
  // The umask belongs to the whole process, so it is put back before any assertion can leave the
  // test. The expected mode is 0666 without the bits of 027, which is 0640.
  const mode_t saved = ::umask(027);
  const bool ok = WriteFileAtomically(Path("fresh"), kNew);
  ::umask(saved);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadText(Path("fresh")), kNew);
  EXPECT_EQ(ModeOf(Path("fresh")), 0640u);
}

TEST_F(AtomicWrite, WritesThroughSymbolicLinks) {
  fs::create_directory(dir_ / "real");
  WriteText(Path("real/file"), kOld);
  struct Case {
    const char* link;
    std::string target;
    const char* written;
  };
  // The order matters: "chained" points to the link "relative", which the first case creates.
  // "dangling" names a file that does not exist yet, and the write must create it there.
  const Case cases[] = {
      {"relative", "real/file", "real/file"},
      {"absolute", Path("real/file"), "real/file"},
      {"chained", "relative", "real/file"},
      {"dangling", "real/new", "real/new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.target, dir_ / c.link);
    const std::string text = std::string(c.link) + "\n";
    ASSERT_TRUE(WriteFileAtomically(Path(c.link), text));
    // A rename onto the link's own name would put a plain file in its place, so both the link and
    // its target text are checked.
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
    EXPECT_EQ(fs::read_symlink(dir_ / c.link), c.target);
    EXPECT_EQ(ReadText(Path(c.written)), text);
  }
  // The two entries are file and new: no temporary stays behind in the folder the links lead to.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 2);
}

// Where a link at the name may lead anywhere, the writer refuses it: the link and what it names
// stay as they were, and a plain file at the name is replaced as ever.
TEST_F(AtomicWrite, RefusesALinkWhenAskedTo) {
  fs::create_directory(dir_ / "real");
  WriteText(Path("real/file"), kOld);
  const std::pair<const char*, std::string> links[] = {
      {"relative", "real/file"}, {"absolute", Path("real/file")}, {"dangling", "real/new"}, {"loop", "loop"}};
  for (const auto& [link, target] : links) {
    SCOPED_TRACE(link);
    fs::create_symlink(target, dir_ / link);
    // Cleared so that the ELOOP below must come from this call and not from the case before.
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(Path(link), kNew, AtLink::Refuse));
    // The same error for each link, even one that leads to an ordinary file: the link itself is
    // the reason, not where it ends.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(fs::read_symlink(dir_ / link), target);
  }
  EXPECT_EQ(ReadText(Path("real/file")), kOld);
  EXPECT_FALSE(fs::exists(dir_ / "real/new"));
  WriteText(Path("plain"), kOld);
  ASSERT_TRUE(WriteFileAtomically(Path("plain"), kNew, AtLink::Refuse));
  EXPECT_EQ(ReadText(Path("plain")), kNew);
  EXPECT_EQ(Listing(), (std::set<std::string>{"absolute", "dangling", "loop", "plain", "real", "relative"}));
}

TEST_F(AtomicWrite, AFailureLeavesTheOldFileAndNoTemporary) {
  WriteText(Path("target"), kOld);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("loop", dir_ / "loop");
  struct Case {
    const char* what;
    std::string path;
  };
  // None of these paths names "target", so its check after the loop shows that a failed write
  // leaves a neighbouring file alone. The listing also shows that the missing folder is not
  // created.
  const Case cases[] = {
      {"a folder in the way", Path("folder")},
      {"a missing folder", Path("missing/target")},
      {"a loop of links", Path("loop")},
      {"no name", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(WriteFileAtomically(c.path, kNew));
  }
  EXPECT_EQ(ReadText(Path("target")), kOld);
  EXPECT_EQ(Listing(), (std::set<std::string>{"folder", "loop", "target"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// A caller's last check (is the target still the file it read?) comes once the new file is
// written whole, right before the rename, and decides whether the rename happens.
TEST_F(AtomicWrite, TheLastCheckComesOnceTheNewFileIsWholeAndDecides) {
  const auto path = Path("target");
  // The refusal comes first; the same target is then replaced once the check agrees.
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    WriteText(path, kOld);
    int checks = 0;
    std::string newFile;
    std::string target;
    // Called in the middle of the write, the check finds the temporary by its prefix and reads it,
    // then reads the target, which must still hold the old text.
    const bool written = WriteFileAtomically(path, kNew, AtLink::WriteThrough, [&] {
      ++checks;
      for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().filename().string().starts_with(".rvx51-")) newFile = ReadText(entry.path().string());
      }
      target = ReadText(path);
      return answer;
    });
    // Taken at once, before the file calls below can change errno.
    const int error = errno;
    EXPECT_EQ(written, answer);
    // errno means nothing after a success, so it is then compared with itself; a refused write
    // must give ECANCELED.
    EXPECT_EQ(error, answer ? error : ECANCELED);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(newFile, kNew);
    EXPECT_EQ(target, kOld);
    EXPECT_EQ(ReadText(path), answer ? kNew : kOld);
    EXPECT_EQ(Listing(), std::set<std::string>{"target"});
  }
}

TEST_F(AtomicWrite, AWriteThatFailsHalfwayLeavesTheOldFile) {
  const auto path = Path("target");
  WriteText(path, kOld);
  // 65536 bytes against a limit of 1024, so the write starts and then breaks off. What was written
  // by then must not be in the target.
  const std::string large(std::size_t{64} * 1024, 'x');
  EXPECT_FALSE(InChild({.maxFileBytes = 1024}, [&] { return WriteFileAtomically(path, large); }));
  EXPECT_EQ(ReadText(path), kOld);
  EXPECT_EQ(Listing(), std::set<std::string>{"target"});
}

// Run as an unprivileged user, since root ignores the permission bits these cases rely on.
TEST_F(AtomicWrite, PermissionsDecideBetweenRenameInPlaceAndRefusal) {
  struct Case {
    const char* what;
    unsigned folderMode;
    unsigned fileMode;
    std::string text;
    bool written;
  };
  // A rename needs write permission on the folder alone, so in the last case the folder would
  // allow it; the file's own read-only mode is what must refuse it.
  const Case cases[] = {
      // Rewriting in place could leave half old, half new after a crash: refused.
      {"a writable file in a folder that takes no new file: shorter", 0555, 0666, kNew, false},
      {"a writable file in a folder that takes no new file: longer", 0555, 0666, kOld + kOld, false},
      {"a writable file in a writable folder", 0777, 0666, kNew, true},
      {"a read-only file in a read-only folder", 0555, 0444, kNew, false},
      {"a read-only file in a writable folder", 0777, 0444, kNew, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = Path("target");
    // The case before may have left the folder at 0555; the owner's rights come back before the
    // target is written afresh.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    WriteText(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.folderMode), 0);
    EXPECT_EQ(InChild({.unprivileged = true}, [&] { return WriteFileAtomically(path, c.text); }), c.written);
    EXPECT_EQ(ReadText(path), c.written ? c.text : kOld);
    EXPECT_EQ(ModeOf(path), c.fileMode);
    EXPECT_EQ(Listing(), std::set<std::string>{"target"});
  }
}

// The temporary's name is short whatever the target's, so a name of up to 255 bytes saves.
TEST_F(AtomicWrite, ALongNameSavesThroughAShortTemporary) {
  // 255 bytes is the longest file name Linux file systems usually take, so a temporary named after
  // the target plus a suffix would not fit there.
  for (const std::size_t length : {200u, 243u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    // The first write creates the file and the second replaces it, so both ways are tried at each
    // length.
    ASSERT_TRUE(WriteFileAtomically(Path(name), kOld));
    ASSERT_TRUE(WriteFileAtomically(Path(name), kNew));
    EXPECT_EQ(ReadText(Path(name)), kNew);
    EXPECT_EQ(Listing(), std::set<std::string>{name});
    fs::remove(Path(name));
  }
}

// A temporary of its own every time: dot-named, short, never one that was there before.
TEST_F(AtomicWrite, ATemporaryIsANewFileOfItsOwn) {
  // The files stay in place during the loop, so each call has to find a name beside all the
  // earlier ones; a repeated name would leave fewer than 20 in the set.
  std::set<std::string> names;
  for (int k = 0; k < 20; ++k) {
    const auto path = WriteTemporaryFile(dir_.string(), kNew);
    ASSERT_TRUE(path);
    const std::string name = fs::path(*path).filename();
    // 13 characters are the 7 of ".rvx51-" and 6 more that tell the files apart.
    EXPECT_TRUE(name.starts_with(".rvx51-") && name.size() == 13) << name;
    EXPECT_EQ(ReadText(*path), kNew);
    EXPECT_FALSE(fs::is_symlink(*path));
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 20u);
  EXPECT_FALSE(WriteTemporaryFile(Path("missing"), kNew));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace rvx51::test
