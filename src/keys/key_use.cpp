/*
 * Finds which slots of a configuration send a combination, and words the answers for status texts
 * and tooltips. Slots are compared through Combination, which brings the modifier bits to one
 * form, and slots not in use are left out of the searches. SharedCombinations groups the slots by
 * combination; AlsoSentByLine takes such groups and words one slot's line, which KeyButtonTooltip
 * can join with the input's name and the column's tooltip. The functions keep no state, so a
 * result holds only for the image it was worked out from.
 */
#include "keys/key_use.h"

#include <map>

#include "model/board_inputs.h"
#include "model/key_tables.h"
#include "model/setting_words.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// The function's own words, "-" as the page shows no function.
std::string FunctionText(const std::string& words) { return words == "-" ? status::kNoFunction : words; }

}  // namespace

// Comparison is plain equality, so a combination to search for should be made here: one built
// directly with a right-hand bit would match no slot.
KeyCombination Combination(Byte modifier, Byte usageId) { return {LeftHandModifier(modifier), usageId}; }

KeyCombination SlotCombination(const ConfigImage& image, int slot) {
  return Combination(image.modifier[slot], image.usageId[slot]);
}

std::vector<int> SlotsSending(const ConfigImage& image, KeyCombination combination, GuiBit gui) {
  std::vector<int> slots;
  for (int slot = 0; slot < kKeySlots; ++slot) {
    if (!SlotInUse(image, slot)) continue;
    KeyCombination held = SlotCombination(image, slot);
    // Only the slot's side loses its GUI bit. A searched combination that has the bit itself
    // matches nothing in this mode.
    if (gui == GuiBit::Ignored) held.modifier &= static_cast<Byte>(~kModGui);
    if (held == combination) slots.push_back(slot);
  }
  return slots;
}

std::vector<SharedCombination> SharedCombinations(const ConfigImage& image) {
  // Keyed by the combination; slots arrive lowest first, so each group's first slot orders it.
  std::map<int, std::vector<int>> groups;
  // The map sorts by modifier and usage, so the order of the lowest slots is kept separately.
  std::vector<int> order;
  for (int slot = 0; slot < kKeySlots; ++slot) {
    if (!SlotInUse(image, slot)) continue;
    const KeyCombination c = SlotCombination(image, slot);
    // The usage fills the low eight bits and the modifier sits above them, so different
    // combinations never share a key: modifier 0x01 with usage 0x3E gives 0x013E.
    auto& slots = groups[c.modifier << 8 | c.usageId];
    if (slots.empty()) order.push_back(slot);
    slots.push_back(slot);
  }
  std::vector<SharedCombination> shared;
  for (int first : order) {
    const KeyCombination c = SlotCombination(image, first);
    const auto& slots = groups[c.modifier << 8 | c.usageId];
    if (slots.size() > 1) shared.push_back({c, slots});
  }
  return shared;
}

std::string JoinedInputNames(const std::vector<int>& slots, const NamedInputs& names) {
  std::string text;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // With three slots, i = 1 adds a comma and i = 2, the last, adds "and"; with two, i = 1 is
    // already the last.
    if (i > 0) text += i + 1 == slots.size() ? " and " : ", ";
    text += NamedSlotText(names, slots[i]);
  }
  return text;
}

std::string AlsoSentByLine(const std::vector<SharedCombination>& shared, int slot, const NamedInputs& names) {
  for (const SharedCombination& group : shared) {
    std::vector<int> others;
    bool member = false;
    for (int s : group.slots) {
      if (s == slot)
        member = true;
      else
        others.push_back(s);
    }
    // A slot has one combination and so belongs to at most one group; the search can end here.
    if (member) return status::kAlsoSentBy + JoinedInputNames(others, names);
  }
  return {};
}

std::string TestStatusText(const ConfigImage& image, const std::vector<int>& slots, const std::string& keyText,
                           const NamedInputs& names) {
  if (!slots.empty()) return status::kTestPrefix + keyText + status::kTestIsSentBy + JoinedInputNames(slots, names);
  // This is reached only without a match: page 1 then sends the board's default keys, so the text
  // speaks for page 2 alone.
  if (UsesBoardKeySet(image)) return status::kTestNoPage2InputSends + keyText + status::kPage1SendsDefaultKeys;
  return status::kTestNoInputSends + keyText;
}

std::string InputUseText(const ConfigImage& image, BoardInput input) {
  const auto& bytes = image.configuration;
  const bool switchInput = input.kind == INPUT_L;
  // This comes before the function is read, since an input used as an LED output has no switch
  // function to tell.
  if (switchInput && bytes[ConfigByte::EnableSwitches] != 1) return status::kLedOutput;
  const std::string function =
      FunctionText(switchInput ? SwitchFunctionWords(bytes[ConfigByte::SwitchFunction + input.channel - 1])
                               : ChannelFunctionWords(bytes[ConfigByte::ChannelFunction + input.channel - 1]));
  if (!switchInput && UsesBoardKeySet(image)) return function + ", " + KeySetWords(true);
  // The input's two key columns, UP or ON first; a slot with no key still shows as "(none)".
  std::vector<std::string> keys;
  // Kind 0 has columns 1 and 2, kind 1 has columns 3 and 4, and so on.
  for (int column = 2 * input.kind + 1; column <= 2 * input.kind + 2; ++column) {
    const int slot = KeySlot(column, input.channel);
    if (ColumnInUse(image, slot)) keys.push_back(SlotKeyWords(image, slot));
  }
  // A function without keys is told as not in use, but no function stands by itself.
  if (keys.empty()) return function == status::kNoFunction ? function : function + status::kInputNotInUse;
  if (keys.size() == 1) return function + status::kUsesKey + keys.front();
  return function + status::kUsesKeys + keys.front() + status::kKeysApart + keys.back();
}

std::string KeyButtonTooltip(const NamedInputs& names, int slot, const std::string& columnTooltip,
                             const std::string& alsoSentBy) {
  std::string tooltip;
  // Empty parts are dropped and the line break goes in only between parts, so the tooltip has no
  // blank lines and stays empty when there is nothing to say.
  const auto addLine = [&tooltip](const std::string& line) {
    if (line.empty()) return;
    if (!tooltip.empty()) tooltip += '\n';
    tooltip += line;
  };
  const std::string& name = names.Of(InputOfSlot(slot));
  if (!name.empty()) addLine(name + status::kNameApart + InputName(slot));
  addLine(columnTooltip);
  addLine(alsoSentBy);
  return tooltip;
}

}  // namespace rvx51
