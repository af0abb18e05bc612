/*
 * Tries a fixed list of places relative to the program's folder and returns the first that holds
 * the guide.
 */
#include "files/user_guide.h"

#include <system_error>

namespace rvx51 {

std::optional<std::filesystem::path> UserGuideFile(const std::filesystem::path& programFolder) {
  static const char* const kPlaces[] = {"doc", "../doc", "../share/rvx51-config/doc"};
  for (const char* place : kPlaces) {
    const std::filesystem::path file = (programFolder / place / "user-guide.html").lexically_normal();
    std::error_code error;
    // With an error code passed, a place that cannot be examined is skipped instead of throwing.
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace rvx51
