#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rvx51 {

// Paths cross the core's interfaces as std::filesystem::path; texts are UTF-8. These two make
// one from the other the same way on every system (on Windows a path holds UTF-16).
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace rvx51
