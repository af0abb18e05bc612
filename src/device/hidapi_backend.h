#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_device.h"

namespace rvx51 {

// The name of the mutex that stands for the board at devicePath on Windows:
// "Global\rvx51-board-" and the path in lower case with every character other than letters,
// digits, '-' and '_' as %XX.
std::string BoardMutexName(const std::string& devicePath);

// Boards over USB through hidapi: its hidraw backend on Linux, its Windows backend (SetupDi and
// HidD underneath) on Windows. Devices opened through it must be closed before it is destroyed.
class HidapiBackend final : public HidBackend {
 public:
  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<DeviceEntry> ListBoards() override;
  OpenResult Open(const std::string& path) override;
  const char* Unavailable() const override;
  void DevicesChanged() override;

 private:
  bool started_;
  // The last listing (kept on Windows only); the system's notice that devices changed may come
  // while a worker lists the boards.
  std::optional<std::vector<DeviceEntry>> listed_;
  std::mutex listedMutex_;
};

}  // namespace rvx51
