// Runs inside the test VM as root: the device layer and rvx51-cli against boards of our
// own behind /dev/uhid, through the kernel's HID core and hidraw. One line per check goes
// to the results file; the exit status says whether all passed.
#include <sys/io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device/board_session.h"
#include "device/cockpit_read.h"
#include "device/hidapi_backend.h"
#include "model/status_texts.h"
#include "support/test_images.h"
#include "uhid_board.h"

namespace rvx51::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DeviceIds kDecoyIds{kBoardVendorId, 0x0001};
constexpr int kVerdictPort = 0xf4;
constexpr int kPassCode = 1;  // QEMU exits with 2 * code + 1
constexpr int kFailCode = 2;

class Results {
 public:
  explicit Results(const char* path) : out_(std::fopen(path, "w")) {}
  ~Results() {
    if (out_ != nullptr) std::fclose(out_);
  }
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  bool Check(bool ok, const std::string& name, const std::string& detail = {}) {
    Line((ok ? "PASS " : "FAIL ") + name + (ok || detail.empty() ? "" : ": " + detail));
    failures_ += ok ? 0 : 1;
    ++checks_;
    return ok;
  }
  void Line(const std::string& text) {
    if (out_ == nullptr) return;
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
  }
  bool Open() const { return out_ != nullptr; }
  int Failures() const { return failures_; }
  int Checks() const { return checks_; }

 private:
  std::FILE* out_;
  int failures_ = 0;
  int checks_ = 0;
};

std::string Narrow(const std::string& text) { return std::string(text.begin(), text.end()); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Listed(const std::vector<std::string>& entries) {
  std::string text = "[";
  for (const std::string& entry : entries) {
    if (text.size() > 1) text += ',';
    text += Narrow(entry);
  }
  return text + "]";
}

std::set<std::string> Serials(HidBackend& backend) {
  std::set<std::string> serials;
  for (const DeviceEntry& entry : backend.ListBoards()) serials.insert(entry.serial.value_or(""));
  return serials;
}

// The hidraw node follows a create by a fraction of a second.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::array<Report, kReportCount> MemoryOf(const ConfigImage& image) {
  std::array<Report, kReportCount> memory{};
  for (int id = 1; id <= kReportCount; ++id) memory[static_cast<std::size_t>(id - 1)] = PackReport(image, id);
  return memory;
}

ConfigImage ImageOf(const std::array<Report, kReportCount>& memory) {
  ConfigImage image;
  for (const Report& report : memory) UnpackReport(image, report);
  return image;
}

ConfigImage WithFirmwareOf(ConfigImage image, const ConfigImage& board) {
  image.configuration[ConfigByte::FirmwareHigh] = board.configuration[ConfigByte::FirmwareHigh];
  image.configuration[ConfigByte::FirmwareLow] = board.configuration[ConfigByte::FirmwareLow];
  return image;
}

struct Run {
  int status;
  std::string output;
};

Run RunCli(const std::string& cli, const std::string& args) {
  const std::string command = cli + " " + args + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "cannot start " + command};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Described(const Run& run) {
  std::string output = run.output;
  std::replace(output.begin(), output.end(), '\n', '|');
  return "exit " + std::to_string(run.status) + ", output " + Quoted(output);
}

class KernelTest {
 public:
  KernelTest(Results& results, std::string cli) : r_(results), cli_(std::move(cli)) {}

  void RunAll() {
    UhidBoard a("RVX-A001");
    UhidBoard b("RVX-B002");
    UhidBoard decoy("DECOY-01", kDecoyIds);
    if (!r_.Check(a.Created() && b.Created() && decoy.Created(), "uhid boards created")) return;
    a.SetMemory(MemoryOf(PatternImage(1)));
    b.SetMemory(MemoryOf(PatternImage(2)));
    const bool up = WaitFor([&] { return decoy.Started() && Serials(backend_).size() == 2; });
    if (!r_.Check(up, "hidraw nodes of both boards appear")) return;

    Listing(decoy);
    if (!Pick(a)) return;
    RoundTrip(a, b);
    Cli(a);
    Locked(a);
    Misbehaving(a);
    SideBySide(a, b);
    DestroyedWhileOpen(b);
    ComeAndGo(a);
    PolledComeAndGo();
    r_.Check(decoy.Opens() == 0, "decoy of another product never opened", std::to_string(decoy.Opens()) + " opens");
  }

 private:
  void Listing(UhidBoard& decoy) {
    const Result status = session_.Enumerate();
    std::vector<std::string> entries = session_.EntryTexts();
    std::sort(entries.begin(), entries.end());
    r_.Check(status.text == "2 devices present" && entries == std::vector<std::string>{"RVX-A001", "RVX-B002"},
             "two boards listed by serial", Quoted(status.text) + " " + Listed(entries));
    r_.Check(decoy.Opens() == 0, "listing leaves the decoy closed");
  }

  bool Pick(UhidBoard& board) {
    const int entry = session_.FindEntry(std::string(board.Serial().begin(), board.Serial().end()));
    return r_.Check(entry >= 0 && session_.Select(entry).ok, "select " + board.Serial());
  }

  void RoundTrip(UhidBoard& a, UhidBoard& b) {
    const ConfigImage onBoard = ImageOf(a.Memory());
    ConfigImage image = PatternImage(9);
    Result status = session_.Read(image);
    r_.Check(status.text == "Configuration upload complete" && image == onBoard,
             "fetch reads the board's memory byte for byte", Quoted(status.text));

    const ConfigImage stored = PatternImage(5);
    status = session_.Write(stored);
    const std::array<Report, kReportCount> memory = a.Memory();
    bool same = true;
    for (int id = 1; id <= kReportCount; ++id) {
      const Report expected = PackReport(WithFirmwareOf(stored, onBoard), id);
      const Report& got = memory[static_cast<std::size_t>(id - 1)];
      same = same && std::equal(expected.begin(), expected.begin() + ReportCarriedBytes(id), got.begin());
    }
    r_.Check(status.text == "Configuration download complete" && same,
             "store writes every report byte for byte, firmware bytes kept", Quoted(status.text));

    status = session_.Read(image);
    r_.Check(status.ok && image == WithFirmwareOf(stored, onBoard), "fetch after store returns the image stored");
    r_.Check(ImageOf(b.Memory()) == PatternImage(2), "the other board is not touched");
  }

  void Cli(UhidBoard& a) {
    Run run = RunCli(cli_, "list");
    r_.Check(run.status == 0 && run.output.find("RVX-A001\n") != std::string::npos &&
                 run.output.find("RVX-B002\n") != std::string::npos && run.output.find("DECOY") == std::string::npos,
             "rvx51-cli list", Described(run));
    run = RunCli(cli_, "fetch /tmp/board.xml");
    r_.Check(run.status == 2, "rvx51-cli fetch with two boards asks for --serial", Described(run));
    run = RunCli(cli_, "fetch --serial RVX-B002 /tmp/board.xml");
    r_.Check(run.status == 0, "rvx51-cli fetch --serial", Described(run));
    const ConfigImage before = ImageOf(a.Memory());
    run = RunCli(cli_, "store --serial RVX-A001 /tmp/board.xml");
    r_.Check(run.status == 0 && ImageOf(a.Memory()) == WithFirmwareOf(PatternImage(2), before),
             "rvx51-cli store --serial writes the fetched file to the other board", Described(run));
    a.SetMemory(MemoryOf(before));
  }

  // A lock on the hidraw node is the board's: another program (here the tool) transfers nothing
  // while this one holds the board, then proceeds once it is let go.
  void Locked(UhidBoard& a) {
    const int entry = session_.SelectedEntry();
    if (!r_.Check(entry >= 0, "a board selected for the lock")) return;
    const std::string node = session_.Members()[static_cast<std::size_t>(entry)].path;
    const int requests = a.Requests();
    Run run;
    {
      const BoardClaim claim(session_, std::chrono::milliseconds(0), ClaimFor::Read);
      if (!r_.Check(claim.Status().ok, "the session takes the board's lock on " + node)) return;
      run = RunCli(cli_, "show --board --serial RVX-A001");
    }
    r_.Check(run.status == 1 &&
                 run.output.find("Board is in use by another program: nothing read\n") != std::string::npos &&
                 a.Requests() == requests,
             "rvx51-cli waits for a board another program holds, then reads nothing", Described(run));
    run = RunCli(cli_, "show --raw --board --serial RVX-A001");
    r_.Check(run.status == 0, "rvx51-cli reads the board once it is let go", Described(run));
  }

  // Each misbehaviour ends the transfer at its first report and leaves the image as it was.
  void Misbehaving(UhidBoard& a) {
    struct Case {
      const char* name;
      Reply reply;
      const char* readText;
      const char* writeText;  // null: not written
    };
    const Case cases[] = {
        {"short reply", Reply::Short, "Configuration upload failed", nullptr},
        {"error reply", Reply::Error, "Board did not answer: configuration upload failed",
         "Board did not answer: configuration download failed"},
        {"board that stops answering", Reply::Silent, "Board did not answer: configuration upload failed", nullptr},
    };
    for (const Case& c : cases) {
      const std::array<Report, kReportCount> memory = a.Memory();
      a.SetReply(c.reply);
      ConfigImage image = PatternImage(3);
      int requests = a.Requests();
      const auto start = Clock::now();
      Result status = session_.Read(image);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      char took[32];
      std::snprintf(took, sizeof took, "%.2f s", seconds);
      r_.Check(status.text == c.readText && image == PatternImage(3) && a.Requests() - requests == 1,
               std::string(c.name) + ": fetch stops at the first report, image unchanged (" + took + ")",
               Quoted(status.text) + ", " + std::to_string(a.Requests() - requests) + " requests");
      if (c.reply == Reply::Silent) {
        r_.Check(seconds > 3.0 && seconds < 10.0, std::string(c.name) + ": one time-out", took);
      }
      if (c.writeText != nullptr) {
        requests = a.Requests();
        status = session_.Write(PatternImage(4));
        r_.Check(status.text == c.writeText && a.Memory() == memory && a.Requests() - requests == 1,
                 std::string(c.name) + ": store stops at the first report, board unchanged", Quoted(status.text));
      }
      a.SetReply(Reply::Whole);
    }
    ConfigImage image;
    r_.Check(session_.Read(image).ok, "the board answers again after misbehaving");
  }

  // Every board is opened before the first request (an open of a hidraw node waits while any
  // request is pending), then each is read on a thread of its own: two silent boards cost one
  // time-out, not two, and a good board beside a silent one is read.
  void SideBySide(UhidBoard& a, UhidBoard& b) {
    const struct {
      const char* name;
      Reply bReply;
      const char* text;
    } cases[] = {
        {"two silent boards", Reply::Silent, "0 boards read; not read: RVX-A001, RVX-B002"},
        {"a silent board beside a good one", Reply::Whole, "1 board read; not read: RVX-A001"},
    };
    for (const auto& c : cases) {
      a.SetReply(Reply::Silent);
      b.SetReply(c.bReply);
      const auto start = Clock::now();
      const CockpitRead read = ReadCockpit(session_, std::chrono::seconds(1));
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      char took[32];
      std::snprintf(took, sizeof took, "%.2f s", seconds);
      const bool goodRead =
          c.bReply == Reply::Silent || (read.cockpit.size() == 1 && read.cockpit[0].image == ImageOf(b.Memory()));
      r_.Check(read.result.text == c.text && goodRead && seconds > 3.0 && seconds < 8.0,
               std::string(c.name) + ": read side by side in one time-out (" + took + ")", Quoted(read.result.text));
    }
    a.SetReply(Reply::Whole);
    b.SetReply(Reply::Whole);
  }

  void DestroyedWhileOpen(UhidBoard& b) {
    if (!Pick(b)) return;
    b.Destroy();
    ConfigImage image = PatternImage(3);
    Result read = session_.Read(image);
    Result write = session_.Write(PatternImage(4));
    r_.Check(read.text == "Configuration upload failed" && image == PatternImage(3) &&
                 write.text == "Configuration download failed",
             "board destroyed while open: transfers fail, image unchanged",
             Quoted(read.text) + " " + Quoted(write.text));
  }

  void ComeAndGo(UhidBoard& a) {
    Result status = session_.Enumerate();
    r_.Check(status.text == "1 device present" && session_.EntryTexts() == std::vector<std::string>{"RVX-A001"},
             "enumerate after a board left", Quoted(status.text) + " " + Listed(session_.EntryTexts()));
    UhidBoard c("RVX-C003");
    WaitFor([&] { return Serials(backend_).count("RVX-C003") == 1; });
    status = session_.Enumerate();
    std::vector<std::string> entries = session_.EntryTexts();
    std::sort(entries.begin(), entries.end());
    r_.Check(status.text == "2 devices present" && entries == std::vector<std::string>{"RVX-A001", "RVX-C003"},
             "enumerate after a board arrived", Quoted(status.text) + " " + Listed(entries));
    a.Destroy();
    status = session_.Enumerate();
    r_.Check(status.text == "1 device present" && session_.EntryTexts() == std::vector<std::string>{"RVX-C003"},
             "enumerate after the other left", Quoted(status.text) + " " + Listed(session_.EntryTexts()));
    c.Destroy();
    status = session_.Enumerate();
    r_.Check(status.text == "No device(s) present" && !session_.IsOpen(), "enumerate with no board left",
             Quoted(status.text));
  }

  // The window's timer poll, as boards are plugged in and unplugged through the kernel.
  void PolledComeAndGo() {
    UhidBoard d("RVX-D004");
    WaitFor([&] { return Serials(backend_).count("RVX-D004") == 1; });
    BoardChange change = session_.Poll();
    r_.Check(
        change.changed && change.text == "Board RVX-D004 connected" && session_.IsOpen() &&
            session_.EntryTexts() == std::vector<std::string>{"RVX-D004"} && d.Requests() == 0,
        "poll: an arrival with none selected is selected, opened and not read",
        Quoted(change.text) + " " + Listed(session_.EntryTexts()) + " " + std::to_string(d.Requests()) + " requests");
    UhidBoard e("RVX-E005");
    WaitFor([&] { return Serials(backend_).count("RVX-E005") == 1; });
    change = session_.Poll();
    r_.Check(change.text == "Board RVX-E005 connected" && session_.SelectedEntry() == 0 && e.Opens() == 0,
             "poll: a second arrival is listed, not opened",
             Quoted(change.text) + " " + std::to_string(e.Opens()) + " opens");
    d.Destroy();
    change = session_.Poll();
    r_.Check(change.text == "Selected board is no longer present: RVX-D004" && session_.SelectedEntry() == -1 &&
                 !session_.IsOpen() && session_.EntryTexts() == std::vector<std::string>{"RVX-E005"},
             "poll: the selected board leaves", Quoted(change.text) + " " + Listed(session_.EntryTexts()));
    r_.Check(!session_.Poll().changed, "poll: nothing changed, nothing said");
  }

  Results& r_;
  std::string cli_;
  BoardSession session_{std::make_unique<HidapiBackend>()};
  // A second view of what is present, for waiting on the kernel; it opens nothing.
  HidapiBackend backend_;
};

std::string Uptime() {
  std::FILE* file = std::fopen("/proc/uptime", "r");
  if (file == nullptr) return "?";
  char text[32] = "?";
  const int read = std::fscanf(file, "%31s", text);
  std::fclose(file);
  return read == 1 ? text : "?";
}

// isa-debug-exit: QEMU ends with 2 * code + 1.
int Verdict(bool pass) {
  if (::ioperm(kVerdictPort, 1, 1) != 0) {
    std::perror("ioperm");
    return 1;
  }
  ::outb(static_cast<unsigned char>(pass ? kPassCode : kFailCode), kVerdictPort);
  return 1;  // not reached when QEMU is listening
}

}  // namespace
}  // namespace rvx51::test

int main(int argc, char** argv) {
  using namespace rvx51::test;
  if (argc == 3 && std::strcmp(argv[1], "--verdict") == 0) return Verdict(std::strcmp(argv[2], "pass") == 0);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RESULTS CLI | --verdict pass|fail\n", argv[0]);
    return 2;
  }
  Results results(argv[1]);
  if (!results.Open()) {
    std::perror(argv[1]);
    return 1;
  }
  results.Line("INFO guest up " + Uptime() + " s at the start of the checks");
  {
    KernelTest test(results, argv[2]);
    test.RunAll();
  }
  results.Line("INFO guest up " + Uptime() + " s at their end");
  results.Line("RESULT " + std::to_string(results.Checks() - results.Failures()) + " passed, " +
               std::to_string(results.Failures()) + " failed");
  return results.Failures() == 0 && results.Checks() > 0 ? 0 : 1;
}
