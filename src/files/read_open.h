#pragma once

#include <filesystem>

namespace rvx51 {

// Opens file for reading and nothing else: a file descriptor, or -1 with errno set. Other
// programs may read, write, rename and delete the file while it is open (Windows refuses the
// atomic replace of a file some reader holds without sharing delete), and on Linux a FIFO
// without a writer is refused rather than waited for.
int OpenForReading(const std::filesystem::path& file);

}  // namespace rvx51
