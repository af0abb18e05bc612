#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace rvx51 {

// An exclusive lock on a file, held until the object is destroyed, and released by the system
// when the process dies. On Linux flock: it locks the file itself, so it holds against every
// other program that locks the same file, whoever runs it; a second lock in the same program
// waits for the first as well. On Windows LockFileEx on the file, or a named mutex.
class FileLock {
 public:
#ifdef _WIN32
  // A file handle locked with LockFileEx, or a mutex this thread owns (mutex set).
  FileLock(void* handle, bool mutex) : handle_(handle), mutex_(mutex) {}
#else
  explicit FileLock(int fd) : fd_(fd) {}
#endif
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
#ifdef _WIN32
  void* handle_;
  bool mutex_;
#else
  int fd_;
#endif
};

enum class LockOutcome {
  Locked,  // held (or, with no lock, nothing to hold: see HidDevice::Lock)
  Busy,    // another holder kept it for the whole wait
  Failed,  // the file could not be opened or locked, or is not what it must be; why says so
};

struct LockResult {
  std::unique_ptr<FileLock> lock;  // set with Locked, unless nothing could be locked
  LockOutcome outcome = LockOutcome::Locked;
  std::string why;       // with Failed: "PATH: REASON"
  bool missing = false;  // with Failed: a LockFile that is not there and could not be created
};

// What a lock is taken on, which says how it is opened and what it must turn out to be.
enum class LockTarget {
  LockFile,    // a file kept for locking: created (mode 0666 less the umask) when missing; a regular file
  BoardFile,   // a file that exists already, reached through any symbolic links: a regular file
  DeviceNode,  // a board's device node: a character device
};

// Opens path and locks it, trying again until `wait` has passed. A LockFile or a DeviceNode is
// never opened through a symbolic link: one planted at its name must not make the program create
// or lock a file elsewhere. A file the user may only read locks all the same.
LockResult LockFile(const std::string& path, LockTarget target, std::chrono::milliseconds wait);

#ifndef _WIN32
// Locks the file open at fd as LockFile does, through a descriptor of its own: fd stays the
// caller's, opened ahead of time where opening later could wait (a board's device node while
// another board's request is pending).
LockResult LockOpenedFile(int fd, const std::string& path, std::chrono::milliseconds wait);
#endif

#ifdef _WIN32
// Takes the named mutex `name` (Global\rvx51-board-...), waiting up to `wait`. A mutex whose holder died
// (WAIT_ABANDONED) is taken as well: its holder can no longer be using the board.
LockResult LockNamedMutex(const std::string& name, std::chrono::milliseconds wait);
#endif

}  // namespace rvx51
