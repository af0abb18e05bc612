/*
 * Keeps the list of boards, one of them open, and moves whole configuration images to and from
 * that one. FindBoards gathers boards without touching the session and Adopt takes its result
 * over; Enumerate closes the open board and runs both. Poll then compares fresh listings with
 * known_ to follow boards that come and go, and Select swaps the open device. Fetch holds a claim
 * on the device's lock around Read, while Read and Write raise transferring_, which makes Poll
 * stand still. The first listedCount_ members are in use, and selected_ is an index among them or
 * -1.
 */
#include "device/board_session.h"

#include <algorithm>
#include <string_view>

#include "files/backups.h"
#include "files/utf8_path.h"
#include "model/shown_serial.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

std::string CountText(int boards) {
  return std::to_string(boards) + (boards == 1 ? status::kDevicePresent : status::kDevicesPresent);
}

enum class Transfer { Whole, Partial, NoReply };

// A read counts only when the whole report came back under the id asked for.
Transfer ReadWhole(HidDevice& device, int id, Report& report) {
  report = Report{};
  // Byte 0 tells GetFeature which report is wanted, and is compared again afterwards to catch a
  // reply under another id.
  report[0] = static_cast<Byte>(id);
  const int received = device.GetFeature(report);
  if (received < 0) return Transfer::NoReply;
  return received >= ReportCarriedBytes(id) && report[0] == id ? Transfer::Whole : Transfer::Partial;
}

Transfer WriteWhole(HidDevice& device, const ConfigImage& image, int id) {
  const int sent = device.SetFeature(PackReport(image, id));
  if (sent < 0) return Transfer::NoReply;
  return sent >= ReportCarriedBytes(id) ? Transfer::Whole : Transfer::Partial;
}

bool SameBoard(const DeviceEntry& present, const std::string& path, const std::optional<std::string>& serial) {
  // Both must match: another board on the same path counts as one gone and one come. Two missing
  // serials are equal.
  return present.path == path && present.serial == serial;
}

bool Contains(const std::vector<DeviceEntry>& boards, const DeviceEntry& board) {
  return std::any_of(boards.begin(), boards.end(),
                     [&](const DeviceEntry& e) { return SameBoard(e, board.path, board.serial); });
}

// "Board A1 connected", "2 boards disconnected", "Board A1 connected, board B2 disconnected".
std::string ChangeText(const std::vector<std::string>& came, const std::vector<std::string>& gone) {
  std::string text;
  const auto add = [&text](const std::vector<std::string>& boards, const char* what) {
    if (boards.empty()) return;
    // Only the first part opens the sentence: A1 and B2 come and C3 gone give "2 boards connected,
    // board C3 disconnected".
    const bool first = text.empty();
    if (!first) text += ", ";
    if (boards.size() == 1) {
      text += (first ? status::kBoardFirst : status::kBoardNext) + boards.front();
    } else {
      text += std::to_string(boards.size()) + status::kBoards;
    }
    text += what;
  };
  add(came, status::kConnected);
  add(gone, status::kDisconnected);
  return text;
}

// Marks a transfer in progress for as long as it runs.
class TransferMark {
 public:
  explicit TransferMark(bool& flag) : flag_(flag) { flag_ = true; }
  // Lowering the flag here covers every return out of Read and Write.
  ~TransferMark() { flag_ = false; }
  // A copy would lower the flag at its own end, while the transfer still runs.
  TransferMark(const TransferMark&) = delete;
  TransferMark& operator=(const TransferMark&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::string ListedSerial(const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return kNoSerialText;
  return ShownSerial(FirstSerialCharacters(*serial, kShownSerialChars));
}

BoardSession::BoardSession(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {
  // Refusals known at the start count as said already, so Poll tells only of later ones.
  for (std::string& why : backend_->Refusals()) refusalsSaid_.insert(std::move(why));
}

BoardSession::~BoardSession() { Close(); }

FoundBoards FindBoards(HidBackend& backend) {
  FoundBoards found;
  backend.DevicesChanged();  // Enumerate always looks afresh
  found.present = backend.ListBoards();
  for (const DeviceEntry& entry : found.present) {
    // The limit counts boards listed, not entries seen. Entries beyond it are not opened, so their
    // ids and serial are those of the listing.
    if (static_cast<int>(found.listed.size()) == kMaxBoards) {
      found.leftOut.push_back({entry.path, entry.ids, entry.serial, ListedSerial(entry.serial)});
      continue;
    }
    OpenResult opened = backend.Open(entry.path);
    if (!opened.device) {
      found.denied = found.denied || opened.error == OpenError::AccessDenied;
      continue;
    }
    // A device with other ids is passed over silently and closes when opened goes out of scope.
    if (opened.device->Ids() != kBoardIds) continue;
    const std::optional<std::string> serial = opened.device->SerialNumber();
    found.listed.push_back({entry.path, kBoardIds, serial, ListedSerial(serial)});
    found.last = std::move(opened.device);  // closes the board found before
  }
  return found;
}

bool ReadWholeImage(HidDevice& device, ConfigImage& image, bool* noReply) {
  if (noReply != nullptr) *noReply = false;
  // Reports are unpacked into a copy, so the caller's image stays as it was unless every report
  // arrives whole.
  ConfigImage scratch = image;
  for (int id = 1; id <= kReportCount; ++id) {
    Report report;
    switch (ReadWhole(device, id, report)) {
      case Transfer::Whole: UnpackReport(scratch, report); break;
      case Transfer::Partial: return false;
      case Transfer::NoReply:
        if (noReply != nullptr) *noReply = true;
        return false;
    }
  }
  image = scratch;
  return true;
}

Result BoardSession::Enumerate() {
  // Closed first, so that FindBoards does not open a board this session still holds.
  Close();
  return Adopt(FindBoards(*backend_));
}

Result BoardSession::Adopt(FoundBoards found) {
  members_ = {};
  listedCount_ = 0;
  selected_ = -1;
  waiting_.clear();
  // Everything present becomes known, also boards denied or left out, so that Poll reports only
  // what changes from here on.
  known_ = std::move(found.present);
  leftOut_ = std::move(found.leftOut);
  for (ListedBoard& listed : found.listed) {
    SetSerial(listed.serial);
    members_[static_cast<std::size_t>(listedCount_)] = std::move(listed);
    // Each turn moves the selection on, so it ends at the last board listed, the one whose device
    // FindBoards left open in found.last.
    selected_ = listedCount_++;
  }
  device_ = std::move(found.last);
  // A board the user cannot open is worth more than the count of those he can.
  if (found.denied) return {listedCount_ > 0, status::kAccessDenied};
  if (listedCount_ == 0) return {false, NoBoardText()};
  if (!leftOut_.empty()) {
    // With 16 listed and 2 left out, the text says 18 found and 16 listed.
    return {true, std::to_string(listedCount_ + static_cast<int>(leftOut_.size())) + status::kBoardsFound +
                      std::to_string(listedCount_) + status::kListed};
  }
  return {true, CountText(listedCount_)};
}

Result BoardSession::OpenEntry(int entry, std::unique_ptr<HidDevice>& device) {
  device.reset();
  if (entry < 0 || entry >= listedCount_) return {false, status::kNoLongerPresent};
  const ListedBoard& listed = members_[static_cast<std::size_t>(entry)];
  OpenResult opened = backend_->Open(listed.path);
  // Asked before the test below, because an open that was denied also brings no device and would
  // be told as a board gone.
  if (opened.error == OpenError::AccessDenied) return {false, status::kAccessDenied};
  // The path may lead to another board by now, so ids and serial are compared on the device just
  // opened.
  if (!opened.device || opened.device->Ids() != listed.ids || opened.device->SerialNumber() != listed.serial) {
    return {false, NoLongerPresentText(listed.text)};
  }
  device = std::move(opened.device);
  return {true, {}};
}

Result BoardSession::Select(int entry) {
  std::unique_ptr<HidDevice> opened;
  // The new board is opened before anything is replaced: when that fails, the former selection and
  // its open device stay.
  if (Result result = OpenEntry(entry, opened); !result.ok) return result;
  SetSerial(opened->SerialNumber());
  device_ = std::move(opened);
  selected_ = entry;
  return {true, {}};
}

Result BoardSession::Read(ConfigImage& image) {
  if (listedCount_ == 0) return {false, NoBoardText()};
  if (!device_) return {false, status::kUploadFailed};
  const TransferMark mark(transferring_);
  bool noReply = false;
  if (ReadWholeImage(*device_, image, &noReply)) return {true, status::kUploadComplete};
  // An incomplete reply gets the plain failure text; only a call without any reply goes on to ask
  // whether the board is still listed.
  if (!noReply) return {false, status::kUploadFailed, device_->LastError()};
  return {false, CallFailedText(status::kUploadFailed, status::kUploadNoAnswer), device_->LastError()};
}

// Takes no claim itself, unlike Fetch, which claims before it reads. Reports go out in id order
// and the first failure ends the transfer: when id 2 fails, report 1 has already been sent and the
// later ones are not tried.
Result BoardSession::Write(const ConfigImage& image) {
  if (listedCount_ == 0) return {false, NoBoardText()};
  if (!device_) return {false, status::kDownloadFailed};
  const TransferMark mark(transferring_);
  for (int id = 1; id <= kReportCount; ++id) {
    switch (WriteWhole(*device_, image, id)) {
      case Transfer::Whole: break;
      case Transfer::Partial: return {false, status::kDownloadFailed, device_->LastError()};
      case Transfer::NoReply:
        return {false, CallFailedText(status::kDownloadFailed, status::kDownloadNoAnswer), device_->LastError()};
    }
  }
  return {true, status::kDownloadComplete};
}

Result BoardSession::Claim(std::chrono::milliseconds wait, ClaimFor purpose) {
  // A claim still held is let go before a new one is asked for.
  claim_.reset();
  if (!device_) return {true, {}};  // the transfer says what is missing
  LockResult locked = device_->Lock(wait);
  const bool store = purpose == ClaimFor::Store;
  switch (locked.outcome) {
    case LockOutcome::Locked: claim_ = std::move(locked.lock); return {true, {}};
    case LockOutcome::Busy: return {false, store ? status::kBusyNothingStored : status::kBusyNothingRead};
    case LockOutcome::Failed: break;
  }
  // Without its lock a transfer could interleave with another program's: none is made.
  return {false, status::kCantLock + locked.why + (store ? status::kNothingStored : status::kNothingRead)};
}

Result BoardSession::Fetch(ConfigImage& image, std::chrono::milliseconds wait) {
  // Lives until Read has returned, so one lock covers all its reports.
  const BoardClaim claim(*this, wait, ClaimFor::Read);
  if (!claim.Status().ok) return claim.Status();
  return Read(image);
}

// Only the device is let go. The list and selected_ stay, so a Read after this fails until Select
// or Enumerate opens a board again.
void BoardSession::Close() { device_.reset(); }

BoardChange BoardSession::Poll() {
  // FollowList may close or replace device_, which the running transfer still uses. known_ is left
  // alone, so the next look finds whatever changed meanwhile.
  if (transferring_) return {};
  BoardChange change = FollowList();
  // Each refusal once; one mended and broken again is new again.
  std::set<std::string> now;
  for (std::string& why : backend_->Refusals()) {
    if (!refusalsSaid_.contains(why)) {
      change.text += (change.text.empty() ? "" : "; ") + why;
      change.changed = true;
    }
    now.insert(std::move(why));
  }
  refusalsSaid_ = std::move(now);
  return change;
}

BoardChange BoardSession::FollowList() {
  std::vector<DeviceEntry> present = backend_->ListBoards();
  // Order counts here: the same boards listed in another order go through the steps below and end
  // there as no change. An unchanged list still leads to SelectWaiting, since access can be
  // granted without the list changing.
  if (present.size() == known_.size() &&
      std::equal(present.begin(), present.end(), known_.begin(),
                 [](const DeviceEntry& a, const DeviceEntry& b) { return SameBoard(a, b.path, b.serial); })) {
    return SelectWaiting();
  }
  const bool noneSelected = selected_ < 0;
  // Copied now, because DropDeparted removes the entry this text comes from.
  const std::string selectedText = noneSelected ? std::string() : members_[static_cast<std::size_t>(selected_)].text;
  std::vector<std::string> gone;
  DropDeparted(present, gone);
  const bool selectedGone = !noneSelected && selected_ < 0;

  std::vector<std::string> came;
  int lastArrival = -1;
  for (const DeviceEntry& entry : present) {
    if (listedCount_ == kMaxBoards) break;  // as in Enumerate: the rest wait for the next one
    // Compared with known_ rather than members_, so a board denied or left out at the last
    // Enumerate does not show up as an arrival.
    if (Contains(known_, entry)) continue;
    members_[static_cast<std::size_t>(listedCount_)] = {entry.path, entry.ids, entry.serial,
                                                        ListedSerial(entry.serial)};
    came.push_back(ListedSerial(entry.serial));
    lastArrival = listedCount_++;
  }
  // Replaced only after the loop, which tells arrivals by the former list. Boards that found no
  // place above count as known from now on.
  known_ = std::move(present);
  if (came.empty() && gone.empty()) return {};
  // Losing the selected board outweighs other news. A board that arrived in the same look is
  // listed but not selected in its place.
  if (selectedGone) return {true, NoLongerPresentText(selectedText)};
  // The state before the departures decides: a board is opened by itself only when none was
  // selected at the start of this look.
  if (noneSelected && lastArrival >= 0) {
    const Result opened = Select(lastArrival);
    if (!opened.ok) {
      // udev grants access a moment after the node appears: try again on the next looks.
      if (opened.text == status::kAccessDenied) waiting_ = members_[static_cast<std::size_t>(lastArrival)].path;
      return {true, opened.text};
    }
  }
  return {true, ChangeText(came, gone)};
}

BoardChange BoardSession::SelectWaiting() {
  if (waiting_.empty()) return {};
  const auto listed = members_.begin() + listedCount_;
  const auto waiting = std::find_if(members_.begin(), listed, [&](const ListedBoard& b) { return b.path == waiting_; });
  // Given up once another board is selected or the one waited for is gone.
  if (selected_ >= 0 || waiting == listed) {
    waiting_.clear();
    return {};
  }
  // On failure waiting_ is kept, so the next unchanged look tries again.
  if (!Select(static_cast<int>(waiting - members_.begin())).ok) return {};
  waiting_.clear();
  // Select leaves members_ alone, so the iterator still points at the board.
  return {true, ChangeText({waiting->text}, {})};
}

// Removes the entries whose board is gone, keeping the order of the rest; closes the
// selected board if it is one of them.
void BoardSession::DropDeparted(const std::vector<DeviceEntry>& present, std::vector<std::string>& gone) {
  // Moves the remaining entries down over the gaps. With A, B and C listed, C selected and A gone,
  // B moves to 0 and C to 1, and the selection follows from 2 to 1.
  int kept = 0;
  int selected = -1;
  for (int k = 0; k < listedCount_; ++k) {
    ListedBoard& listed = members_[static_cast<std::size_t>(k)];
    const bool here = std::any_of(present.begin(), present.end(),
                                  [&](const DeviceEntry& e) { return SameBoard(e, listed.path, listed.serial); });
    if (!here) {
      gone.push_back(listed.text);
      continue;
    }
    if (k == selected_) selected = kept;
    // The test avoids moving an entry onto itself.
    if (kept != k) members_[static_cast<std::size_t>(kept)] = std::move(listed);
    ++kept;
  }
  // Clears the places behind the last kept entry, which still hold departed or moved boards.
  for (int k = kept; k < listedCount_; ++k) members_[static_cast<std::size_t>(k)] = {};
  listedCount_ = kept;
  if (selected_ >= 0 && selected < 0) device_.reset();
  selected_ = selected;
}

std::vector<std::string> BoardSession::EntryTexts() const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(listedCount_));
  // In the order of members_, so a position here is the entry number that Select and FoldersOf
  // take.
  for (int k = 0; k < listedCount_; ++k) texts.push_back(members_[static_cast<std::size_t>(k)].text);
  return texts;
}

BoardSession::KeepingFolders BoardSession::FoldersOf(int entry) const {
  // An entry out of range is treated like a board without a folder of its own.
  const std::optional<std::string> own = entry < 0 || entry >= listedCount_
                                             ? std::nullopt
                                             : backend_->KeepingFolder(members_[static_cast<std::size_t>(entry)].path);
  return FoldersFor(own);
}

BoardSession::KeepingFolders BoardSession::FoldersFor(const std::optional<std::string>& keepingFolder) {
  KeepingFolders folders{BackupFolder(), NamesFolder()};
  if (!keepingFolder) return folders;
  // A board with a keeping folder gets its own subfolder, named from that folder, so its backups
  // and names stay apart from those of other boards.
  const std::string apart = "simulated/" + SerialFileName(*keepingFolder);
  // A folder that is not set stays unset.
  for (std::optional<std::string>* folder : {&folders.backups, &folders.names})
    if (*folder) **folder = Utf8OfPath(PathFromUtf8(**folder) / PathFromUtf8(apart));
  return folders;
}

std::optional<BoardRef> BoardSession::SelectedBoard() const {
  if (selected_ < 0) return std::nullopt;
  const ListedBoard& board = members_[static_cast<std::size_t>(selected_)];
  return BoardRef{board.path, board.serial, board.text};
}

int BoardSession::FindEntry(const std::string& text) const {
  for (int k = 0; k < listedCount_; ++k) {
    // The first match wins when two boards are shown with the same text.
    if (members_[static_cast<std::size_t>(k)].text == text) return k;
  }
  return -1;
}

// Several boards may share a serial, hence a list. Asked with no serial, it finds the boards whose
// serial is missing or empty.
std::vector<int> BoardSession::EntriesOf(const std::optional<std::string>& serial) const {
  std::vector<int> entries;
  for (int k = 0; k < listedCount_; ++k) {
    const std::optional<std::string>& held = members_[static_cast<std::size_t>(k)].serial;
    // An empty serial is none, as the list and the backups' names have it.
    if (held && !held->empty() ? held == serial : !serial) entries.push_back(k);
  }
  return entries;
}

// Tells a silent board from one unplugged: noAnswer when its path is still listed, failed
// otherwise. Needs a selected entry, which Read and Write ensure by returning early when device_
// is not open.
const char* BoardSession::CallFailedText(const char* failed, const char* noAnswer) {
  // The listing reads what the system knows and opens nothing, so it costs no time-out.
  const std::string& path = members_[static_cast<std::size_t>(selected_)].path;
  for (const DeviceEntry& entry : backend_->ListBoards()) {
    if (entry.path == path) return noAnswer;
  }
  return failed;
}

void BoardSession::SetSerial(const std::optional<std::string>& serial) {
  // Cut to the characters shown, and empty for a board without a serial.
  serial_ = serial ? FirstSerialCharacters(*serial, kShownSerialChars) : std::string_view();
}

}  // namespace rvx51
