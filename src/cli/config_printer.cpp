#include "cli/config_printer.h"

#include <wx/translation.h>

#include <array>
#include <cstdio>
#include <string>

#include "keys/key_tables.h"
#include "keys/key_use.h"
#include "model/input_names.h"

namespace rvx51::cli {

namespace {

// The key columns as the window heads them: three input pairs on page 1, one on page 2.
constexpr std::array<const char*, kChannelKeyColumns> kChannelColumnNames{"A up/on",    "A down/off", "B up/on",
                                                                          "B down/off", "D on",       "D off"};
constexpr std::array<const char*, 2> kSwitchColumnNames{"L up/on", "L down/off"};
constexpr std::array<AutorepeatInput, 4> kAutorepeatInputs{INPUT_A, INPUT_B, INPUT_D, INPUT_L};
constexpr std::array<const char*, 4> kAutorepeatNames{"A", "B", "D", "L"};

std::string Hex(Byte code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", unsigned{code});
  return text;
}

std::string YesNo(bool on) { return on ? "yes" : "no"; }

std::string ChannelFunctionText(Byte code) {
  const int index = Encoder(code);
  return index < 0 ? "unknown (" + Hex(code) + ")" : ChannelFunctionNames[index];
}

std::string SwitchFunctionText(Byte code) {
  const int index = SwitchFunctionIndex(code);
  return index < 0 ? "unknown (" + Hex(code) + ")" : SwitchFunctionNames[index];
}

std::string ReductionText(const ConfigImage& image, int channel, int functionIndex) {
  if (!ChannelUsesReduction(functionIndex)) return "-";
  const Byte stored = image.configuration[ConfigByte::Reduction + channel - 1];
  const int index = ReductionIndex(stored);
  return index < 0 ? "none (" + std::to_string(stored) + ")" : ReductionNames[index];
}

// A key text without the blank the key buttons put in front. Where the window would show a
// blank button, say why: no key at all, or a usage id that has no name.
std::string KeyOf(Byte modifier, Byte usage) {
  const bool named = !InvKeyCodeArray[usage].empty();
  if (!named && usage == 0 && modifier == 0) return "(no key)";
  std::string text =
      KeyText(modifier, named ? wxGetTranslation(InvKeyCodeArray[usage]) : wxString("usage " + Hex(usage)))
          .utf8_string();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string KeyOfSlot(const ConfigImage& image, int slot) { return KeyOf(image.modifier[slot], image.usageId[slot]); }

template <std::size_t N>
void PrintKeys(std::ostream& out, const ConfigImage& image, int channel, int firstColumn,
               const std::array<bool, N>& used, const std::array<const char*, N>& names) {
  bool any = false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!used[i]) continue;
    out << (any ? "   " : "        ") << names[i] << ": "
        << KeyOfSlot(image, KeySlot(firstColumn + static_cast<int>(i), channel));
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
    const int function = Encoder(code);
    std::snprintf(line, sizeof line, "  %2d  %-18s %-10s %-13s %s\n", channel, ChannelFunctionText(code).c_str(),
                  ReductionText(image, channel, function).c_str(),
                  YesNo(GetBit(image, ChannelBit(ConfigByte::PhaseAOnly, channel))).c_str(),
                  YesNo(GetBit(image, ChannelBit(ConfigByte::Overrun, channel))).c_str());
    out << line;
    PrintKeys(out, image, channel, 1, ChannelKeyColumns(function), kChannelColumnNames);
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
    std::snprintf(line, sizeof line, "  %2d  %s\n", input, SwitchFunctionText(code).c_str());
    out << line;
    PrintKeys(out, image, input, kChannelKeyColumns + 1, SwitchKeyColumns(SwitchFunctionIndex(code)),
              kSwitchColumnNames);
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
      inputs += kAutorepeatNames[i];
    }
    if (inputs.empty()) continue;
    out << (any ? ", " : " ") << channel << " (" << inputs << ')';
    any = true;
  }
  out << (any ? "\n" : " none\n");
  out << "  Key set: " << (UsesBoardKeySet(image) ? "the board's default keys for HIDMacros" : "own keys") << '\n'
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
    out << "  " << KeyOf(group.combination.modifier, group.combination.usageId) << ':';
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
