/*
 * Hands back POSIX open's own result, with errno as open left it.
 */
#include <fcntl.h>

#include "files/read_open.h"

namespace rvx51 {

int OpenForReading(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace rvx51
