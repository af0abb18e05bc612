#pragma once

#include <string>

namespace rvx51 {

// The name of the input whose event a key slot (0..127) sends, as the pages head its column and
// row: "channel 3 A UP or ON", "channel 16 D OFF", "switch 7 DOWN or OFF". The status bar, the
// tooltips, the undo items and rvx51-cli all name inputs with it.
std::string InputName(int slot);

// The header of key column 1..8 in those names: "A UP or ON" ... "D OFF", "UP or ON", "DOWN or OFF".
const char* KeyColumnName(int column);

}  // namespace rvx51
