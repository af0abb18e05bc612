// The encoding of serial numbers into file names, the same on Linux and Windows.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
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
    SCOPED_TRACE(testing::PrintToString(BackupSerialName(a)) + " " + testing::PrintToString(BackupSerialName(b)));
    EXPECT_NE(BackupSerialName(a), BackupSerialName(b));
    for (const Serial& serial : {a, b}) {
      const std::string name = BackupSerialName(serial);
      EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-%"),
                std::string::npos);
      EXPECT_EQ(SerialOfBackupName(name), std::optional<Serial>(serial));
    }
  }
  EXPECT_EQ(BackupSerialName(L"BRD0042"), "BRD0042");
  EXPECT_EQ(BackupSerialName(L"a b/\u00fc"), "%61%20%62%2F%C3%BC");
  EXPECT_EQ(BackupSerialName(std::nullopt), "%no-serial");
}

// The names stay apart where case is ignored (NTFS, FAT) and are never a Windows device; the
// serials of digits, capitals, '-' and '_' keep the names they always had.
TEST(BackupNames, NamesHoldOnFileSystemsThatIgnoreCaseAndOnWindows) {
  const struct {
    Serial serial;
    const char* name;
  } kCases[] = {
      {L"BRD0042", "BRD0042"},   {L"RVX-0001_B", "RVX-0001_B"},
      {L"abc", "%61%62%63"},     {L"Ab", "A%62"},
      {L"CON", "%43ON"},         {L"NUL", "%4EUL"},
      {L"COM1", "%43OM1"},       {L"LPT1", "%4CPT1"},
      {L"AUX", "%41UX"},         {L"con", "%63%6F%6E"},
      {L"CON.XML", "CON%2EXML"}, {L"CONX", "CONX"},
      {L"COM10", "COM10"},       {L"NUL ", "NUL%20"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.serial));
    EXPECT_EQ(BackupSerialName(c.serial), c.name);
    EXPECT_EQ(SerialOfBackupName(c.name), std::optional<Serial>(c.serial));
  }
  const auto folded = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  for (const auto& [a, b] : {std::pair<Serial, Serial>{L"abc", L"ABC"}, {L"Brd", L"BRD"}, {L"x", L"X"}})
    EXPECT_NE(folded(BackupSerialName(a)), folded(BackupSerialName(b)));
}

// Names that the utility's earlier builds wrote, with lower-case letters as they are, still name
// their boards.
TEST(BackupNames, NamesOfEarlierBuildsStillRead) {
  for (const auto& [name, serial] : {std::pair<const char*, Serial>{"abc", L"abc"},
                                     {"Glareshield-2", L"Glareshield-2"},
                                     {"a%20b%2F%C3%BC", L"a b/\u00fc"},
                                     {"CON", L"CON"}}) {
    EXPECT_EQ(SerialOfBackupName(name), std::optional<Serial>(serial)) << name;
  }
}

TEST(BackupNames, OnlyNamesTheEncodingMakesStandForASerial) {
  for (const char* name : {"", "%41", "%c3%bc", "%C3", "%", "%2", "%G0", "a.b", "a b", "%no-serialx", "\xC3\xBC",
                           "%43ONX", "C%4FN", "%4EUL1"}) {
    EXPECT_FALSE(SerialOfBackupName(name)) << name;
  }
}

}  // namespace
}  // namespace rvx51
