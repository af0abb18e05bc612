#include "model/text_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace rvx51 {
namespace {

TEST(LeadingNumberByte, LowEightBitsOfTheLeadingInteger) {
  struct Case {
    const char* text;
    int byte;
  };
  const Case cases[] = {
      {"300", 44},
      {"-1", 255},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {" 7", 7},
      {"\t 42x", 42},
      {"+5", 5},
      {"250", 250},
      {"256", 0},
      {"-256", 0},
      {"-0", 0},
      {"007", 7},
      {"1 2", 1},
      {"--1", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"+", 0},
      {"x12", 0},
      // Far beyond any machine integer: the low bits, not a saturated or wrapped value.
      {"4294967297", 1},
      {"18446744073709551617", 1},
      {"99999999999999999999", 255},
      {"100000000000000000000", 0},
      {"-4294967297", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingNumberByte(c.text), c.byte) << '"' << c.text << '"';
}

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
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (got) {
      EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace rvx51
