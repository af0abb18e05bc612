#include "device/hidapi_backend.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

class HidapiDevice final : public HidDevice {
 public:
#ifdef _WIN32
  HidapiDevice(hid_device* handle, DeviceEntry entry) : handle_(handle), entry_(std::move(entry)) {}
  ~HidapiDevice() override { hid_close(handle_); }
#else
  HidapiDevice(hid_device* handle, DeviceEntry entry) : handle_(handle), entry_(std::move(entry)) {}
  // An open of a hidraw node waits while any board's request is pending: boards read side by
  // side open the node for their lock before the first request.
  void PrepareLock() override {
    if (lockNode_ < 0) lockNode_ = ::open(entry_.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  }
  ~HidapiDevice() override {
    if (lockNode_ >= 0) ::close(lockNode_);
    hid_close(handle_);
  }
#endif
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
#ifdef _WIN32
  // A mutex in the global namespace, named after the device path: it holds across users and
  // sessions, and Windows releases it when its holder dies.
  LockResult Lock(std::chrono::milliseconds wait) override { return LockNamedMutex(BoardMutexName(entry_.path), wait); }
#else
  // On the board's hidraw node: a lock on the device file itself holds across users, a
  // program run through sudo included.
  LockResult Lock(std::chrono::milliseconds wait) override {
    struct stat st;
    // Opened afresh, the node says why it cannot be locked.
    if (lockNode_ < 0 || ::fstat(lockNode_, &st) != 0 || !S_ISCHR(st.st_mode))
      return LockFile(entry_.path, LockTarget::DeviceNode, wait);
    return LockOpenedFile(lockNode_, entry_.path, wait);
  }
#endif

 private:
  hid_device* handle_;
  DeviceEntry entry_;
#ifndef _WIN32
  int lockNode_ = -1;
#endif
};

#ifdef _WIN32
// hidapi's own open failed; Windows keeps no more for us to tell apart.
OpenError ClassifyOpenFailure(const std::string&) { return OpenError::Failed; }
#else
// hidapi keeps no errno; a second plain open tells "permission" apart from the rest.
OpenError ClassifyOpenFailure(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return OpenError::Failed;
  }
  return (errno == EACCES || errno == EPERM) ? OpenError::AccessDenied : OpenError::Failed;
}
#endif

}  // namespace

std::string BoardMutexName(const std::string& devicePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Windows compares device paths without case; a backslash may not appear after the prefix.
  std::string name = "Global\\rvx51-board-";
  for (const char c : devicePath) {
    const auto byte = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
    if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_') {
      name += static_cast<char>(byte);
    } else {
      name += '%';
      name += kHex[byte >> 4];
      name += kHex[byte & 0xF];
    }
  }
  return name;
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
#ifdef _WIN32
  // Windows' enumeration opens every HID interface present: it is done again only when the
  // system says that devices came or went (DevicesChanged).
  if (listed_) return *listed_;
#endif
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
#ifdef _WIN32
  listed_ = boards;
#endif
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
