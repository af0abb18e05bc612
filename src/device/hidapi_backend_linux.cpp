// HidapiBackend's part on Linux, where a board is a hidraw node.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "device/hidapi_platform.h"

namespace rvx51 {

// On the board's hidraw node: a lock on the device file itself holds across users, a program
// run through sudo included.
LockResult LockBoard(const std::string& devicePath, std::chrono::milliseconds wait) {
  return LockFile(devicePath, LockTarget::DeviceNode, wait);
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
