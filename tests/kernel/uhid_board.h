#pragma once

#include <linux/uhid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "device/hid_device.h"

namespace rvx51::test {

// How the emulated board answers the feature-report requests the kernel passes on.
enum class Reply {
  Whole,   // the report, id first
  Short,   // one byte less than the report carries
  Error,   // an error in the reply (the caller sees EIO)
  Silent,  // no reply at all (the kernel gives up after its time-out)
};

// The report lengths the board's descriptor declares: each report's own (48 data bytes for
// reports 1 to 5, 32 for 6 to 8), or 49 data bytes for every report.
enum class Declared { Carried, Full };

// A board of our own behind /dev/uhid: the kernel's HID core sees a USB device with the
// board's ids (or others, for a decoy) and makes a hidraw node of it. A thread answers the
// kernel's requests from the board's memory until the board is destroyed.
class UhidBoard {
 public:
  UhidBoard(const std::string& serial, DeviceIds ids = kBoardIds, Declared declared = Declared::Carried);
  ~UhidBoard();
  UhidBoard(const UhidBoard&) = delete;
  UhidBoard& operator=(const UhidBoard&) = delete;

  bool Created() const { return fd_ >= 0; }
  // Unplugs the board; an open handle then fails with "No such device".
  void Destroy();

  void SetReply(Reply reply) { reply_ = reply; }
  // Memory as the board keeps it: report id n at n - 1, id in byte 0.
  std::array<Report, kReportCount> Memory();
  void SetMemory(const std::array<Report, kReportCount>& memory);

  bool Started() const { return started_; }
  int Opens() const { return opens_; }        // opens of its hidraw node, ever
  int Requests() const { return requests_; }  // report requests, ever
  const std::string& Serial() const { return serial_; }

 private:
  void Serve();
  void Answer(const uhid_event& request);
  bool Send(const uhid_event& event);

  std::string serial_;
  Declared declared_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<Reply> reply_{Reply::Whole};
  std::atomic<bool> started_{false};
  std::atomic<int> opens_{0};
  std::atomic<int> requests_{0};
  std::mutex mutex_;  // guards memory_
  std::array<Report, kReportCount> memory_{};
  std::thread thread_;
};

}  // namespace rvx51::test
