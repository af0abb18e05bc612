#include "cli/config_printer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "keys/key_use.h"
#include "model/board_inputs.h"
#include "model/setting_table.h"
#include "model/setting_words.h"
#include "model/shown_serial.h"

namespace rvx51::cli {

namespace {

// A column of show's text tables, in the order the table of settings has them: its heading and
// its width (the last column is not padded).
struct Column {
  const char* heading;
  int width;
};
constexpr Column kChannelColumns[] = {{"Function", 18}, {"Reduction", 10}, {"Phase A only", 13}, {"Overrun", 0}};
constexpr Column kSwitchColumns[] = {{"Function", 0}};

// At least one blank follows a padded cell, even when the text overruns its width: at width 10,
// "yes" gets 8 blanks and a 12-character text gets 1. A width of 0 adds none, so the last column
// leaves no trailing blanks.
void PrintCell(std::ostream& out, const std::string& text, int width) {
  out << text;
  // Signed, so that a text longer than the column gives a negative difference for max to clamp; an
  // unsigned one would wrap to a huge count.
  const auto size = static_cast<int>(text.size());
  if (width > 0) out << std::string(std::max(width - size, 0) + 1, ' ');
}

// used[i] stands for key column firstColumn + i. A function that uses no keys leaves no line at
// all, not even an empty one.
template <std::size_t N>
void PrintKeys(std::ostream& out, const ConfigImage& image, int channel, int firstColumn,
               const std::array<bool, N>& used) {
  bool any = false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!used[i]) continue;
    out << (any ? "   " : "        ") << KeyColumnName(firstColumn + static_cast<int>(i)) << ": "
        << SlotKeyWords(image, KeySlot(firstColumn + static_cast<int>(i), channel));
    any = true;
  }
  if (any) out << '\n';
}

// A page's settings once ("  Enable Switches: yes"), then its rows under the columns' headings,
// each row followed by the keys its function uses; a setting not in use shows "-".
template <std::size_t N>
void PrintRows(std::ostream& out, const ConfigImage& image, int page, const char* label, const Column (&columns)[N]) {
  for (const Setting* setting : RowOfPage(page, 0))
    out << "  " << SettingHeading(*setting) << ": " << SettingWithUnit(*setting, image) << '\n';
  char number[16];
  std::snprintf(number, sizeof number, "  %2s  ", label);
  out << number;
  for (const Column& column : columns) PrintCell(out, column.heading, column.width);
  out << '\n';
  // Row 0 held the page-wide settings above, so the numbered rows start at 1.
  for (int row = 1; row <= kChannels; ++row) {
    std::snprintf(number, sizeof number, "  %2d  ", row);
    out << number;
    std::size_t column = 0;
    for (const Setting* setting : RowOfPage(page, row)) {
      if (setting->slot >= 0) continue;  // the keys follow on a line of their own
      // A setting beyond the last heading is written unpadded instead of reading past the end of
      // columns.
      PrintCell(out, SettingInUse(*setting, image) ? SettingWithUnit(*setting, image) : "-",
                column < N ? columns[column].width : 0);
      ++column;
    }
    out << '\n';
    if (page == kChannelsPage) {
      // Rows count from 1 and the function bytes from 0, so row 1 reads the byte at
      // ChannelFunction itself.
      const int function = ChannelFunctionIndex(image.configuration[ConfigByte::ChannelFunction + row - 1]);
      PrintKeys(out, image, row, 1, ChannelKeyColumns(function));
    } else {
      const int function = SwitchFunctionIndex(image.configuration[ConfigByte::SwitchFunction + row - 1]);
      // Key columns are numbered on across both pages: the switches' first comes right after the
      // channels' last.
      PrintKeys(out, image, row, kChannelKeyColumns + 1, SwitchKeyColumns(function));
    }
  }
}

// " 1 (A B), 5 (A B D L)", or " none".
std::string AutorepeatText(const ConfigImage& image) {
  std::string text;
  int channel = 0;
  for (const BoardInput input : AutorepeatInputs(image)) {
    // Inputs of one channel must come one after another, or the channel is named twice. Channel 0
    // means none yet. Inputs 1 A, 1 B, 5 A build " 1 (A", " 1 (A B", then " 1 (A B), 5 (A", and
    // the return closes the last bracket.
    if (input.channel != channel) {
      text += (channel == 0 ? " " : "), ") + std::to_string(input.channel) + " (";
      channel = input.channel;
    } else {
      text += ' ';
    }
    text += InputLetter(input.kind);
  }
  return channel == 0 ? " none" : text + ")";
}

void PrintParameters(std::ostream& out, const ConfigImage& image) {
  out << "\nParameters\n";
  for (const Setting* setting : ParameterList()) {
    // Each setting with a nonzero number prints the whole autorepeat list in place of its own
    // value.
    if (setting->number == 0)
      out << "  " << SettingHeading(*setting) << ": " << SettingWithUnit(*setting, image) << '\n';
    else
      out << "  Autorepeat enabled on:" << AutorepeatText(image) << '\n';
  }
  out << "  Firmware version: " << FirmwareText(image) << '\n';
}

template <std::size_t N>
void PrintRawLine(std::ostream& out, const char* name, const std::array<Byte, N>& bytes) {
  out << name;
  // Widened so that the stream writes a number, not a character: 65 and not "A".
  for (const Byte b : bytes) out << ' ' << unsigned{b};
  out << '\n';
}

// "Input names:" and a line per named input in page order ("  channel 3 A: HDG knob"), kept
// apart from the fixed-width tables so that a name of any width leaves them as they are.
void PrintInputNames(std::ostream& out, const NamedInputs& names) {
  if (names.Empty()) return;
  out << "\nInput names:\n";
  for (const BoardInput input : InputsInPageOrder())
    if (!names.Of(input).empty()) out << "  " << InputWords(input) << ": " << ShownName(names.Of(input)) << '\n';
}

// Each combination that more than one input in use sends; nothing when there is none.
void PrintSharedCombinations(std::ostream& out, const ConfigImage& image, const NamedInputs& names) {
  const auto shared = SharedCombinations(image);
  if (shared.empty()) return;
  out << "\nSame keys on several inputs:\n";
  for (const SharedCombination& group : shared) {
    out << "  " << KeyWords(group.combination.modifier, group.combination.usageId) << ':';
    const char* separator = " ";
    for (int slot : group.slots) {
      out << separator << NamedSlotText(names, slot);
      separator = ", ";
    }
    out << '\n';
  }
}

}  // namespace

void PrintConfiguration(std::ostream& out, const ConfigImage& image, const NamedInputs& names) {
  out << "Channels\n";
  PrintRows(out, image, kChannelsPage, "Ch", kChannelColumns);
  out << "\nSwitch inputs\n";
  PrintRows(out, image, kSwitchesPage, "In", kSwitchColumns);
  PrintParameters(out, image);
  PrintInputNames(out, names);
  PrintSharedCombinations(out, image, names);
}

// Bytes go out as stored, including those of settings that the tables show as "-".
void PrintRawConfiguration(std::ostream& out, const ConfigImage& image) {
  PrintRawLine(out, "Configuration:", image.configuration);
  PrintRawLine(out, "Modifier:", image.modifier);
  PrintRawLine(out, "UsageID:", image.usageId);
}

}  // namespace rvx51::cli
