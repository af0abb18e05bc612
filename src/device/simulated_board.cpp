#include "device/simulated_board.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "device/board_session.h"
#include "device/simulated_lock.h"
#include "files/atomic_write.h"
#include "files/backups.h"
#include "files/config_file.h"
#include "files/folder_store.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

constexpr std::uint8_t kAllReports = 0xFF;

// Report 1 bytes 47 and 48 hold firmware bytes 46 and 47.
constexpr int kFirmwareReportByte = 1 + ConfigByte::FirmwareHigh;

ConfigImage ImageOf(const std::array<Report, kReportCount>& reports) {
  ConfigImage image;
  for (const Report& report : reports) UnpackReport(image, report);
  return image;
}

// Loads the board's file into its memory, unless it is the version loaded or saved last.
Result TakeChangedFile(SimulatedBoard& board, LoadDetails* details = nullptr) {
  if (board.file.empty()) return {true, {}};
  const std::optional<FileStamp> stamp = StampOf(board.file);
  if (stamp && stamp == board.fileStamp) return {true, {}};
  ConfigImage image;
  LoadDetails scratch;
  LoadDetails& read = details != nullptr ? *details : scratch;
  Result loaded = LoadConfigFile(PathFromUtf8(board.file), image, &read);
  if (!loaded.ok) {
    board.lastError = board.file + ": " + (loaded.detail.empty() ? loaded.text : loaded.detail);
    return loaded;
  }
  board.SetImage(image);
  board.fileNames = read.names.value_or(NamedInputs{});
  board.fileBoard = read.board;
  board.fileStamp = stamp;
  return loaded;
}

class SimulatedDevice final : public HidDevice {
 public:
  explicit SimulatedDevice(std::shared_ptr<SimulatedBoard> board) : board_(std::move(board)) {
    ++board_->openHandles;
    board_->reportsWritten = 0;
  }
  ~SimulatedDevice() override { --board_->openHandles; }
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  DeviceIds Ids() const override { return board_->ids; }
  std::string LastError() const override { return board_->lastError; }
  LockResult Lock(std::chrono::milliseconds wait) override {
    if (board_->file.empty()) return {};  // memory only: no other program can reach it
    return LockSimulatedBoard(board_->file, wait);
  }
  std::optional<std::string> SerialNumber() const override { return board_->serial; }

  int GetFeature(Report& report) override {
    TakeCallTime();
    ++board_->transferCalls;
    board_->lastError.clear();
    const int id = report[0];
    if (!Reachable(id)) return -1;
    const Fault fault = board_->readFaults[static_cast<std::size_t>(id - 1)];
    if (Fails(fault)) return -1;
    // A read of the configuration begins with report 1: the moment to take up what another
    // program stored into the file.
    if (id == 1 && !TakeChangedFile(*board_).ok) return 0;
    report = board_->memory[static_cast<std::size_t>(id - 1)];
    if (fault == Fault::Short) return ReportCarriedBytes(id) - 1;
    if (fault == Fault::WrongId) report[0] = static_cast<Byte>(id % kReportCount + 1);
    return kReportSize;
  }

  int SetFeature(const Report& report) override {
    TakeCallTime();
    ++board_->transferCalls;
    board_->lastError.clear();
    const int id = report[0];
    if (!Reachable(id)) return -1;
    const Fault fault = board_->writeFaults[static_cast<std::size_t>(id - 1)];
    // A failed transfer ends the Store in progress: none of it takes effect.
    if (Fails(fault) || fault == Fault::Short) board_->reportsWritten = 0;
    if (Fails(fault)) return -1;
    if (fault == Fault::Short) return ReportCarriedBytes(id) - 1;
    if (id == 1) {
      board_->pending = board_->memory;
      board_->reportsWritten = 0;
    } else if ((board_->reportsWritten & 1u) == 0) {
      return kReportSize;  // no Store begun: taken and forgotten
    }
    Report incoming = report;
    // Like the real board, it keeps its own firmware version.
    if (id == 1) {
      const Report& stored = board_->memory[0];
      std::copy_n(stored.begin() + kFirmwareReportByte, 2, incoming.begin() + kFirmwareReportByte);
    }
    board_->pending[static_cast<std::size_t>(id - 1)] = incoming;
    board_->reportsWritten |= static_cast<std::uint8_t>(1u << (id - 1));
    if (board_->reportsWritten != kAllReports) return kReportSize;
    board_->reportsWritten = 0;
    // A write the file did not keep has not happened for the user: say so, as a board that
    // answered but took nothing (a failed call would read as a silent board), and keep the
    // memory as the file holds it.
    if (!board_->file.empty()) {
      if (!SaveUnchangedFile()) return 0;
      board_->fileStamp = StampOf(board_->file);
    }
    board_->memory = board_->pending;
    return kReportSize;
  }

 private:
  void TakeCallTime() const {
    if (board_->callTime.count() > 0) std::this_thread::sleep_for(board_->callTime);
  }
  bool Reachable(int id) const { return board_->present && id >= 1 && id <= kReportCount; }

  // Replaces the board's file with the Store's reports, only while it is the version the board
  // last read or wrote. The check is the last step before the rename, after the slow write and
  // sync, and every Store makes it under the board's lock: no program that takes the lock can
  // change the file in between, so none of its versions, and no link or removal it made, is
  // lost. Only a program that takes no lock, writing in the instant between check and rename,
  // could still be.
  bool SaveUnchangedFile() {
    const std::optional<std::string> text =
        ConfigFileText(ImageOf(board_->pending), board_->fileNames, board_->fileBoard);
    bool unchanged = true;
    const auto stillRead = [&] { return unchanged = StampOf(board_->file) == board_->fileStamp; };
    if (text && WriteFileAtomically(PathFromUtf8(board_->file), *text, AtLink::WriteThrough, stillRead)) return true;
    const std::string why = !unchanged ? status::kFileChangedSinceRead
                            : text     ? SystemReason(errno)
                                       : status::kCantMakeDocument;
    board_->lastError = board_->file + ": " + why;
    return false;
  }

  bool Fails(Fault fault) {
    if (fault == Fault::Vanish) board_->present = false;
    return fault == Fault::Fail || fault == Fault::Vanish;
  }

  std::shared_ptr<SimulatedBoard> board_;
};

}  // namespace

std::string LockFileOf(const std::string& file) {
  const std::filesystem::path path = PathFromUtf8(file);
  std::string name(1, '.');  // appended piece by piece: GCC 12 warns wrongly on "." + name
  name += Utf8OfPath(path.filename());
  name += ".lock";
  return Utf8OfPath(path.parent_path() / PathFromUtf8(name));
}

void SimulatedBoard::SetImage(const ConfigImage& image) {
  for (int id = 1; id <= kReportCount; ++id) memory[static_cast<std::size_t>(id - 1)] = PackReport(image, id);
}

ConfigImage SimulatedBoard::Image() const { return ImageOf(memory); }

ConfigImage FactoryImage() {
  ConfigImage image = InitialImage();
  // Timing a newcomer can use at once, inside the ranges the parameters page takes.
  image.configuration[ConfigByte::KeystrokeLength] = 10;
  image.configuration[ConfigByte::KeystrokePause] = 5;
  image.configuration[ConfigByte::AutorepeatRate] = 10;
  image.configuration[ConfigByte::FirmwareHigh] = 30;
  image.configuration[ConfigByte::FirmwareLow] = 0;
  return image;
}

std::string SimulatedKeepingFolder(const std::string& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(file), error);
  return Utf8OfPath((error ? PathFromUtf8(file) : absolute).lexically_normal().parent_path());
}

std::string SimulatedKeepingFolderOf(const std::string& fileOrFolder) {
  std::error_code error;
  if (!std::filesystem::is_directory(PathFromUtf8(fileOrFolder), error)) return SimulatedKeepingFolder(fileOrFolder);
  return SimulatedKeepingFolder(Utf8OfPath(PathFromUtf8(fileOrFolder) / "board.xml"));
}

std::optional<std::string> SimulatedBackend::KeepingFolder(const std::string& path) const {
  const auto found =
      std::find_if(boards_.begin(), boards_.end(), [&](const auto& board) { return board->path == path; });
  if (found == boards_.end() || (*found)->file.empty()) return std::nullopt;
  return SimulatedKeepingFolder((*found)->file);
}

std::optional<std::string> SimulatedSerial(const std::string& file) {
  const std::string stem = Utf8OfPath(PathFromUtf8(file).stem());
  if (auto serial = SerialOfFileName(stem)) return *serial;
  return IsUtf8(stem) ? stem : std::string();
}

std::optional<std::optional<std::string>> SerialOfBoardFile(const std::string& file, std::string& why) {
  auto serial = SerialOfFolderFile(PathFromUtf8(file), &why);
  if (!serial) why = status::kNameNotSerial + why;
  return serial;
}

Result SimulatedBoardFromFile(const std::string& file, std::shared_ptr<SimulatedBoard>& made, bool createMissing,
                              bool encodedName) {
  made.reset();
  auto board = std::make_shared<SimulatedBoard>();
  board->path = file;
  board->file = file;
  if (encodedName) {
    std::string why;
    const auto serial = SerialOfBoardFile(file, why);
    if (!serial) return {false, file + ": " + why + "; board not started"};
    board->serial = *serial;
  } else {
    board->serial = SimulatedSerial(file);
  }
  std::error_code error;
  if (createMissing && !std::filesystem::exists(PathFromUtf8(file), error) && !error) {
    if (const Result saved = SaveConfigFile(PathFromUtf8(file), FactoryImage()); !saved.ok) {
      return {false, file + ": cannot create the simulated board's file (" + saved.detail + "); board not started"};
    }
  }
  LoadDetails details;
  const Result loaded = TakeChangedFile(*board, &details);
  if (!loaded.ok && !details.read) return {false, file + ": cannot be read (" + loaded.detail + "); board not started"};
  if (!loaded.ok) {
    std::string why = loaded.text;
    if (!loaded.detail.empty()) why += ": " + loaded.detail;
    return {false, file + ": not a configuration file (" + why + "); left unchanged, board not started"};
  }
  made = std::move(board);
  return {true, {}};
}

std::map<std::string, BoardMisbehaviour> ParseSimulatedFaults(const std::string& text,
                                                              std::vector<std::string>& wrong) {
  // A USB control transfer gives up after five seconds.
  constexpr std::chrono::milliseconds kTimeOut{5000};
  std::map<std::string, BoardMisbehaviour> faults;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::size_t colon = item.rfind(':');
    const std::string serial = colon == std::string::npos ? std::string() : item.substr(0, colon);
    const std::string mode = colon == std::string::npos ? item : item.substr(colon + 1);
    BoardMisbehaviour how;
    if (mode == "silent") {
      how = {kTimeOut, Fault::Fail};
    } else if (mode == "short") {
      how.fault = Fault::Short;
    } else if (mode == "error") {
      how.fault = Fault::Fail;
    } else if (mode.starts_with("slow=") && mode.size() > 5 &&
               mode.find_first_not_of("0123456789", 5) == std::string::npos && mode.size() <= 10) {
      how.callTime = std::chrono::milliseconds(std::stol(mode.substr(5)));
    } else {
      wrong.push_back(item);
      continue;
    }
    if (serial.empty()) {
      wrong.push_back(item);
      continue;
    }
    faults[serial] = how;
  }
  return faults;
}

void Misbehave(SimulatedBoard& board, const BoardMisbehaviour& how) {
  board.callTime = how.callTime;
  board.readFaults.fill(how.fault);
  board.writeFaults.fill(how.fault);
}

void SimulatedBackend::SetMisbehaviour(std::map<std::string, BoardMisbehaviour> bySerial) {
  misbehaviour_ = std::move(bySerial);
  for (const auto& board : boards_) ApplyMisbehaviour(*board);
}

void SimulatedBackend::ApplyMisbehaviour(SimulatedBoard& board) const {
  if (!board.serial) return;
  if (const auto found = misbehaviour_.find(*board.serial); found != misbehaviour_.end())
    Misbehave(board, found->second);
}

void SimulatedBackend::Add(std::shared_ptr<SimulatedBoard> board) {
  if (board->path.empty()) board->path = "simulated/" + std::to_string(boards_.size());
  ApplyMisbehaviour(*board);
  boards_.push_back(std::move(board));
}

std::vector<DeviceEntry> SimulatedBackend::ListBoards() {
  if (!folders_.empty()) Rescan();
  std::vector<DeviceEntry> entries;
  for (const auto& board : boards_) {
    if (board->present && board->ids == kBoardIds) entries.push_back({board->path, board->ids, board->serial});
  }
  return entries;
}

OpenResult SimulatedBackend::Open(const std::string& path) {
  const auto found =
      std::find_if(boards_.begin(), boards_.end(), [&](const auto& board) { return board->path == path; });
  if (found == boards_.end() || !(*found)->present) return {nullptr, OpenError::NotPresent};
  SimulatedBoard& board = **found;
  if (board.accessDenied) return {nullptr, OpenError::AccessDenied};
  // The file is the board's memory: someone may have changed it since the last open.
  board.fileStamp.reset();
  if (!TakeChangedFile(board).ok) return {nullptr, OpenError::Failed};
  return {std::make_unique<SimulatedDevice>(*found), OpenError::None};
}

}  // namespace rvx51
