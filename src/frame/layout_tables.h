#pragma once

#include <array>

#include "model/setting_table.h"
#include "model/status_texts.h"

// Where and how the frame's controls stand: positions and sizes in pixels within the parent.
namespace rvx51::layout {

// The frame's client area, above the status bar and below the menu bar, in pixels at 96 DPI.
constexpr int kClientWidth = 1143;
constexpr int kClientHeight = 601;

enum class Parent { Frame, Page1, Page2, Page3, Page4 };
enum class Font { Default, RowNumber, ColumnHeader, Firmware };

struct Text {
  int number;
  Parent parent;
  const char* label;
  int x, y;
  const char* tooltip;
  Font font;
};

struct Box {
  int number;
  Parent parent;
  const char* label;
  int x, y, width, height;
  const char* tooltip;
};

struct Button {
  int number;
  const char* label;
  int x, y, width;
  const char* tooltip;
};

// The notebook's pages by index, as the table of settings places each setting.
using rvx51::kChannelsPage;
using rvx51::kNamesPage;
using rvx51::kNoPage;
using rvx51::kParametersPage;
using rvx51::kSwitchesPage;
using rvx51::PageOfSlot;

// The fixed colours of the frame's background and of the notebook and its pages.
struct Rgb {
  unsigned char red, green, blue;
};
constexpr Rgb kFrameBackground{220, 230, 250};
constexpr Rgb kPageBackground{192, 192, 192};

constexpr int kRowPitch = 24;
constexpr int kKeyButtonWidth = 128;
constexpr int kControlHeight = 23;

// Static texts that are not row numbers.
constexpr std::array<Text, 29> kTexts{{
    {7, Parent::Frame, "V 3. 0. 0", 807, 45, "Version number of Configuration program", Font::Default},
    {30, Parent::Page1, "Phase A", 15, 15, nullptr, Font::Default},
    {27, Parent::Page1, "Only", 31, 29, nullptr, Font::Default},
    {32, Parent::Page1, "Overrun", 65, 15, nullptr, Font::Default},
    {33, Parent::Page1, "On", 65, 29, nullptr, Font::Default},
    {24, Parent::Page1, "Encoder or Switch A", 354, 7, nullptr, Font::Default},
    {26, Parent::Page1, "Pushbutton A", 306, 31, nullptr, Font::Default},
    {28, Parent::Page1, "Alternate Encoder or Switch B", 598, 7, nullptr, Font::Default},
    {25, Parent::Page1, "Pushbutton B", 573, 32, nullptr, Font::Default},
    {31, Parent::Page1, "Switch D", 918, 7, nullptr, Font::Default},
    {29, Parent::Page1, "Pushbutton D", 843, 31, nullptr, Font::Default},
    {50, Parent::Page2, " Switch", 284, 8, nullptr, Font::Default},
    {49, Parent::Page2, " Pushbutton", 204, 31, nullptr, Font::Default},
    {1, Parent::Page3, "Length [ms]", 32, 42, "Duration of key held down", Font::Default},
    {4, Parent::Page3, "( " RVX51_TIMING_RANGE " )", 182, 42, nullptr, Font::Default},
    {3, Parent::Page3, "Pause [ms]", 32, 70, "Duration of key released between successive keystrokes", Font::Default},
    {5, Parent::Page3, "( " RVX51_TIMING_RANGE " )", 182, 71, nullptr, Font::Default},
    {71, Parent::Page3, "Rate [per sec]", 34, 146, nullptr, Font::Default},
    {51, Parent::Page3, "( 1 ... 100 )", 182, 146, nullptr, Font::Default},
    {6, Parent::Page3, "0.0.0.0", 299, 48, "Firmware version of USB board", Font::Firmware},
    {68, Parent::Page3, "A", 474, 44, "channel input 'A'", Font::ColumnHeader},
    {69, Parent::Page3, "B", 524, 44, "channel input 'B'", Font::ColumnHeader},
    {70, Parent::Page3, "D", 573, 44, "channel input 'D'", Font::ColumnHeader},
    {72, Parent::Page3, "L", 621, 44, "switch input 'L'", Font::ColumnHeader},
    {93, Parent::Page4,
     "Names for the tooltips, Test inputs and the sheets: saved in configuration files, and kept "
     "on this PC for a board after a Store to it.",
     16, 16, nullptr, Font::Default},
    {89, Parent::Page4, "A", 43, 52, "channel input 'A'", Font::ColumnHeader},
    {90, Parent::Page4, "B", 303, 52, "channel input 'B'", Font::ColumnHeader},
    {91, Parent::Page4, "D", 563, 52, "channel input 'D'", Font::ColumnHeader},
    {92, Parent::Page4, "Switch", 823, 52, "switch input 'L'", Font::ColumnHeader},
}};

constexpr std::array<Box, 27> kBoxes{{
    {3, Parent::Frame, "Keyboard Modules", 21, 18, 200, 56, nullptr},
    {4, Parent::Frame, "Module Data", 231, 18, 200, 56, nullptr},
    {5, Parent::Frame, "Configuration File", 441, 18, 200, 56, nullptr},
    {6, Parent::Frame, "Program", 650, 18, 104, 56, nullptr},
    {1, Parent::Page1, "", 274, 8, 265, 57, nullptr},
    {14, Parent::Page1, "", 278, 32, 127, 53, nullptr},
    {15, Parent::Page1, "", 542, 8, 265, 57, nullptr},
    {20, Parent::Page1, "", 546, 32, 127, 53, nullptr},
    {16, Parent::Page1, "", 810, 9, 265, 57, nullptr},
    {21, Parent::Page1, "", 814, 32, 130, 53, nullptr},
    {11, Parent::Page1, "Reduct", 92, 57, 51, 405, nullptr},
    {2, Parent::Page1, "Function", 147, 57, 124, 405, nullptr},
    {7, Parent::Page1, "UP or ON", 274, 57, 131, 405, nullptr},
    {8, Parent::Page1, "DOWN or OFF", 408, 57, 131, 405, nullptr},
    {9, Parent::Page1, "UP or ON", 542, 57, 131, 405, nullptr},
    {10, Parent::Page1, "DOWN or OFF", 676, 57, 131, 405, nullptr},
    {12, Parent::Page1, "ON", 810, 57, 131, 405, nullptr},
    {13, Parent::Page1, "OFF", 944, 57, 131, 405, nullptr},
    {25, Parent::Page2, "", 169, 9, 266, 57, nullptr},
    {26, Parent::Page2, "", 173, 32, 127, 53, nullptr},
    {22, Parent::Page2, "Function", 39, 57, 125, 405, nullptr},
    {23, Parent::Page2, "UP or ON", 169, 57, 131, 405, nullptr},
    {24, Parent::Page2, "DOWN or OFF", 305, 57, 131, 405, nullptr},
    {17, Parent::Page3, "Keystroke", 22, 14, 226, 88, "Parameters of a single keystroke"},
    {27, Parent::Page3, "Autorepeat", 22, 119, 226, 59, nullptr},
    {19, Parent::Page3, "Firmware Version", 271, 14, 108, 88, "Firmware version of USB board"},
    {28, Parent::Page3, "Pushbutton Autorepeat Enable", 401, 13, 259, 448, nullptr},
}};

constexpr std::array<Button, 7> kStripButtons{{
    {5, "Enumerate", 136, 39, 75, "Re-Enumerate USB devices"},
    {3, "Fetch", 248, 39, 75, "Read configuration from encoder board"},
    {1, "Store", 341, 39, 75, "Write configuration to encoder board"},
    {2, "Load", 457, 39, 75, "Read configuration data from XML file"},
    {6, "Save", 547, 39, 75, "Write configuration data to XML file"},
    {4, "Exit", 665, 39, 75, "Exit program"},
    {71, "HIDMacros -->", 885, 39, 128, "Toggle between fixed and custom key layout"},
}};

// The Test inputs toggle, right of the strip's buttons and two pixels taller.
struct Place {
  int x, y, width, height;
};
constexpr Place kTestInputsToggle{1023, 39, 110, 25};

// The key-set toggle's labels name the key set its next click selects. Only "Use My Own Keys"
// comes in two forms: showing an image that holds the board's key set (start-up, Fetch, Load,
// undo) writes it with one hyphen, a click with two, so the label tells a key set that came with
// the image from one chosen here since. Before either, the toggle shows its creation label above.
inline constexpr const char* kUseHidMacrosLabel = "Use HidMacros -->";
inline constexpr const char* kUseOwnKeysLabel = "Use My Own Keys -->";
inline constexpr const char* kUseOwnKeysOnShowLabel = "Use My Own Keys ->";

// Row numbers of each page: member numbers of the static texts "1" to "16".
constexpr std::array<int, 16> kPage1RowNumbers{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
constexpr std::array<int, 16> kPage2RowNumbers{2, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
constexpr std::array<int, 16> kPage3RowNumbers{52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67};
constexpr std::array<int, 16> kPage4RowNumbers{73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88};

// Key columns 1..8: x and the tooltip (page 2's have none).
constexpr std::array<int, 8> kKeyColumnX{276, 410, 544, 678, 812, 946, 171, 307};
constexpr std::array<const char*, 8> kKeyColumnTooltip{
    "Keycode for CLOCKWISE turn of primary encoder or pushbutton/switch ON",
    "Keycode for COUNTER-CLOCKWISE turn of primary encoder or switch OFF",
    "Keycode for CLOCKWISE turn of secondary encoder or pushbutton/switch ON",
    "Keycode for ANTI-CLOCKWISE turn of primary encoder or switch OFF",
    "Keycode for tertiary pushbutton or switch ON",
    "Keycode for tertiary pushbutton or switch OFF",
    nullptr,
    nullptr,
};

// Autorepeat grid columns A, B, D, L.
constexpr std::array<int, 4> kGridColumnX{473, 522, 571, 619};
constexpr std::array<int, 4> kGridColumnWidth{16, 16, 16, 17};

// The name fields of page 4: a column for each of a channel's inputs A, B, D and its switch
// input, a row for each channel, as the rows of pages 1 and 2 stand.
constexpr std::array<int, 4> kNameColumnX{40, 300, 560, 820};
constexpr int kNameFieldWidth = 250;
constexpr int kNameFieldFirstY = 76;

}  // namespace rvx51::layout
