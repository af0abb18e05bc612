/*
 * Expands a small table of line patterns into one flat list of the image's settings, each tied to
 * its table line and to either a byte and mask or a key slot. The list is built on first use and
 * then stays unchanged, so references and pointers into it remain valid. Lookups search that list,
 * and the functions that show a setting go back through its line for words, unit and use. Key
 * settings take their own path, since they have a slot but no byte.
 */
#include "model/setting_table.h"

#include <array>
#include <utility>

#include "model/board_inputs.h"
#include "model/setting_words.h"

namespace rvx51 {

namespace {

// Reads the function byte of the setting's own channel. Numbers count from 1, so this fits only
// lines with rows, not a line kept once, whose number is 0.
bool ReductionOffered(const ConfigImage& image, const Setting& setting) {
  return ChannelUsesReduction(
      ChannelFunctionIndex(image.configuration[ConfigByte::ChannelFunction + setting.number - 1]));
}

bool KeySent(const ConfigImage& image, const Setting& setting) { return SlotInUse(image, setting.slot); }

// Any value but 0 counts as set; the wrapper takes a Byte, as the table's words functions do.
std::string KeySetByteWords(Byte value) { return KeySetWords(value != 0); }

// clang-format off
// Every setting of the image, in the order the pages show them. Consecutive lines of the same
// rows go row by row: channel 1's function, reduction, options and keys, then channel 2's.
// rows, name, kept, at, words, flag, unit, in use, page
constexpr std::array<SettingLine, 13> kLines{{
    {Rows::Channels, "channel # function", KeptIn::OneByte, ConfigByte::ChannelFunction, ChannelFunctionWords, false, "", nullptr, kChannelsPage},
    {Rows::Channels, "channel # reduction", KeptIn::OneByte, ConfigByte::Reduction, ReductionWords, false, "", ReductionOffered, kChannelsPage},
    {Rows::Channels, "channel # Phase A Only", KeptIn::ChannelBit, ConfigByte::PhaseAOnly, YesNoWords, true, "", nullptr, kChannelsPage},
    {Rows::Channels, "channel # Overrun On", KeptIn::ChannelBit, ConfigByte::Overrun, YesNoWords, true, "", nullptr, kChannelsPage},
    {Rows::Channels, nullptr, KeptIn::Keys, 0, nullptr, false, "", KeySent, kChannelsPage},
    {Rows::Once, "Enable Switches", KeptIn::OneByte, ConfigByte::EnableSwitches, EnableSwitchesWords, true, "", nullptr, kSwitchesPage},
    {Rows::SwitchInputs, "switch # function", KeptIn::OneByte, ConfigByte::SwitchFunction, SwitchFunctionWords, false, "", nullptr, kSwitchesPage},
    {Rows::SwitchInputs, nullptr, KeptIn::Keys, 0, nullptr, false, "", KeySent, kSwitchesPage},
    {Rows::Once, "keystroke length", KeptIn::OneByte, ConfigByte::KeystrokeLength, NumberWords, false, " ms", nullptr, kParametersPage},
    {Rows::Once, "keystroke pause", KeptIn::OneByte, ConfigByte::KeystrokePause, NumberWords, false, " ms", nullptr, kParametersPage},
    {Rows::Once, "autorepeat rate", KeptIn::OneByte, ConfigByte::AutorepeatRate, NumberWords, false, " per second", nullptr, kParametersPage},
    {Rows::Channels, "autorepeat channel # @", KeptIn::InputBits, 0, YesNoWords, true, "", nullptr, kParametersPage},
    {Rows::Once, "key set", KeptIn::OneByte, ConfigByte::KeySetFlag, KeySetByteWords, false, "", nullptr, kNoPage},
}};
// clang-format on

std::string Named(const char* pattern, int number, const char* letter) {
  // With number 3 and letter B, "autorepeat channel # @" becomes "autorepeat channel 3 B". The
  // pattern must not be null, so key lines, which have none, are named by InputName instead.
  std::string name;
  for (const char* c = pattern; *c != '\0'; ++c) {
    if (*c == '#')
      name += std::to_string(number);
    else if (*c == '@')
      name += letter;
    else
      name += *c;
  }
  return name;
}

Setting InByte(const SettingLine& line, int number, int byte, Byte mask, const char* letter = "") {
  return {&line, number, Named(line.name, number, letter), byte, mask};
}

// The settings of one line for row `number` (0 for a line once).
void AddSettings(std::vector<Setting>& settings, const SettingLine& line, int number) {
  // A line kept once has number 0 but is placed like a first row, so its byte is exactly line.at;
  // row 3 of a line with rows gets line.at + 2.
  const int row = number == 0 ? 1 : number;
  switch (line.kept) {
    case KeptIn::OneByte: settings.push_back(InByte(line, number, line.at + row - 1, 0xFF)); break;
    case KeptIn::ChannelBit: {
      const BitRef bit = ChannelBit(line.at, row);
      settings.push_back(InByte(line, number, bit.byte, static_cast<Byte>(1u << bit.bit)));
      break;
    }
    case KeptIn::InputBits:
      for (const AutorepeatInput input : kChannelInputs) {
        const BitRef bit = AutorepeatBit(row, input);
        settings.push_back(InByte(line, number, bit.byte, static_cast<Byte>(1u << bit.bit), InputLetter(input)));
      }
      break;
    case KeptIn::Keys: {
      const bool channel = line.rows == Rows::Channels;
      // Channel lines take the columns up to kChannelKeyColumns and switch lines those after it,
      // so together they cover each key column of a row once.
      for (int column = channel ? 1 : kChannelKeyColumns + 1; column <= (channel ? kChannelKeyColumns : kKeyColumns);
           ++column) {
        const int slot = KeySlot(column, row);
        // Byte -1 and mask 0 keep a key setting from being found by a byte or bit lookup.
        settings.push_back({&line, number, InputName(slot), -1, 0, slot});
      }
      break;
    }
  }
}

std::vector<Setting> AllSettings() {
  std::vector<Setting> settings;
  for (std::size_t first = 0; first < kLines.size();) {
    // The lines of one kind of row that follow one another go row by row.
    std::size_t end = first + 1;
    while (end < kLines.size() && kLines[end].rows == kLines[first].rows && kLines[first].rows != Rows::Once) ++end;
    // Number 0 marks a setting without rows, and the loop below then runs exactly once. Switch
    // inputs have as many rows as there are channels.
    const int rows = kLines[first].rows == Rows::Once ? 0 : kChannels;
    for (int number = rows == 0 ? 0 : 1; number <= rows; ++number)
      for (std::size_t line = first; line < end; ++line) AddSettings(settings, kLines[line], number);
    first = end;
  }
  return settings;
}

template <class Match>
const Setting& Find(Match match) {
  // A lookup without a match returns this shared default setting, so callers get a valid reference
  // in either case.
  static const Setting kNone{};
  for (const Setting& setting : Settings())
    if (match(setting)) return setting;
  return kNone;
}

}  // namespace

const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = AllSettings();
  return settings;
}

std::vector<const Setting*> RowOfPage(int page, int number) {
  std::vector<const Setting*> row;
  for (const Setting& setting : Settings())
    if (setting.line->page == page && setting.number == number) row.push_back(&setting);
  return row;
}

std::vector<const Setting*> ParameterList() {
  std::vector<const Setting*> list;
  bool grid = false;
  for (const Setting& setting : Settings()) {
    if (setting.line->page != kParametersPage && setting.line->page != kNoPage) continue;
    // The exchange runs only for numbered settings, so the first autorepeat input stands for the
    // whole grid and the others are left out, while settings with number 0 all pass.
    if (setting.number == 0 || !std::exchange(grid, true)) list.push_back(&setting);
  }
  return list;
}

std::vector<BoardInput> AutorepeatInputs(const ConfigImage& image) {
  std::vector<BoardInput> inputs;
  for (int channel = 1; channel <= kChannels; ++channel)
    for (const AutorepeatInput kind : kChannelInputs)
      if (GetBit(image, AutorepeatBit(channel, kind))) inputs.push_back({channel, kind});
  return inputs;
}

const Setting& SettingOfByte(int byte) {
  return Find([byte](const Setting& s) { return s.byte == byte && s.mask == 0xFF; });
}

const Setting& SettingOfBit(BitRef bit) {
  return Find([bit](const Setting& s) { return s.byte == bit.byte && s.mask == static_cast<Byte>(1u << bit.bit); });
}

const Setting& SettingOfSlot(int slot) {
  return Find([slot](const Setting& s) { return s.slot >= 0 && s.slot == slot; });
}

Byte SettingValue(const Setting& setting, const ConfigImage& image) {
  // The byte must be a real index, so key settings must not come here. A flag comes out as 0 or 1
  // wherever its bit lies: byte 0x06 with mask 0x04 gives 1.
  const Byte byte = image.configuration[setting.byte];
  return setting.mask == 0xFF ? byte : static_cast<Byte>((byte & setting.mask) != 0);
}

std::string SettingWords(const Setting& setting, const ConfigImage& image) {
  // The slot is tested first because key lines have no words function to call.
  if (setting.slot >= 0) return SlotKeyWords(image, setting.slot);
  return setting.line->words(SettingValue(setting, image));
}

std::string SettingWithUnit(const Setting& setting, const ConfigImage& image) {
  return SettingWords(setting, image) + setting.line->unit;
}

bool SettingInUse(const Setting& setting, const ConfigImage& image) {
  return setting.line->inUse == nullptr || setting.line->inUse(image, setting);
}

std::string SettingHeading(const Setting& setting) {
  // Key lines have a null name, which must not reach the string below.
  if (setting.slot >= 0) return KeyColumnName(SlotColumn(setting.slot));
  std::string heading = setting.line->name;
  // "channel # reduction" is cut to "reduction" and shown as "Reduction"; a name without "# "
  // stays whole, so "keystroke length" gives "Keystroke length".
  if (const auto number = heading.find("# "); number != std::string::npos) heading.erase(0, number + 2);
  if (!heading.empty() && heading.front() >= 'a' && heading.front() <= 'z') heading.front() -= 'a' - 'A';
  return heading;
}

}  // namespace rvx51
