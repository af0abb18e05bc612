#include <fcntl.h>

#include <cerrno>

#include "files/open_to_read.h"
#include "files/system_reason.h"

namespace rvx51 {

// Non-blocking, so that a FIFO without a writer is refused rather than waited for.
ReadOpen OpenToRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {-1, false, SystemReason(errno)};
  return {fd, true, {}};
}

}  // namespace rvx51
