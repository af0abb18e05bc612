/*
 * Two images are compared in two passes: first setting by setting in the order of Settings(), then
 * byte by byte for bits that no setting covers. The first pass puts each difference into words and
 * falls back to raw numbers where the words do not tell the values apart. The firmware version is
 * kept out of both passes and reported on its own. Input names are not part of an image, so
 * NameDifferences compares them separately.
 */
#include "model/image_diff.h"

#include "model/key_tables.h"
#include "model/setting_table.h"
#include "model/shown_serial.h"

namespace rvx51 {

namespace {

std::string Number(Byte value) { return std::to_string(value); }

bool Differs(const Setting& setting, const ConfigImage& a, const ConfigImage& b) {
  // Left and right Control send the same to a program: they are one combination.
  if (setting.slot >= 0)
    return LeftHandModifier(a.modifier[setting.slot]) != LeftHandModifier(b.modifier[setting.slot]) ||
           a.usageId[setting.slot] != b.usageId[setting.slot];
  // Only the setting's own bits count: 5 and 7 differ in bit 2, so a setting with mask 1 in that
  // byte is unchanged.
  return ((a.configuration[setting.byte] ^ b.configuration[setting.byte]) & setting.mask) != 0;
}

// A setting's words in a difference: "on" and "off" for a flag.
std::string ChangeWords(const Setting& setting, const ConfigImage& image) {
  if (!setting.line->flag) return SettingWords(setting, image);
  return SettingValue(setting, image) == 1 ? "on" : "off";
}

// The bytes behind a setting, for two values whose words are alike ("1:1" for 1 and for 9).
std::string Stored(const Setting& setting, const ConfigImage& image) {
  // A slot of 0 or more marks a key setting, which lives in the modifier and usage arrays; other
  // settings live in a configuration byte.
  if (setting.slot >= 0)
    return "modifier " + Number(image.modifier[setting.slot]) + ", usage " + Number(image.usageId[setting.slot]);
  // The whole byte, not just the masked bits.
  return Number(image.configuration[setting.byte]);
}

// Bits of the configuration array that some setting or the firmware version explains.
std::array<Byte, kConfigurationBytes> ExplainedBits() {
  std::array<Byte, kConfigurationBytes> explained{};
  // Several settings may share a byte, so their masks are combined with OR.
  for (const Setting& setting : Settings())
    if (setting.slot < 0) explained[setting.byte] |= setting.mask;
  // Marked as fully explained so that a version change does not also appear as a byte difference.
  explained[ConfigByte::FirmwareHigh] = explained[ConfigByte::FirmwareLow] = 0xFF;
  return explained;
}

std::string NameWords(const std::string& name) { return name.empty() ? "(none)" : ShownName(name); }

}  // namespace

ImageComparison CompareImages(const ConfigImage& from, const ConfigImage& to) {
  // Built on the first call and reused by later ones.
  static const std::array<Byte, kConfigurationBytes> explained = ExplainedBits();
  ImageComparison result;
  for (const Setting& setting : Settings()) {
    if (!Differs(setting, from, to)) continue;
    std::string before = ChangeWords(setting, from);
    std::string after = ChangeWords(setting, to);
    if (before == after) {
      before += " (" + Stored(setting, from) + ")";
      after += " (" + Stored(setting, to) + ")";
    }
    std::string line = setting.name + ": ";
    // The unit follows the new value only, after any stored bytes in brackets.
    line.append(before).append(" -> ").append(after).append(setting.line->unit);
    // A key neither image sends.
    if (setting.slot >= 0 && !SettingInUse(setting, from) && !SettingInUse(setting, to)) line += " (not in use)";
    if (setting.slot >= 0) ++result.keys;
    result.differences.push_back(std::move(line));
  }
  // With explained bits 0x0F, a change of 0x03 is skipped here, while 0x13 is listed because bit
  // 0x10 belongs to no setting. Such a byte can also have a setting's line above, and its numbers
  // show the full byte.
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

std::vector<std::string> NameDifferences(const NamedInputs& from, const NamedInputs& to) {
  std::vector<std::string> lines;
  for (const BoardInput input : InputsInPageOrder()) {
    if (from.Of(input) == to.Of(input)) continue;
    lines.push_back(InputWords(input) + " name: " + NameWords(from.Of(input)) + " -> " + NameWords(to.Of(input)));
  }
  return lines;
}

}  // namespace rvx51
