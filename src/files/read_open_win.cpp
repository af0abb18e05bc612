/*
 * Opens a Windows handle and wraps it in a C descriptor.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "files/read_open.h"
#include "files/system_reason.h"

namespace rvx51 {

int OpenForReading(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromWindows(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  // Once wrapped, the handle belongs to the descriptor and closes with it; only after a failed
  // wrap must it be closed here.
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace rvx51
