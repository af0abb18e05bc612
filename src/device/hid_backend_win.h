#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_device.h"

namespace rvx51 {

// The name of the mutex that stands for the board at devicePath:
// "Global\rvx51-board-" and the path in lower case with every character other than letters,
// digits, '-' and '_' as %XX.
std::string BoardMutexName(const std::string& devicePath);

// Whether a device interface path names the board's vendor and product ids, as Windows
// spells them in it ("vid_04d8&pid_fe7a", any case): nothing else is ever opened.
bool PathNamesBoard(const std::string& devicePath);

// Boards through hid.dll and setupapi.dll. Listing opens every board interface present, so a
// listing is kept for two seconds, or until the system says that devices came or went: the
// word can come before a new board answers, or not at all. Its calls may come from several
// threads, one board each.
class WindowsHidBackend final : public HidBackend {
 public:
  WindowsHidBackend();

  std::vector<DeviceEntry> ListBoards() override;
  OpenResult Open(const std::string& path) override;
  const char* Unavailable() const override;
  void DevicesChanged() override;

 private:
  bool started_;
  std::mutex mutex_;                                // guards listed_ and listedAt_
  std::optional<std::vector<DeviceEntry>> listed_;  // the last listing
  std::chrono::steady_clock::time_point listedAt_;
};

}  // namespace rvx51
