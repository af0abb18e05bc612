#pragma once

#include <chrono>
#include <string>

#include "device/hid_device.h"
#include "files/file_lock.h"

namespace rvx51 {

// What HidapiBackend leaves to each system (hidapi_backend_linux.cpp, hidapi_backend_win.cpp).

// Opens ahead of time what locking the board at devicePath needs, for boards read side by side:
// on Linux an open of a hidraw node waits while a request to any board is pending. -1 where
// nothing needs opening (or it could not be: the lock then says why).
int PrepareBoardLock(const std::string& devicePath);
void ReleaseBoardLock(int prepared);

// Locks the board at devicePath against every other program, whoever runs it, through what
// PrepareBoardLock opened when it opened anything (prepared, else -1).
LockResult LockBoard(const std::string& devicePath, int prepared, std::chrono::milliseconds wait);

// Why hidapi could not open the board at path, as far as the system tells.
OpenError ClassifyOpenFailure(const std::string& path);

// Whether a listing is kept until DevicesChanged: where listing boards costs more than a poll
// should.
extern const bool kListingKept;

}  // namespace rvx51
