#pragma once

#include <ostream>
#include <string_view>

#include "model/result.h"

namespace rvx51::cli {

// A text for the person as a line of its own.
inline void PrintStatus(std::ostream& out, std::string_view text) { out << text << '\n'; }

// A transfer's text, after the line that says which file of a simulated board failed and why,
// when known.
inline void PrintResult(std::ostream& out, const Result& result) {
  if (!result.detail.empty()) out << result.detail << '\n';
  PrintStatus(out, result.text);
}

// A file's text followed by the file and what went wrong, when there is more to say:
// "Can't load file: PATH: No such file or directory".
inline void PrintFileResult(std::ostream& out, const Result& result, std::string_view path) {
  out << result.text << ": " << path;
  if (!result.detail.empty()) out << ": " << result.detail;
  out << '\n';
}

}  // namespace rvx51::cli
