#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// What a load did to the file's names, a line each: "PATH: channel 3 A: name cut to 40 characters".
inline void PrintNameNotes(std::ostream& out, std::string_view path, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) out << path << ": " << note << '\n';
}

}  // namespace rvx51::cli
