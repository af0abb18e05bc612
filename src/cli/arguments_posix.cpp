#include <csignal>

#include "cli/arguments.h"

namespace rvx51::cli {

std::vector<std::string> Arguments(int argc, char** argv) {
  // A closed pipe is an output that failed, told by the exit status like a full disk, not
  // a death by signal half way through a command.
  std::signal(SIGPIPE, SIG_IGN);
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace rvx51::cli
