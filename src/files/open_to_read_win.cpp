#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/open_to_read.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"

namespace rvx51 {

ReadOpen OpenToRead(const std::string& path) {
  // Windows refuses to open a folder as a file ("Permission denied"); say what it is.
  std::error_code notFolder;
  if (std::filesystem::is_directory(PathFromUtf8(path), notFolder)) return {-1, true, "not a regular file"};
  // Others may read, write, rename and delete it meanwhile: Windows refuses the atomic replace
  // of a file that a reader holds without sharing delete.
  const HANDLE handle =
      CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Nothing there reads as the C library says it, as on Linux; anything else in Windows' words.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      errno = ENOENT;
    else
      SetErrnoFromWindows(error);
    return {-1, false, SystemReason(errno)};
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    const int error = errno;
    CloseHandle(handle);
    return {-1, true, SystemReason(error)};
  }
  return {fd, true, {}};
}

}  // namespace rvx51
