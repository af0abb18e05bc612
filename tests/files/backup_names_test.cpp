// The encoding of serial numbers into file names, the same on Linux and Windows.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "files/backups.h"
#include "look_alike_serials.h"

namespace rvx51 {
namespace {

using test::kLookAlikes;
using test::Serial;

TEST(BackupNames, EachSerialHasItsOwnNameAndComesBackFromIt) {
  for (const auto& [a, b] : kLookAlikes) {
    SCOPED_TRACE(testing::PrintToString(SerialFileName(a)) + " " + testing::PrintToString(SerialFileName(b)));
    EXPECT_NE(SerialFileName(a), SerialFileName(b));
    for (const Serial& serial : {a, b}) {
      const std::string name = SerialFileName(serial);
      EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-%"),
                std::string::npos);
      EXPECT_EQ(SerialOfFileName(name), std::optional<Serial>(serial));
    }
  }
  EXPECT_EQ(SerialFileName("BRD0042"), "BRD0042");
  EXPECT_EQ(SerialFileName("a b/\u00fc"), "%61%20%62%2F%C3%BC");
  EXPECT_EQ(SerialFileName(std::nullopt), "%no-serial");
}

// The names stay apart where case is ignored (NTFS, FAT) and are never a Windows device; the
// serials of digits, capitals, '-' and '_' keep the names they always had.
TEST(BackupNames, NamesHoldOnFileSystemsThatIgnoreCaseAndOnWindows) {
  const struct {
    Serial serial;
    const char* name;
  } kCases[] = {
      {"BRD0042", "BRD0042"},   {"RVX-0001_B", "RVX-0001_B"},
      {"abc", "%61%62%63"},     {"Ab", "A%62"},
      {"CON", "%43ON"},         {"NUL", "%4EUL"},
      {"COM1", "%43OM1"},       {"LPT1", "%4CPT1"},
      {"AUX", "%41UX"},         {"con", "%63%6F%6E"},
      {"CON.XML", "CON%2EXML"}, {"CONX", "CONX"},
      {"COM10", "COM10"},       {"NUL ", "NUL%20"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.serial));
    EXPECT_EQ(SerialFileName(c.serial), c.name);
    EXPECT_EQ(SerialOfFileName(c.name), std::optional<Serial>(c.serial));
  }
  const auto folded = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  for (const auto& [a, b] : {std::pair<Serial, Serial>{"abc", "ABC"}, {"Brd", "BRD"}, {"x", "X"}})
    EXPECT_NE(folded(SerialFileName(a)), folded(SerialFileName(b)));
}

// Names that the utility's earlier builds wrote, with lower-case letters as they are, still name
// their boards.
// A serial whose encoding would not fit a file's name gets a cut of it and a hash of the whole:
// one name per serial, never longer than the limit, which no whole encoding is mistaken for;
// its backups are the board's as others are.
TEST(BackupNames, ASerialTooLongForAFileNameIsCutAndHashed) {
  std::string planes;
  for (int k = 0; k < 26; ++k) planes += "\u2708";
  const Serial serials[] = {planes, planes + "\u2708", std::string(199, 'A') + "b", std::string(250, 'Z')};
  std::set<std::string> names;
  for (const Serial& serial : serials) {
    const std::string name = SerialFileName(serial);
    SCOPED_TRACE(name);
    EXPECT_LE(name.size(), kMaxSerialNameBytes);
    EXPECT_TRUE(IsCutSerialFileName(name));
    EXPECT_EQ(name, SerialFileName(serial)) << "the same name every time";
    EXPECT_TRUE(UncutSerialFileName(serial).starts_with(name.substr(0, name.size() - 18))) << "a cut of the encoding";
    std::string why;
    EXPECT_EQ(SerialOfFileName(name, &why), std::nullopt);
    EXPECT_NE(why.find("cut"), std::string::npos) << why;
    names.insert(name);
    const std::optional<Backup> backup = BackupOfName("/b/" + name + "-000007-20261216T101502Z.xml");
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->serialCut);
    EXPECT_EQ(backup->sequence, 7);
    EXPECT_TRUE(IsBackupOf(*backup, serial));
    for (const Serial& other : serials) {
      if (other != serial) {
        EXPECT_FALSE(IsBackupOf(*backup, other));
      }
    }
  }
  EXPECT_EQ(names.size(), std::size(serials));
  // What fits stays whole, up to the limit.
  const std::string longest(kMaxSerialNameBytes, 'Q');
  EXPECT_EQ(SerialFileName(longest), longest);
  EXPECT_FALSE(IsCutSerialFileName(longest));
  // A whole name of an earlier build, up to 255 bytes, is still read as its serial.
  const Serial earlier = std::string(84, 'x');  // %78 each: 252 bytes
  EXPECT_EQ(SerialOfFileName(UncutSerialFileName(earlier)), std::optional<Serial>(earlier));
  EXPECT_TRUE(
      IsBackupOf(*BackupOfName("/b/" + UncutSerialFileName(earlier) + "-000001-20261216T101502Z.xml"), earlier));
}

TEST(BackupNames, NamesOfEarlierBuildsStillRead) {
  for (const auto& [name, serial] : {std::pair<const char*, Serial>{"abc", "abc"},
                                     {"Glareshield-2", "Glareshield-2"},
                                     {"a%20b%2F%C3%BC", "a b/\u00fc"},
                                     {"CON", "CON"}}) {
    EXPECT_EQ(SerialOfFileName(name), std::optional<Serial>(serial)) << name;
  }
}

TEST(BackupNames, OnlyNamesTheEncodingMakesStandForASerial) {
  for (const char* name : {"", "%41", "%c3%bc", "%C3", "%", "%2", "%G0", "a.b", "a b", "%no-serialx", "\xC3\xBC",
                           "%43ONX", "C%4FN", "%4EUL1"}) {
    EXPECT_FALSE(SerialOfFileName(name)) << name;
  }
}

}  // namespace
}  // namespace rvx51
