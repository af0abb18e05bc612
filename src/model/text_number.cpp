#include "model/text_number.h"

#include <cctype>

namespace rvx51 {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Byte LeadingNumberByte(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulating modulo 256 gives the low 8 bits of the integer however long it is.
  unsigned value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = (value * 10 + static_cast<unsigned>(text[i] - '0')) & 0xFF;
  return static_cast<Byte>(negative ? (0x100 - value) & 0xFF : value);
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
    if (value > 1000000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<Byte>(value);
}

}  // namespace rvx51
