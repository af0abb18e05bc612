#include "device/board_session.h"

#include <cstdio>
#include <string_view>

namespace rvx51 {

namespace {

constexpr std::size_t kShownSerialChars = kSerialChars - 1;

std::wstring EntryText(const std::optional<std::wstring>& serial) {
  if (!serial || serial->empty()) {
    const std::string_view none = BoardText::NoSerial;
    return std::wstring(none.begin(), none.end());
  }
  return serial->substr(0, kShownSerialChars);
}

std::string CountText(int boards) {
  char text[32];
  std::snprintf(text, sizeof text, boards == 1 ? " %d device present" : " %d devices present", boards);
  return text;
}

enum class Outcome { Whole, Partial, NoReply };

// A read counts only when the whole report came back under the id asked for.
Outcome ReadWhole(HidDevice& device, int id, Report& report) {
  report = Report{};
  report[0] = static_cast<Byte>(id);
  const int received = device.GetFeature(report);
  if (received < 0) return Outcome::NoReply;
  return received >= ReportCarriedBytes(id) && report[0] == id ? Outcome::Whole : Outcome::Partial;
}

Outcome WriteWhole(HidDevice& device, const ConfigImage& image, int id) {
  const int sent = device.SetFeature(PackReport(image, id));
  if (sent < 0) return Outcome::NoReply;
  return sent >= ReportCarriedBytes(id) ? Outcome::Whole : Outcome::Partial;
}

}  // namespace

BoardSession::BoardSession(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {}

BoardSession::~BoardSession() { Close(); }

BoardStatus BoardSession::Enumerate() {
  Close();
  members_ = {};
  memberHit_ = 0;
  selected_ = -1;
  bool denied = false;
  for (const DeviceEntry& entry : backend_->ListBoards()) {
    if (memberHit_ == kMaxBoards) break;
    OpenResult opened = backend_->Open(entry.path);
    if (!opened.device) {
      denied = denied || opened.error == OpenError::AccessDenied;
      continue;
    }
    if (opened.device->Ids() != kBoardIds) continue;
    const std::optional<std::wstring> serial = opened.device->SerialNumber();
    SetSerial(serial);
    members_[static_cast<std::size_t>(memberHit_)] = {entry.path, kBoardIds, serial, EntryText(serial)};
    selected_ = memberHit_;
    device_ = std::move(opened.device);  // closes the board found before
    ++memberHit_;
  }
  // A board the user cannot open is worth more than the count of those he can.
  if (denied) return {memberHit_ > 0, BoardText::AccessDenied};
  if (memberHit_ == 0) return {false, BoardText::NoDevice};
  return {true, CountText(memberHit_)};
}

BoardStatus BoardSession::Select(int entry) {
  if (entry < 0 || entry >= memberHit_) return {false, BoardText::NoLongerPresent};
  const ListedBoard& listed = members_[static_cast<std::size_t>(entry)];
  OpenResult opened = backend_->Open(listed.path);
  if (opened.error == OpenError::AccessDenied) return {false, BoardText::AccessDenied};
  if (!opened.device || opened.device->Ids() != listed.ids || opened.device->SerialNumber() != listed.serial) {
    return {false, BoardText::NoLongerPresent};
  }
  SetSerial(opened.device->SerialNumber());
  device_ = std::move(opened.device);
  selected_ = entry;
  return {true, {}};
}

BoardStatus BoardSession::Read(ConfigImage& image) {
  if (memberHit_ == 0) return {false, BoardText::NoDevice};
  if (!device_) return {false, BoardText::UploadFailed};
  ConfigImage scratch = image;
  for (int id = 1; id <= kReportCount; ++id) {
    Report report;
    switch (ReadWhole(*device_, id, report)) {
      case Outcome::Whole:
        UnpackReport(scratch, report);
        break;
      case Outcome::Partial:
        return {false, BoardText::UploadFailed};
      case Outcome::NoReply:
        return {false, CallFailedText(BoardText::UploadFailed, BoardText::UploadNoAnswer)};
    }
  }
  image = scratch;
  return {true, BoardText::UploadComplete};
}

BoardStatus BoardSession::Write(const ConfigImage& image) {
  if (memberHit_ == 0) return {false, BoardText::NoDevice};
  if (!device_) return {false, BoardText::DownloadFailed};
  for (int id = 1; id <= kReportCount; ++id) {
    switch (WriteWhole(*device_, image, id)) {
      case Outcome::Whole:
        break;
      case Outcome::Partial:
        return {false, BoardText::DownloadFailed};
      case Outcome::NoReply:
        return {false, CallFailedText(BoardText::DownloadFailed, BoardText::DownloadNoAnswer)};
    }
  }
  return {true, BoardText::DownloadComplete};
}

void BoardSession::Close() { device_.reset(); }

std::vector<std::wstring> BoardSession::EntryTexts() const {
  std::vector<std::wstring> texts;
  for (int k = 0; k < memberHit_; ++k) texts.push_back(members_[static_cast<std::size_t>(k)].text);
  return texts;
}

int BoardSession::FindEntry(const std::wstring& text) const {
  for (int k = 0; k < memberHit_; ++k) {
    if (members_[static_cast<std::size_t>(k)].text == text) return k;
  }
  return -1;
}

const char* BoardSession::CallFailedText(const char* failed, const char* noAnswer) {
  // The listing reads what the system knows and opens nothing, so it costs no time-out.
  const std::string& path = members_[static_cast<std::size_t>(selected_)].path;
  for (const DeviceEntry& entry : backend_->ListBoards()) {
    if (entry.path == path) return noAnswer;
  }
  return failed;
}

void BoardSession::SetSerial(const std::optional<std::wstring>& serial) {
  serial_.fill(L'\0');
  if (serial) serial->copy(serial_.data(), kShownSerialChars);
}

void ClearConfiguration(ConfigImage& image, bool boardFound) {
  image.configuration.fill(0);
  if (boardFound) image.configuration[ConfigByte::KeystrokeLength] = 5;
}

}  // namespace rvx51
