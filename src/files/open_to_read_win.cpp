#include <fcntl.h>
#include <io.h>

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
  const int fd = ::_wopen(PathFromUtf8(path).c_str(), O_RDONLY | O_BINARY);
  if (fd < 0) return {-1, false, SystemReason(errno)};
  return {fd, true, {}};
}

}  // namespace rvx51
