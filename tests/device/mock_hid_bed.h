#pragma once

#include <umockdev.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/hid_device.h"

namespace rvx51::test {

// One HID device in the testbed: a board, or a decoy with other ids. The ioctl handler
// runs on umockdev's own thread, so every field is read and written under the bed's lock.
struct MockHid {
  int number = 0;  // /dev/hidrawN
  DeviceIds ids = kBoardIds;
  std::string serial;
  std::string usbSyspath;
  std::array<Report, kReportCount> memory{};      // as the board keeps it, report id in byte 0
  std::array<int, kReportCount> declaredBytes{};  // report length the descriptor gives, id included
  std::array<bool, kReportCount> failGet{};
  std::array<bool, kReportCount> failSet{};
  bool present = true;
  int connections = 0;                        // opens of the node, ever
  std::vector<UMockdevIoctlClient*> clients;  // referenced, to count the open ones
};

// A umockdev testbed built in this process. The process must run under umockdev-wrapper.
class MockHidBed {
 public:
  MockHidBed();
  ~MockHidBed();
  MockHidBed(const MockHidBed&) = delete;
  MockHidBed& operator=(const MockHidBed&) = delete;

  // Adds a board whose reports 6 to 8 may be declared shorter than 50 bytes.
  MockHid& AddDevice(DeviceIds ids, const std::string& serial, int reports6to8Bytes = kReportSize);
  void Unplug(MockHid& device);
  // Handles open on the device, once it is `expected` or after a second: a close reaches
  // umockdev's thread a moment after close() returns.
  int OpenHandles(MockHid& device, int expected);

  template <typename F>
  auto Locked(F&& f) {
    std::lock_guard lock(mutex_);
    return f();
  }

  std::mutex& Mutex() { return mutex_; }

 private:
  static gboolean OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer data);
  static void OnConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer data);
  struct Slot {
    MockHidBed* bed;
    MockHid device;
    UMockdevIoctlBase* handler = nullptr;
  };

  UMockdevTestbed* testbed_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::mutex mutex_;
};

}  // namespace rvx51::test
