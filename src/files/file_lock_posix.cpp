#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "files/file_lock.h"

namespace rvx51 {

namespace {

// Why path could not be opened: a link refused by O_NOFOLLOW reads as a loop of links otherwise.
std::string OpenFailure(const std::string& path, int error) {
  struct stat st;
  if (error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    return path + ": a symbolic link, not followed";
  }
  return path + ": " + std::strerror(error);
}

LockResult Failed(std::string why) { return {nullptr, LockOutcome::Failed, std::move(why)}; }

}  // namespace

FileLock::~FileLock() {
  // Explicitly: the description may be shared with a descriptor kept open elsewhere.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

LockResult LockFile(const std::string& path, LockTarget target, std::chrono::milliseconds wait) {
  // O_NONBLOCK: a FIFO put in the lock file's place must not hang the open.
  const int follow = target == LockTarget::BoardFile ? 0 : O_NOFOLLOW;
  const int flags = O_NONBLOCK | O_CLOEXEC | follow;
  int fd = -1;
  int createError = 0;
  if (target == LockTarget::LockFile) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0666);
    if (fd < 0) createError = errno;
  }
  // A lock file someone else made, in a folder this user may not write: locking needs no write.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT && createError != 0)
      return {nullptr, LockOutcome::Failed, OpenFailure(path, createError), true};
    return Failed(OpenFailure(path, error));
  }
  // What was opened must be what the name stands for, whatever was put in its place.
  struct stat st;
  const bool device = target == LockTarget::DeviceNode;
  if (::fstat(fd, &st) != 0 || (device ? !S_ISCHR(st.st_mode) : !S_ISREG(st.st_mode))) {
    ::close(fd);
    return Failed(path + (device ? ": not a device" : ": not a regular file"));
  }
  LockResult locked = LockOpenedFile(fd, path, wait);
  ::close(fd);
  return locked;
}

LockResult LockOpenedFile(int fd, const std::string& path, std::chrono::milliseconds wait) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return Failed(path + ": " + std::strerror(errno));
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(5);
  for (;;) {
    if (::flock(own, LOCK_EX | LOCK_NB) == 0) return {std::make_unique<FileLock>(own), LockOutcome::Locked, {}};
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(own);
      if (error == EWOULDBLOCK) return {nullptr, LockOutcome::Busy, {}};
      return Failed(path + ": " + std::strerror(error));
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace rvx51
