#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/hid_device.h"
#include "model/config_image.h"
#include "model/pages_origin.h"
#include "model/result.h"
#include "model/shown_serial.h"  // kNoSerialText
#include "model/status_texts.h"

namespace rvx51 {

constexpr int kMaxBoards = 16;
constexpr int kSerialChars = 16;                             // 15 characters and the terminator
constexpr std::size_t kShownSerialChars = kSerialChars - 1;  // a longer serial is cut to this

// How long a transfer waits for another program to let the board go: the window must not
// seem to hang, a script may wait longer.
constexpr std::chrono::milliseconds kWindowLockWait{1000};
constexpr std::chrono::milliseconds kCommandLockWait{10000};

// A serial number as the board list shows it: cut to 15 characters and escaped as ShownSerial
// does, "(no serial)" for none.
std::string ListedSerial(const std::optional<std::string>& serial);

// What a transfer that claims the board does: it names what did not happen when it cannot.
enum class ClaimFor { Read, Store };

// What one look at the boards present changed in the list.
struct BoardChange {
  bool changed = false;  // entries came or went; the rest is only set then
  std::string text;      // for the person (see Result)
};

// One entry of the board list.
struct ListedBoard {
  std::string path;
  DeviceIds ids;
  std::optional<std::string> serial;  // as the board reported it, uncut
  std::string text;                   // what the list shows
};

// What one listing of the boards present found, each board opened once to read its serial;
// the last one listed stays open to become the selected board.
struct FoundBoards {
  std::vector<DeviceEntry> present;
  std::vector<ListedBoard> listed;  // at most kMaxBoards
  std::vector<ListedBoard> leftOut;
  std::unique_ptr<HidDevice> last;
  bool denied = false;  // a board this user may not open
};

// Lists and opens the boards present through the backend alone: a worker may do it while the
// session waits, untouched, for the result (see BoardSession::Adopt).
FoundBoards FindBoards(HidBackend& backend);

// Reads reports 1 to 8 of an open board into image, stopping at the first that does not arrive
// whole; the image changes only when all eight arrived. noReply, when given, says whether the
// failed call got no answer at all.
bool ReadWholeImage(HidDevice& device, ConfigImage& image, bool* noReply = nullptr);

// The boards found, the one selected and the transfers to it. Owns the backend; used on
// one thread only.
class BoardSession {
 public:
  explicit BoardSession(std::unique_ptr<HidBackend> backend);
  ~BoardSession();
  BoardSession(const BoardSession&) = delete;
  BoardSession& operator=(const BoardSession&) = delete;

  // Closes the selected board, lists the boards present and selects the last one. The
  // image is not touched (the window clears it at start-up: see ClearConfiguration). Boards
  // past kMaxBoards are left out and named in LeftOut(); the text then says how many were found.
  Result Enumerate();
  // Enumerate's second half: takes what FindBoards found as the board list.
  Result Adopt(FoundBoards found);
  // The paths and serials (as listed) of the boards the last Enumerate found but left out.
  const std::vector<ListedBoard>& LeftOut() const { return leftOut_; }
  // Opens list entry k in place of the selected board if it is still the board listed;
  // otherwise the board selected before stays selected. On success the text is empty: a
  // selection shows nothing.
  Result Select(int entry);
  // Opens list entry k as Select does, leaving the selection as it is.
  Result OpenEntry(int entry, std::unique_ptr<HidDevice>& device);
  // Reads reports 1 to 8 and stops at the first that does not arrive whole, so a silent
  // board costs one time-out, not eight; the image changes only when all eight arrived.
  Result Read(ConfigImage& image);
  // Writes reports 1 to 8 and stops at the first that fails, for the same reason.
  Result Write(const ConfigImage& image);
  // Takes the selected board for this program alone (see HidDevice::Lock) until Release: a
  // Fetch, or a Store's read, backup and write together. A transfer runs only under its lock:
  // when another program keeps the board for the whole wait, or the lock cannot be taken at
  // all, the claim fails and its text says why and that nothing was read or stored.
  Result Claim(std::chrono::milliseconds wait, ClaimFor purpose);
  void Release() { claim_.reset(); }
  // Every Fetch: Read under the board's lock.
  Result Fetch(ConfigImage& image, std::chrono::milliseconds wait);
  void Close();
  // Makes the list follow the boards plugged in and unplugged since the last look: the
  // selected board stays selected while present; arrivals are listed but not opened, unless
  // none was selected, when the last arrival is selected (opened, not read); when the
  // selected board goes, none is selected. An arrival to be selected that may not be opened
  // yet is tried again on later looks while none is selected. Never runs inside a transfer.
  // A file of a simulated folder that makes no board is named once, when it appears, after
  // the change of the list (the session's start names those there already).
  BoardChange Poll();

  int ListedCount() const { return listedCount_; }
  // kNoLongerPresent, naming the board as the list showed it.
  static std::string NoLongerPresentText(const std::string& listed) {
    return std::string(status::kNoLongerPresent) + ": " + listed;
  }
  // What to say when no board is listed: kNoDevice, or why none can be (kHidUnavailable).
  const char* NoBoardText() const {
    const char* unavailable = backend_->Unavailable();
    return unavailable != nullptr ? unavailable : status::kNoDevice;
  }
  // The system said that devices came or went; the next look at the boards lists them afresh.
  void DevicesChanged() { backend_->DevicesChanged(); }
  const std::array<ListedBoard, kMaxBoards>& Members() const { return members_; }
  std::vector<std::string> EntryTexts() const;
  int SelectedEntry() const { return selected_; }  // -1 with none
  // The selected board by its path and full serial, as the pages' origin knows boards.
  std::optional<BoardRef> SelectedBoard() const;
  // The entry whose list text is `text` (a serial number as listed), or -1.
  int FindEntry(const std::string& text) const;
  // The entries of the boards whose full serial number is serial; for none, those without one.
  std::vector<int> EntriesOf(const std::optional<std::string>& serial) const;
  bool IsOpen() const { return device_ != nullptr; }
  // Serial number of the board opened last, at most 15 characters.
  const std::string& Serial() const { return serial_; }
  void ClearSerial() { serial_.clear(); }

  HidBackend& Backend() { return *backend_; }

  // Where the backups and the names of the board at list entry `entry` are kept: the user's
  // folders (BackupFolder, NamesFolder), or for a simulated board "simulated/FOLDER" inside
  // them, FOLDER its folder's path encoded as serials are (SerialFileName); nothing where
  // there is no place (no HOME).
  struct KeepingFolders {
    std::optional<std::string> backups;
    std::optional<std::string> names;
  };
  KeepingFolders FoldersOf(int entry) const;
  static KeepingFolders FoldersFor(const std::optional<std::string>& keepingFolder);

 private:
  void SetSerial(const std::optional<std::string>& serial);
  // The text for a transfer call that failed outright: the board left, or did not answer.
  const char* CallFailedText(const char* failed, const char* noAnswer);
  void DropDeparted(const std::vector<DeviceEntry>& present, std::vector<std::string>& gone);
  BoardChange SelectWaiting();
  BoardChange FollowList();

  std::unique_ptr<HidBackend> backend_;  // declared first: outlives the device
  std::unique_ptr<HidDevice> device_;    // the selected board
  std::array<ListedBoard, kMaxBoards> members_{};
  int listedCount_ = 0;
  int selected_ = -1;
  std::string serial_;
  std::vector<DeviceEntry> known_;      // the boards present at the last look, listed or not
  std::string waiting_;                 // an arrival to select once it may be opened
  std::set<std::string> refusalsSaid_;  // the backend's refusals the person was told of
  bool transferring_ = false;
  std::vector<ListedBoard> leftOut_;
  std::unique_ptr<FileLock> claim_;  // the selected board's lock while a transfer holds it
};

// Holds a Claim for as long as it lives.
class BoardClaim {
 public:
  BoardClaim(BoardSession& session, std::chrono::milliseconds wait, ClaimFor purpose)
      : session_(session), status_(session.Claim(wait, purpose)) {}
  ~BoardClaim() { session_.Release(); }
  BoardClaim(const BoardClaim&) = delete;
  BoardClaim& operator=(const BoardClaim&) = delete;
  const Result& Status() const { return status_; }

 private:
  BoardSession& session_;
  Result status_;
};

}  // namespace rvx51
