/*
 * Plays HID devices for code that talks to /dev/hidraw nodes. AddDevice describes a device to the
 * umockdev testbed as a text record and attaches an ioctl handler to its node; the handler then
 * serves feature reports from an array in the device's slot. Its signals arrive on umockdev's
 * thread with the slot as their data pointer, so a slot must keep its address until the destructor
 * has disconnected them. The bed's mutex guards the state shared by that thread and the tests.
 */
#include "mock_hid_bed.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rvx51::test {

namespace {

using Bytes = std::vector<unsigned char>;

// Feature reports 1 to 8 of the sizes given, in a vendor collection; a second top-level
// collection makes hidapi list the node twice, as it does for such boards.
Bytes ReportDescriptor(const std::array<int, kReportCount>& declaredBytes) {
  Bytes d{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};
  for (int id = 1; id <= kReportCount; ++id) {
    // The declared length includes the report id byte, but a HID report count does not: 50 becomes
    // 49, and 33 becomes 32.
    const auto count = static_cast<unsigned char>(declaredBytes[static_cast<std::size_t>(id - 1)] - 1);
    d.insert(d.end(), {0x85, static_cast<unsigned char>(id), 0x95, count, 0x09, 0x01, 0xB1, 0x02});
  }
  d.push_back(0xC0);
  d.insert(d.end(), {0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x09, 0x95, 0x08, 0x09, 0x02, 0x81, 0x02, 0xC0});
  return d;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char pair[3];
  for (unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text;
}

// Pads to four upper-case digits, so 0x46D becomes "046D"; the fifth char is for the terminator.
std::string Hex4(unsigned value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The hidraw node, its hid parent, the USB interface and the USB device, child first as
// umockdev-record writes them.
std::string DeviceRecord(const MockHid& device, const Bytes& descriptor) {
  const std::string n = std::to_string(device.number);
  // Port numbers start at 1 and node numbers at 0: device 0 is hidraw0 on port 1-1 with interface
  // 1-1:1.0. AddDevice builds the same path with /sys in front for Unplug, so the two must change
  // together.
  const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(device.number + 1);
  const std::string intf = usb + "/1-" + std::to_string(device.number + 1) + ":1.0";
  const std::string vid = Hex4(device.ids.vendorId);
  const std::string pid = Hex4(device.ids.productId);
  const std::string hidName = "0003:" + vid + ":" + pid + "." + Hex4(static_cast<unsigned>(device.number + 1));
  const std::string hid = intf + "/" + hidName;
  // Each P: line starts a device and a blank line ends it; E: gives a property, A: a text
  // attribute and H: a binary attribute in hex. The serial appears as HID_UNIQ and as the USB
  // serial attribute, so both sources agree. The ids are upper-case in the hid names and
  // lower-case in the USB attributes, as in Linux's sysfs.
  return "P: " + hid + "/hidraw/hidraw" + n + "\n" + "N: hidraw" + n +
         "=00\n"
         "E: DEVNAME=/dev/hidraw" +
         n +
         "\n"
         "E: SUBSYSTEM=hidraw\n"
         "L: device=../../../" +
         hidName + "\n\n" + "P: " + hid + "\n" +
         "E: DRIVER=hid-generic\n"
         "E: HID_ID=0003:0000" +
         vid + ":0000" + pid +
         "\n"
         "E: HID_NAME=Test HID " +
         n +
         "\n"
         "E: HID_PHYS=usb-0000:00:14.0-" +
         std::to_string(device.number + 1) +
         "/input0\n"
         "E: HID_UNIQ=" +
         device.serial +
         "\n"
         "E: SUBSYSTEM=hid\n"
         "H: report_descriptor=" +
         Hex(descriptor) + "\n\n" + "P: " + intf + "\n" +
         "E: DEVTYPE=usb_interface\n"
         "E: SUBSYSTEM=usb\n"
         "A: bInterfaceNumber=00\n\n" +
         "P: " + usb + "\n" +
         "E: DEVTYPE=usb_device\n"
         "E: SUBSYSTEM=usb\n"
         "A: idVendor=" +
         Lower(vid) +
         "\n"
         "A: idProduct=" +
         Lower(pid) +
         "\n"
         "A: serial=" +
         device.serial +
         "\n"
         "A: manufacturer=Test\n"
         "A: product=Test HID " +
         n +
         "\n"
         "A: bcdDevice=0100\n";
}

// Resolves the ioctl's argument as len bytes of the caller's memory.
UMockdevIoctlData* Argument(UMockdevIoctlClient* client, std::size_t len) {
  GError* error = nullptr;
  UMockdevIoctlData* data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, len, &error);
  if (error != nullptr) g_error_free(error);
  return data;
}

}  // namespace

MockHidBed::MockHidBed() : testbed_(umockdev_testbed_new()) {}

MockHidBed::~MockHidBed() {
  // The handlers answer on umockdev's own thread: no new call reaches a slot once they are
  // disconnected, and one already in its handler is done once the lock is ours.
  std::vector<UMockdevIoctlClient*> clients;
  for (auto& slot : slots_) g_signal_handlers_disconnect_by_data(slot->handler, slot.get());
  {
    std::lock_guard lock(mutex_);
    for (auto& slot : slots_) {
      // The references are moved out under the lock and dropped after it, so nothing that a last
      // unref sets off runs while the mutex is held.
      clients.insert(clients.end(), slot->device.clients.begin(), slot->device.clients.end());
      slot->device.clients.clear();
    }
  }
  for (UMockdevIoctlClient* client : clients) g_object_unref(client);
  g_object_unref(testbed_);
  for (auto& slot : slots_) g_object_unref(slot->handler);
}

// The reference returned stays valid while the bed lives: slots are on the heap, and a growing
// vector moves just the pointers.
MockHid& MockHidBed::AddDevice(DeviceIds ids, const std::string& serial, int reports6to8Bytes) {
  auto slot = std::make_unique<Slot>();
  slot->bed = this;
  MockHid& device = slot->device;
  // Taken before the slot is added, so the first device is number 0 and the numbers match the
  // order of the calls.
  device.number = static_cast<int>(slots_.size());
  device.ids = ids;
  device.serial = serial;
  for (int id = 1; id <= kReportCount; ++id) {
    // A read copies the stored report as it is, so the id must already stand in byte 0 before
    // anything is written to the board.
    device.memory[static_cast<std::size_t>(id - 1)][0] = static_cast<Byte>(id);
    device.declaredBytes[static_cast<std::size_t>(id - 1)] = id >= 6 ? reports6to8Bytes : kReportSize;
  }
  device.usbSyspath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(device.number + 1);

  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, DeviceRecord(device, ReportDescriptor(device.declaredBytes)).c_str(),
                                        &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("umockdev_testbed_add_from_string: " + message);
  }
  slot->handler = umockdev_ioctl_base_new();
  // Both signals are connected before the handler is attached to the node, so the first open is
  // already counted. The raw slot pointer stays good when the unique_ptr moves into the vector
  // below.
  g_signal_connect(slot->handler, "handle-ioctl", G_CALLBACK(OnIoctl), slot.get());
  g_signal_connect(slot->handler, "client-connected", G_CALLBACK(OnConnected), slot.get());
  const std::string node = "/dev/hidraw" + std::to_string(device.number);
  if (!umockdev_testbed_attach_ioctl(testbed_, node.c_str(), slot->handler, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("umockdev_testbed_attach_ioctl: " + message);
  }
  slots_.push_back(std::move(slot));
  return device;
}

void MockHidBed::Unplug(MockHid& device) {
  {
    std::lock_guard lock(mutex_);
    // Cleared before the node disappears, so feature requests on a handle that is still open fail
    // from here on.
    device.present = false;
  }
  // Removing the USB device takes its children with it: interface, hid parent and hidraw node.
  umockdev_testbed_remove_device(testbed_, device.usbSyspath.c_str());
}

int MockHidBed::OpenHandles(MockHid& device, int expected) {
  int open = 0;
  // 200 tries 5 ms apart make about one second. The lock is released before each sleep so that
  // umockdev's thread can record an open meanwhile. On a timeout the last count is returned, and
  // the caller's assertion shows it.
  for (int tries = 0; tries < 200; ++tries) {
    {
      std::lock_guard lock(mutex_);
      // Closed clients stay in the list, so its size would be too high; the connected state
      // decides.
      open = static_cast<int>(std::count_if(device.clients.begin(), device.clients.end(), [](UMockdevIoctlClient* c) {
        return umockdev_ioctl_client_get_connected(c);
      }));
    }
    if (open == expected) return open;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return open;
}

void MockHidBed::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* slot = static_cast<Slot*>(data);
  std::lock_guard lock(slot->bed->mutex_);
  ++slot->device.connections;
  // The list takes a reference of its own, which lets OpenHandles ask a client for its state after
  // the handle was closed.
  slot->device.clients.push_back(static_cast<UMockdevIoctlClient*>(g_object_ref(client)));
}

// Answers as the kernel's hidraw driver does: lengths below 2 are refused, a read returns
// what the report carries as declared, and a device that is gone fails with ENODEV.
gboolean MockHidBed::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  auto* slot = static_cast<Slot*>(data);
  MockHid& device = slot->device;
  std::lock_guard lock(slot->bed->mutex_);
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  // Built from the same declared lengths as the record in AddDevice, so both ways to the
  // descriptor give the same bytes.
  const Bytes descriptor = ReportDescriptor(device.declaredBytes);

  if (request == HIDIOCGRDESCSIZE) {
    UMockdevIoctlData* arg = Argument(client, sizeof(int));
    *reinterpret_cast<int*>(arg->data) = static_cast<int>(descriptor.size());
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(arg);
    return TRUE;
  }
  if (request == HIDIOCGRDESC) {
    UMockdevIoctlData* arg = Argument(client, sizeof(hidraw_report_descriptor));
    auto* out = reinterpret_cast<hidraw_report_descriptor*>(arg->data);
    // The caller fills in size before the call; the smaller of the two lengths keeps the copy
    // within both buffers.
    const std::size_t size = std::min<std::size_t>(out->size, descriptor.size());
    std::copy_n(descriptor.begin(), size, out->value);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(arg);
    return TRUE;
  }
  // These request numbers contain the buffer length, so there is no single constant to compare
  // with. The number is rebuilt with the length taken from the request itself: a 50-byte read
  // equals HIDIOCGFEATURE(50).
  const bool get = request == HIDIOCGFEATURE(_IOC_SIZE(request));
  const bool set = request == HIDIOCSFEATURE(_IOC_SIZE(request));
  if (!get && !set) {
    umockdev_ioctl_client_complete(client, -1, ENOTTY);
    return TRUE;
  }
  const int len = static_cast<int>(_IOC_SIZE(request));
  if (!device.present) {
    umockdev_ioctl_client_complete(client, -1, ENODEV);
    return TRUE;
  }
  if (len < 2) {
    umockdev_ioctl_client_complete(client, -1, EINVAL);
    return TRUE;
  }
  UMockdevIoctlData* arg = Argument(client, static_cast<std::size_t>(len));
  auto* buffer = reinterpret_cast<unsigned char*>(arg->data);
  const int id = buffer[0];
  const auto index = static_cast<std::size_t>(id - 1);
  // For id 0 the index wraps round to a huge value. The range test comes first and short-circuits,
  // so the arrays are not touched with it.
  if (id < 1 || id > kReportCount || (get ? device.failGet[index] : device.failSet[index])) {
    umockdev_ioctl_client_complete(client, -1, EPIPE);  // the board stalls the request
  } else {
    // With a 50-byte buffer and 33 declared bytes, a read copies 33 and returns 33, which tells
    // the caller that the report is short. A write stores 33, leaves the rest of the memory as it
    // was and still returns the full 50.
    const int count = std::min(len, device.declaredBytes[index]);
    if (get) {
      std::copy_n(device.memory[index].begin(), count, buffer);
      umockdev_ioctl_client_complete(client, count, 0);
    } else {
      std::copy_n(buffer, count, device.memory[index].begin());
      umockdev_ioctl_client_complete(client, len, 0);
    }
  }
  g_object_unref(arg);
  return TRUE;
}

}  // namespace rvx51::test
