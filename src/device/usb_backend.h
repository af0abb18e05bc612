#pragma once

#include <memory>

#include "device/hid_device.h"

namespace rvx51 {

// Boards over USB, the system's own way: hidapi's hidraw backend on Linux, Windows' HID
// library and setup interface on Windows. Devices opened through it must be closed before it
// is destroyed.
std::unique_ptr<HidBackend> UsbBackend();

}  // namespace rvx51
