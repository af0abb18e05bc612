// The XML loader, through the function the window's Load uses: every input loads or ends in
// one of the loader's status texts, and a failed load leaves the image exactly as it was.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "files/config_file.h"
#include "support/test_images.h"
#include "support/tree_loader.h"

namespace {

using namespace rvx51;

const std::string& InputFile() {
  static const std::string path = [] {
    std::string pattern = "/tmp/rvx51-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    std::atexit([] { ::unlink(InputFile().c_str()); });
    return pattern;
  }();
  return path;
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "loader fuzz: %s\n", what);
  std::abort();
}

bool IsLoadText(const std::string& text) {
  return std::find(std::begin(test::said::kLoadTexts), std::end(test::said::kLoadTexts), text) !=
         std::end(test::said::kLoadTexts);
}

// With RVX51_FUZZ_TREE=1 small inputs are also read as a tree of the whole document, the way
// the loader once did, and both must agree: the streaming loader keeps the results as they were.
bool CompareWithTree() {
  static const bool compare = std::getenv("RVX51_FUZZ_TREE") != nullptr;
  return compare;
}

void CheckAgainstTree(std::string_view text, const std::string& status, const ConfigImage& image) {
  if (!InUtf8(text) || text.size() > 4096 || test::RefersToEntities(text)) return;
  ConfigImage tree = test::PatternImage();
  Check(test::TreeLoad(text, tree) == status, "the tree gives another status");
  Check(tree == image, "the tree gives other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(InputFile().c_str(), "wb");
  Check(file != nullptr, "cannot write the input file");
  Check(std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0, "cannot write the input file");

  // Every byte differs from its neighbours, so a partly applied load shows.
  const ConfigImage before = test::PatternImage();
  ConfigImage image = before;
  LoadDetails details;
  const Result loaded = LoadConfigFile(InputFile(), image, &details);
  Check(IsLoadText(loaded.text), "a load without its text");
  if (!loaded.ok) {
    Check(image == before, "a failed load changed the image");
    Check(!details.names, "a failed load gave names");
  } else if (!details.heldGroups) {
    Check(image == before, "a file without groups changed the image");
  }
  // Every name read is one a person could have typed, and is saved as it was read.
  if (details.names) {
    for (const std::string& name : details.names->names) Check(CleanInputName(name) == name, "a name not clean");
  }
  if (CompareWithTree()) CheckAgainstTree({reinterpret_cast<const char*>(data), size}, loaded.text, image);
  return 0;
}
