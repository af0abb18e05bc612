#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/board_inputs.h"

namespace rvx51 {

// The most characters (not bytes) a person's name for an input holds.
constexpr std::size_t kMaxInputNameChars = 40;

// The person's names for a board's 64 inputs ("HDG knob", "Gear lever"), each optional. The
// board keeps none: they travel in configuration files and are kept on this PC per board.
struct NamedInputs {
  std::array<std::string, kBoardInputs> names{};  // by InputIndex; "" for an input without a name

  const std::string& Of(BoardInput input) const { return names[static_cast<std::size_t>(InputIndex(input))]; }
  // Stores what CleanInputName makes of text.
  void Set(BoardInput input, std::string_view text);
  bool Empty() const;
  friend bool operator==(const NamedInputs&, const NamedInputs&) = default;
};

// A text as an input's name: valid UTF-8 only (a byte that begins no character is dropped), no
// control characters nor line or paragraph separators, no non-characters (U+FFFE ...), so only
// characters XML 1.0 holds, at most kMaxInputNameChars characters; a text of blanks alone is no
// name.
std::string CleanInputName(std::string_view text);

// What CleanInputName made of a text, and what it changed on the way.
struct CleanedName {
  std::string name;
  bool dropped = false;  // characters a name cannot hold were left out
  bool cut = false;      // the text was longer than kMaxInputNameChars characters
};
CleanedName CleanInputNameSaying(std::string_view text);

// The element a configuration file keeps an input's name in, inside its group `Configuration`
// after c79: "n3A", "n3B", "n3D" for channel 3's inputs, "n3S" for switch input 3.
std::string NameElement(BoardInput input);
// The input whose name element is `element`; nothing for any other element name.
std::optional<BoardInput> InputOfNameElement(std::string_view element);

// The input of a key slot as texts name it with its name: "HDG knob (channel 3 A UP or ON)",
// or "channel 3 A UP or ON" while the input has no name; the name as ShownName prints it.
std::string NamedSlotText(const NamedInputs& names, int slot);

}  // namespace rvx51
