#include "device/hid_backend_win.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// mingw-w64's HID headers declare C functions without saying so.
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}
// clang-format on

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "device/usb_backend.h"
#include "files/serial_file_name.h"
#include "files/system_reason.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// How long a listing is kept (the window's poll asks twice a second).
constexpr std::chrono::seconds kListingKept{2};

// The longest USB string descriptor holds 126 UTF-16 units; one more for the terminator.
constexpr std::size_t kSerialChars = 127;

struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Release() { return std::exchange(value, INVALID_HANDLE_VALUE); }
};

struct InterfaceSet {
  HDEVINFO value;
  explicit InterfaceSet(const GUID& hid)
      : value(SetupDiGetClassDevsW(&hid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
  ~InterfaceSet() {
    if (value != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(value);
  }
  InterfaceSet(const InterfaceSet&) = delete;
  InterfaceSet& operator=(const InterfaceSet&) = delete;
};

GUID HidInterfaces() {
  GUID hid;
  HidD_GetHidGuid(&hid);
  return hid;
}

// Neither read nor write access: Windows keeps keyboards to itself, and feature reports need
// neither.
HANDLE OpenInterface(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                     nullptr);
}

std::optional<std::wstring> InterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data) {
  DWORD length = 0;
  SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &length, nullptr);
  if (length < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return std::nullopt;
  // DWORD-aligned storage for the record, whose path runs on past its declared end.
  std::vector<DWORD> storage((length + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, length, nullptr, nullptr)) return std::nullopt;
  return std::wstring(detail->DevicePath);
}

std::optional<DeviceIds> IdsOf(HANDLE handle) {
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  if (!HidD_GetAttributes(handle, &attributes)) return std::nullopt;
  return DeviceIds{attributes.VendorID, attributes.ProductID};
}

std::optional<std::string> SerialOf(HANDLE handle) {
  wchar_t serial[kSerialChars] = {};
  if (!HidD_GetSerialNumberString(handle, serial, sizeof serial)) return std::nullopt;
  serial[kSerialChars - 1] = L'\0';
  if (serial[0] == L'\0') return std::nullopt;
  return SerialFromWide(serial);
}

// The feature report length the board's descriptor declares, id byte included; 0 when it
// cannot be read.
std::size_t DeclaredFeatureBytes(HANDLE handle) {
  PHIDP_PREPARSED_DATA parsed = nullptr;
  if (!HidD_GetPreparsedData(handle, &parsed)) return 0;
  HIDP_CAPS caps{};
  const bool ok = HidP_GetCaps(parsed, &caps) == HIDP_STATUS_SUCCESS;
  HidD_FreePreparsedData(parsed);
  return ok ? caps.FeatureReportByteLength : 0;
}

class WindowsHidDevice final : public HidDevice {
 public:
  WindowsHidDevice(HANDLE handle, DeviceEntry entry, std::size_t declared)
      : handle_(handle), entry_(std::move(entry)), declared_(declared) {}
  ~WindowsHidDevice() override { CloseHandle(handle_); }
  WindowsHidDevice(const WindowsHidDevice&) = delete;
  WindowsHidDevice& operator=(const WindowsHidDevice&) = delete;

  DeviceIds Ids() const override { return entry_.ids; }
  std::optional<std::string> SerialNumber() const override { return entry_.serial; }

  int GetFeature(Report& report) override {
    std::vector<Byte> buffer(BufferBytes(report[0]), 0);
    buffer[0] = report[0];
    if (!HidD_GetFeature(handle_, buffer.data(), static_cast<ULONG>(buffer.size()))) return -1;
    const std::size_t kept = std::min(buffer.size(), report.size());
    std::copy_n(buffer.begin(), kept, report.begin());
    return static_cast<int>(kept);
  }

  int SetFeature(const Report& report) override {
    std::vector<Byte> buffer(BufferBytes(report[0]), 0);
    const std::size_t sent = std::min(buffer.size(), report.size());
    std::copy_n(report.begin(), sent, buffer.begin());
    if (!HidD_SetFeature(handle_, buffer.data(), static_cast<ULONG>(buffer.size()))) return -1;
    return static_cast<int>(sent);
  }

  // A mutex in the global namespace, named after the device path: it holds across users and
  // sessions, and Windows releases it when its holder dies.
  LockResult Lock(std::chrono::milliseconds wait) override { return LockNamedMutex(BoardMutexName(entry_.path), wait); }

 private:
  // Windows checks a report buffer against the length the descriptor declares; a board that
  // declares less than a report carries still gets the whole report.
  std::size_t BufferBytes(Byte id) const {
    const std::size_t carried = id >= 1 && id <= kReportCount ? static_cast<std::size_t>(ReportCarriedBytes(id))
                                                              : static_cast<std::size_t>(kReportSize);
    return std::max(declared_, carried);
  }

  HANDLE handle_;
  DeviceEntry entry_;
  std::size_t declared_;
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

bool PathNamesBoard(const std::string& devicePath) {
  std::string lower = devicePath;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("vid_04d8&pid_fe7a") != std::string::npos;
}

std::unique_ptr<HidBackend> UsbBackend() { return std::make_unique<WindowsHidBackend>(); }

// The HID interfaces can be used when the system hands out a set of them.
WindowsHidBackend::WindowsHidBackend() : started_(InterfaceSet(HidInterfaces()).value != INVALID_HANDLE_VALUE) {}

const char* WindowsHidBackend::Unavailable() const { return started_ ? nullptr : status::kHidUnavailable; }

void WindowsHidBackend::DevicesChanged() {
  const std::lock_guard lock(mutex_);
  listed_.reset();
}

std::vector<DeviceEntry> WindowsHidBackend::ListBoards() {
  const std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (listed_ && now - listedAt_ < kListingKept) return *listed_;
  std::vector<DeviceEntry> boards;
  const GUID hid = HidInterfaces();
  const InterfaceSet set(hid);
  if (set.value == INVALID_HANDLE_VALUE) return boards;
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set.value, nullptr, &hid, index, &data); ++index) {
    const std::optional<std::wstring> wide = InterfacePath(set.value, data);
    if (!wide) continue;
    const std::string path = Utf8FromWide(*wide);
    if (!PathNamesBoard(path)) continue;
    if (std::any_of(boards.begin(), boards.end(), [&](const DeviceEntry& e) { return e.path == path; })) continue;
    const Handle handle(OpenInterface(*wide));
    if (handle.value == INVALID_HANDLE_VALUE) continue;
    const std::optional<DeviceIds> ids = IdsOf(handle.value);
    if (!ids || *ids != kBoardIds) continue;
    boards.push_back({path, *ids, SerialOf(handle.value)});
  }
  listed_ = boards;
  listedAt_ = now;
  return boards;
}

OpenResult WindowsHidBackend::Open(const std::string& path) {
  // Only a path that is a board right now is opened, so no other HID device is touched.
  std::vector<DeviceEntry> boards = ListBoards();
  const auto found = std::find_if(boards.begin(), boards.end(), [&](const DeviceEntry& e) { return e.path == path; });
  if (found == boards.end()) return {nullptr, OpenError::NotPresent};
  Handle handle(OpenInterface(Wide(path)));
  if (handle.value == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool gone =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DEVICE_NOT_CONNECTED;
    return {nullptr, gone ? OpenError::NotPresent : OpenError::Failed};
  }
  const std::optional<DeviceIds> ids = IdsOf(handle.value);
  if (!ids || *ids != kBoardIds) return {nullptr, OpenError::NotPresent};
  const std::size_t declared = DeclaredFeatureBytes(handle.value);
  return {std::make_unique<WindowsHidDevice>(handle.Release(), std::move(*found), declared), OpenError::None};
}

}  // namespace rvx51
