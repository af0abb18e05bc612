#pragma once

#include <chrono>
#include <string>

#include "device/hid_device.h"
#include "files/file_lock.h"

namespace rvx51 {

// What HidapiBackend leaves to each system (hidapi_backend_linux.cpp, hidapi_backend_win.cpp).

// Locks the board at devicePath against every other program, whoever runs it.
LockResult LockBoard(const std::string& devicePath, std::chrono::milliseconds wait);

// Why hidapi could not open the board at path, as far as the system tells.
OpenError ClassifyOpenFailure(const std::string& path);

// Whether a listing is kept until DevicesChanged: where listing boards costs more than a poll
// should.
extern const bool kListingKept;

}  // namespace rvx51
