#include "model/board_inputs.h"

#include <gtest/gtest.h>

#include <set>

#include "model/named_inputs.h"

namespace rvx51 {
namespace {

struct NameCase {
  int slot;
  const char* name;
};

// Slot = 16 * (column - 1) + (channel - 1); page 1 has columns 1..6, page 2 columns 7 and 8.
constexpr NameCase kNames[] = {
    {0, "channel 1 A UP or ON"},      {16, "channel 1 A DOWN or OFF"}, {34, "channel 3 B UP or ON"},
    {63, "channel 16 B DOWN or OFF"}, {68, "channel 5 D ON"},          {95, "channel 16 D OFF"},
    {96, "switch 1 UP or ON"},        {102, "switch 7 UP or ON"},      {127, "switch 16 DOWN or OFF"},
};

TEST(InputName, NamesTheChannelOrSwitchAndTheColumn) {
  for (const NameCase& c : kNames) EXPECT_EQ(InputName(c.slot), c.name) << "slot " << c.slot;
}

TEST(InputName, EverySlotHasItsOwnNameAndNoSlotOutsideHasOne) {
  std::set<std::string> names;
  for (int slot = 0; slot < 128; ++slot) names.insert(InputName(slot));
  EXPECT_EQ(names.size(), 128u);
  EXPECT_EQ(InputName(-1), "");
  EXPECT_EQ(InputName(128), "");
}

// What a person types or a file holds, and the name kept of it.
TEST(CleanInputName, KeepsCharactersAndDropsWhatIsNoPartOfAName) {
  const std::string forty(40, 'x');
  struct Case {
    std::string text;
    std::string name;
  } const cases[] = {
      {"HDG knob", "HDG knob"},
      {"  Gear lever ", "  Gear lever "},  // blanks are the person's own
      {"   ", ""},                         // blanks alone are no name
      {"", ""},
      {"Flaps\t1\n\r2\x7F", "Flaps12"},  // control characters, a pasted line end among them
      {"A\xC2\x85"
       "B",
       "AB"},                                        // a C1 control (NEL)
      {"one\xE2\x80\xA8two\xE2\x80\xA9", "onetwo"},  // line and paragraph separators
      {forty + "y", forty},                          // cut at 40 characters...
      {std::string(39, 'x') + "\xE2\x9C\x88\xE2\x9C\x88", std::string(39, 'x') + "\xE2\x9C\x88"},  // ...not bytes
      {"\xC3\x9C"
       "bung \xE2\x9C\x88",
       "\xC3\x9C"
       "bung \xE2\x9C\x88"},
      {"bad\xFF\xC3(", "bad("},              // bytes that begin no character
      {"over\xC0\xAFlong", "overlong"},      // an overlong '/'
      {"half\xED\xA0\x80pair", "halfpair"},  // a UTF-16 surrogate in UTF-8
      // Non-characters, which XML 1.0 or its parsers refuse, from a bad paste.
      {"a\xEF\xBF\xBE"
       "b\xEF\xBF\xBF"
       "c",
       "abc"},
      {"d\xEF\xB7\x90"
       "e\xF0\x9F\xBF\xBE"
       "f\xF4\x8F\xBF\xBF",
       "def"},
      {"\xEF\xBF\xBD\xEF\xB7\xB0", "\xEF\xBF\xBD\xEF\xB7\xB0"},  // U+FFFD and U+FDF0 are characters
  };
  for (const Case& c : cases) EXPECT_EQ(CleanInputName(c.text), c.name) << c.text;
}

TEST(NameElement, OneElementPerInputAndNoOtherNameIsOne) {
  std::set<std::string> elements;
  for (int channel = 1; channel <= kChannels; ++channel) {
    for (const AutorepeatInput kind : kChannelInputs) {
      const BoardInput input{channel, kind};
      const std::string element = NameElement(input);
      elements.insert(element);
      const auto back = InputOfNameElement(element);
      ASSERT_TRUE(back) << element;
      EXPECT_EQ(InputIndex(*back), InputIndex(input)) << element;
    }
  }
  EXPECT_EQ(elements.size(), 64u);
  EXPECT_EQ(NameElement({3, INPUT_A}), "n3A");
  EXPECT_EQ(NameElement({16, INPUT_L}), "n16S");
  for (const char* other : {"n0A", "n17A", "n03A", "n3L", "n3a", "n3", "nA", "c3A", "n3AB", "n+3A", "n", ""})
    EXPECT_FALSE(InputOfNameElement(other)) << other;
}

TEST(NamedSlotText, ANamedInputLeadsWithItsName) {
  NamedInputs names;
  names.Set({3, INPUT_A}, "HDG knob");
  names.Set({7, INPUT_L}, "Gear lever");
  EXPECT_EQ(NamedSlotText(names, KeySlot(1, 3)), "HDG knob (channel 3 A UP or ON)");
  EXPECT_EQ(NamedSlotText(names, KeySlot(2, 3)), "HDG knob (channel 3 A DOWN or OFF)");
  EXPECT_EQ(NamedSlotText(names, KeySlot(3, 3)), "channel 3 B UP or ON");
  EXPECT_EQ(NamedSlotText(names, KeySlot(8, 7)), "Gear lever (switch 7 DOWN or OFF)");
  EXPECT_EQ(NamedSlotText(names, 128), "");
  EXPECT_FALSE(names.Empty());
  EXPECT_TRUE(NamedInputs{}.Empty());
}

}  // namespace
}  // namespace rvx51
