#include "model/image_diff.h"

#include <functional>

#include "keys/key_use.h"
#include "model/input_names.h"
#include "model/setting_words.h"

namespace rvx51 {

namespace {

// The bits of the configuration array one setting is kept in.
struct Bits {
  int byte;
  Byte mask;
};

// One setting as the pages show it: its name, its words in an image, where it is kept.
struct Setting {
  std::string name;
  std::function<std::string(const ConfigImage&)> words;
  std::vector<Bits> bits;
  int slot = -1;  // a key slot's modifier and usage id, when the setting is a key
  std::string unit;
};

std::string OnOff(bool on) { return on ? "on" : "off"; }

Setting ByteSetting(std::string name, int byte, std::function<std::string(Byte)> words, std::string unit = {}) {
  return {std::move(name),
          [byte, words](const ConfigImage& image) { return words(image.configuration[byte]); },
          {{byte, 0xFF}},
          -1,
          std::move(unit)};
}

Setting BitSetting(std::string name, BitRef bit) {
  return {std::move(name),
          [bit](const ConfigImage& image) { return OnOff(GetBit(image, bit)); },
          {{bit.byte, static_cast<Byte>(1u << bit.bit)}},
          -1,
          {}};
}

Setting KeySetting(int slot) {
  return {InputName(slot), [slot](const ConfigImage& image) { return SlotKeyWords(image, slot); }, {}, slot, {}};
}

std::string Number(Byte value) { return std::to_string(value); }

// Every setting, in the order the pages show them.
std::vector<Setting> Settings() {
  std::vector<Setting> settings;
  for (int channel = 1; channel <= kChannels; ++channel) {
    const std::string name = "channel " + std::to_string(channel);
    settings.push_back(
        ByteSetting(name + " function", ConfigByte::ChannelFunction + channel - 1, ChannelFunctionWords));
    settings.push_back(ByteSetting(name + " reduction", ConfigByte::Reduction + channel - 1, ReductionWords));
    settings.push_back(BitSetting(name + " Phase A Only", ChannelBit(ConfigByte::PhaseAOnly, channel)));
    settings.push_back(BitSetting(name + " Overrun On", ChannelBit(ConfigByte::Overrun, channel)));
    for (int column = 1; column <= kChannelKeyColumns; ++column)
      settings.push_back(KeySetting(KeySlot(column, channel)));
  }
  settings.push_back(ByteSetting("Enable Switches", ConfigByte::EnableSwitches,
                                 [](Byte value) { return value == 1 ? std::string("on") : "off"; }));
  for (int input = 1; input <= kChannels; ++input) {
    settings.push_back(ByteSetting("switch " + std::to_string(input) + " function",
                                   ConfigByte::SwitchFunction + input - 1, SwitchFunctionWords));
    for (int column = kChannelKeyColumns + 1; column <= kKeyColumns; ++column)
      settings.push_back(KeySetting(KeySlot(column, input)));
  }
  settings.push_back(ByteSetting("keystroke length", ConfigByte::KeystrokeLength, Number, " ms"));
  settings.push_back(ByteSetting("keystroke pause", ConfigByte::KeystrokePause, Number, " ms"));
  settings.push_back(ByteSetting("autorepeat rate", ConfigByte::AutorepeatRate, Number, " per second"));
  for (int channel = 1; channel <= kChannels; ++channel)
    for (const AutorepeatInput input : {INPUT_A, INPUT_B, INPUT_D, INPUT_L})
      settings.push_back(BitSetting("autorepeat channel " + std::to_string(channel) + " " + AutorepeatInputName(input),
                                    AutorepeatBit(channel, input)));
  settings.push_back({"key set",
                      [](const ConfigImage& image) { return KeySetWords(UsesBoardKeySet(image)); },
                      {{ConfigByte::KeySetFlag, 0xFF}},
                      -1,
                      {}});
  return settings;
}

bool Differs(const Setting& setting, const ConfigImage& a, const ConfigImage& b) {
  if (setting.slot >= 0)
    return a.modifier[setting.slot] != b.modifier[setting.slot] || a.usageId[setting.slot] != b.usageId[setting.slot];
  for (const Bits& bits : setting.bits)
    if ((a.configuration[bits.byte] ^ b.configuration[bits.byte]) & bits.mask) return true;
  return false;
}

// The bytes behind a setting, for two values whose words are alike ("1:1" for 1 and for 9).
std::string Stored(const Setting& setting, const ConfigImage& image) {
  if (setting.slot >= 0)
    return "modifier " + Number(image.modifier[setting.slot]) + ", usage " + Number(image.usageId[setting.slot]);
  std::string text;
  for (const Bits& bits : setting.bits) text += (text.empty() ? "" : ", ") + Number(image.configuration[bits.byte]);
  return text;
}

// Bits of the configuration array that some setting or the firmware version explains.
std::array<Byte, kConfigurationBytes> ExplainedBits(const std::vector<Setting>& settings) {
  std::array<Byte, kConfigurationBytes> explained{};
  for (const Setting& setting : settings)
    for (const Bits& bits : setting.bits) explained[bits.byte] |= bits.mask;
  explained[ConfigByte::FirmwareHigh] = explained[ConfigByte::FirmwareLow] = 0xFF;
  return explained;
}

}  // namespace

ImageComparison CompareImages(const ConfigImage& from, const ConfigImage& to) {
  static const std::vector<Setting> settings = Settings();
  static const std::array<Byte, kConfigurationBytes> explained = ExplainedBits(settings);
  ImageComparison result;
  for (const Setting& setting : settings) {
    if (!Differs(setting, from, to)) continue;
    std::string before = setting.words(from);
    std::string after = setting.words(to);
    if (before == after) {
      before += " (" + Stored(setting, from) + ")";
      after += " (" + Stored(setting, to) + ")";
    }
    std::string line = setting.name + ": " + before + " -> " + after + setting.unit;
    if (setting.slot >= 0 && !SlotInUse(from, setting.slot) && !SlotInUse(to, setting.slot)) line += " (not in use)";
    result.differences.push_back(std::move(line));
  }
  for (int byte = 0; byte < kConfigurationBytes; ++byte) {
    if (((from.configuration[byte] ^ to.configuration[byte]) & ~explained[byte]) == 0) continue;
    result.differences.push_back("Configuration byte " + std::to_string(byte) + ": " +
                                 Number(from.configuration[byte]) + " -> " + Number(to.configuration[byte]));
  }
  if (from.configuration[ConfigByte::FirmwareHigh] != to.configuration[ConfigByte::FirmwareHigh] ||
      from.configuration[ConfigByte::FirmwareLow] != to.configuration[ConfigByte::FirmwareLow])
    result.firmware = "firmware version: " + FirmwareText(from) + " -> " + FirmwareText(to);
  return result;
}

}  // namespace rvx51
