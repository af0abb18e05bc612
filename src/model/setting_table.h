#pragma once

#include <string>
#include <vector>

#include "model/board_inputs.h"
#include "model/config_image.h"

namespace rvx51 {

// The notebook's pages by index, where each setting is edited; kNoPage for a step made on none.
constexpr int kChannelsPage = 0;
constexpr int kSwitchesPage = 1;
constexpr int kParametersPage = 2;
constexpr int kNamesPage = 3;  // the names of the inputs, which are no setting of the board
constexpr int kNoPage = -1;
constexpr int PageOfSlot(int slot) { return slot < kChannelKeySlots ? kChannelsPage : kSwitchesPage; }

struct Setting;

// How often a line of the table stands in the image.
enum class Rows {
  Once,
  Channels,      // for each channel 1..16
  SwitchInputs,  // for each switch input 1..16
};

// Where a line's settings are kept, from `at` and the row's number n.
enum class KeptIn {
  OneByte,     // Configuration byte at + n - 1 (at itself for a line once)
  ChannelBit,  // ChannelBit(at, n): two bytes of channel bits from at
  InputBits,   // AutorepeatBit(n, input) for each of the channel's inputs; `at` unused
  Keys,        // the key slots of the row's key columns: page 1's six, or page 2's two
};

// One line of the table of settings: the undo items, rvx51-cli's show and diff, the assignment
// sheets and the window all take a setting's name, words and place from here.
struct SettingLine {
  Rows rows;
  // "channel # function": '#' is the channel or switch input, '@' the input's letter. Keys are
  // named by their input (InputName) and have none here.
  const char* name;
  KeptIn kept;
  int at;
  std::string (*words)(Byte value);  // of the byte, or of the bit (0 or 1); keys have KeyWords
  bool flag;                         // on when the byte or bit is 1: diff says "on" and "off"
  const char* unit;                  // after the words, blank included: " ms"
  bool (*inUse)(const ConfigImage& image, const Setting& setting);  // nullptr: always
  int page;
};

// One setting of an image: a line of the table for one channel, switch input, input or key slot.
struct Setting {
  const SettingLine* line;
  int number;  // the channel or switch input 1..16; 0 for a line once
  std::string name;
  int byte = -1;  // the Configuration byte it is kept in, and the bits of it
  Byte mask = 0;
  int slot = -1;  // a key slot's modifier and usage id, for a key
};

// Every setting, in the order the pages show them: channels, switch inputs, parameters.
const std::vector<Setting>& Settings();

// The settings of row `number` (1..16) of a page in table order, keys included; with number 0,
// the page's settings once.
std::vector<const Setting*> RowOfPage(int page, int number);
// The parameters as show and the sheets list them: the settings once of the parameters page and
// of no page, with the first autorepeat setting standing for the whole grid, where it stands.
std::vector<const Setting*> ParameterList();
// The inputs whose autorepeat bit is set, channel by channel.
std::vector<BoardInput> AutorepeatInputs(const ConfigImage& image);

// The setting kept in a byte (a whole-byte setting), in a bit, or in a key slot.
const Setting& SettingOfByte(int byte);
const Setting& SettingOfBit(BitRef bit);
const Setting& SettingOfSlot(int slot);

// The byte of a whole-byte setting, 0 or 1 for a bit; not for a key.
Byte SettingValue(const Setting& setting, const ConfigImage& image);
// The value's words without the unit ("Single Encoder", "yes", "ctl+F5"), the unit after them,
// and whether the image uses the setting.
std::string SettingWords(const Setting& setting, const ConfigImage& image);
std::string SettingWithUnit(const Setting& setting, const ConfigImage& image);
bool SettingInUse(const Setting& setting, const ConfigImage& image);

// A setting as the heading of a table's column or row, without its channel or switch input:
// "Phase A Only", "Keystroke length", "A UP or ON".
std::string SettingHeading(const Setting& setting);

}  // namespace rvx51
