/*
 * Looks at the key assignments of several boards together: which inputs send a combination, which
 * combinations come from more than one board, and which inputs have been tried in a test. A board
 * is known by its index in the cockpit, and an input by that index plus a slot. Searches go board
 * by board and slot by slot, and the texts and the conflict check rely on that order.
 * TestChecklist keeps only ticks, so its callers must pass the same cockpit, in the same order,
 * from Start on.
 */
#include "keys/cockpit.h"

#include <map>

#include "model/board_inputs.h"
#include "model/setting_words.h"
#include "model/status_texts.h"

namespace rvx51 {

namespace {

// Packs a combination into one number for use as a map key: modifier 2 with usage 4 gives 2 * 256
// + 4 = 516. Two combinations stay distinct as long as the usage id is below 256.
int Key(KeyCombination c) { return c.modifier << 8 | c.usageId; }

// "a", "a and b", "a, b and c".
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

std::vector<std::string> InputTexts(const Cockpit& cockpit, const std::vector<CockpitSlot>& inputs) {
  std::vector<std::string> texts;
  texts.reserve(inputs.size());
  for (const CockpitSlot& input : inputs) texts.push_back(BoardInputText(cockpit, input));
  return texts;
}

std::string DefaultKeysNote(const std::string& board) {
  return std::string(status::kPageOneOf) + board + status::kSendsDefaultKeys;
}

}  // namespace

std::string BoardInputText(std::string_view board, std::string_view inputWords) {
  return std::string(board) + ' ' + std::string(inputWords);
}

// `input.board` must be an index into this very cockpit; it is not checked.
std::string BoardInputText(const Cockpit& cockpit, CockpitSlot input) {
  const CockpitBoard& board = cockpit[static_cast<std::size_t>(input.board)];
  return BoardInputText(board.name, NamedSlotText(board.names, input.slot));
}

// The result is ordered by board and then as SlotsSending lists the slots. It is empty when no
// board sends the combination.
std::vector<CockpitSlot> CockpitSenders(const Cockpit& cockpit, KeyCombination combination, GuiBit gui) {
  std::vector<CockpitSlot> senders;
  for (std::size_t board = 0; board < cockpit.size(); ++board)
    for (int slot : SlotsSending(cockpit[board].image, combination, gui))
      senders.push_back({static_cast<int>(board), slot});
  return senders;
}

std::vector<CockpitConflict> CockpitConflicts(const Cockpit& cockpit) {
  // Keyed by the combination; inputs arrive board by board, slot by slot, so each group's
  // first input orders it.
  std::map<int, std::vector<CockpitSlot>> groups;
  // The map sorts by packed number, so this list remembers the order in which combinations were
  // first met, and conflicts are reported in that order.
  std::vector<KeyCombination> order;
  for (std::size_t board = 0; board < cockpit.size(); ++board) {
    for (int slot = 0; slot < kKeySlots; ++slot) {
      if (!SlotInUse(cockpit[board].image, slot)) continue;
      const KeyCombination c = SlotCombination(cockpit[board].image, slot);
      auto& senders = groups[Key(c)];
      if (senders.empty()) order.push_back(c);
      senders.push_back({static_cast<int>(board), slot});
    }
  }
  std::vector<CockpitConflict> conflicts;
  for (const KeyCombination& c : order) {
    const auto& senders = groups[Key(c)];
    // Boards were visited in rising order, so comparing the two ends is enough. Senders on boards
    // 0, 0 and 2 are a conflict; two inputs on board 0 alone are not.
    if (senders.front().board != senders.back().board) conflicts.push_back({c, senders});
  }
  return conflicts;
}

// Gives a heading and one indented line for each conflict, every line ended by a newline, or an
// empty string when there is none, so that callers can test for emptiness.
std::string SameKeysOnSeveralBoards(const Cockpit& cockpit) {
  const std::vector<CockpitConflict> conflicts = CockpitConflicts(cockpit);
  if (conflicts.empty()) return {};
  std::string text = std::string(status::kSameKeysOnSeveralBoards) + '\n';
  for (const CockpitConflict& conflict : conflicts) {
    text += "  " + KeyWords(conflict.combination.modifier, conflict.combination.usageId) + ':';
    const char* separator = " ";
    for (const std::string& input : InputTexts(cockpit, conflict.senders)) {
      text += separator + input;
      separator = ", ";
    }
    text += '\n';
  }
  return text;
}

std::string DefaultKeysNotes(const Cockpit& cockpit) {
  std::string notes;
  for (const CockpitBoard& board : cockpit) {
    if (!UsesBoardKeySet(board.image)) continue;
    if (!notes.empty()) notes += "; ";
    notes += DefaultKeysNote(board.name);
  }
  return notes;
}

// The board being edited is described by `pages`, which may differ from the copy in the cockpit.
// Its other slots are therefore searched in the pages, and the cockpit's entries for `pagesBoard`
// are left out, or they would be listed twice or out of date.
std::string AlsoSentByLine(const Cockpit& cockpit, int pagesBoard, const ConfigImage& pages, int slot,
                           const NamedInputs& pagesNames) {
  if (!SlotInUse(pages, slot)) return {};
  const KeyCombination combination = SlotCombination(pages, slot);
  std::vector<std::string> others;
  for (int s : SlotsSending(pages, combination))
    if (s != slot) others.push_back(NamedSlotText(pagesNames, s));
  for (const CockpitSlot& sender : CockpitSenders(cockpit, combination))
    if (sender.board != pagesBoard) others.push_back(BoardInputText(cockpit, sender));
  return others.empty() ? std::string() : status::kAlsoSentBy + Joined(others);
}

std::string CockpitTestText(const Cockpit& cockpit, const std::vector<CockpitSlot>& senders, const std::string& keyText,
                            bool pagesNotStored) {
  std::string text = senders.empty() ? status::kTestNoBoardSends + keyText
                                     : "Test:" + keyText + status::kTestIsSentBy + Joined(InputTexts(cockpit, senders));
  if (pagesNotStored) text += status::kPagesNotStored;
  const std::string notes = DefaultKeysNotes(cockpit);
  // The note on default keys is added only when no sender was found; with a match the text already
  // says where the key came from.
  if (senders.empty() && !notes.empty()) text += "; " + notes;
  return text;
}

// Begins a new test: earlier ticks are dropped and every slot of every board starts unticked. The
// number of boards is fixed here, and Tick ignores senders beyond it.
void TestChecklist::Start(const Cockpit& cockpit) {
  ticked_.assign(cockpit.size(), std::vector<bool>(kKeySlots, false));
}

// Ticks add up, and repeating one changes nothing. Only the board is checked against the list; the
// slot must lie from 0 to kKeySlots - 1, as it does in results of CockpitConflicts.
void TestChecklist::Tick(const std::vector<CockpitSlot>& senders) {
  for (const CockpitSlot& sender : senders)
    if (sender.board >= 0 && static_cast<std::size_t>(sender.board) < ticked_.size())
      ticked_[static_cast<std::size_t>(sender.board)][static_cast<std::size_t>(sender.slot)] = true;
}

// Board and slot are both checked before the lookup, so before Start, or for a board added since,
// the answer is false.
bool TestChecklist::Ticked(int board, int slot) const {
  return board >= 0 && static_cast<std::size_t>(board) < ticked_.size() && slot >= 0 && slot < kKeySlots &&
         ticked_[static_cast<std::size_t>(board)][static_cast<std::size_t>(slot)];
}

// Counts against the assignments as they are now: a ticked slot no longer in use drops out of both
// numbers. Board "A" with 12 slots in use, 3 of them ticked, gives "A: 3 of 12" and the closing
// words; a board with none in use shows 0 of 0.
std::string TestChecklist::Text(const Cockpit& cockpit) const {
  std::string text;
  for (std::size_t board = 0; board < cockpit.size(); ++board) {
    int inUse = 0, tested = 0;
    for (int slot = 0; slot < kKeySlots; ++slot) {
      if (!SlotInUse(cockpit[board].image, slot)) continue;
      ++inUse;
      if (Ticked(static_cast<int>(board), slot)) ++tested;
    }
    if (!text.empty()) text += "; ";
    text += cockpit[board].name + ": " + std::to_string(tested) + " of " + std::to_string(inUse) + status::kSlotsTested;
  }
  const std::string notes = DefaultKeysNotes(cockpit);
  if (!notes.empty()) text += "; " + notes;
  return text;
}

}  // namespace rvx51
