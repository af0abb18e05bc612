/*
 * Plays a USB HID device through the kernel's uhid interface. The constructor fills the board's
 * memory, writes a create event with a generated report descriptor and, if that succeeds, starts a
 * thread. The thread polls for kernel events, counts them and answers get and set requests from
 * that memory. The test's thread reads and replaces the same memory under a mutex, and steers the
 * serving thread through atomics. Destroying the board joins the thread before the descriptor is
 * closed, so no poll or reply runs on a closed one.
 */
#include "uhid_board.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rvx51::test {

namespace {

// Bounds how long Destroy waits: an idle serving thread looks at stop_ again after at most about
// this long.
constexpr int kPollMs = 20;
constexpr int kFirmwareReportByte = 47;  // report 1 bytes 47 and 48

// Bytes of report id, id byte included, as the descriptor declares them.
int DeclaredBytes(Declared declared, int id) {
  return declared == Declared::Full ? kReportSize : ReportCarriedBytes(id);
}

// Vendor page, one application collection with feature reports 1 to 8: what the HID core needs
// to hand the reports to hidraw.
std::vector<std::uint8_t> Descriptor(Declared declared) {
  // The maximum takes the two-byte form because these values are signed: 0xFF in one byte would
  // mean -1. Range and report size are global items, so they hold for the reports below, while
  // usage is local and must be repeated in each.
  std::vector<std::uint8_t> d{0x06, 0x00, 0xFF,  // usage page (vendor 0xFF00)
                              0x09, 0x01,        // usage 1
                              0xA1, 0x01,        // collection (application)
                              0x15, 0x00,        // logical minimum 0
                              0x26, 0xFF, 0x00,  // logical maximum 255
                              0x75, 0x08};       // report size 8 bits
  for (int id = 1; id <= kReportCount; ++id) {
    // The report count leaves out the id byte: report 1 with 48 data bytes is 49 bytes declared
    // here, so count is 48.
    const auto count = static_cast<std::uint8_t>(DeclaredBytes(declared, id) - 1);
    d.insert(d.end(), {0x85, static_cast<std::uint8_t>(id),  // report id
                       0x95, count,                          // report count
                       0x09, 0x01,                           // usage 1
                       0xB1, 0x02});                         // feature (data, variable, absolute)
  }
  d.push_back(0xC0);  // end collection
  return d;
}

}  // namespace

UhidBoard::UhidBoard(const std::string& serial, DeviceIds ids, Declared declared)
    : serial_(serial), declared_(declared) {
  // Needs no lock, as the serving thread does not exist yet.
  for (int id = 1; id <= kReportCount; ++id) memory_[static_cast<std::size_t>(id - 1)][0] = static_cast<Byte>(id);
  fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return;
  uhid_event create{};
  create.type = UHID_CREATE2;
  auto& req = create.u.create2;
  std::snprintf(reinterpret_cast<char*>(req.name), sizeof req.name, "RVX51 emulated board %s", serial.c_str());
  std::snprintf(reinterpret_cast<char*>(req.uniq), sizeof req.uniq, "%s", serial.c_str());
  const std::vector<std::uint8_t> descriptor = Descriptor(declared);
  std::copy(descriptor.begin(), descriptor.end(), req.rd_data);
  // With eight reports the descriptor is 14 + 8 * 8 + 1 = 79 bytes, well within rd_data.
  req.rd_size = static_cast<__u16>(descriptor.size());
  req.bus = 0x03;  // BUS_USB
  req.vendor = ids.vendorId;
  req.product = ids.productId;
  // On failure fd_ goes back to -1, so Created() is false and Destroy has nothing to join or
  // close.
  if (!Send(create)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

UhidBoard::~UhidBoard() { Destroy(); }

void UhidBoard::Destroy() {
  // Makes a second call harmless, such as the destructor's after a test has unplugged the board
  // itself.
  if (fd_ < 0) return;
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  uhid_event destroy{};
  destroy.type = UHID_DESTROY;
  Send(destroy);
  ::close(fd_);
  fd_ = -1;
}

std::array<Report, kReportCount> UhidBoard::Memory() {
  std::lock_guard lock(mutex_);
  return memory_;
}

void UhidBoard::SetMemory(const std::array<Report, kReportCount>& memory) {
  std::lock_guard lock(mutex_);
  memory_ = memory;
}

bool UhidBoard::Send(const uhid_event& event) {
  return ::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

void UhidBoard::Serve() {
  while (!stop_) {
    pollfd pfd{fd_, POLLIN, 0};
    // A time-out or an error goes back to the loop condition, where stop_ is seen.
    if (::poll(&pfd, 1, kPollMs) <= 0) continue;
    uhid_event event{};
    if (::read(fd_, &event, sizeof event) <= 0) continue;
    switch (event.type) {
      case UHID_START: started_ = true; break;
      case UHID_OPEN: ++opens_; break;
      case UHID_GET_REPORT:
      case UHID_SET_REPORT:
        // Counted before the answer, so requests left without a reply count too.
        ++requests_;
        Answer(event);
        break;
      default: break;
    }
  }
}

void UhidBoard::Answer(const uhid_event& request) {
  // Read once, so a SetReply during the answer cannot mix two modes in one reply.
  const Reply reply = reply_;
  if (reply == Reply::Silent) return;
  const bool get = request.type == UHID_GET_REPORT;
  const int id = get ? request.u.get_report.rnum : request.u.set_report.rnum;
  const bool known = id >= 1 && id <= kReportCount;
  // An id outside 1 to 8 gets EIO in the Whole and Short modes too, which also keeps id - 1 a
  // valid index below.
  const __u16 err = (reply == Reply::Error || !known) ? EIO : 0;
  uhid_event answer{};
  if (get) {
    answer.type = UHID_GET_REPORT_REPLY;
    // The kernel matches a reply to its waiting request by this id.
    answer.u.get_report_reply.id = request.u.get_report.id;
    answer.u.get_report_reply.err = err;
    if (err == 0) {
      const int whole = DeclaredBytes(declared_, id);
      std::lock_guard lock(mutex_);
      const Report& stored = memory_[static_cast<std::size_t>(id - 1)];
      std::copy_n(stored.begin(), whole, answer.u.get_report_reply.data);
      answer.u.get_report_reply.data[0] = static_cast<__u8>(id);
      // Short trims the size alone: for report 1 as carried, 49 bytes are copied and 48 announced.
      answer.u.get_report_reply.size = static_cast<__u16>(reply == Reply::Short ? whole - 1 : whole);
    }
  } else {
    answer.type = UHID_SET_REPORT_REPLY;
    answer.u.set_report_reply.id = request.u.set_report.id;
    answer.u.set_report_reply.err = err;
    // Short does not affect writes: they are stored as under Whole.
    if (err == 0) {
      std::lock_guard lock(mutex_);
      Report& stored = memory_[static_cast<std::size_t>(id - 1)];
      Report incoming{};
      // A longer request is cut to the report size; after a shorter one the remaining bytes are
      // stored as 0, not kept from before.
      const std::size_t size = std::min<std::size_t>(request.u.set_report.size, incoming.size());
      std::copy_n(request.u.set_report.data, size, incoming.begin());
      incoming[0] = static_cast<Byte>(id);
      // Like the real board, it keeps its own firmware version.
      if (id == 1) std::copy_n(stored.begin() + kFirmwareReportByte, 2, incoming.begin() + kFirmwareReportByte);
      stored = incoming;
    }
  }
  Send(answer);
}

}  // namespace rvx51::test
