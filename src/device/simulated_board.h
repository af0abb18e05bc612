#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/hid_device.h"
#include "model/named_inputs.h"
#include "model/result.h"

namespace rvx51 {

// What tells one version of a file from another without reading it: the name itself (a
// file put in its place, a symbolic link made of it) and the file it leads to.
struct FileStamp {
  std::uintmax_t nameDevice = 0, nameInode = 0;
  std::uintmax_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> StampOf(const std::string& file);

// The lock file of a board kept in FILE: beside it, dot-named so that no folder of boards
// takes it for a board.
std::string LockFileOf(const std::string& file);

// What a simulated board does on a transfer of one report, so tests can show what the
// utility does when a board misbehaves.
enum class Fault {
  None,
  Fail,     // the call fails
  Short,    // fewer bytes than the report carries
  WrongId,  // a read answers with another report id
  Vanish,   // the board is unplugged during the call
};

// The board's memory as its eight reports, and the switches tests turn.
struct SimulatedBoard {
  std::string path;  // set by the backend that holds the board
  std::optional<std::string> serial;
  DeviceIds ids = kBoardIds;
  std::array<Report, kReportCount> memory{};  // report id n at n - 1
  std::string file;                           // configuration file that keeps the memory; empty: memory only

  bool present = true;
  bool accessDenied = false;
  std::array<Fault, kReportCount> readFaults{};
  std::array<Fault, kReportCount> writeFaults{};
  std::chrono::milliseconds callTime{0};  // how long each report call takes before it answers

  int openHandles = 0;
  int transferCalls = 0;  // feature-report calls, ever
  // The Store in progress: it begins with report 1 and takes effect, in memory and file,
  // only once reports 1 to 8 have all arrived; anything less is discarded.
  std::array<Report, kReportCount> pending{};
  std::uint8_t reportsWritten = 0;  // one bit per report id of the Store in progress
  // The file as the board last read or wrote it; a read of report 1 takes the file again
  // when it no longer matches, so every program using the file sees one memory. A Store
  // writes the file only while it still matches: never over a file another program put in
  // its place, never through a link made since, never creating it again once deleted.
  std::optional<FileStamp> fileStamp;
  // The input names its file holds: the board never sees them, and its writes keep them.
  NamedInputs fileNames;
  std::optional<std::string> fileBoard;  // the board its file records, written back with it
  std::string lastError;                 // why the file was not read or written, for the user

  void SetImage(const ConfigImage& image);
  ConfigImage Image() const;
};

// The contents of a new board: program-start contents (every reduction 1:1, no functions or
// keys), keystroke length 10 ms, pause 5 ms, autorepeat rate 10 per second, firmware 3.0.0.0.
ConfigImage FactoryImage();

// A board kept in a configuration file, created with factory contents when missing (unless
// createMissing is false), into board. A file that exists but is not a configuration file is
// left untouched and gives no board (board is null); the text says why. With encodedName the
// serial comes from SerialOfBoardFile, and a name it does not take gives no board either.
Result SimulatedBoardFromFile(const std::string& file, std::shared_ptr<SimulatedBoard>& board,
                              bool createMissing = true, bool encodedName = false);

// What keeps the backups and names of the boards simulated by FILE apart: the absolute path of
// FILE's folder. Every board of one simulated folder shares it; other folders, and real boards,
// have their own (see BoardSession::FoldersOf).
std::string SimulatedKeepingFolder(const std::string& file);
// The same for what --simulate names: a folder, or a FILE.
std::string SimulatedKeepingFolderOf(const std::string& fileOrFolder);

// The serial number a board kept in FILE reports: the whole base name without extension, as
// fetch --all encodes serials when it is such a name (PANEL%201.xml is "PANEL 1",
// %no-serial.xml has none), else as it is.
std::optional<std::string> SimulatedSerial(const std::string& file);

// The serial number of a board kept in a folder's file, named as `rvx51-cli fetch --all` names
// it, so that each board has the serial it was fetched from, whole: what the base name encodes
// (as backups' names encode it), empty inside for `%no-serial.xml`. Nothing when the encoding
// never makes the name, and `why` says so and what is wrong with it.
std::optional<std::optional<std::string>> SerialOfBoardFile(const std::string& file, std::string& why);

// How a simulated board misbehaves on every report call, for anyone trying what the utility
// does with a board that does not answer, answers slowly or answers wrong.
struct BoardMisbehaviour {
  std::chrono::milliseconds callTime{0};
  Fault fault = Fault::None;
};
// What RVX51_SIMULATED_FAULTS asks: "SERIAL:MODE[,SERIAL:MODE...]" with the modes silent (each
// call waits 5 s, then fails, as a USB time-out does), slow=MS, short and error. Items it cannot
// take are named in `wrong`.
std::map<std::string, BoardMisbehaviour> ParseSimulatedFaults(const std::string& text, std::vector<std::string>& wrong);
void Misbehave(SimulatedBoard& board, const BoardMisbehaviour& how);

// A file (or folder) that gives no board, and why, for the user.
struct RefusedFile {
  std::string path;
  std::string why;
};

class SimulatedBackend final : public HidBackend {
 public:
  // Adds a board; it keeps its path if it has one, else gets a path of its own.
  void Add(std::shared_ptr<SimulatedBoard> board);
  const std::vector<std::shared_ptr<SimulatedBoard>>& Boards() const { return boards_; }
  // Every *.xml file in FOLDER whose name does not start with '.' is a board, looked for
  // again at each listing: adding or removing a file plugs or unplugs its board.
  void Watch(const std::string& folder);
  // The files in the watched folders that are not boards, and the folders that cannot be
  // read, each with why in a line of its own, as of the last listing.
  std::vector<RefusedFile> RefusedFiles() const;
  std::vector<std::string> Refusals() const override;
  // A board kept in a file keeps its backups and names by its folder (SimulatedKeepingFolder);
  // one kept in memory only stands in for a real board.
  std::optional<std::string> KeepingFolder(const std::string& path) const override;
  // The boards, by serial, that misbehave: those there now and those that come later.
  void SetMisbehaviour(std::map<std::string, BoardMisbehaviour> bySerial);

  std::vector<DeviceEntry> ListBoards() override;
  OpenResult Open(const std::string& path) override;

 private:
  struct Refusal {
    // The file is tried again once it changes; a stamp, as times alone may be whole seconds.
    std::optional<FileStamp> written;
    std::string why;
  };
  void Rescan();
  void ApplyMisbehaviour(SimulatedBoard& board) const;

  std::vector<std::shared_ptr<SimulatedBoard>> boards_;
  std::vector<std::string> folders_;
  std::set<std::string> fromFolders_;       // paths of the boards the folders gave
  std::map<std::string, Refusal> refused_;  // by file
  std::map<std::string, BoardMisbehaviour> misbehaviour_;
};

}  // namespace rvx51
