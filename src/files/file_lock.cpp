#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace rvx51 {

FileLock::~FileLock() { ::close(fd_); }  // closing the last descriptor releases the lock

LockResult LockFile(const std::string& path, bool create, std::chrono::milliseconds wait) {
  int fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666) : -1;
  // A lock file someone else made, in a folder this user may not write: locking needs no write.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, LockOutcome::Failed, path + ": " + std::strerror(errno)};
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(5);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {std::make_unique<FileLock>(fd), LockOutcome::Locked, {}};
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      if (error == EWOULDBLOCK) return {nullptr, LockOutcome::Busy, {}};
      return {nullptr, LockOutcome::Failed, path + ": " + std::strerror(error)};
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace rvx51
