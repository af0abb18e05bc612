#pragma once

#include <ostream>
#include <string_view>

namespace rvx51::cli {

// A status bar text as a line of its own, without the blank that sets it off in the bar.
inline void PrintStatus(std::ostream& out, std::string_view text) {
  out << text.substr(text.starts_with(' ') ? 1 : 0) << '\n';
}

}  // namespace rvx51::cli
