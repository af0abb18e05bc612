#pragma once

#include <cstddef>

// A file's bytes built into the program (cmake/EmbedFiles.cmake writes the arrays).
struct EmbeddedFile {
  const unsigned char* data;
  std::size_t size;
};

// The application icon as PNGs of several sizes, smallest first.
extern const EmbeddedFile kAppIconPngs[];
extern const int kAppIconPngsCount;
