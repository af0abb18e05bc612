/*
 * Gives a test a scratch folder and helpers that read and write whole files in binary mode, so
 * bytes pass unchanged on every platform. The folder exists once the constructor returns;
 * otherwise the constructor throws.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace rvx51::test {

// A fresh folder for one test's files, removed with everything in it at the end.
class TempDir {
 public:
#ifdef _WIN32
  TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto folder = std::filesystem::temp_directory_path() / ("rvx51-test-" + std::to_string(random()));
      // False means the name is already taken, so the next attempt draws another.
      if (std::filesystem::create_directory(folder)) path_ = folder;
    }
    if (path_.empty()) throw std::runtime_error("no temporary folder");
  }
#else
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rvx51-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
#endif
  ~TempDir() {
    std::error_code ignored;
    // With an error code a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace rvx51::test
