#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace rvx51 {

// An exclusive lock (flock) on a file, held until the object is destroyed. flock locks the
// file itself, so it holds against every other program that locks the same file, whoever
// runs it; a second lock in the same program waits for the first as well.
class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

enum class LockOutcome {
  Locked,  // held (or, with no lock, nothing to hold: see LockFile)
  Busy,    // another holder kept it for the whole wait
  Failed,  // the file could not be opened; why says so
};

struct LockResult {
  std::unique_ptr<FileLock> lock;  // set with Locked, unless nothing could be locked
  LockOutcome outcome = LockOutcome::Locked;
  std::string why;
};

// Opens path (created with mode 0666 less the umask when `create`, never through a symbolic
// link) and locks it, trying again until `wait` has passed.
LockResult LockFile(const std::string& path, bool create, std::chrono::milliseconds wait);

}  // namespace rvx51
