#include "cli/config_printer.h"

#include <array>
#include <cstdio>
#include <string>

#include "keys/key_use.h"
#include "model/input_names.h"
#include "model/setting_words.h"

namespace rvx51::cli {

namespace {

constexpr std::array<AutorepeatInput, 4> kAutorepeatInputs{INPUT_A, INPUT_B, INPUT_D, INPUT_L};

std::string YesNo(bool on) { return on ? "yes" : "no"; }

std::string ReductionText(const ConfigImage& image, int channel, int functionIndex) {
  if (!ChannelUsesReduction(functionIndex)) return "-";
  return ReductionWords(image.configuration[ConfigByte::Reduction + channel - 1]);
}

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

void PrintChannels(std::ostream& out, const ConfigImage& image) {
  char line[128];
  out << "Channels\n";
  std::snprintf(line, sizeof line, "  %2s  %-18s %-10s %-13s %s\n", "Ch", "Function", "Reduction", "Phase A only",
                "Overrun");
  out << line;
  for (int channel = 1; channel <= kChannels; ++channel) {
    const Byte code = image.configuration[ConfigByte::ChannelFunction + channel - 1];
    const int function = ChannelFunctionIndex(code);
    std::snprintf(line, sizeof line, "  %2d  %-18s %-10s %-13s %s\n", channel, ChannelFunctionWords(code).c_str(),
                  ReductionText(image, channel, function).c_str(),
                  YesNo(GetBit(image, ChannelBit(ConfigByte::PhaseAOnly, channel))).c_str(),
                  YesNo(GetBit(image, ChannelBit(ConfigByte::Overrun, channel))).c_str());
    out << line;
    PrintKeys(out, image, channel, 1, ChannelKeyColumns(function));
  }
}

void PrintSwitchInputs(std::ostream& out, const ConfigImage& image) {
  const bool enabled = image.configuration[ConfigByte::EnableSwitches] == 1;
  out << "\nSwitch inputs\n  Enable Switches: " << (enabled ? "yes" : "no (the inputs serve as LED outputs)") << '\n';
  char line[128];
  std::snprintf(line, sizeof line, "  %2s  %s\n", "In", "Function");
  out << line;
  for (int input = 1; input <= kChannels; ++input) {
    const Byte code = image.configuration[ConfigByte::SwitchFunction + input - 1];
    std::snprintf(line, sizeof line, "  %2d  %s\n", input, SwitchFunctionWords(code).c_str());
    out << line;
    PrintKeys(out, image, input, kChannelKeyColumns + 1, SwitchKeyColumns(SwitchFunctionIndex(code)));
  }
}

void PrintParameters(std::ostream& out, const ConfigImage& image) {
  const auto& bytes = image.configuration;
  out << "\nParameters\n"
      << "  Keystroke length: " << int{bytes[ConfigByte::KeystrokeLength]} << " ms\n"
      << "  Keystroke pause: " << int{bytes[ConfigByte::KeystrokePause]} << " ms\n"
      << "  Autorepeat rate: " << int{bytes[ConfigByte::AutorepeatRate]} << " per second\n"
      << "  Autorepeat enabled on:";
  bool any = false;
  for (int channel = 1; channel <= kChannels; ++channel) {
    std::string inputs;
    for (std::size_t i = 0; i < kAutorepeatInputs.size(); ++i) {
      if (!GetBit(image, AutorepeatBit(channel, kAutorepeatInputs[i]))) continue;
      if (!inputs.empty()) inputs += ' ';
      inputs += AutorepeatInputName(kAutorepeatInputs[i]);
    }
    if (inputs.empty()) continue;
    out << (any ? ", " : " ") << channel << " (" << inputs << ')';
    any = true;
  }
  out << (any ? "\n" : " none\n");
  out << "  Key set: " << KeySetWords(UsesBoardKeySet(image)) << '\n'
      << "  Firmware version: " << FirmwareText(image) << '\n';
}

template <std::size_t N>
void PrintRawLine(std::ostream& out, const char* name, const std::array<Byte, N>& bytes) {
  out << name;
  for (const Byte b : bytes) out << ' ' << unsigned{b};
  out << '\n';
}

// Each combination that more than one input in use sends; nothing when there is none.
void PrintSharedCombinations(std::ostream& out, const ConfigImage& image) {
  const auto shared = SharedCombinations(image);
  if (shared.empty()) return;
  out << "\nSame keys on several inputs:\n";
  for (const SharedCombination& group : shared) {
    out << "  " << KeyWords(group.combination.modifier, group.combination.usageId) << ':';
    const char* separator = " ";
    for (int slot : group.slots) {
      out << separator << InputName(slot);
      separator = ", ";
    }
    out << '\n';
  }
}

}  // namespace

void PrintConfiguration(std::ostream& out, const ConfigImage& image) {
  PrintChannels(out, image);
  PrintSwitchInputs(out, image);
  PrintParameters(out, image);
  PrintSharedCombinations(out, image);
}

void PrintRawConfiguration(std::ostream& out, const ConfigImage& image) {
  PrintRawLine(out, "Configuration:", image.configuration);
  PrintRawLine(out, "Modifier:", image.modifier);
  PrintRawLine(out, "UsageID:", image.usageId);
}

}  // namespace rvx51::cli
