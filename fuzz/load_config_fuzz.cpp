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
#include "support/tree_loader.h"

namespace {

using namespace rvx51;

// Nearly every byte differs from its neighbours, so a partly applied load shows.
ConfigImage FullImage() {
  ConfigImage image;
  for (int k = 0; k < kConfigurationBytes; ++k) image.configuration[k] = static_cast<Byte>(3 * k + 1);
  for (int k = 0; k < kKeySlots; ++k) image.modifier[k] = static_cast<Byte>(5 * k + 2);
  for (int k = 0; k < kKeySlots; ++k) image.usageId[k] = static_cast<Byte>(7 * k + 3);
  return image;
}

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
  const bool reachesParser =
      text.find('\0') == std::string_view::npos && !text.starts_with("\xFE\xFF") && !text.starts_with("\xFF\xFE");
  if (!reachesParser || text.size() > 4096) return;
  ConfigImage tree = FullImage();
  Check(test::TreeLoad(text, tree) == status, "the tree gives another status");
  Check(tree == image, "the tree gives other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(InputFile().c_str(), "wb");
  Check(file != nullptr, "cannot write the input file");
  Check(std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0, "cannot write the input file");

  const ConfigImage before = FullImage();
  ConfigImage image = before;
  LoadDetails details;
  const Result loaded = LoadConfigFile(InputFile(), image, &details);
  Check(IsLoadText(loaded.text), "a load without its text");
  if (!loaded.ok) {
    Check(image == before, "a failed load changed the image");
  } else if (!details.heldGroups) {
    Check(image == before, "a file without groups changed the image");
  }
  if (CompareWithTree()) CheckAgainstTree({reinterpret_cast<const char*>(data), size}, loaded.text, image);
  return 0;
}
