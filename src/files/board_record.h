#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rvx51 {

// A file written from a board's pages records that board in Configuration, after the names:
// <board>SERIAL</board>, the serial as ShownSerial shows it, so no control character reaches the
// file. A reader that knows only the values skips it as it skips the names.
inline constexpr const char* kBoardElement = "board";

// The record of the board whose full serial is serial; none for a board without a serial.
std::optional<std::string> BoardRecordOf(const std::optional<std::string>& serial);

// The serial of a board's file whose base name is name (see SerialFileName) and whose record is
// record: what name encodes; for a name cut to fit, the whole serial the record holds, trusted
// only when that serial's name is this name. Nothing when neither gives one, and then `why`
// (when given) says what is wrong with the name.
std::optional<std::optional<std::string>> SerialOfRecordedFile(std::string_view name,
                                                               const std::optional<std::string>& record,
                                                               std::string* why = nullptr);

// Whether a file that records `record` belongs on the board whose full serial is serial: a file
// without a record goes anywhere, as files always did.
bool RecordFits(const std::optional<std::string>& record, const std::optional<std::string>& serial);

// Why a file recording another board is not stored to the board whose full serial is target:
// "FILE holds the configuration of board RECORD, not TARGET; to store it to TARGET all the same,
// add --any-board". Nothing when it fits, or anyBoard says to store it all the same.
std::optional<std::string> RecordRefusal(const std::string& file, const std::optional<std::string>& record,
                                         const std::optional<std::string>& target, bool anyBoard);

}  // namespace rvx51
