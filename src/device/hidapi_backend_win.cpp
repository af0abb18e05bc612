// HidapiBackend's part on Windows.
#include "device/hidapi_backend.h"
#include "device/hidapi_platform.h"

namespace rvx51 {

// A mutex in the global namespace, named after the device path: it holds across users and
// sessions, and Windows releases it when its holder dies.
// A mutex opens nothing that waits on another board's request.
int PrepareBoardLock(const std::string&) { return -1; }
void ReleaseBoardLock(int) {}

LockResult LockBoard(const std::string& devicePath, int, std::chrono::milliseconds wait) {
  return LockNamedMutex(BoardMutexName(devicePath), wait);
}

// hidapi's own open failed; Windows keeps no more for us to tell apart.
OpenError ClassifyOpenFailure(const std::string&) { return OpenError::Failed; }

// Windows' enumeration opens every HID interface present: it is done again only when the
// system says that devices came or went (DevicesChanged).
const bool kListingKept = true;

}  // namespace rvx51
