// Where the window finds the user guide: beside the program in a build, and where each build's
// installation puts it.
#include "files/user_guide.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace rvx51 {
namespace {

namespace fs = std::filesystem;

TEST(UserGuide, FoundInEachLayoutBesideTheProgram) {
  const struct {
    const char* program;  // the program's folder
    const char* guide;    // the guide's folder, where the layout puts it
  } layouts[] = {
      {"build", "build/doc"},                     // a build folder
      {"RVX51/bin", "RVX51/doc"},                 // the Windows installer
      {"usr/bin", "usr/share/rvx51-config/doc"},  // the Debian package
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.guide);
    const test::TempDir dir;
    fs::create_directories(dir.Path() / layout.program);
    EXPECT_EQ(UserGuideFile(dir.Path() / layout.program), std::nullopt) << "not there yet";
    fs::create_directories(dir.Path() / layout.guide);
    std::ofstream(dir.Path() / layout.guide / "user-guide.html") << "<html></html>";
    const auto found = UserGuideFile(dir.Path() / layout.program);
    ASSERT_TRUE(found);
    EXPECT_TRUE(fs::equivalent(*found, dir.Path() / layout.guide / "user-guide.html"));
  }
}

TEST(UserGuide, AFolderOfTheGuidesNameIsNoGuide) {
  const test::TempDir dir;
  fs::create_directories(dir.Path() / "bin");
  fs::create_directories(dir.Path() / "doc/user-guide.html");
  EXPECT_EQ(UserGuideFile(dir.Path() / "bin"), std::nullopt);
}

}  // namespace
}  // namespace rvx51
