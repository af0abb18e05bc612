// A board file's stamp on Linux, to the nanosecond of its last change (st_mtim).
#include <sys/stat.h>

#include "device/simulated_board.h"

namespace rvx51 {

std::optional<FileStamp> StampOf(const std::string& file) {
  struct stat name;
  struct stat st;
  if (::lstat(file.c_str(), &name) != 0 || ::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{
      static_cast<std::uintmax_t>(name.st_dev), static_cast<std::uintmax_t>(name.st_ino),
      static_cast<std::uintmax_t>(st.st_dev),   static_cast<std::uintmax_t>(st.st_ino),
      static_cast<std::uintmax_t>(st.st_size),  std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace rvx51
