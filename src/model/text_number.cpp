/*
 * Turns decimal text into a byte, or into nothing when the text is not wholly a number in range.
 * Both parsers drop the blanks around the text and then add up its digits one by one, with a limit
 * that ends the work before the sum could overflow.
 */
#include "model/text_number.h"

#include <cctype>

namespace rvx51 {

namespace {

// The cast is needed because isspace is undefined for negative char values other than EOF.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Byte> ElementByte(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return std::nullopt;
  const auto end = text.find_last_not_of(kBlanks) + 1;
  const std::string_view digits = text.substr(begin, end - begin);
  if (digits.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<Byte>(value);
}

std::optional<Byte> FieldValue(std::string_view text, int min, int max) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  std::size_t i = begin;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  long value = 0;
  for (; i < end; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so long cannot overflow however many digits follow; leading zeros
    // pass, and 007 gives 7.
    if (value > 1000000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<Byte>(value);
}

}  // namespace rvx51
