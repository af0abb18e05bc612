#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/wire_map.h"
#include "files/file_lock.h"

namespace rvx51 {

constexpr std::uint16_t kBoardVendorId = 0x04D8;
constexpr std::uint16_t kBoardProductId = 0xFE7A;

struct DeviceIds {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  friend bool operator==(const DeviceIds&, const DeviceIds&) = default;
};

constexpr DeviceIds kBoardIds{kBoardVendorId, kBoardProductId};

// One board interface as the listing finds it.
struct DeviceEntry {
  std::string path;
  DeviceIds ids;
  std::optional<std::string> serial;  // none when the board reports no serial number
};

// An open board; destroying it closes it.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual DeviceIds Ids() const = 0;
  virtual std::optional<std::string> SerialNumber() const = 0;
  // Reads the feature report whose id is in report[0]; returns the bytes received
  // (id byte included) or -1.
  virtual int GetFeature(Report& report) = 0;
  // Sends the whole report; returns the bytes sent or -1.
  virtual int SetFeature(const Report& report) = 0;
  // Takes the board for this program alone, waiting up to `wait` for another program to let
  // it go; held until the lock is destroyed. A board nothing else can reach needs none.
  virtual LockResult Lock(std::chrono::milliseconds /*wait*/) { return {}; }
  // Opens ahead of time what Lock will need, for boards read side by side: where opening waits
  // while another board's request is pending. A board that needs nothing opened does nothing.
  virtual void PrepareLock() {}
  // Why the last transfer failed, for the user, when the board can tell (a simulated board's
  // file); empty otherwise.
  virtual std::string LastError() const { return {}; }
};

enum class OpenError { None, NotPresent, AccessDenied, Failed };

struct OpenResult {
  std::unique_ptr<HidDevice> device;  // set exactly when error is None
  OpenError error = OpenError::None;
};

// Where boards come from: USB through hidapi, or simulated boards.
class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // The board interfaces present now (board ids only), each path once.
  virtual std::vector<DeviceEntry> ListBoards() = 0;
  virtual OpenResult Open(const std::string& path) = 0;
  // The status text that says why no board can be reached at all (the system's HID library
  // did not start); null while boards can be listed.
  virtual const char* Unavailable() const { return nullptr; }
  // The system said that devices came or went (WM_DEVICECHANGE on Windows): a backend that keeps
  // its listing because listing is costly lists afresh next time.
  virtual void DevicesChanged() {}
  // Why each file that was to be a board is none (a simulated folder's files), as the person is
  // told: "FILE: REASON; board not started". Follows the last listing.
  virtual std::vector<std::string> Refusals() const { return {}; }
  // What keeps the backups and names of the board at path apart from those of the boards
  // themselves (see BoardSession::FoldersOf): a simulated board's are its own, so that a
  // rehearsal on a copy never touches the real board's. Nothing for a real board.
  virtual std::optional<std::string> KeepingFolder(const std::string& /*path*/) const { return std::nullopt; }
};

}  // namespace rvx51
