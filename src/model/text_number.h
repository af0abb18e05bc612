#pragma once

#include <optional>
#include <string_view>

#include "model/config_image.h"

namespace rvx51 {

// The number at the start of a text, as the board's byte takes it: leading white space
// skipped, one optional sign, the decimal digits up to the first other character; the low
// 8 bits of that integer. A text without digits gives 0.
Byte LeadingNumberByte(std::string_view text);

// A text field's value when the whole text (blanks around it allowed) is one decimal
// integer within [min, max]; nothing otherwise.
std::optional<Byte> FieldValue(std::string_view text, int min, int max);

}  // namespace rvx51
