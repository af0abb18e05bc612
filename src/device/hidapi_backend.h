#pragma once

#include <string>
#include <vector>

#include "device/hid_device.h"

namespace rvx51 {

// Boards over USB through hidapi's hidraw backend. Devices opened through it must be closed
// before it is destroyed.
class HidapiBackend final : public HidBackend {
 public:
  HidapiBackend();
  ~HidapiBackend() override;
  HidapiBackend(const HidapiBackend&) = delete;
  HidapiBackend& operator=(const HidapiBackend&) = delete;

  std::vector<DeviceEntry> ListBoards() override;
  OpenResult Open(const std::string& path) override;
  const char* Unavailable() const override;

 private:
  bool started_;
};

}  // namespace rvx51
