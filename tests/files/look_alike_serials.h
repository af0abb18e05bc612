#pragma once

#include <optional>
#include <string>
#include <utility>

namespace rvx51::test {

using Serial = std::optional<std::string>;

// Serials that the first naming gave one name: each must keep its own backups.
inline const std::pair<Serial, Serial> kLookAlikes[] = {
    {"BRD 1", "BRD_1"},           {"BRD.1", "BRD_1"}, {"K\u00fchler", "K_hler"}, {std::nullopt, "no-serial"},
    {std::nullopt, "%no-serial"}, {"a%20b", "a b"},   {"BRD-1", "BRD_1"},        {"x/../y", "x_.._y"},
    {"\u00fc", "\u00c3\u00bc"},   {"A-000001", "A"},  // a serial that looks like a name's sequence
};

}  // namespace rvx51::test
