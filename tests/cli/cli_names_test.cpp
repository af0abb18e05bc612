// The names of a board's inputs as rvx51-cli carries them: from files to the names this PC keeps
// for each board (store, store --all, restore), and from those to files (fetch, fetch --all).
#include <wx/base64.h>

#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli_runner.h"
#include "files/name_store.h"

namespace rvx51 {
namespace {

std::string Base64Decoded(const std::string& text) {
  const wxMemoryBuffer bytes = wxBase64Decode(wxString::FromAscii(text.c_str()));
  return std::string(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());
}

// A cockpit of three simulated boards, in the folder boards/, and files to store to them.
class CliNames : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(dir_ / "boards");
    for (int i = 0; i < 3; ++i) Saved(std::string("boards/") + kBoards[i] + ".xml", Image(i));
  }
  static ConfigImage Image(int n) {
    ConfigImage image = SampleImage();
    image.configuration[ConfigByte::KeystrokeLength] = static_cast<Byte>(10 + n);
    return image;
  }
  // Names that differ from board to board and from one store to the next.
  static NamedInputs NamesOf(int n) {
    const std::string number = std::to_string(n);
    return Names({{{3, INPUT_A}, ("HDG knob " + number).c_str()},
                  {{16, INPUT_D}, ("Flaps \u2708 \u00dcbung " + number).c_str()},
                  {{7, INPUT_L}, ("Gear lever " + number).c_str()}});
  }
  // The tool with the cockpit's boards attached.
  RunResult On(std::vector<std::string> args) {
    args.insert(args.begin(), "--simulate=" + Native("boards"));
    return Run(args);
  }
  // The board's configuration and names, fetched into a file.
  std::optional<NamedInputs> FetchedNames(const std::string& serial) {
    const std::string file = Native("fetched.xml");
    const RunResult fetched = On({"fetch", "--serial", serial, file});
    EXPECT_EQ(fetched.code, 0) << fetched.err;
    EXPECT_EQ(fetched.err, "Configuration upload complete\n");
    return NamesIn(file);
  }
  std::vector<std::string> BackupsOf(const std::string& serial) {
    std::vector<std::string> paths;
    std::istringstream lines(On({"backups", "--serial", serial}).out);
    for (std::string line; std::getline(lines, line);) paths.push_back(line);
    return paths;
  }

  static constexpr const char* kBoards[] = {"GLARESHIELD", "OVERHEAD", "PEDESTAL"};
};

// Each store of a file: a file with names gives the board those, a file without any leaves the
// board's as they were; a fetch saves the board's names with its configuration.
TEST_F(CliNames, StoreKeepsTheFilesNamesAndFetchSavesThem) {
  EXPECT_EQ(FetchedNames("PEDESTAL"), std::nullopt) << "a board without names fetches as files always were";
  const struct {
    const char* what;
    std::optional<NamedInputs> file;
    NamedInputs kept;
  } steps[] = {
      {"a file with names", NamesOf(1), NamesOf(1)},
      {"a file without names leaves the board's", std::nullopt, NamesOf(1)},
      {"a file with other names replaces them", NamesOf(2), NamesOf(2)},
      {"a file whose only name element is empty clears them", NamedInputs{}, NamedInputs{}},
  };
  int n = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    std::string file = Saved("stored.xml", Image(5 + n++), step.file.value_or(NamedInputs{}));
    if (step.file && step.file->Empty())
      file = Written("stored.xml", std::regex_replace(ReadText(file), std::regex("</c79>"), "</c79><n1B></n1B>"));
    const RunResult stored = On({"store", "--serial", "PEDESTAL", file});
    ASSERT_EQ(stored.code, 0) << stored.err;
    EXPECT_TRUE(stored.err.ends_with("\nConfiguration download complete\n")) << stored.err;
    const std::optional<NamedInputs> fetched = FetchedNames("PEDESTAL");
    EXPECT_EQ(fetched.value_or(NamedInputs{}), step.kept);
    EXPECT_EQ(Loaded(Native("fetched.xml")).configuration, Loaded(file).configuration);
  }
  EXPECT_EQ(FetchedNames("OVERHEAD"), std::nullopt) << "the other boards keep none";
}

// A Store keeps what the board held, names and all, in its backup; restoring that backup
// brings the names back as it brings back the configuration.
TEST_F(CliNames, RestoreBringsBackTheNamesTheBoardHad) {
  ASSERT_EQ(On({"store", "--serial", "OVERHEAD", Saved("first.xml", Image(5), NamesOf(1))}).code, 0);
  ASSERT_EQ(On({"store", "--serial", "OVERHEAD", Saved("second.xml", Image(6), NamesOf(2))}).code, 0);
  const std::vector<std::string> backups = BackupsOf("OVERHEAD");
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(NamesIn(backups[0]), NamesOf(1)) << "the newest backup holds the names of the first store";
  EXPECT_EQ(NamesIn(backups[1]), std::nullopt) << "before it the board had none";

  const RunResult restored = On({"restore", backups[0]});
  ASSERT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(FetchedNames("OVERHEAD"), NamesOf(1));
  EXPECT_EQ(Loaded(Native("fetched.xml")).configuration[ConfigByte::KeystrokeLength], 15);
  EXPECT_EQ(NamesIn(BackupsOf("OVERHEAD")[0]), NamesOf(2)) << "the restore's own backup holds what it replaced";

  // The backup from before any names: the board had none, and has none again.
  ASSERT_EQ(On({"restore", backups[1]}).code, 0);
  EXPECT_EQ(FetchedNames("OVERHEAD"), std::nullopt);
}

// store --all gives every board the names of its own file; fetch --all saves them back, and a
// file without names leaves its board's.
TEST_F(CliNames, EachBoardOfACockpitKeepsItsOwnNamesThroughTheFolders) {
  fs::create_directories(dir_ / "cockpit");
  for (int i = 0; i < 3; ++i) Saved(std::string("cockpit/") + kBoards[i] + ".xml", Image(i + 5), NamesOf(i));
  const RunResult stored = On({"store", "--all", Native("cockpit")});
  ASSERT_EQ(stored.code, 0) << stored.err;

  Saved("cockpit/GLARESHIELD.xml", Image(8));  // no names: the board keeps those it has
  ASSERT_EQ(On({"store", "--all", Native("cockpit")}).code, 0);
  const RunResult fetched = On({"fetch", "--all", Native("back")});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kBoards[i]);
    const std::string file = Native(std::string("back/") + kBoards[i] + ".xml");
    EXPECT_EQ(NamesIn(file), NamesOf(i));
    EXPECT_EQ(Loaded(file).configuration[ConfigByte::KeystrokeLength], i == 0 ? 18 : 15 + i);
  }
}

// Names are kept by the board's serial: a board without one keeps none, and the store says so.
TEST_F(CliNames, ABoardWithoutASerialKeepsNoNames) {
  fs::remove_all(dir_ / "boards");
  fs::create_directories(dir_ / "boards");
  Saved("boards/%no-serial.xml", Image(0));
  const RunResult stored = On({"store", Saved("named.xml", Image(1), NamesOf(1))});
  EXPECT_EQ(stored.code, 1) << "the store is done, the names asked for are not kept: " << stored.err;
  EXPECT_TRUE(
      stored.err.ends_with("\nConfiguration download complete; the input names were not kept: a board "
                           "without a serial number keeps none\n"))
      << stored.err;
  const RunResult plain = On({"store", Saved("plain.xml", Image(2))});
  EXPECT_TRUE(plain.err.ends_with("\nConfiguration download complete\n")) << "nothing to keep, nothing said";
  const RunResult fetched = On({"fetch", Native("fetched.xml")});
  EXPECT_EQ(fetched.code, 0) << fetched.err;
  EXPECT_EQ(NamesIn(Native("fetched.xml")), std::nullopt);
}

// Kept names that cannot be read are said: fetch and show go on without them, diff cannot.
TEST_F(CliNames, KeptNamesThatCannotBeReadAreSaid) {
  ASSERT_EQ(On({"store", "--serial", "PEDESTAL", Saved("named.xml", Image(1), NamesOf(1))}).code, 0);
  const std::string kept = *BoardNamesPath(SimulatedNames("boards"), std::string("PEDESTAL"));
  std::ofstream(PathFromUtf8(kept)) << "not XML";
  const std::string said = "Configuration upload complete; the input names kept for the board cannot be read: " + kept;

  const RunResult fetched = On({"fetch", "--serial", "PEDESTAL", Native("fetched.xml")});
  EXPECT_EQ(fetched.code, 0);
  EXPECT_TRUE(fetched.err.starts_with(said)) << fetched.err;
  EXPECT_EQ(NamesIn(Native("fetched.xml")), std::nullopt);
  EXPECT_EQ(Loaded(Native("fetched.xml")), Loaded(Native("boards/PEDESTAL.xml")));

  const RunResult all = On({"fetch", "--all", Native("back")});
  EXPECT_EQ(all.code, 0);
  EXPECT_TRUE(all.err.find("PEDESTAL: " + said) != std::string::npos) << all.err;

  const RunResult shown = On({"show", "--board", "--serial", "PEDESTAL"});
  EXPECT_EQ(shown.code, 0);
  EXPECT_TRUE(shown.err.starts_with(said)) << shown.err;

  const RunResult compared = On({"diff", Native("fetched.xml"), "board:PEDESTAL"});
  EXPECT_EQ(compared.code, 2) << "no names is not the board's names";
  EXPECT_EQ(compared.out, "");
  EXPECT_TRUE(compared.err.starts_with("board:PEDESTAL: " + said)) << compared.err;
}

// Kept names that cannot be read are never written over: the Store goes on, the damaged file
// stays beside the new one under a name that says so, and its bytes go into the backup.
TEST_F(CliNames, AStoreKeepsDamagedNamesBesideAndInTheBackup) {
  ASSERT_EQ(On({"store", "--serial", "PEDESTAL", Saved("named.xml", Image(1), NamesOf(1))}).code, 0);
  const std::string kept = *BoardNamesPath(SimulatedNames("boards"), std::string("PEDESTAL"));
  std::string damaged = ReadText(PathFromUtf8(kept));
  damaged.resize(damaged.size() / 2);  // cut short
  Written(Utf8OfPath(fs::relative(PathFromUtf8(kept), dir_)), damaged);
  damaged = ReadText(PathFromUtf8(kept));  // as the system wrote it (line ends and all)

  const RunResult checked = On({"check"});
  EXPECT_NE(checked.err.find("PEDESTAL: the input names kept for the board cannot be read: " + kept + ": "),
            std::string::npos)
      << checked.err;

  const RunResult stored = On({"store", "--serial", "PEDESTAL", Saved("plain.xml", Image(2))});
  EXPECT_EQ(stored.code, 0) << stored.err;
  const std::regex said("(^|\n)Configuration download complete; the input names kept for the board cannot be read: " +
                        std::regex_replace(kept, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        ": [^\n]+; the file is kept as ([^\n]+)\n$");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(stored.err, match, said)) << stored.err;
  const std::string aside = match[2];
  EXPECT_NE(aside.find("PEDESTAL.unreadable-"), std::string::npos) << aside;
  EXPECT_EQ(ReadText(PathFromUtf8(aside)), damaged) << "the damaged file kept as it was";
  EXPECT_FALSE(fs::exists(PathFromUtf8(kept))) << "a board stored without names keeps none";

  const std::string backup = BackupsOf("PEDESTAL").front();
  const std::string text = ReadText(PathFromUtf8(backup));
  const auto open = text.find("<UnreadableNames>");
  ASSERT_NE(open, std::string::npos) << text;
  const auto start = open + std::string("<UnreadableNames>").size();
  EXPECT_EQ(Base64Decoded(text.substr(start, text.find("</UnreadableNames>") - start)), damaged);
  EXPECT_EQ(Loaded(backup), Loaded(Native("named.xml"))) << "the backup still restores";

  EXPECT_EQ(FetchedNames("PEDESTAL"), std::nullopt) << "nothing to read any more, nothing said";
  ASSERT_EQ(On({"store", "--serial", "PEDESTAL", Saved("again.xml", Image(3), NamesOf(3))}).code, 0);
  EXPECT_EQ(FetchedNames("PEDESTAL"), NamesOf(3));
}

#ifndef _WIN32
// Names that cannot be kept leave the Store done and say so, and the command fails: a step the
// person asked for did not happen, and the next fetch would show other names.
TEST_F(CliNames, NamesThatCannotBeKeptFailTheCommand) {
  const fs::path folder = PathFromUtf8(SimulatedNames("boards"));
  const struct {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"the names folder is a file",
       [&] {
         fs::create_directories(folder.parent_path());
         std::ofstream(folder) << "x";
       }},
      {"the names folder is a link to nothing",
       [&] {
         fs::create_directories(folder.parent_path());
         fs::create_directory_symlink(dir_ / "nowhere", folder);
       }},
      {"a board's file of names is a link",
       [&] {
         fs::create_directories(folder);
         fs::create_symlink(dir_ / "elsewhere.xml", folder / "PEDESTAL.xml");
       }},
      {"the names folder cannot be written",
       [&] {
         fs::create_directories(folder);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
    fs::remove(folder, ignored);
    c.spoil();
    if (geteuid() == 0 && std::string(c.what).ends_with("written")) continue;  // root writes anyway
    const RunResult stored = On({"store", "--serial", "PEDESTAL", Saved("named.xml", Image(4), NamesOf(4))});
    EXPECT_EQ(stored.code, 1) << stored.err;
    EXPECT_NE(stored.err.find("\nConfiguration download complete; the input names were not kept: "), std::string::npos)
        << stored.err;
    EXPECT_EQ(Loaded(Native("boards/PEDESTAL.xml")), Loaded(Native("named.xml"))) << "the store itself is done";
    fs::permissions(folder, fs::perms::owner_all, ignored);
  }
}

#endif

// A serial too long for a file's name once encoded (26 planes: 234 bytes) is stored and fetched
// back, names, backups and restore included.
TEST_F(CliNames, ABoardWithAVeryLongSerialStoresAndFetches) {
  std::string planes;
  for (int k = 0; k < 26; ++k) planes += "\u2708";
  const std::string board = "--simulate=" + Saved(planes + ".xml", Image(0));
  const RunResult stored = Run({board, "store", Saved("named.xml", Image(1), NamesOf(1))});
  ASSERT_EQ(stored.code, 0) << stored.err;
  const RunResult fetched = Run({board, "fetch", Native("fetched.xml")});
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  EXPECT_EQ(fetched.err, "Configuration upload complete\n");
  EXPECT_EQ(NamesIn(Native("fetched.xml")), NamesOf(1));
  ASSERT_EQ(Run({board, "store", Saved("other.xml", Image(2), NamesOf(2))}).code, 0);
  std::vector<std::string> backups;
  std::istringstream lines(Run({board, "backups", "--serial", planes}).out);
  for (std::string line; std::getline(lines, line);) backups.push_back(line);
  ASSERT_EQ(backups.size(), 2u);
  const RunResult restored = Run({board, "restore", backups[0]});
  ASSERT_EQ(restored.code, 0) << restored.err;
  ASSERT_EQ(Run({board, "fetch", Native("fetched.xml")}).code, 0);
  EXPECT_EQ(NamesIn(Native("fetched.xml")), NamesOf(1));
  EXPECT_EQ(Loaded(Native("fetched.xml")).configuration, Loaded(Native("named.xml")).configuration);
}

// A rehearsal on a copy of the cockpit (fetch --all, then --simulate=copy) keeps its backups and
// names apart: 52 stores to the copy, whose boards have the same serials, leave every backup
// and name of the boards copied, and of real boards, as they were.
TEST_F(CliNames, AStoreToASimulatedCopyTouchesNoOtherBoardsBackupsOrNames) {
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(On({"store", "--serial", "PEDESTAL", Saved("named.xml", Image(k + 1), NamesOf(k))}).code, 0);
  const std::vector<std::string> backups = BackupsOf("PEDESTAL");
  ASSERT_EQ(backups.size(), 3u);
  ASSERT_EQ(On({"fetch", "--all", Native("copy")}).code, 0);
  const std::string copy = "--simulate=" + Native("copy");
  for (int k = 0; k < 52; ++k) {
    const RunResult stored =
        Run({copy, "store", "--serial", "PEDESTAL", Saved("rehearsal.xml", Image(10 + k), NamesOf(100 + k))});
    ASSERT_EQ(stored.code, 0) << stored.err;
  }
  EXPECT_EQ(BackupsOf("PEDESTAL"), backups) << "the boards copied keep every backup";
  EXPECT_EQ(FetchedNames("PEDESTAL"), NamesOf(2)) << "and their names";
  std::vector<std::string> rehearsed;
  std::istringstream lines(Run({copy, "backups", "--serial", "PEDESTAL"}).out);
  for (std::string line; std::getline(lines, line);) rehearsed.push_back(line);
  EXPECT_EQ(rehearsed.size(), 51u) << "the copy's own: its oldest and newest 50";
  EXPECT_EQ(Run({"backups"}).out, "") << "no real board's backups were made";
  ASSERT_EQ(Run({copy, "fetch", "--serial", "PEDESTAL", Native("back.xml")}).code, 0);
  EXPECT_EQ(NamesIn(Native("back.xml")), NamesOf(151));
}

// What the loader changes in a file's names is said on the error stream, the file named.
TEST_F(CliNames, ShowAndStoreSayWhichNamesTheyChanged) {
  const std::string file =
      Written("long.xml", std::regex_replace(ReadText(PathFromUtf8(Saved("x.xml", Image(1)))), std::regex("</c79>"),
                                             "</c79><n3A>" + std::string(41, 'L') + "</n3A><n5S><![CDATA[x]]></n5S>"));
  const RunResult shown = On({"show", file});
  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(shown.err, file + ": channel 3 A: name cut to 40 characters\n" + file +
                           ": switch 5: name element holds no plain text: ignored\n");
  EXPECT_NE(shown.out.find("channel 3 A: " + std::string(40, 'L') + "\n"), std::string::npos) << shown.out;
  const RunResult stored = On({"store", "--serial", "PEDESTAL", file});
  EXPECT_EQ(stored.code, 0) << stored.err;
  EXPECT_TRUE(stored.err.starts_with(file + ": channel 3 A: name cut to 40 characters\n")) << stored.err;
}

// A name that turns text around is printed with that character escaped wherever the tool
// prints for a terminal, CSV or HTML, as a serial number is.
TEST_F(CliNames, DirectionControlsInNamesArePrintedEscaped) {
  const NamedInputs turned = Names({{{1, INPUT_A}, "HDG \u202Eknob"}, {{7, INPUT_L}, "\u2066Gear\u2069"}});
  const std::string file = Saved("turned.xml", Image(1), turned);
  const RunResult shown = On({"show", file});
  EXPECT_NE(shown.out.find("channel 1 A: HDG \\u202Eknob\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("switch 7: \\u2066Gear\\u2069\n"), std::string::npos) << shown.out;
  const RunResult compared = On({"diff", Saved("plain.xml", Image(1)), file});
  EXPECT_NE(compared.out.find("channel 1 A name: (none) -> HDG \\u202Eknob"), std::string::npos) << compared.out;
  for (const char* format : {"--format=csv", "--format=html"}) {
    const RunResult sheet = On({"show", format, file});
    EXPECT_NE(sheet.out.find("HDG \\u202Eknob"), std::string::npos) << format << sheet.out;
  }
  // Two boards send the same keys; check names each input with its name.
  ASSERT_EQ(On({"store", "--serial", "PEDESTAL", file}).code, 0);
  ASSERT_EQ(On({"store", "--serial", "OVERHEAD", file}).code, 0);
  const RunResult checked = On({"check"});
  EXPECT_NE(checked.out.find("HDG \\u202Eknob (channel 1 A UP or ON)"), std::string::npos) << checked.out;
  for (const std::string& text : {shown.out, compared.out, checked.out})
    EXPECT_EQ(text.find("\u202E"), std::string::npos) << text;
}

}  // namespace
}  // namespace rvx51
