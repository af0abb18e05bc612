#include "files/board_record.h"

#include "files/serial_file_name.h"
#include "model/shown_serial.h"

namespace rvx51 {

namespace {

// A board without a serial as the board list shows it.
constexpr const char* kWithoutSerial = "(no serial)";

}  // namespace

std::optional<std::string> BoardRecordOf(const std::optional<std::string>& serial) {
  if (!serial || serial->empty()) return std::nullopt;
  return ShownSerial(*serial);
}

std::optional<std::optional<std::string>> SerialOfRecordedFile(std::string_view name,
                                                               const std::optional<std::string>& record,
                                                               std::string* why) {
  if (IsCutSerialFileName(name) && record) {
    const std::optional<std::string> serial = SerialOfShown(*record);
    if (serial && !serial->empty() && SerialFileName(serial) == name) return serial;
  }
  return SerialOfFileName(name, why);
}

bool RecordFits(const std::optional<std::string>& record, const std::optional<std::string>& serial) {
  return !record || record == BoardRecordOf(serial);
}

std::optional<std::string> RecordRefusal(const std::string& file, const std::optional<std::string>& record,
                                         const std::optional<std::string>& target, bool anyBoard) {
  if (anyBoard || RecordFits(record, target)) return std::nullopt;
  const std::string to = BoardRecordOf(target).value_or(kWithoutSerial);
  return file + " holds the configuration of board " + *record + ", not " + to + "; to store it to " + to +
         " all the same, add --any-board";
}

}  // namespace rvx51
