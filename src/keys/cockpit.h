#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keys/key_use.h"
#include "model/config_image.h"
#include "model/named_inputs.h"

namespace rvx51 {

// One board of a cockpit: the name it is shown by (its serial as the board list shows it, or
// the file it came from), the image it holds and the names of its inputs.
struct CockpitBoard {
  std::string name;
  ConfigImage image;
  NamedInputs names = {};
};
// Every board read, in the order of the board list: what the whole panel sends.
using Cockpit = std::vector<CockpitBoard>;

// An input of a cockpit: the board's place in the cockpit and the key slot on it.
struct CockpitSlot {
  int board;
  int slot;
  friend bool operator==(const CockpitSlot&, const CockpitSlot&) = default;
};

// An input of a board as the cockpit names it, from the board's shown name and the input's
// words: "PEDESTAL channel 3 A UP or ON", "PEDESTAL HDG knob (channel 3 A UP or ON)" for a
// named input (see NamedSlotText). Every text naming a board's input is made here.
std::string BoardInputText(std::string_view board, std::string_view inputWords);
std::string BoardInputText(const Cockpit& cockpit, CockpitSlot input);

// The slots in use on every board that send a combination, board by board, lowest slot first.
std::vector<CockpitSlot> CockpitSenders(const Cockpit& cockpit, KeyCombination combination,
                                        GuiBit gui = GuiBit::Counts);

// A combination that more than one board sends, and every input that sends it.
struct CockpitConflict {
  KeyCombination combination;
  std::vector<CockpitSlot> senders;
};
// Every combination sent by two boards or more, ordered by the first board and slot sending it.
// Inputs of one board that share a combination are no conflict across boards.
std::vector<CockpitConflict> CockpitConflicts(const Cockpit& cockpit);

// "Same keys on several boards:" and a line per conflict ("  ctl+F5: PEDESTAL channel 3 A UP
// or ON, OVERHEAD channel 5 D ON"); empty when there is none.
std::string SameKeysOnSeveralBoards(const Cockpit& cockpit);

// "page 1 of OVERHEAD sends the board's default keys", one per board with a non-zero key-set
// flag, joined by "; ": its page 1 is neither tested nor checked. Empty when no board has it.
std::string DefaultKeysNotes(const Cockpit& cockpit);

// The tooltip line of a slot of the pages whose combination other inputs send: those of the
// pages' own board (pagesBoard, -1 for none: its slots in the cockpit stand for the pages)
// and those of every other board read, "Also sent by channel 7 B UP or ON and OVERHEAD channel
// 5 D ON"; empty when none does. The pages' own inputs are named by pagesNames.
std::string AlsoSentByLine(const Cockpit& cockpit, int pagesBoard, const ConfigImage& pages, int slot,
                           const NamedInputs& pagesNames = {});

// The status text for a combination pressed while testing the inputs of a cockpit. keyText is
// the key button's text, leading blank included; pagesNotStored adds that the selected board
// sends what it holds, not what the pages show.
std::string CockpitTestText(const Cockpit& cockpit, const std::vector<CockpitSlot>& senders, const std::string& keyText,
                            bool pagesNotStored);

// Which key slots of each board of a cockpit sent their combination while testing.
class TestChecklist {
 public:
  // Empty for every board of the cockpit.
  void Start(const Cockpit& cockpit);
  void Tick(const std::vector<CockpitSlot>& senders);
  bool Ticked(int board, int slot) const;
  // "PEDESTAL: 23 of 41 key slots in use tested; OVERHEAD: 0 of 12 key slots in use tested",
  // then the boards whose page 1 sends the default keys.
  std::string Text(const Cockpit& cockpit) const;

 private:
  std::vector<std::vector<bool>> ticked_;
};

}  // namespace rvx51
