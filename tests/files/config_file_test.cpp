#include "files/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_fixtures.h"
#include "files/backups.h"
#include "files/name_store.h"
#include "files/utf8_path.h"
#include "support/test_images.h"
#include "support/tree_loader.h"

namespace rvx51::test {
namespace {

// The text with the first occurrence of from replaced; a test whose edit misses fails.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) {
    // ADD_FAILURE marks the test as failed without leaving it, so the unchanged text still goes
    // back to the caller and the remaining cases run. Without it, a case whose edit missed would
    // test the plain saved text unnoticed.
    ADD_FAILURE() << "no " << from << " in the text";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The text with everything from the start of from to the end of through removed.
std::string Cut(std::string text, const std::string& from, const std::string& through) {
  const auto begin = text.find(from);
  // The search starts at begin, so an earlier occurrence of through does not count. When from is
  // missing, begin is npos and this search finds nothing either, so the check below catches both
  // failures before erase is reached.
  const auto end = text.find(through, begin);
  if (begin == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no " << from << " ... " << through << " in the text";
    return text;
  }
  return text.erase(begin, end + through.size() - begin);
}

// The steady clock is unaffected when the system time is set, so a clock change during a load
// cannot distort the measured time.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fixture for the tests below. Its helpers use two fixed names in the test's folder, saved.xml and
// load.xml, and leave the files there, so a later call overwrites the earlier file and a test that
// lists the folder must expect them.
class ConfigFile : public TempDirTest {
 protected:
  std::string SavedText(const ConfigImage& image) {
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot be used in a function that returns a string.
    EXPECT_TRUE(SaveConfigFile(Path("saved.xml"), image).ok);
    return ReadText(Path("saved.xml"));
  }
  // The load's text for a file holding text.
  std::string LoadText(const std::string& text, ConfigImage& image) {
    // The file is written in full before the load starts. Only the status text is returned, so
    // tests that also need the detail call LoadConfigFile themselves.
    WriteText(Path("load.xml"), text);
    return LoadConfigFile(Path("load.xml"), image).text;
  }
};

TEST_F(ConfigFile, SaveThenLoadGivesBackTheImage) {
  for (unsigned round = 0; round < 20; ++round) {
    // The seeds run from 51 to 70, so each round has its own fixed seed, and the round number in a
    // failure message is enough to find it again.
    const ConfigImage saved = RandomImage(51 + round);
    ASSERT_TRUE(SaveConfigFile(Path("round.xml"), saved).ok);
    ConfigImage loaded = InitialImage();
    ASSERT_TRUE(LoadConfigFile(Path("round.xml"), loaded).ok);
    ASSERT_EQ(loaded, saved) << "round " << round;
  }
}

// A name beyond ASCII, given as UTF-8, is the file's name on disk byte for byte, and the
// file saved under it loads back.
TEST_F(ConfigFile, NameBeyondAsciiIsTheFilesOwn) {
  const std::filesystem::path path = PathFromUtf8(Path("\u00DCbung \u2708.xml"));
  const ConfigImage saved = RandomImage(7);
  ASSERT_TRUE(SaveConfigFile(path, saved).ok);
  std::vector<std::string> names;
  // The names are collected from the whole folder, so the comparison below also fails if the save
  // leaves a second file beside the one asked for.
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    names.push_back(Utf8OfPath(entry.path().filename()));
  // The literal is split after \x9C because b is a hexadecimal digit: written together, \x9Cb
  // would be read as one longer escape. The later \x88 needs no split, since the dot after it ends
  // the escape.
  EXPECT_EQ(names, std::vector<std::string>{std::string("\xC3\x9C") + "bung \xE2\x9C\x88.xml"});
  ConfigImage loaded = InitialImage();
  ASSERT_TRUE(LoadConfigFile(path, loaded).ok);
  EXPECT_EQ(loaded, saved);
}

TEST_F(ConfigFile, SavedTextIsTheDocumentedFormat) {
  std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Arrays>\n";
  // Builds the expected text of one group by hand, with two blanks before the group's tags and
  // four before its values. For Configuration and k = 5 the line is <c5>6</c5>, the very text many
  // edits in the other tests look for.
  const auto group = [&](const char* name, const char* prefix, int count, const std::function<int(int)>& value) {
    expected += std::string("  <") + name + ">\n";
    for (int k = 0; k < count; ++k) {
      const auto element = prefix + std::to_string(k);
      expected += "    <" + element + ">" + std::to_string(value(k)) + "</" + element + ">\n";
    }
    expected += std::string("  </") + name + ">\n";
  };
  // The three formulas restate what PatternImage() must hold: c0 to c79 are 1 to 80, m0 to m127
  // are 100 to 227, and u0 to u127 count down from 255 to 128. Changing the pattern breaks the
  // literals in the edits below, such as <m127>227</m127> and <u9>246</u9>.
  group("Configuration", "c", 80, [](int k) { return k + 1; });
  group("Modifier", "m", 128, [](int k) { return (k + 100) % 256; });
  group("UsageID", "u", 128, [](int k) { return 255 - k; });
  expected += "</Arrays>\n";
  EXPECT_EQ(SavedText(PatternImage()), expected);
}

// Each case edits the saved text of PatternImage() and says what the load says of it. A load
// that fails must leave the image as it was before, however far it got.
TEST_F(ConfigFile, LoadFollowsTheStructureOfTheFile) {
  struct Case {
    const char* what;
    // The edits are generic lambdas that take their text by value, so each works on its own copy
    // and the shared saved text stays the same for the next case.
    std::function<std::string(const std::string&)> edit;
    std::string status;
  };
  // The table pins where strangers are tolerated. Inside a group, unknown elements, comments and
  // processing instructions are passed over, but directly under the root a foreign element takes
  // the place of the group that was due and the load fails. When several groups are gone, the
  // first missing one decides the status. After UsageID, a second Configuration gives the count
  // status, while another element gives the one for a missing Configuration.
  const Case cases[] = {
      {"as saved", [](auto t) { return t; }, said::kLoaded},
      {"not XML", [](auto t) { return t.substr(0, t.size() / 2); }, said::kCantLoadFile},
      {"foreign elements among the values",
       [](auto t) {
         // Near misses of the name c3, placed just before the real one: none of c, c03, C3 or c4
         // may be taken for it, and the c4 that comes too early must not spoil the real c4 that
         // follows.
         t = Edited(t, "<c3>", "<x>9</x><c>1</c><c03>2</c03><C3>3</C3><c4 /><c3>");
         t = Edited(t, "<m0>", "<x><y><z>4</z></y></x><!-- note --><?pi m0?><m0>");
         // A second u1 after u127 is ignored. By contrast, c80 after c79 in a case below is
         // refused, because it carries the next number in the sequence.
         return Edited(t, "</UsageID>", "<u1>5</u1></UsageID>");
       },
       said::kLoaded},
      {"c1 before c0", [](auto t) { return Edited(t, "<c0>1</c0>\n    <c1>2</c1>", "<c1>2</c1><c0>1</c0>"); },
       said::kConfigurationCount},
      {"c79 missing", [](auto t) { return Edited(t, "<c79>80</c79>", ""); }, said::kConfigurationCount},
      {"c80 after c79", [](auto t) { return Edited(t, "</c79>", "</c79><c80>0</c80>"); }, said::kConfigurationCount},
      {"m127 missing", [](auto t) { return Edited(t, "<m127>227</m127>", ""); }, said::kModifierCount},
      {"u0 in capitals", [](auto t) { return Edited(t, "<u0>255</u0>", "<U0>255</U0>"); }, said::kUsageIDCount},
      {"root named arrays", [](auto t) { return Edited(Edited(t, "<Arrays>", "<arrays>"), "</Arrays>", "</arrays>"); },
       said::kNoArrays},
      {"no Configuration", [](auto t) { return Cut(t, "<Configuration>", "</Configuration>"); },
       said::kNoConfiguration},
      {"Configuration named configuration",
       [](auto t) {
         // Both tags are renamed so that the document stays well formed. With only one changed,
         // the parser would report mismatched tags, and the status would be kCantLoadFile instead
         // of the one under test.
         return Edited(Edited(t, "<Configuration>", "<configuration>"), "</Configuration>", "</configuration>");
       },
       said::kNoConfiguration},
      {"a foreign element before Configuration",
       [](auto t) { return Edited(t, "<Configuration>", "<x/><Configuration>"); }, said::kNoConfiguration},
      {"only Configuration", [](auto t) { return Cut(t, "<Modifier>", "</UsageID>"); }, said::kNoModifier},
      {"no Modifier", [](auto t) { return Cut(t, "<Modifier>", "</Modifier>"); }, said::kNoModifier},
      {"no UsageID", [](auto t) { return Cut(t, "<UsageID>", "</UsageID>"); }, said::kNoUsageID},
      {"a second Configuration after UsageID",
       [](auto t) { return Edited(t, "</Arrays>", "<Configuration/></Arrays>"); }, said::kConfigurationCount},
      {"a foreign element after UsageID", [](auto t) { return Edited(t, "</Arrays>", "<Extra/></Arrays>"); },
       said::kNoConfiguration},
  };
  const ConfigImage fromFile = PatternImage();
  const std::string saved = SavedText(fromFile);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConfigImage before = InitialImage();
    ConfigImage image = before;
    EXPECT_EQ(LoadText(c.edit(saved), image), c.status);
    EXPECT_EQ(image, c.status == said::kLoaded ? fromFile : before);
  }
}

TEST_F(ConfigFile, AnEmptyRootLoadsAndChangesNothing) {
  // Covers both the self-closing root and one that holds nothing but line breaks and blanks, which
  // must count as empty too.
  for (const char* text : {"<Arrays/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Arrays>\n  \n</Arrays>\n"}) {
    SCOPED_TRACE(text);
    const ConfigImage before = PatternImage();
    ConfigImage image = before;
    EXPECT_EQ(LoadText(text, image), said::kLoaded);
    EXPECT_EQ(image, before);
  }
}

// The streaming loader gives what a tree of the whole document gave: the same status and the
// same bytes, for the node kinds and text layouts a tree treats in its own way.
TEST_F(ConfigFile, LoadGivesWhatTheDocumentTreeGave) {
  const std::string saved = SavedText(PatternImage());
  // The value is inserted as it stands, without escaping, so a case can put comments, CDATA
  // sections, entities or elements inside c5.
  const auto c5 = [&](const std::string& value) { return Edited(saved, "<c5>6</c5>", "<c5>" + value + "</c5>"); };
  const std::string edits[] = {
      c5("\n  7"),
      c5("  \n<!--x-->\n 8"),
      c5("<![CDATA[]]>9"),
      c5("<![CDATA[ ]]>9"),
      c5(" <x>5</x>7"),
      c5("1<x/>2"),
      c5("<?pi?>3"),
      c5("4&#10;5"),
      c5("&amp;6"),
      c5("\r\n 7\r\n"),
      c5("<c5>8</c5>"),
      c5("25<!--x-->999"),
      c5("2<![CDATA[5]]>"),
      Edited(saved, "<Configuration>", "\n  x\n<Configuration>"),
      Edited(saved, "<Configuration>", "\n  \n<!-- c --><Configuration>"),
      Edited(saved, "<Configuration>", "<![CDATA[  ]]><Configuration>"),
      Edited(saved, "<Configuration>", "<?pi?><Configuration>"),
      Edited(saved, "</Configuration>", "</Configuration>\n  tail\n"),
      Edited(saved, "</UsageID>", "</UsageID><!--after-->"),
      Edited(saved, "</UsageID>", "</UsageID>&#32;"),
      Edited(saved, "<Arrays>", "<!DOCTYPE Arrays [<!ENTITY e \"<x/>\">]><Arrays>&e;"),
      Edited(saved, "<c0>1</c0>", "<c0>&e;</c0>"),
      Edited(saved, "<c0>1</c0>", "<c0 a='1'>2</c0>"),
      Edited(saved, "UTF-8", "ISO-8859-1"),
      Edited(Edited(saved, "UTF-8", "ISO-8859-1"), "<c0>1</c0>", "<c0>\xE9</c0>"),
      Edited(saved, "UTF-8", "windows-1252"),
      Edited(saved, "UTF-8", "UTF-16"),
      Edited(saved, "<c0>1</c0>", "<c0>\xC3</c0>"),
      "<Arrays>&#32;</Arrays>",
      "<Arrays><!-- --></Arrays>",
      "<Arrays><![CDATA[]]></Arrays>",
      "<Arrays> x </Arrays>",
      "<Arrays><Configuration/></Arrays>",
      "<Arrays><a/></Arrays>",
      "<x><Configuration/></x>",
      "\xEF\xBB\xBF<Arrays/>",
  };
  for (const std::string& text : edits) {
    // The cases are whole documents, so the trace is cut to 200 characters. That still shows an
    // edit of c5, which begins 141 characters into the saved text.
    SCOPED_TRACE(text.size() < 200 ? text : text.substr(0, 200));
    ConfigImage streamed = InitialImage();
    ConfigImage tree = InitialImage();
    // No expected status is written down here: a case passes when both loaders agree, whatever
    // they say. Both images start out equal, so the comparison below also shows a byte that only
    // one of them changed.
    EXPECT_EQ(LoadText(text, streamed), TreeLoad(text, tree));
    EXPECT_EQ(streamed, tree);
  }
}

// An encoding the parser does not know is read through the system's conversions only when it
// is one byte a character; a wider one ("UTF16" without its hyphen, "UCS-4") is refused whole,
// never read past the byte converted.
TEST_F(ConfigFile, AnUnknownWideEncodingIsRefused) {
  const std::string saved = SavedText(PatternImage());
  for (const char* encoding : {"UTF16", "UCS-2", "UCS-4", "UTF-32"}) {
    SCOPED_TRACE(encoding);
    ConfigImage image = InitialImage();
    EXPECT_EQ(LoadText(Edited(saved, "UTF-8", encoding), image), said::kCantLoadFile);
    EXPECT_EQ(image, InitialImage());
  }
  ConfigImage latin = InitialImage();
  EXPECT_EQ(LoadText(Edited(saved, "UTF-8", "ISO-8859-15"), latin), said::kLoaded);
  EXPECT_EQ(latin, PatternImage());
}

NamedInputs SomeNames() {
  NamedInputs names;
  names.Set({1, INPUT_A}, "HDG knob");
  names.Set({3, INPUT_D}, "A&B <push> \"x\" 'y'");
  names.Set({9, INPUT_B},
            "\xC3\x9C"
            "bung \xE2\x9C\x88");
  names.Set({16, INPUT_L}, std::string(40, 'z'));
  names.Set({2, INPUT_L}, " =SUM(A1) ");
  return names;
}

// Names travel inside the file, after c79 in the order of the inputs, and come back whole; the
// bytes are those of the image. A file written without names is the format it always was.
TEST_F(ConfigFile, NamesRideAfterTheValuesAndComeBack) {
  const NamedInputs names = SomeNames();
  ASSERT_TRUE(SaveConfigFile(Path("named.xml"), PatternImage(), names).ok);
  const std::string text = ReadText(Path("named.xml"));
  const auto c79 = text.find("<c79>80</c79>\n");
  const auto n1A = text.find("    <n1A>HDG knob</n1A>\n");
  const auto n2S = text.find("<n2S> =SUM(A1) </n2S>");
  const auto n3D = text.find("<n3D>A&amp;B &lt;push&gt; \"x\" 'y'</n3D>");
  const auto n16S = text.find("<n16S>" + std::string(40, 'z') + "</n16S>\n  </Configuration>");
  ASSERT_NE(c79, std::string::npos);
  EXPECT_TRUE(c79 < n1A && n1A < n2S && n2S < n3D && n3D < n16S && n16S != std::string::npos) << text;

  ConfigImage loaded = InitialImage();
  LoadDetails details;
  ASSERT_TRUE(LoadConfigFile(Path("named.xml"), loaded, &details).ok);
  EXPECT_EQ(loaded, PatternImage());
  ASSERT_TRUE(details.names);
  EXPECT_EQ(*details.names, names);

  EXPECT_EQ(SavedText(PatternImage()), ConfigFileText(PatternImage(), NamedInputs{}));
  ASSERT_TRUE(LoadConfigFile(Path("saved.xml"), loaded, &details).ok);
  EXPECT_FALSE(details.names) << "a file without names says so: the names loaded into stay";
}

// A reader that follows the file's load steps to the letter skips the name elements as foreign
// elements of Configuration, and reads the same bytes.
TEST_F(ConfigFile, AFileWithNamesLoadsInTheStrictReader) {
  for (unsigned seed = 0; seed < 5; ++seed) {
    const ConfigImage image = RandomImage(300 + seed);
    const std::string text = *ConfigFileText(image, SomeNames());
    ConfigImage tree = InitialImage();
    EXPECT_STREQ(TreeLoad(text, tree), said::kLoaded);
    EXPECT_EQ(tree, image);
  }
}

// Names as a bad paste brings them (non-characters, halves of surrogate pairs, bytes that begin
// no character, controls) and as XML would misread them: every writer of the program writes a
// file its own reader, and a strict one, reads back with the names the pages held.
TEST_F(ConfigFile, EveryWriterWritesHostileNamesItsReaderReadsBack) {
  const std::string hostile[] = {
      std::string("a\xEF\xBF\xBE") + "b\xEF\xBF\xBF",  // U+FFFE, U+FFFF
      std::string("c\xED\xA0\x80") + "d\xED\xBF\xBF",  // lone surrogates
      "e\xF0\x9F\xBF\xBF\xEF\xB7\x90",                 // U+1FFFF, U+FDD0
      "f\x01\x1B[31m\x7F\xC2\x9B",                     // C0, DEL, C1
      "]]></n3A><c0>9</c0><!--",                       // markup as text
      "&amp; &#xFFFE; <x>",                            // references as text
      "\xE2\x80\xAEHDG\xE2\x80\xAC",                   // direction controls are characters
      std::string(45, '\xFF'),                         // nothing but bad bytes
      "\xE2\x9C\x88" + std::string(60, 'z'),           // too long
  };
  NamedInputs names;
  NamedInputs raw;  // as if put in place without the rule: the writer still writes only what reads back
  std::size_t index = 0;
  for (const std::string& text : hostile) {
    names.Set(InputAt(static_cast<int>(index)), text);
    raw.names[index] = text;
    index += 7;
  }

  const ConfigImage image = RandomImage(77);
  const auto readBack = [&](const std::string& path, const NamedInputs& expected) {
    SCOPED_TRACE(path);
    ConfigImage loaded = InitialImage();
    LoadDetails details;
    const Result read = LoadConfigFile(path, loaded, &details);
    ASSERT_TRUE(read.ok) << TextWithDetail(read);
    EXPECT_EQ(loaded, image);
    EXPECT_EQ(details.names.value_or(NamedInputs{}), expected);
    EXPECT_EQ(details.nameNotes, std::vector<std::string>{});
    ConfigImage tree = InitialImage();
    EXPECT_STREQ(TreeLoad(ReadText(path), tree), said::kLoaded);
  };
  for (const NamedInputs* given : {&names, &raw}) {
    ASSERT_TRUE(SaveConfigFile(Path("saved.xml"), image, *given).ok);
    readBack(Path("saved.xml"), names);
    SavedBackup backup;
    ASSERT_TRUE(SaveBackup(Path("backups"), std::string("PEDESTAL"), image, 1700000000, backup, *given).ok);
    readBack(backup.path, names);
    ASSERT_TRUE(KeepBoardNames(Path("names"), std::string("PEDESTAL"), image, *given).ok);
    readBack(*BoardNamesPath(Path("names"), std::string("PEDESTAL")), names);
    NamedInputs kept;
    EXPECT_TRUE(KeptBoardNames(Path("names"), std::string("PEDESTAL"), kept).ok);
    EXPECT_EQ(kept, names);
  }
  EXPECT_EQ(names.Of(InputAt(0)), "ab");
  EXPECT_EQ(names.Of(InputAt(49)), "");
}

// What a file's name elements give, and what the load says of each it changes or leaves out:
// the first element of an input counts; an element holding more than text, or an element
// beyond the inputs, names nothing; a file whose name elements all name nothing is a file
// without names, and any other replaces every name.
TEST_F(ConfigFile, NameElementsAreReadAsTheyStandAndEachChangeIsSaid) {
  const std::string saved = SavedText(PatternImage());
  const auto withNames = [&](const std::string& elements) {
    return Edited(saved, "<c79>80</c79>", "<c79>80</c79>" + elements);
  };
  using Notes = std::vector<std::string>;
  struct Case {
    std::string text;
    bool named;
    std::string n3A;  // the name read for channel 3 A
    Notes notes;
  } const cases[] = {
      {withNames("<n3A>HDG</n3A>"), true, "HDG", {}},
      {withNames("<n3A>HDG</n3A><n3A>Other</n3A>"), true, "HDG", {"channel 3 A: a second name element: ignored"}},
      {withNames("<n3A/>"), true, "", {}},
      {withNames("<n3A>\n   \n</n3A>"), true, "", {"channel 3 A: characters a name cannot hold dropped"}},
      {withNames("<n3A>a<!--x-->b</n3A>"),
       false,
       "",
       {"channel 3 A: name element holds more than plain text: ignored"}},
      {withNames("<n3A>a<x/>b</n3A>"), false, "", {"channel 3 A: name element holds more than plain text: ignored"}},
      {withNames("<n3A>Tab\there</n3A>"), true, "Tabhere", {"channel 3 A: characters a name cannot hold dropped"}},
      {withNames("<n3A>Tab&#9;here&#10;</n3A>"),
       true,
       "Tabhere",
       {"channel 3 A: characters a name cannot hold dropped"}},
      {withNames("<n3A>" + std::string(50, 'q') + "</n3A>"),
       true,
       std::string(40, 'q'),
       {"channel 3 A: name cut to 40 characters"}},
      {withNames("<n3A>" + std::string(41, 'q') + "</n3A><n3A>y</n3A>"),
       true,
       std::string(40, 'q'),
       {"channel 3 A: name cut to 40 characters", "channel 3 A: a second name element: ignored"}},
      {withNames("<n3A>" + std::string(40, 'q') + "</n3A>"), true, std::string(40, 'q'), {}},
      {withNames("<n3A>a&amp;b&#65;</n3A>"), true, "a&bA", {}},
      {withNames("<n3A><![CDATA[<raw>]]></n3A>"),
       false,
       "",
       {"channel 3 A: name element holds no plain text: ignored"}},
      {withNames("<n5S><!--x--></n5S><n3A>HDG</n3A>"),
       true,
       "HDG",
       {"switch 5: name element holds no plain text: ignored"}},
      {withNames("<n17A>x</n17A><n03A>y</n03A><name>z</name>"), false, "", {}},
      {Edited(saved, "<c0>1</c0>", "<n3A>first</n3A><c0>1</c0>"), true, "first", {}},
      {Edited(saved, "<m0>100</m0>", "<n3A>in Modifier</n3A><m0>100</m0>"), false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.find("<c7"), 200));
    ConfigImage loaded = InitialImage();
    LoadDetails details;
    WriteText(Path("names.xml"), c.text);
    ASSERT_TRUE(LoadConfigFile(Path("names.xml"), loaded, &details).ok);
    EXPECT_EQ(loaded, PatternImage());
    EXPECT_EQ(details.names.has_value(), c.named);
    if (details.names) {
      EXPECT_EQ(details.names->Of({3, INPUT_A}), c.n3A);
      EXPECT_EQ(details.names->Of({1, INPUT_A}), "") << "every other name is replaced too";
    }
    EXPECT_EQ(details.nameNotes, c.notes);
    ConfigImage tree = InitialImage();
    EXPECT_STREQ(TreeLoad(c.text, tree), said::kLoaded);
  }
}

// The file format is UTF-8: a document in UTF-16 or UTF-32, or holding a NUL, is refused
// before the parser sees it.
TEST_F(ConfigFile, OnlyUtf8IsRead) {
  const std::string saved = SavedText(PatternImage());
  std::string utf16;
  // Each character of the saved text is ASCII, so following it with a zero byte gives its UTF-16
  // code unit with the low byte first.
  for (const char c : saved) utf16 += std::string{c, '\0'};
  // U+3F3C and U+3E3F are the bytes "<?" and "?>": nothing but one processing instruction
  // to a reader of bytes, some hundred thousand nested elements for the parser.
  std::string hidden = "\xFF\xFE<?";
  while (hidden.size() + 8 < kMaxConfigFileBytes) hidden += std::string("<\0a\0>\0", 6);
  // The loop adds six bytes only while the size plus eight is below the limit, which leaves room
  // for these last two. The text therefore stays under the limit, and its refusal cannot be put
  // down to its size.
  hidden += "?>";
  // Literals with a NUL inside are built with an explicit length, since a plain conversion would
  // stop at the first NUL. The value case counts 11 bytes: four for <c0>, one each for the 1 and
  // the NUL, and five for </c0>.
  const std::pair<const char*, std::string> cases[] = {
      {"UTF-16LE with its mark", "\xFF\xFE" + utf16},
      {"UTF-16LE without a mark", utf16},
      {"UTF-16BE with its mark", "\xFE\xFF" + utf16.substr(0, utf16.size() - 1)},
      {"UTF-32LE with its mark", std::string("\xFF\xFE\0\0", 4) + std::string("<\0\0\0", 4)},
      {"UTF-32BE with its mark", std::string("\0\0\xFE\xFF", 4) + std::string("\0\0\0<", 4)},
      {"a NUL in a value", Edited(saved, "<c0>1</c0>", std::string("<c0>1\0</c0>", 11))},
      {"tags hidden in UTF-16, at the size cap", hidden},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    ConfigImage image = InitialImage();
    EXPECT_EQ(LoadText(text, image), said::kCantLoadFile);
    EXPECT_EQ(image, InitialImage());
  }
}

// Text that reaches the parser in a piece per line, in a value (blanks, which a value may end
// with) or a foreign element, filling the file to its size cap: loaded, with the same bytes
// as the file without it.
TEST_F(ConfigFile, ManyPiecesOfTextLoadAtTheSizeCap) {
  const ConfigImage fromFile = PatternImage();
  const std::string saved = SavedText(fromFile);
  const auto filled = [&](const std::string& before, const std::string& line, const std::string& after) {
    std::string run;
    // The size of the finished document without the run: the ten characters of <c0>1</c0> go out,
    // before and after come in. Lines are then added while they still fit, so with lines of two
    // bytes the text ends at the limit or one byte below it.
    const std::size_t rest = saved.size() - std::string("<c0>1</c0>").size() + before.size() + after.size();
    while (rest + run.size() + line.size() <= kMaxConfigFileBytes) run += line;
    return Edited(saved, "<c0>1</c0>", before + run + after);
  };
  // In the first case the run of blanks follows the 1, so c0 must still read as 1. In the other
  // two the run sits in a foreign element and the untouched c0 comes after it.
  const std::pair<const char*, std::string> cases[] = {
      {"a value", filled("<c0>1\n", " \n", "</c0>")},
      {"a foreign element", filled("<x>", "a\n", "</x><c0>1</c0>")},
      {"a CDATA section in a foreign element", filled("<x><![CDATA[1\n", " \n", "]]></x><c0>1</c0>")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    EXPECT_GT(text.size(), kMaxConfigFileBytes - 8);
    EXPECT_LE(text.size(), kMaxConfigFileBytes);
    ConfigImage image = InitialImage();
    EXPECT_EQ(LoadText(text, image), said::kLoaded);
    EXPECT_EQ(image, fromFile);
  }
}

// A value is a byte in decimal between optional blanks, as one text; anything else refuses the
// whole file, never a wrapped or guessed byte nor a part of the text, and the refusal names the
// element and what it found.
TEST_F(ConfigFile, AValueIsAByteInDecimalOrTheFileIsRefused) {
  // Character references count as the characters they stand for: &#x32;&#53; is "2" and "5", read
  // as 25. Leading zeros are accepted in 007, whereas the four digits of 0255 are refused further
  // down.
  const std::pair<const char*, Byte> taken[] = {
      {" 7", 7}, {"\n\t 42 ", 42}, {"255", 255}, {"007", 7}, {"0", 0}, {"&#32;7", 7}, {"&#x32;&#53;", 25},
  };
  const std::string saved = SavedText(PatternImage());
  for (const auto& [text, byte] : taken) {
    SCOPED_TRACE(text);
    ConfigImage image = InitialImage();
    ASSERT_EQ(LoadText(Edited(saved, "<c5>6</c5>", std::string("<c5>") + text + "</c5>"), image), said::kLoaded);
    ConfigImage expected = PatternImage();
    expected.configuration[5] = byte;
    EXPECT_EQ(image, expected);
  }
  // The second string is only the start of the expected detail, so some cases name just the
  // element while others spell out what was found in it.
  const std::pair<std::string, std::string> refused[] = {
      {"<c5>300</c5>", "element c5 holds \"300\""},
      {"<c5>256</c5>", "element c5 holds \"256\""},
      {"<c5>-1</c5>", "element c5 holds \"-1\""},
      {"<c5>+12</c5>", "element c5"},
      {"<c5>abc</c5>", "element c5"},
      {"<c5>0x10</c5>", "element c5"},
      {"<c5>12abc</c5>", "element c5"},
      {"<c5>1 2</c5>", "element c5"},
      {"<c5></c5>", "element c5 holds \"\""},
      {"<c5/>", "element c5 holds \"\""},
      {"<c5>0255</c5>", "element c5"},
      {"<c5>4&#10;5</c5>", "element c5"},
      {"<c5>25<!--x-->999</c5>", "element c5 holds a comment, not only a number from 0 to 255"},
      {"<c5><!--x-->8</c5>", "element c5 holds a comment, not only"},
      {"<c5>2<![CDATA[5]]></c5>", "element c5 holds a CDATA section, not only a number from 0 to 255"},
      {"<c5><![CDATA[ 9]]></c5>", "element c5 holds a CDATA section"},
      {"<c5>7<?pi?></c5>", "element c5 holds a processing instruction, not only a number from 0 to 255"},
      {"<c5>1<x/>2</c5>", "element c5 holds an element x, not only a number from 0 to 255"},
      {"<c5><c6>8</c6></c5>", "element c5 holds an element c6"},
      {"<c5> \n<b>7</b>\n </c5>", "element c5 holds an element b"},
  };
  for (const auto& [element, why] : refused) {
    SCOPED_TRACE(element);
    std::string asU0 = element;
    // For <c5>300</c5>, replacing the 5 gives <cu0>300</c5>, and erasing the c gives <u0>300</c5>.
    // The next line changes the closing tag, if there is one: <c5/> has none.
    asU0.replace(2, 1, "u0").erase(1, 1);  // <c5...> as <u0...>
    if (const auto end = asU0.find("</c5>"); end != std::string::npos) asU0.replace(end, 5, "</u0>");
    // Each bad value is tried in the first group and again in the last. When u0 fails,
    // Configuration and Modifier have already gone by, so the unchanged image shows that values
    // read earlier are not kept.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"<c5>6</c5>", element}, {"<u0>255</u0>", asU0}}) {
      const ConfigImage before = PatternImage();
      ConfigImage image = before;
      WriteText(Path("load.xml"), Edited(saved, from, to));
      const Result loaded = LoadConfigFile(Path("load.xml"), image);
      EXPECT_EQ(loaded.text, said::kCantLoadFile);
      EXPECT_EQ(image, before);
      // from[1] tells the two passes apart, being c or u. Only the first c5 in the expected text
      // is replaced, which is the element's own name, so a nested c6 keeps its name.
      const std::string named = from[1] == 'c' ? why : Edited(why, "c5", "u0");
      EXPECT_TRUE(loaded.detail.starts_with(named)) << loaded.detail;
    }
  }
}

// A group missing or one too many says in its detail what stood in the group's place, so that
// a comment after UsageID is not taken for a missing Configuration.
TEST_F(ConfigFile, ANodeOutOfPlaceIsNamed) {
  const std::string saved = SavedText(PatternImage());
  struct Case {
    std::string text;
    const char* status;
    std::string detail;
  };
  const std::string after = " after UsageID, where the file must end";
  // The detail is compared in full here, not just its start. Blanks before a stray node are not
  // reported, so a line break before <Extra/> still names the element, while tail between line
  // breaks is reported as text. Where nothing follows in the missing group's place, as when both
  // Modifier and UsageID are cut, the detail is empty.
  const Case cases[] = {
      {saved, said::kLoaded, ""},
      {Edited(saved, "</UsageID>", "</UsageID><!--after-->"), said::kNoConfiguration, "a comment" + after},
      {Edited(saved, "</UsageID>", "</UsageID>\n  <Extra/>"), said::kNoConfiguration, "an element Extra" + after},
      {Edited(saved, "</UsageID>", "</UsageID><?pi?>"), said::kNoConfiguration, "a processing instruction" + after},
      {Edited(saved, "</UsageID>", "</UsageID><![CDATA[x]]>"), said::kNoConfiguration, "a CDATA section" + after},
      {Edited(saved, "</UsageID>", "</UsageID>\n  tail\n"), said::kNoConfiguration, "text" + after},
      {Edited(saved, "</UsageID>", "</UsageID><Configuration/>"), said::kConfigurationCount,
       "a second Configuration" + after},
      {Edited(saved, "<Configuration>", "<!-- c --><Configuration>"), said::kNoConfiguration,
       "a comment where Configuration must come"},
      {Edited(saved, "<Configuration>", "<x/><Configuration>"), said::kNoConfiguration,
       "an element x where Configuration must come"},
      {Cut(saved, "<Modifier>", "</Modifier>"), said::kNoModifier, "an element UsageID where Modifier must come"},
      {Cut(saved, "<Modifier>", "</UsageID>"), said::kNoModifier, ""},
  };
  for (const auto& [text, status, detail] : cases) {
    SCOPED_TRACE(detail);
    WriteText(Path("load.xml"), text);
    ConfigImage image = InitialImage();
    const Result loaded = LoadConfigFile(Path("load.xml"), image);
    EXPECT_EQ(loaded.text, status);
    EXPECT_EQ(loaded.detail, detail);
  }
}

// The document's own entities are never expanded: a reference to one in a value is named, never
// read as the text around it, and one the parser finds undefined is named too.
TEST_F(ConfigFile, AnEntityInAValueIsNamed) {
  const std::string saved = SavedText(PatternImage());
  const std::string declared = Edited(saved, "<Arrays>", "<!DOCTYPE Arrays [<!ENTITY e \"5\">]><Arrays>");
  // With an external DTD declared, XML lets a parser that does not read it accept an undeclared
  // entity, so &f; gets as far as the value check. Without any DOCTYPE, the same reference is a
  // parse error, reported with line and column.
  const std::string external = Edited(saved, "<Arrays>", "<!DOCTYPE Arrays SYSTEM \"arrays.dtd\"><Arrays>");
  const std::string bytes = " not only a number from 0 to 255";
  const std::pair<std::string, std::string> cases[] = {
      {Edited(declared, "<c5>6</c5>", "<c5>&e;</c5>"), "element c5 holds a reference to the entity &e;," + bytes},
      {Edited(declared, "<c5>6</c5>", "<c5>1&e;</c5>"), "element c5 holds a reference to the entity &e;," + bytes},
      {Edited(external, "<c5>6</c5>", "<c5>&f;</c5>"), "element c5 holds the undefined entity &f;," + bytes},
      {Edited(external, "<u9>246</u9>", "<u9>2&f;4</u9>"), "element u9 holds the undefined entity &f;," + bytes},
      {Edited(saved, "<c5>6</c5>", "<c5>&f;</c5>"), "line 9, column 9: undefined entity &f;"},
  };
  for (const auto& [text, detail] : cases) {
    SCOPED_TRACE(detail);
    WriteText(Path("load.xml"), text);
    const ConfigImage before = PatternImage(3);
    ConfigImage image = before;
    const Result loaded = LoadConfigFile(Path("load.xml"), image);
    EXPECT_EQ(loaded.text, said::kCantLoadFile);
    EXPECT_EQ(loaded.detail, detail);
    EXPECT_EQ(image, before);
  }
  // Outside the values a reference changes nothing, as before.
  ConfigImage image = InitialImage();
  EXPECT_EQ(LoadText(Edited(declared, "</Configuration>", "&e;</Configuration>"), image), said::kLoaded);
  EXPECT_EQ(image, PatternImage());
}

// What a refusal or a save says, and the reason behind a refusal or a failed save for the
// command line to print.
TEST_F(ConfigFile, ARefusalSaysWhy) {
  fs::create_directory(dir_ / "folder");
  WriteText(Path("junk.xml"), "not XML");
  // The tags are never closed, yet the expected reason is the nesting, so the depth has to be
  // noticed before the end of the text is reached.
  WriteText(Path("deep.xml"),
            "<Arrays><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
            "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>"
            "<a><a><a><a><a><a><a><a><a><a><a><a><a>");
  const std::pair<const char*, const char*> loads[] = {
      {"missing.xml", "No such file or directory"},
      {"folder", "not a regular file"},
      {"junk.xml", "line 1, column 1: syntax error"},
      {"deep.xml", "elements nested more than 64 deep"},
  };
  for (const auto& [name, why] : loads) {
    SCOPED_TRACE(name);
    ConfigImage image = InitialImage();
    const Result loaded = LoadConfigFile(Path(name), image);
    EXPECT_EQ(loaded.text, said::kCantLoadFile);
    EXPECT_EQ(loaded.detail, why);
  }
  // Here the reasons are the system's own messages for a missing path and for a directory, so they
  // depend on the platform's wording. The first case also shows that a save does not create
  // missing folders.
  const std::pair<const char*, const char*> saves[] = {
      {"missing/new.xml", "No such file or directory"},
      {"folder", "Is a directory"},
  };
  for (const auto& [name, why] : saves) {
    const Result saved = SaveConfigFile(Path(name), InitialImage());
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.text, said::kCantSave);
    EXPECT_EQ(saved.detail, why);
  }
  EXPECT_EQ(SaveConfigFile(Path("saved.xml"), InitialImage()).text, said::kSaved);
}

// Whatever is wrong with the file, the load ends quickly with nothing changed.
TEST_F(ConfigFile, ABadFileIsRefusedQuickly) {
  const std::string saved = SavedText(PatternImage());
  std::string billionLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE Arrays [\n<!ENTITY lol0 \"lol\">\n";
  // Each entity refers ten times to the one before it, so lol9 stands for 10 to the power of 9
  // copies of "lol". Expanded in full, that would be about 3 GB from a file of well under a
  // thousand bytes.
  for (int i = 1; i <= 9; ++i) {
    billionLaughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) billionLaughs += "&lol" + std::to_string(i - 1) + ";";
    billionLaughs += "\">\n";
  }
  billionLaughs += "]>\n<Arrays>&lol9;</Arrays>\n";
  std::string deepOpen;
  while (deepOpen.size() < 1000000) deepOpen += "<a>";
  // 120,000 levels with every tag closed, so unlike the unclosed text above, this document cannot
  // be refused for ending too early.
  std::string deepBalanced = "<Arrays><Configuration>";
  for (int i = 0; i < 120000; ++i) deepBalanced += "<a>";
  for (int i = 0; i < 120000; ++i) deepBalanced += "</a>";
  deepBalanced += "</Configuration></Arrays>";

  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not XML", "Arrays: 1 2 3\n"},
      {"binary", std::string("\xff\xfe\0\x01<Arrays/>", 13)},
      {"truncated", saved.substr(0, saved.size() / 2)},
      {"mismatched tags", "<Arrays><Configuration></Arrays>"},
      {"two roots", "<Arrays/><Arrays/>"},
      {"entity expansion", billionLaughs},
      {"deeply nested, unclosed", deepOpen},
      {"deeply nested, balanced", deepBalanced},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const ConfigImage before = PatternImage();
    ConfigImage image = before;
    const auto start = std::chrono::steady_clock::now();
    const std::string status = LoadText(text, image);
    // The time includes writing the file, since LoadText does that first.
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(image, before);
    // An entity-laden file may pass as an empty root when the parser drops the references.
    if (std::string_view(what) != "entity expansion") {
      EXPECT_EQ(status, said::kCantLoadFile);
    }
  }
}

TEST_F(ConfigFile, WhatIsNoFileIsRefused) {
  fs::create_directory(dir_ / "folder");
  // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
  // load that simply opened the path would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const char* name : {"missing.xml", "folder", "fifo"}) {
    SCOPED_TRACE(name);
    const ConfigImage before = PatternImage();
    ConfigImage image = before;
    EXPECT_EQ(LoadConfigFile(Path(name), image).text, said::kCantLoadFile);
    EXPECT_EQ(image, before);
  }
}

// A valid file padded out to the limit still loads; one byte more and it is refused unparsed.
TEST_F(ConfigFile, AFileLargerThanTheLimitIsRefused) {
  const ConfigImage fromFile = PatternImage();
  const std::string saved = SavedText(fromFile);
  const auto padded = [&](long long size) {
    // The 7 is the length of the comment's opening and closing marks, four and three characters,
    // so the result has exactly the requested size. '-' + 1 is a dot in ASCII: a run of hyphens
    // could not be used, as XML forbids two in a row inside a comment. The comment follows the
    // closing root tag, where XML still allows one.
    return saved + "<!--" + std::string(static_cast<std::size_t>(size) - saved.size() - 7, '-' + 1) + "-->";
  };
  const std::pair<long long, const char*> cases[] = {
      {kMaxConfigFileBytes, said::kLoaded},
      {kMaxConfigFileBytes + 1, said::kCantLoadFile},
  };
  for (const auto& [size, status] : cases) {
    SCOPED_TRACE(size);
    const std::string text = padded(size);
    ASSERT_EQ(static_cast<long long>(text.size()), size);
    ConfigImage image = InitialImage();
    EXPECT_EQ(LoadText(text, image), status);
    EXPECT_EQ(image, status == said::kLoaded ? fromFile : InitialImage());
  }
}

TEST_F(ConfigFile, AFailedSaveLeavesTheOldFile) {
  // This call also leaves saved.xml in the folder, which is why the listing at the end of each
  // case includes it.
  const std::string old = SavedText(InitialImage());
  WriteText(Path("old.xml"), old);
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* what;
    std::string path;
    ChildLimits limits;
    unsigned folderMode;
  };
  // The pattern takes about 6,500 bytes as text, so a limit of 4096 stops the write partway. The
  // last case needs an unprivileged child because root is not held back by the folder's mode.
  const Case cases[] = {
      {"a folder in the way", Path("folder"), {}, 0755},
      {"a missing folder", Path("missing/new.xml"), {}, 0755},
      {"a full disk", Path("old.xml"), {.maxFileBytes = 4096}, 0755},
      {"a read-only file in a read-only folder", Path("old.xml"), {.unprivileged = true}, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod(Path("old.xml").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.folderMode), 0);
    // The lambda returns true when the save failed. EXPECT is used so that a failure here still
    // goes on to the next line, which makes the folder writable again; otherwise its files could
    // not be removed by an ordinary user.
    EXPECT_TRUE(InChild(c.limits, [&] { return !SaveConfigFile(c.path, PatternImage()).ok; }));
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    EXPECT_EQ(ReadText(Path("old.xml")), old);
    // The exact listing shows that a failed save leaves no partial or temporary file behind, nor a
    // new one under the requested name.
    EXPECT_EQ(Listing(), (std::set<std::string>{"folder", "old.xml", "saved.xml"}));
  }
}

}  // namespace
}  // namespace rvx51::test
