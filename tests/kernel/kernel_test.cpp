// Runs inside the test VM as root: the device layer and rvx51-cli against boards of our
// own behind /dev/uhid, through the kernel's HID core and hidraw. One line per check goes
// to the results file; the exit status says whether all passed.
#include <sys/io.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device/board_session.h"
#include "device/cockpit_read.h"
#include "device/hidapi_backend.h"
#include "files/config_file.h"
#include "model/status_texts.h"
#include "support/test_images.h"
#include "uhid_board.h"

namespace rvx51::test {
namespace {

using Clock = std::chrono::steady_clock;

// Shares the boards' vendor id, so only a filter that also looks at the product id keeps it out of
// the list.
constexpr DeviceIds kDecoyIds{kBoardVendorId, 0x0001};
constexpr int kVerdictPort = 0xf4;
// A pass therefore ends QEMU with 2 * 1 + 1 = 3 and a failure with 5.
constexpr int kPassCode = 1;  // QEMU exits with 2 * code + 1
constexpr int kFailCode = 2;

// Owns the results file and counts the checks. Check counts even when the file could not be
// opened, since only Line looks at the handle, so main asks Open first.
class Results {
 public:
  explicit Results(const char* path) : out_(std::fopen(path, "w")) {}
  ~Results() {
    if (out_ != nullptr) std::fclose(out_);
  }
  // A copy would close the same FILE a second time.
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  // Returns ok unchanged so that a caller can stop when later steps depend on this one. The detail
  // is written for failures only: a failed "list" with detail "exit 1" gives "FAIL list: exit 1",
  // a passed one just "PASS list".
  bool Check(bool ok, const std::string& name, const std::string& detail = {}) {
    Line((ok ? "PASS " : "FAIL ") + name + (ok || detail.empty() ? "" : ": " + detail));
    failures_ += ok ? 0 : 1;
    ++checks_;
    return ok;
  }
  void Line(const std::string& text) {
    if (out_ == nullptr) return;
    std::fprintf(out_, "%s\n", text.c_str());
    // Flushed line by line, so the results written so far are in the file even if the program dies
    // in a later check.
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

// Being a set, this counts distinct serials: boards without one share a single empty entry.
// Waiting for a size of 2 works because the two boards have different serials.
std::set<std::string> Serials(HidBackend& backend) {
  std::set<std::string> serials;
  for (const DeviceEntry& entry : backend.ListBoards()) serials.insert(entry.serial.value_or(""));
  return serials;
}

// The hidraw node follows a create by a fraction of a second.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline, so it is tried at least once, and once more after
  // the last sleep. Giving up takes about ten seconds.
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Report ids start at 1 and the array at 0, so report 1 lies at index 0.
std::array<Report, kReportCount> MemoryOf(const ConfigImage& image) {
  std::array<Report, kReportCount> memory{};
  for (int id = 1; id <= kReportCount; ++id) memory[static_cast<std::size_t>(id - 1)] = PackReport(image, id);
  return memory;
}

// The reverse of MemoryOf. No id is passed along, so each report itself has to tell UnpackReport
// which part of the image it fills.
ConfigImage ImageOf(const std::array<Report, kReportCount>& memory) {
  ConfigImage image;
  for (const Report& report : memory) UnpackReport(image, report);
  return image;
}

// The image a board should hold after a store: everything from the stored image except the two
// firmware bytes, which stay the board's own. The first parameter is a copy, so the caller's image
// does not change.
ConfigImage WithFirmwareOf(ConfigImage image, const ConfigImage& board) {
  image.configuration[ConfigByte::FirmwareHigh] = board.configuration[ConfigByte::FirmwareHigh];
  image.configuration[ConfigByte::FirmwareLow] = board.configuration[ConfigByte::FirmwareLow];
  return image;
}

struct Run {
  // The tool's exit status, or -1 if it could not be started or was ended by a signal.
  int status;
  std::string output;
};

// The output goes through a file, not a pipe: a program under Wine leaves Wine's own processes
// running, which keep the output they inherited open.
Run RunCli(const std::string& cli, const std::string& args) {
  const std::string output = "/tmp/cli-output.txt";
  const int status = std::system((cli + " " + args + " >" + output + " 2>&1").c_str());
  std::string text;
  if (std::FILE* file = std::fopen(output.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
    std::fclose(file);
  }
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());  // a Windows console's line ends
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Line breaks become '|' because a result must stay on one line: status 0 with "A\nB\n" reads as
// exit 0, output "A|B|".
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
    // Sorted because the check is about which boards are listed, not in what order.
    std::sort(entries.begin(), entries.end());
    r_.Check(status.text == "2 devices present" && entries == std::vector<std::string>{"RVX-A001", "RVX-B002"},
             "two boards listed by serial", Quoted(status.text) + " " + Listed(entries));
    r_.Check(decoy.Opens() == 0, "listing leaves the decoy closed");
  }

  bool Pick(UhidBoard& board) {
    const int entry = session_.FindEntry(std::string(board.Serial().begin(), board.Serial().end()));
    // A negative entry means not found, and the && keeps it from reaching Select.
    return r_.Check(entry >= 0 && session_.Select(entry).ok, "select " + board.Serial());
  }

  void RoundTrip(UhidBoard& a, UhidBoard& b) {
    const ConfigImage onBoard = ImageOf(a.Memory());
    // Starts from a pattern other than the board's, so a fetch that reports success but fills in
    // nothing is noticed.
    ConfigImage image = PatternImage(9);
    Result status = session_.Read(image);
    r_.Check(status.text == "Configuration upload complete" && image == onBoard,
             "fetch reads the board's memory byte for byte", Quoted(status.text));

    const ConfigImage stored = PatternImage(5);
    status = session_.Write(stored);
    const std::array<Report, kReportCount> memory = a.Memory();
    bool same = true;
    for (int id = 1; id <= kReportCount; ++id) {
      // Built with the firmware bytes the board had before the store. Only the first
      // ReportCarriedBytes(id) bytes are compared, so what follows them in a report may differ.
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
    run = RunCli(cli_, "store --any-board --serial RVX-A001 /tmp/board.xml");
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
    // Taken before the tool runs: an unchanged count afterwards shows that the board was asked
    // nothing, which the tool's message alone would not prove.
    const int requests = a.Requests();
    Run run;
    {
      // The claim lasts until the end of this block. The tool's first run must stay inside it and
      // the second must come after it, once the lock is released.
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
      // Taken before the fault is set, to show later that a refused store changed nothing.
      const std::array<Report, kReportCount> memory = a.Memory();
      a.SetReply(c.reply);
      ConfigImage image = PatternImage(3);
      int requests = a.Requests();
      const auto start = Clock::now();
      Result status = session_.Read(image);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      char took[32];
      std::snprintf(took, sizeof took, "%.2f s", seconds);
      // Exactly one request means that the session gave up at the first report and did not go on
      // to the others.
      r_.Check(status.text == c.readText && image == PatternImage(3) && a.Requests() - requests == 1,
               std::string(c.name) + ": fetch stops at the first report, image unchanged (" + took + ")",
               Quoted(status.text) + ", " + std::to_string(a.Requests() - requests) + " requests");
      if (c.reply == Reply::Silent) {
        // The bounds tell one time-out from a fetch that returns at once and from one that waits
        // again for report after report.
        r_.Check(seconds > 3.0 && seconds < 10.0, std::string(c.name) + ": one time-out", took);
      }
      if (c.writeText != nullptr) {
        requests = a.Requests();
        status = session_.Write(PatternImage(4));
        r_.Check(status.text == c.writeText && a.Memory() == memory && a.Requests() - requests == 1,
                 std::string(c.name) + ": store stops at the first report, board unchanged", Quoted(status.text));
      }
      // Put right before the next case, and for the steps after the loop, which need a board that
      // answers.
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
    // rvx51-cli's commands over every board, the silent board listed first: the good one is not
    // held up, the silent one is named, and two silent boards cost one time-out between them.
    const struct {
      const char* args;
      Reply bReply;
      int status;
      std::vector<std::string> said;
    } commands[] = {
        {"check", Reply::Whole, 2, {"1 board read; not read: RVX-A001"}},
        {"fetch --all --replace /tmp/side-by-side",
         Reply::Whole,
         1,
         {"RVX-A001: Board did not answer: configuration upload failed", "RVX-B002: saved in /tmp/side-by-side/"}},
        {"check", Reply::Silent, 2, {"0 boards read; not read: RVX-A001, RVX-B002"}},
    };
    for (const auto& command : commands) {
      b.SetReply(command.bReply);
      const auto start = Clock::now();
      const Run run = RunCli(cli_, command.args);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      char took[32];
      std::snprintf(took, sizeof took, "%.2f s", seconds);
      bool said = true;
      for (const std::string& part : command.said) said = said && run.output.find(part) != std::string::npos;
      r_.Check(run.status == command.status && said && seconds > 3.0 && seconds < 8.0,
               std::string("rvx51-cli ") + command.args +
                   (command.bReply == Reply::Silent ? ": two silent boards cost" : ": a silent board costs") +
                   " one time-out (" + took + ")",
               Described(run));
    }
    a.SetReply(Reply::Whole);
    b.SetReply(Reply::Whole);
  }

  // The board is selected, and so opened, before it is destroyed: the transfers meet a handle
  // whose device has gone. The texts differ from those for a silent board, which say that it did
  // not answer.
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
    // The result is not checked here, since a board that never appears fails the count of two
    // below.
    WaitFor([&] { return Serials(backend_).count("RVX-C003") == 1; });
    status = session_.Enumerate();
    std::vector<std::string> entries = session_.EntryTexts();
    std::sort(entries.begin(), entries.end());
    r_.Check(status.text == "2 devices present" && entries == std::vector<std::string>{"RVX-A001", "RVX-C003"},
             "enumerate after a board arrived", Quoted(status.text) + " " + Listed(entries));
    a.Destroy();
    // Unlike an arrival, a departure is not waited for: the board must be missing from the very
    // next listing.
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

  // Only a reference, so the Results must outlive the test; main declares it first.
  Results& r_;
  std::string cli_;
  // Has a backend of its own, separate from backend_ below.
  BoardSession session_{std::make_unique<HidapiBackend>()};
  // A second view of what is present, for waiting on the kernel; it opens nothing.
  HidapiBackend backend_;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());  // the console's line ends
  return text;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Took(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// The Windows build's rvx51-cli.exe under Wine against boards on the same kernel: Wine's winebus
// reaches them through hidraw, our backend through hid.dll and setupapi.dll as on Windows. Files
// are given as Z: paths, Wine's drive for the guest's root.
class WineCliTest {
 public:
  WineCliTest(Results& results, std::string linuxCli, std::string wineCli, std::string windowCheck)
      : r_(results), linux_(std::move(linuxCli)), wine_(std::move(wineCli)), windowCheck_(std::move(windowCheck)) {}

  void RunAll() {
    Cli();
    if (!windowCheck_.empty() && windowBoard_)
      Window(*windowBoard_);  // alone: the window selects the last board it finds
  }

 private:
  void Cli() {
    // Wine's first program starts its services, which stay up (the Wine server is persistent):
    // every board below is plugged in while Wine runs, and found through winebus's udev monitor.
    // Each new board is installed as a device once, which takes a while under emulation.
    // Under emulation Wine's first start now and then dies in one of its own services (a NULL
    // read in a system process): once, Wine is stopped and started afresh, and it is said.
    auto start = Clock::now();
    Run first = Wine("list");
    // The first line says it; the next says where to look.
    const auto noBoard = [](const Run& run) { return run.output.starts_with("No device(s) present\n"); };
    if (!noBoard(first)) {
      r_.Line("INFO Wine's first start failed (" + Took(SecondsSince(start)) + ", " + Described(first) +
              "); starting it again");
      RestartWine();
      start = Clock::now();
      first = Wine("list");
    }
    r_.Check(first.status == 1 && noBoard(first),
             "wine: rvx51-cli.exe starts, no board yet (" + Took(SecondsSince(start)) + ")", Described(first));
    UhidBoard full("WIN-F001", kBoardIds, Declared::Full);
    UhidBoard carried("WIN-C002");
    UhidBoard silent("WIN-S003");
    UhidBoard decoy("DECOY-02", kDecoyIds);
    // The window's board comes now and outlives the others: Wine's bus does not take a board
    // that appears as another leaves, on the same hidraw node.
    windowBoard_ = std::make_unique<UhidBoard>("WIN-W001");
    if (!r_.Check(full.Created() && carried.Created() && silent.Created() && decoy.Created() && windowBoard_->Created(),
                  "wine: uhid boards created")) {
      return;
    }
    full.SetMemory(MemoryOf(PatternImage(11)));
    carried.SetMemory(MemoryOf(PatternImage(12)));
    silent.SetMemory(MemoryOf(PatternImage(13)));
    windowBoard_->SetMemory(MemoryOf(FullImage(0)));
    WaitFor([&] { return decoy.Started() && Serials(backend_).size() == 4; });

    start = Clock::now();
    const bool listed = ListedWithin({"WIN-F001", "WIN-C002", "WIN-S003"}, std::chrono::seconds(180));
    r_.Check(listed && last_.output.find("DECOY") == std::string::npos,
             "wine: rvx51-cli.exe list names the three boards, not the decoy (" + Took(SecondsSince(start)) + ")",
             Described(last_));
    for (UhidBoard* board : {&full, &carried}) FetchAsLinux(*board);
    Store(full, carried);
    Misbehaving(carried, silent);
    Unplugged(silent);
    PluggedIn();
  }

  Run Wine(const std::string& args) { return last_ = RunCli(wine_, args); }
  static void RestartWine() { std::system("wineserver -k; sleep 1; wineserver -p"); }

  // Lists until every serial is there: Wine's bus finds boards a moment after they appear.
  bool ListedWithin(const std::vector<std::string>& serials, std::chrono::seconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
      const Run run = Wine("list");
      const bool all = std::all_of(serials.begin(), serials.end(), [&](const std::string& serial) {
        return run.output.find(serial + "\n") != std::string::npos;
      });
      if (run.status == 0 && all) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }

  // The file holds the board's memory by the report map, the same bytes as the Linux build's.
  void FetchAsLinux(UhidBoard& board) {
    const std::string serial = board.Serial();
    const std::string windowsFile = "/tmp/wine-" + serial + ".xml";
    const std::string linuxFile = "/tmp/linux-" + serial + ".xml";
    const Run run = Wine("fetch --serial " + serial + " 'Z:" + WindowsPath(windowsFile) + "'");
    const Run linux = RunCli(linux_, "fetch --serial " + serial + " " + linuxFile);
    ConfigImage image;
    const bool loaded = LoadConfigFile(windowsFile, image).ok;
    r_.Check(run.status == 0 && loaded && image == ImageOf(board.Memory()),
             "wine: fetch " + serial + " holds the board's memory", Described(run));
    r_.Check(linux.status == 0 && !FileText(windowsFile).empty() && FileText(windowsFile) == FileText(linuxFile),
             "wine: fetch " + serial + " gives the Linux build's file", Described(linux));
  }

  // The file fetched from one board, stored on the other by the Windows build, read back by the
  // Linux build.
  void Store(UhidBoard& target, UhidBoard& source) {
    const ConfigImage before = ImageOf(target.Memory());
    const ConfigImage expected = WithFirmwareOf(ImageOf(source.Memory()), before);
    const Run run = Wine("store --any-board --serial " + target.Serial() +
                         " 'Z:" + WindowsPath("/tmp/wine-" + source.Serial() + ".xml") + "'");
    r_.Check(run.status == 0 && ImageOf(target.Memory()) == expected,
             "wine: store " + target.Serial() + " puts the file on the board", Described(run));
    const Run back = RunCli(linux_, "fetch --serial " + target.Serial() + " /tmp/back.xml");
    ConfigImage image;
    r_.Check(back.status == 0 && LoadConfigFile("/tmp/back.xml", image).ok && image == expected,
             "wine: the Linux build reads back what the Windows build stored", Described(back));
    target.SetMemory(MemoryOf(before));
  }

  void Misbehaving(UhidBoard& erring, UhidBoard& silent) {
    struct Case {
      UhidBoard* board;
      Reply reply;
    };
    // One request each: the transfer ends at the first failure, after one time-out at most.
    const Case cases[] = {{&erring, Reply::Error}, {&silent, Reply::Silent}};
    for (const Case& c : cases) {
      const std::string name = c.reply == Reply::Error ? "an error reply" : "a board that never answers";
      const std::string file = "/tmp/wine-failed-" + c.board->Serial() + ".xml";
      c.board->SetReply(c.reply);
      const int requests = c.board->Requests();
      const auto start = Clock::now();
      const Run run = Wine("fetch --serial " + c.board->Serial() + " 'Z:" + WindowsPath(file) + "'");
      const double seconds = SecondsSince(start);
      r_.Check(run.status == 1 &&
                   run.output.find("Board did not answer: configuration upload failed") != std::string::npos &&
                   !Exists(file) && c.board->Requests() - requests == 1,
               "wine: fetch from " + name + " fails at its first report, no file (" + Took(seconds) + ")",
               Described(run) + ", " + std::to_string(c.board->Requests() - requests) + " requests");
      if (c.reply == Reply::Silent)
        r_.Check(seconds > 4.0, "wine: " + name + ": it waited for the time-out", Took(seconds));
      c.board->SetReply(Reply::Whole);
    }
    const ConfigImage before = ImageOf(erring.Memory());
    erring.SetReply(Reply::Error);
    const int requests = erring.Requests();
    const Run run =
        Wine("store --any-board --serial " + erring.Serial() + " 'Z:" + WindowsPath("/tmp/wine-WIN-F001.xml") + "'");
    // A store reads the board for its backup first: that read fails, and nothing is sent.
    r_.Check(run.status == 1 &&
                 run.output == "Board did not answer: configuration upload failed, no backup: nothing stored\n" &&
                 ImageOf(erring.Memory()) == before && erring.Requests() - requests == 1,
             "wine: store to a board that replies with errors stops at its first request, board unchanged",
             Described(run));
    erring.SetReply(Reply::Whole);
  }

  void Unplugged(UhidBoard& board) {
    const std::string serial = board.Serial();
    board.Destroy();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    Run run;
    do {
      run = Wine("list");
    } while (run.output.find(serial + "\n") != std::string::npos && Clock::now() < deadline);
    r_.Check(run.output.find(serial + "\n") == std::string::npos, "wine: an unplugged board is no longer listed",
             Described(run));
    run = Wine("fetch --serial " + serial + " 'Z:" + WindowsPath("/tmp/wine-gone.xml") + "'");
    r_.Check(run.status != 0 && !Exists("/tmp/wine-gone.xml"), "wine: fetch from an unplugged board fails, no file",
             Described(run));
  }

  // Wine's processes stay up between the tool's runs: a board that appears now is found as on
  // Windows, through the bus's notice, not at Wine's start.
  void PluggedIn() {
    UhidBoard late("WIN-L004");
    late.SetMemory(MemoryOf(PatternImage(14)));
    const auto start = Clock::now();
    const bool listed = ListedWithin({"WIN-L004"}, std::chrono::seconds(60));
    r_.Check(listed, "wine: a board plugged in while Wine runs is listed (" + Took(SecondsSince(start)) + ")",
             Described(last_));
    const Run run = Wine("fetch --serial WIN-L004 'Z:" + WindowsPath("/tmp/wine-late.xml") + "'");
    ConfigImage image;
    r_.Check(run.status == 0 && LoadConfigFile("/tmp/wine-late.xml", image).ok && image == PatternImage(14),
             "wine: and it is fetched", Described(run));
  }

  // The window (wine_window_check.py drives it): it reads the board it starts with, hears of a
  // second one, and a key typed and stored lands in one key slot of the board.
  void Window(UhidBoard& first) {
    const ConfigImage image = FullImage(0);
    // The window reads the board it finds at start-up: it starts once Wine lists that one alone.
    // Under emulation Wine's bus now and then keeps a board that left with others at once (the
    // unplug itself is checked above): then Wine is started afresh, which lists the boards present,
    // and it is said.
    const auto alone = [&](std::chrono::seconds wait) {
      const auto deadline = Clock::now() + wait;
      bool only = false;
      while (!only && Clock::now() < deadline) only = Wine("list").output == "WIN-W001\n";
      return only;
    };
    bool boardAlone = alone(std::chrono::seconds(30));
    if (!boardAlone) {
      r_.Line("INFO Wine still lists a board that left (" + Described(last_) + "); starting it again");
      RestartWine();
      boardAlone = alone(std::chrono::seconds(120));
    }
    if (!r_.Check(boardAlone, "wine window: its board is there first, alone", Described(last_))) return;
    const std::string folder = "/tmp/window";
    std::system(("rm -rf " + folder + " && mkdir -p " + folder).c_str());
    const auto start = Clock::now();
    std::system((windowCheck_ + " " + folder + " >" + folder + "/checks.txt 2>&1 &").c_str());
    const auto waitFor = [&](const char* marker) {
      const auto giveUp = Clock::now() + std::chrono::seconds(360);
      while (!Exists(folder + "/" + marker) && !Exists(folder + "/done") && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    };
    waitFor("ready");
    UhidBoard second("WIN-W002");
    waitFor("done");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its last lines
    r_.Line("INFO the window's checks took " + Took(SecondsSince(start)));
    std::ifstream checks(folder + "/checks.txt");
    int lines = 0;
    for (std::string line; std::getline(checks, line);) {
      if (line.starts_with("PASS ") || line.starts_with("FAIL ")) {
        const std::size_t tab = line.find('\t');
        r_.Check(line.starts_with("PASS "), line.substr(5, tab == std::string::npos ? tab : tab - 5),
                 tab == std::string::npos ? "" : line.substr(tab + 1));
        ++lines;
      }
    }
    r_.Check(lines >= 4, "wine window: every check reported", std::to_string(lines) + " lines");
    const ConfigImage stored = ImageOf(first.Memory());
    int changed = 0;
    bool typed = false;
    for (std::size_t k = 0; k < stored.usageId.size(); ++k) {
      if (stored.usageId[k] == image.usageId[k] && stored.modifier[k] == image.modifier[k]) continue;
      ++changed;
      typed = stored.usageId[k] == 0x04;  // the usage id of A
    }
    r_.Check(changed == 1 && typed && stored.configuration == image.configuration,
             "wine window: Store puts the key typed on the board, nothing else",
             std::to_string(changed) + " slots changed");
  }

  static std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  Results& r_;
  std::string linux_;
  std::string wine_;
  std::string windowCheck_;
  std::unique_ptr<UhidBoard> windowBoard_;
  Run last_;
  HidapiBackend backend_;
};

// Takes the first field of /proc/uptime, the seconds since boot. The width of 31 leaves room for
// the terminating zero, and "?" stands in when nothing can be read.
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
  // Without access to the port, outb would end the program with a fault and leave no message.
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
  if (argc != 3 && argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s RESULTS CLI [WINE_CLI [WINDOW_CHECK]] | --verdict pass|fail\n", argv[0]);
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
  if (argc >= 4) {
    results.Line("INFO guest up " + Uptime() + " s at the start of the Windows build's checks");
    WineCliTest wine(results, argv[2], argv[3], argc == 5 ? argv[4] : "");
    wine.RunAll();
  }
  results.Line("INFO guest up " + Uptime() + " s at their end");
  results.Line("RESULT " + std::to_string(results.Checks() - results.Failures()) + " passed, " +
               std::to_string(results.Failures()) + " failed");
  return results.Failures() == 0 && results.Checks() > 0 ? 0 : 1;
}
