#pragma once

#include <optional>
#include <string_view>

#include "model/config_image.h"

namespace rvx51 {

// The byte an element of a configuration file holds: optional blanks (space, tab, CR, LF),
// 1 to 3 ASCII digits, optional blanks, a value up to 255. Anything else, an empty text
// included, holds no byte: no sign, no other base, nothing a byte would have to wrap.
std::optional<Byte> ElementByte(std::string_view text);

// A text field's value when the whole text (blanks around it allowed) is one decimal
// integer within [min, max]; nothing otherwise.
std::optional<Byte> FieldValue(std::string_view text, int min, int max);

}  // namespace rvx51
