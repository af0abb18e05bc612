#include "device/hidapi_backend.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cctype>

#include "device/hidapi_platform.h"
#include "files/serial_file_name.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

class HidapiDevice final : public HidDevice {
 public:
  HidapiDevice(hid_device* handle, DeviceEntry entry) : handle_(handle), entry_(std::move(entry)) {}
  ~HidapiDevice() override {
    ReleaseBoardLock(prepared_);
    hid_close(handle_);
  }
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  DeviceIds Ids() const override { return entry_.ids; }
  // From the listing made at open: hidapi's own serial query needs fstat on the node,
  // which emulated device nodes in our tests do not answer.
  std::optional<std::string> SerialNumber() const override { return entry_.serial; }

  int GetFeature(Report& report) override { return hid_get_feature_report(handle_, report.data(), report.size()); }
  int SetFeature(const Report& report) override {
    return hid_send_feature_report(handle_, report.data(), report.size());
  }
  // Boards read side by side have what their lock needs opened before the first request.
  void PrepareLock() override {
    if (prepared_ < 0) prepared_ = PrepareBoardLock(entry_.path);
  }
  LockResult Lock(std::chrono::milliseconds wait) override { return LockBoard(entry_.path, prepared_, wait); }

 private:
  hid_device* handle_;
  DeviceEntry entry_;
  int prepared_ = -1;  // see PrepareBoardLock
};

}  // namespace

namespace {
// What a board's mutex name keeps as it is, once in lower case.
bool KeptInMutexName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

std::string BoardMutexName(const std::string& devicePath) {
  // Windows compares device paths without case; a backslash may not appear after the prefix.
  std::string lower;
  for (const char c : devicePath) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "Global\\rvx51-board-" + PercentEncoded(lower, KeptInMutexName);
}

HidapiBackend::HidapiBackend() : started_(hid_init() == 0) {}

HidapiBackend::~HidapiBackend() {
  if (started_) hid_exit();
}

const char* HidapiBackend::Unavailable() const { return started_ ? nullptr : status::kHidUnavailable; }

void HidapiBackend::DevicesChanged() {
  const std::lock_guard<std::mutex> hold(listedMutex_);
  listed_.reset();
}

std::vector<DeviceEntry> HidapiBackend::ListBoards() {
  if (!started_) return {};
  const std::lock_guard<std::mutex> hold(listedMutex_);
  if (kListingKept && listed_) return *listed_;
  std::vector<DeviceEntry> boards;
  hid_device_info* const list = hid_enumerate(kBoardVendorId, kBoardProductId);
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    if (info->path == nullptr) continue;
    const std::string path = info->path;
    // One entry per top-level collection: a board with several would appear twice.
    if (std::any_of(boards.begin(), boards.end(), [&](const DeviceEntry& e) { return e.path == path; })) continue;
    DeviceEntry entry{path, {info->vendor_id, info->product_id}, std::nullopt};
    if (info->serial_number != nullptr && info->serial_number[0] != L'\0') {
      entry.serial = SerialFromWide(info->serial_number);  // hidapi's wide string, made UTF-8 here once
    }
    boards.push_back(std::move(entry));
  }
  hid_free_enumeration(list);
  if (kListingKept) listed_ = boards;
  return boards;
}

OpenResult HidapiBackend::Open(const std::string& path) {
  // Only a path that is a board right now is opened, so no other HID device is touched.
  std::vector<DeviceEntry> boards = ListBoards();
  const auto found = std::find_if(boards.begin(), boards.end(), [&](const DeviceEntry& e) { return e.path == path; });
  if (found == boards.end()) return {nullptr, OpenError::NotPresent};
  hid_device* const handle = hid_open_path(path.c_str());
  if (handle == nullptr) return {nullptr, ClassifyOpenFailure(path)};
  return {std::make_unique<HidapiDevice>(handle, std::move(*found)), OpenError::None};
}

}  // namespace rvx51
