// HidapiBackend's part on Linux, where a board is a hidraw node.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "device/hidapi_platform.h"

namespace rvx51 {

int PrepareBoardLock(const std::string& devicePath) {
  return ::open(devicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

void ReleaseBoardLock(int prepared) {
  if (prepared >= 0) ::close(prepared);
}

// On the board's hidraw node: a lock on the device file itself holds across users, a program
// run through sudo included.
LockResult LockBoard(const std::string& devicePath, int prepared, std::chrono::milliseconds wait) {
  struct stat st;
  // Opened afresh, the node says why it cannot be locked.
  if (prepared < 0 || ::fstat(prepared, &st) != 0 || !S_ISCHR(st.st_mode))
    return LockFile(devicePath, LockTarget::DeviceNode, wait);
  return LockOpenedFile(prepared, devicePath, wait);
}

// hidapi keeps no errno; a second plain open tells "permission" apart from the rest.
OpenError ClassifyOpenFailure(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return OpenError::Failed;
  }
  return (errno == EACCES || errno == EPERM) ? OpenError::AccessDenied : OpenError::Failed;
}

// Listing reads sysfs only: the timer's poll may list every time.
const bool kListingKept = false;

}  // namespace rvx51
