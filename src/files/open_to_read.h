#pragma once

#include <string>

namespace rvx51 {

// A file opened to be read through its descriptor (read, fstat, close), each system its own
// way (open_to_read_posix.cpp, open_to_read_win.cpp): fd, or -1 and why not. opened says that
// something was there to open, so that a folder is told apart from a path with nothing at it.
struct ReadOpen {
  int fd = -1;
  bool opened = false;
  std::string why;
};
ReadOpen OpenToRead(const std::string& path);

}  // namespace rvx51
