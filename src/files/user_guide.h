#pragma once

#include <filesystem>
#include <optional>

namespace rvx51 {

// The user guide's first page beside a program in folder, in a build folder or as either build
// installs it: doc/ beside the program (a build), doc/ above bin/ (the Windows installer) or the
// package's share/ folder above bin/ (the Debian package).
std::optional<std::filesystem::path> UserGuideFile(const std::filesystem::path& programFolder);

}  // namespace rvx51
