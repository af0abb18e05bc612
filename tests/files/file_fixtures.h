#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace rvx51::test {

namespace fs = std::filesystem;

// A fresh folder under /tmp per test, open to every user so that an unprivileged child can
// reach it, and removed afterwards whatever its permissions were left as.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::permissions(dir_, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write); }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  TempDir temp_;
  fs::path dir_ = temp_.Path();
};

inline unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

struct ChildLimits {
  bool unprivileged = false;          // run as nobody: root ignores the permission bits a test relies on
  long maxFileBytes = -1;             // make writes beyond this size fail
  std::string tinyFilesystemAt = {};  // a folder the child sees as an empty filesystem of one page
};

// Mounts, for this process alone, an empty tmpfs of one page (4 KiB) on folder: a disk that is
// full after the first few writes.
inline bool MountTinyFilesystem(const std::string& folder) {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") == 0;
}

// Whether a child may mount a filesystem of its own on folder: root, or a namespace that allows it.
inline bool MayMountTinyFilesystem(const std::string& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(MountTinyFilesystem(folder) ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs fn in a child process under the given limits and returns its result.
inline bool InChild(const ChildLimits& limits, const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!limits.tinyFilesystemAt.empty() && !MountTinyFilesystem(limits.tinyFilesystemAt)) ::_exit(3);
    if (limits.unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    if (limits.maxFileBytes >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    }
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "the child could not take its limits";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace rvx51::test
