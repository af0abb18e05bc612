#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rvx51 {

// Paths travel through the program as UTF-8 std::string. std::filesystem::path reads and
// writes a plain string in the system's narrow encoding, which on Windows is an ANSI code
// page that cannot hold "Übung ✈.xml"; these two say UTF-8 on every system.
inline std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace rvx51
