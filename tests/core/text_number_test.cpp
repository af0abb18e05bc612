/*
 * Runs two text-to-byte parsers over tables of inputs, where a row gives a text and either the
 * number expected or nullopt for a refusal. ElementByte accepts bare digits, at most three, while
 * FieldValue also accepts a plus sign and longer runs of leading zeros, and gets its limits from
 * the caller. The rows don't depend on one another.
 */
#include "model/text_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace rvx51 {
namespace {

// A file's value is a byte written in decimal, or the file is refused: nothing is wrapped.
TEST(ElementByte, OneToThreeDigitsUpTo255BetweenBlanks) {
  struct Case {
    const char* text;
    std::optional<int> byte;
  };
  const Case cases[] = {
      {"0", 0},
      {"255", 255},
      {"007", 7},
      {" 7", 7},
      {"\t\r\n 42 \n", 42},
      {"256", std::nullopt},
      {"300", std::nullopt},
      {"999", std::nullopt},
      {"0255", std::nullopt},  // four digits
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"+5", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {"\v7", std::nullopt},         // blanks are XML's white space only
      {"\xD9\xA3", std::nullopt},    // ARABIC-INDIC DIGIT THREE: ASCII digits only
      {"4294967297", std::nullopt},  // no wrap, however long
  };
  for (const Case& c : cases) {
    // The int is narrowed only where the row has one, so a refusal stays distinct from a parsed 0.
    const std::optional<Byte> expected =
        c.byte ? std::optional<Byte>(static_cast<Byte>(*c.byte)) : std::optional<Byte>();
    EXPECT_EQ(ElementByte(c.text), expected) << '"' << c.text << '"';
  }
}

// Both limits belong to the range. 4294967301 is 2^32 + 5: cut to 32 bits it would become 5, which
// lies within 1 to 250, so the row fails if a parser wraps before it compares.
TEST(FieldValue, WholeTextIntegerWithinRange) {
  struct Case {
    const char* text;
    int min, max;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"5", 1, 250, 5},
      {"1", 1, 250, 1},
      {"250", 1, 250, 250},
      {" 250 ", 1, 250, 250},
      {"+7", 1, 250, 7},
      {"0100", 1, 100, 100},
      {"101", 1, 100, std::nullopt},
      {"251", 1, 250, std::nullopt},
      {"300", 1, 250, std::nullopt},
      {"0", 1, 250, std::nullopt},
      {"-1", 1, 250, std::nullopt},
      {"12abc", 1, 250, std::nullopt},
      {"abc", 1, 250, std::nullopt},
      {"", 1, 250, std::nullopt},
      {"   ", 1, 250, std::nullopt},
      {"+", 1, 250, std::nullopt},
      {"-", 1, 250, std::nullopt},
      {"1 2", 1, 250, std::nullopt},
      {"- 5", 1, 250, std::nullopt},
      {"4294967301", 1, 250, std::nullopt},
      {"99999999999999999999", 1, 250, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Byte> got = FieldValue(c.text, c.min, c.max);
    // This has to stop the test on a mismatch: the branch below looks at got alone and then
    // dereferences c.value as well.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (got) {
      EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace rvx51
