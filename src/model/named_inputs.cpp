#include "model/named_inputs.h"

#include <algorithm>

#include "model/shown_serial.h"

namespace rvx51 {

namespace {

// The file's letter of each input; a switch input is S there, as "Switch" heads its field.
constexpr std::array<char, kInputsPerChannel> kElementLetters{'A', 'B', 'D', 'S'};

// Control characters, and the two separators that end a line: a name stays on its one line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// The non-characters (U+FDD0..U+FDEF and the last two of every plane): XML 1.0 refuses U+FFFE
// and U+FFFF, and a parser may refuse the others, so a file holding one could not be read back.
bool IsNonCharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

}  // namespace

void NamedInputs::Set(BoardInput input, std::string_view text) {
  names[static_cast<std::size_t>(InputIndex(input))] = CleanInputName(text);
}

bool NamedInputs::Empty() const {
  return std::all_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); });
}

std::string CleanInputName(std::string_view text) { return CleanInputNameSaying(text).name; }

CleanedName CleanInputNameSaying(std::string_view text) {
  CleanedName cleaned;
  std::size_t characters = 0;
  bool blank = true;
  for (std::size_t at = 0; at < text.size();) {
    const SerialCharacter c = NextSerialCharacter(text, at);
    const std::string_view bytes = text.substr(at, c.bytes);
    at += c.bytes;
    if (IsControl(c.code) || IsNonCharacter(c.code) || !IsUtf8(bytes)) {
      cleaned.dropped = true;
      continue;
    }
    if (characters == kMaxInputNameChars) {
      cleaned.cut = true;
      break;
    }
    cleaned.name += bytes;
    ++characters;
    if (c.code != U' ') blank = false;
  }
  if (blank) cleaned.name.clear();
  return cleaned;
}

std::string NameElement(BoardInput input) {
  return 'n' + std::to_string(input.channel) + kElementLetters[static_cast<std::size_t>(input.kind)];
}

std::optional<BoardInput> InputOfNameElement(std::string_view element) {
  // n, a channel 1..16 without a leading zero, a letter.
  if (element.size() < 3 || element.size() > 4 || element.front() != 'n') return std::nullopt;
  const std::string_view number = element.substr(1, element.size() - 2);
  if (number.front() == '0' || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int channel = std::stoi(std::string(number));
  const auto letter = std::find(kElementLetters.begin(), kElementLetters.end(), element.back());
  if (channel < 1 || channel > kChannels || letter == kElementLetters.end()) return std::nullopt;
  return BoardInput{channel, static_cast<AutorepeatInput>(letter - kElementLetters.begin())};
}

std::string NamedSlotText(const NamedInputs& names, int slot) {
  std::string input = InputName(slot);
  if (slot < 0 || slot >= kKeySlots) return input;
  const std::string& name = names.Of(InputOfSlot(slot));
  if (name.empty()) return input;
  return ShownName(name) + " (" + input + ")";
}

}  // namespace rvx51
