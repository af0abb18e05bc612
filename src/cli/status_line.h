#pragma once

#include <ostream>
#include <string_view>

namespace rvx51::cli {

// A status bar text as a line of its own, without the blank that sets it off in the bar.
inline void PrintStatus(std::ostream& out, std::string_view text) {
  out << text.substr(text.starts_with(' ') ? 1 : 0) << '\n';
}

// A file's status text followed by the file and what went wrong, when there is more to say:
// "Can't load file: PATH: No such file or directory".
inline void PrintFileStatus(std::ostream& out, std::string_view text, std::string_view path, std::string_view why) {
  out << text.substr(text.starts_with(' ') ? 1 : 0) << ": " << path;
  if (!why.empty()) out << ": " << why;
  out << '\n';
}

// A transfer's status text, after the line that says which file of a simulated board failed
// and why, when known.
inline void PrintBoardStatus(std::ostream& out, std::string_view text, std::string_view detail) {
  if (!detail.empty()) out << detail << '\n';
  PrintStatus(out, text);
}

}  // namespace rvx51::cli
