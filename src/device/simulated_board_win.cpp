// A board file's stamp on Windows.
#include <windows.h>

#include "device/simulated_board.h"
#include "files/system_reason.h"

namespace rvx51 {

// The volume, the file's index on it, its size and time of last write; a name is never a link
// that the board's file is reached through, so the name's identity is the file's.
std::optional<FileStamp> StampOf(const std::string& file) {
  HANDLE handle =
      CreateFileW(Wide(file).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!ok) return std::nullopt;
  const auto wide = [](DWORD high, DWORD low) { return (std::uintmax_t{high} << 32) | low; };
  const std::uintmax_t index = wide(info.nFileIndexHigh, info.nFileIndexLow);
  return FileStamp{
      info.dwVolumeSerialNumber,
      index,
      info.dwVolumeSerialNumber,
      index,
      wide(info.nFileSizeHigh, info.nFileSizeLow),
      static_cast<std::int64_t>(wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100};
}

}  // namespace rvx51
