// Locks on Windows: LockFileEx on a file, a named mutex for a board. Both are released by the
// system when the process that holds them dies.
#include <windows.h>

#include <algorithm>
#include <thread>

#include "files/file_lock.h"
#include "files/system_reason.h"

namespace rvx51 {

namespace {

LockResult Failed(std::string why) { return {nullptr, LockOutcome::Failed, std::move(why)}; }

std::string Why(const std::string& path) { return path + ": " + SystemReason(errno); }

// Tries `attempt` until it says Locked or Failed or `wait` has passed, pausing a little longer
// each time.
template <typename Attempt>
LockOutcome Retry(std::chrono::milliseconds wait, Attempt attempt) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(5);
  for (;;) {
    const LockOutcome outcome = attempt();
    if (outcome != LockOutcome::Busy || std::chrono::steady_clock::now() >= deadline) return outcome;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace

FileLock::~FileLock() {
  if (mutex_) {
    ReleaseMutex(handle_);
  } else {
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, 1, 0, &at);
  }
  CloseHandle(handle_);
}

LockResult LockFile(const std::string& path, LockTarget target, std::chrono::milliseconds wait) {
  const std::wstring name = Wide(path);
  // Shared with every other opener: the lock is the byte range, not the sharing mode. A lock
  // file is never opened through a link planted at its name.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const DWORD noFollow = target == LockTarget::BoardFile ? 0 : FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD createError = 0;
  if (target == LockTarget::LockFile) {
    file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | noFollow, nullptr);
    if (file == INVALID_HANDLE_VALUE) createError = GetLastError();
  }
  // A lock file someone else made, in a folder this user may not write: locking needs no write.
  if (file == INVALID_HANDLE_VALUE)
    file = CreateFileW(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | noFollow,
                       nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND && createError != 0;
    SetErrnoFromWindows(missing ? createError : error);
    return {nullptr, LockOutcome::Failed, Why(path), missing};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    const bool link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    CloseHandle(file);
    return Failed(path + (link ? ": a symbolic link, not followed" : ": not a regular file"));
  }
  DWORD lockError = 0;
  const LockOutcome outcome = Retry(wait, [&] {
    OVERLAPPED at{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return LockOutcome::Locked;
    lockError = GetLastError();
    return lockError == ERROR_LOCK_VIOLATION || lockError == ERROR_IO_PENDING ? LockOutcome::Busy : LockOutcome::Failed;
  });
  if (outcome == LockOutcome::Locked) return {std::make_unique<FileLock>(file, false), LockOutcome::Locked, {}};
  CloseHandle(file);
  if (outcome == LockOutcome::Busy) return {nullptr, LockOutcome::Busy, {}};
  SetErrnoFromWindows(lockError);
  return Failed(Why(path));
}

LockResult LockNamedMutex(const std::string& name, std::chrono::milliseconds wait) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  if (mutex == nullptr) {
    SetErrnoFromWindows(GetLastError());
    return Failed(Why(name));
  }
  const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(wait.count()));
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
    return {std::make_unique<FileLock>(mutex, true), LockOutcome::Locked, {}};
  const DWORD error = GetLastError();
  CloseHandle(mutex);
  if (waited == WAIT_TIMEOUT) return {nullptr, LockOutcome::Busy, {}};
  SetErrnoFromWindows(error);
  return Failed(Why(name));
}

}  // namespace rvx51
