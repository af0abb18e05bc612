#pragma once

#include <optional>
#include <string>
#include <utility>

namespace rvx51::test {

using Serial = std::optional<std::wstring>;

// Serials that the first naming gave one name: each must keep its own backups.
inline const std::pair<Serial, Serial> kLookAlikes[] = {
    {L"BRD 1", L"BRD_1"},          {L"BRD.1", L"BRD_1"}, {L"K\u00fchler", L"K_hler"}, {std::nullopt, L"no-serial"},
    {std::nullopt, L"%no-serial"}, {L"a%20b", L"a b"},   {L"BRD-1", L"BRD_1"},        {L"x/../y", L"x_.._y"},
    {L"\u00fc", L"\u00c3\u00bc"},  {L"A-000001", L"A"},  // a serial that looks like a name's sequence
};

}  // namespace rvx51::test
