#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace rvx51 {
namespace {

// fetch --all and store --all over a folder of simulated boards, a cockpit without its boards.
class CliCockpit : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    // "BRD 1" is kept as its encoded name, as fetch --all saves it; the folder decodes it.
    for (int i = 0; i < 3; ++i) Saved(std::string("boards/") + kFiles[i], Image(i));
  }
  static ConfigImage Image(int n) {
    ConfigImage image = InitialImage();
    image.configuration[ConfigByte::ChannelFunction] = 0x01;
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(10 + n);
    image.usageId[0] = static_cast<Byte>(0x04 + n);
    image.configuration[ConfigByte::FirmwareHigh] = 30;
    return image;
  }
  std::string Boards() const { return "--simulate=" + (dir_ / "boards").string(); }
  std::string Out() const { return (dir_ / "cockpit").string(); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  static constexpr const char* kFiles[] = {"ALPHA.xml", "BRD%201.xml", "GAMMA.xml"};
};

TEST_F(CliCockpit, FetchAllSavesEveryBoardAndTheFolderServesAsTheBoards) {
  const RunResult fetched = Run({Boards(), "fetch", "--all", Out()});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Loaded((dir_ / "cockpit" / kFiles[i]).string()), Image(i)) << kFiles[i];
    EXPECT_EQ(ReadText(dir_ / "cockpit" / kFiles[i]), ReadText(dir_ / "boards" / kFiles[i])) << "byte for byte";
  }
  EXPECT_TRUE(Has(fetched.err, "BRD 1: saved in ")) << fetched.err;
  const RunResult listed = Run({"--simulate=" + Out(), "list"});
  EXPECT_EQ(listed.out, "ALPHA\nBRD 1\nGAMMA\n") << "each board has its own serial again";
}

TEST_F(CliCockpit, StoreAllStoresEachBoardItsOwnFileWithABackup) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  for (int i = 0; i < 3; ++i) Saved(std::string("cockpit/") + kFiles[i], Image(i + 5));
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  ASSERT_EQ(stored.code, 0) << stored.err;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Loaded((dir_ / "boards" / kFiles[i]).string()), Image(i + 5)) << kFiles[i];
  EXPECT_EQ(std::distance(fs::directory_iterator(BackupFolder()), fs::directory_iterator()), 3);
}

TEST_F(CliCockpit, StoreAllGoesOnPastBoardsWithoutFilesFilesWithoutBoardsAndBadFiles) {
  ASSERT_EQ(Run({Boards(), "fetch", "--all", Out()}).code, 0);
  fs::remove(dir_ / "cockpit/GAMMA.xml");   // a board without a file: left as it is
  Written("cockpit/ALPHA.xml", "not XML");  // a file that fails to load: nothing stored
  Saved("cockpit/ZETA.xml", Image(7));      // a file without a board
  Saved("cockpit/BRD%201.xml", Image(8));
  const RunResult stored = Run({Boards(), "store", "--all", Out()});
  EXPECT_EQ(stored.code, 1);
  EXPECT_TRUE(Has(stored.err, "GAMMA: no file")) << stored.err;
  EXPECT_TRUE(Has(stored.err, "ALPHA: nothing stored: Can't load file")) << stored.err;
  EXPECT_TRUE(Has(stored.err, "ZETA.xml: no board attached")) << stored.err;
  EXPECT_EQ(Loaded((dir_ / "boards/ALPHA.xml").string()), Image(0));
  EXPECT_EQ(Loaded((dir_ / "boards/GAMMA.xml").string()), Image(2));
  EXPECT_EQ(Loaded((dir_ / "boards/BRD%201.xml").string()), Image(8)) << "the others are stored all the same";
}

TEST_F(CliCockpit, AllTakesNoSerial) {
  for (const char* command : {"fetch", "store"}) {
    const RunResult result = Run({Boards(), command, "--all", "--serial=ALPHA", Out()});
    EXPECT_EQ(result.code, 2) << command;
  }
}

}  // namespace
}  // namespace rvx51
