/*
 * Several boards are modelled as a Cockpit, and the functions that report on it are checked: which
 * combinations more than one board sends, which slots send a given combination, and how far a
 * checklist of key slots has come. Each test builds its boards with Board from a few keys, hands
 * them over and compares whole texts, so wording, order and punctuation all count. A CockpitSlot
 * joins a board's position in the Cockpit with a slot index. The checklist has to be started on a
 * cockpit before ticks are counted for it.
 */
#include "keys/cockpit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board_inputs.h"
#include "support/test_images.h"

namespace rvx51 {
namespace {

// Slots below: channel 3 A UP or ON = 2, channel 5 D ON = 68, channel 7 B UP or ON = 38,
// switch 2 UP or ON = 97.
constexpr int kCh3AUp = 2, kCh5DOn = 68, kCh7BUp = 38, kSwitch2Up = 97;

using test::KeyAt;

// A board of PanelImage's with these keys.
CockpitBoard Board(const char* name, const std::vector<KeyAt>& keys, Byte keySetFlag = 0, Byte enableSwitches = 1) {
  // With keySetFlag 1 the board sends its default keys for page 1 (slots 0 to 95) and the keys
  // given there do not count. With enableSwitches 0 nothing on page 2 (slots 96 to 127) is sent.
  return {name, test::PanelImage(keys, keySetFlag, enableSwitches)};
}

// USB HID keyboard usage IDs. The byte before them in a key is the HID modifier byte: 0x01 is left
// Control, 0x10 right Control, 0x02 left Shift.
constexpr Byte kF5 = 0x3E, kF6 = 0x3F, kQ = 0x14;

// One cockpit and the exact texts expected for it. An empty sameKeys also requires that
// CockpitConflicts finds nothing.
struct CockpitCase {
  const char* what;
  Cockpit cockpit;
  std::string sameKeys;  // SameKeysOnSeveralBoards
  std::string notes;     // DefaultKeysNotes
};

std::vector<CockpitCase> Cases() {
  // In the two key-set rows OVERHEAD has flag 1. The first stores ctl+F5 in its slot 68, which
  // PEDESTAL also sends from slot 2, yet no conflict is expected there; F6 in slot 97 lies on page
  // 2 and is still compared.
  return {
      {"one board alone never conflicts, even with itself",
       {Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}, {kCh7BUp, 0x01, kF5}})},
       "",
       ""},
      {"different keys on each board",
       {Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x00, kF5}})},
       "",
       ""},
      {"two boards send ctl+F5",
       {Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}})},
       "Same keys on several boards:\n  ctl+F5: PEDESTAL channel 3 A UP or ON, OVERHEAD channel 5 D ON\n",
       ""},
      {"the right-hand Control is the same combination",
       {Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x10, kF5}})},
       "Same keys on several boards:\n  ctl+F5: PEDESTAL channel 3 A UP or ON, OVERHEAD channel 5 D ON\n",
       ""},
      {"every input of every board that sends it, in board order",
       {Board("PEDESTAL", {{kCh3AUp, 0x00, kF6}, {kCh7BUp, 0x00, kF6}}), Board("OVERHEAD", {{kCh5DOn, 0x02, kQ}}),
        Board("GLARESHIELD", {{kSwitch2Up, 0x02, kQ}, {kCh3AUp, 0x00, kF6}})},
       "Same keys on several boards:\n"
       "  F6: PEDESTAL channel 3 A UP or ON, PEDESTAL channel 7 B UP or ON, GLARESHIELD channel 3 A UP or ON\n"
       "  shft+Q: OVERHEAD channel 5 D ON, GLARESHIELD switch 2 UP or ON\n",
       ""},
      {"a column the channel's function does not use sends nothing",
       [] {
         // Both boards would clash on ctl+F5. Offset 4 is channel 5 (channel - 1), and as a single
         // encoder it leaves column D unused, so slot 68 stays silent although its key is still
         // stored.
         Cockpit c{Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}})};
         c[1].image.configuration[ConfigByte::ChannelFunction + 4] = 0x01;  // single encoder: A only
         return c;
       }(),
       "", ""},
      {"page 1 of a board with the default key set is not checked, its page 2 is",
       {Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}}),
        Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}, {kSwitch2Up, 0x00, kF6}}, 1)},
       "Same keys on several boards:\n  F6: PEDESTAL switch 2 UP or ON, OVERHEAD switch 2 UP or ON\n",
       "page 1 of OVERHEAD sends the board's default keys"},
      {"page 2 without Enable Switches sends nothing",
       {Board("PEDESTAL", {{kSwitch2Up, 0x00, kF6}}), Board("OVERHEAD", {{kSwitch2Up, 0x00, kF6}}, 1, 0)},
       "",
       "page 1 of OVERHEAD sends the board's default keys"},
      {"no board at all", {}, "", ""},
  };
}

TEST(Cockpit, ConflictsAcrossBoards) {
  for (const CockpitCase& c : Cases()) {
    EXPECT_EQ(SameKeysOnSeveralBoards(c.cockpit), c.sameKeys) << c.what;
    EXPECT_EQ(DefaultKeysNotes(c.cockpit), c.notes) << c.what;
    // The list of conflicts and the text must agree: one is empty exactly when the other is.
    EXPECT_EQ(CockpitConflicts(c.cockpit).empty(), c.sameKeys.empty()) << c.what;
  }
}

TEST(Cockpit, InputTextsNameTheBoardThenTheInput) {
  EXPECT_EQ(InputName(kCh3AUp), "channel 3 A UP or ON");
  EXPECT_EQ(BoardInputText("PEDESTAL", InputName(kCh3AUp)), "PEDESTAL channel 3 A UP or ON");
  const Cockpit cockpit{Board("PEDESTAL", {}), Board("OVERHEAD", {})};
  // The slot form takes the board's position first, counted from 0, so {1, 68} is the second
  // board.
  EXPECT_EQ(BoardInputText(cockpit, {1, kCh5DOn}), "OVERHEAD channel 5 D ON");
}

TEST(Cockpit, TestTextNamesEveryBoardThatSends) {
  const Cockpit cockpit{Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}}, 1),
                        Board("GLARESHIELD", {{kCh7BUp, 0x01, kF5}})};
  const KeyCombination ctlF5 = Combination(0x01, kF5);
  // Positions are those in the cockpit, not in the result: GLARESHIELD stays 2 although board 1
  // adds no sender.
  const std::vector<CockpitSlot> senders = CockpitSenders(cockpit, ctlF5);
  EXPECT_EQ(senders, (std::vector<CockpitSlot>{{0, kCh3AUp}, {2, kCh7BUp}})) << "OVERHEAD's page 1 is not its own";
  // The note on OVERHEAD's default keys is expected only in the row without senders, where it may
  // explain the silence. With a sender found it is left out, though the cockpit is the same.
  const struct {
    std::vector<CockpitSlot> senders;
    bool notStored;
    const char* text;
  } cases[] = {
      {{{0, kCh3AUp}}, false, "Test: ctl+F5 is sent by PEDESTAL channel 3 A UP or ON"},
      {senders, false, "Test: ctl+F5 is sent by PEDESTAL channel 3 A UP or ON and GLARESHIELD channel 7 B UP or ON"},
      {{{0, kCh3AUp}},
       true,
       "Test: ctl+F5 is sent by PEDESTAL channel 3 A UP or ON (the pages are not stored yet: the board sends what it "
       "holds)"},
      {{}, false, "Test: no board sends ctl+F5; page 1 of OVERHEAD sends the board's default keys"},
  };
  // The key text is passed with its leading space, and the expected texts have just one space
  // after "Test:".
  for (const auto& c : cases) EXPECT_EQ(CockpitTestText(cockpit, c.senders, " ctl+F5", c.notStored), c.text);
  EXPECT_EQ(CockpitTestText({Board("PEDESTAL", {})}, {}, " F6", false), "Test: no board sends F6");
}

TEST(Cockpit, AlsoSentByCountsThePagesAndEveryOtherBoard) {
  const Cockpit cockpit{Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}}), Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}})};
  // The pages stand for PEDESTAL, with a second ctl+F5 not stored yet: PEDESTAL's read image is not counted.
  ConfigImage pages = cockpit[0].image;
  // Only the copy gets the second key; cockpit[0].image still has nothing in slot 38. That
  // difference shows which of the two images was searched.
  pages.modifier[kCh7BUp] = 0x01;
  pages.usageId[kCh7BUp] = kF5;
  // The slot asked about is left out of the answer. Slots of the pages appear without a board
  // name, those of other boards with theirs.
  EXPECT_EQ(AlsoSentByLine(cockpit, 0, pages, kCh3AUp),
            "Also sent by channel 7 B UP or ON and OVERHEAD channel 5 D ON");
  EXPECT_EQ(AlsoSentByLine(cockpit, 0, cockpit[0].image, kCh3AUp), "Also sent by OVERHEAD channel 5 D ON");
  // With -1 the pages belong to no board, so PEDESTAL's own slot 2 is listed as well.
  EXPECT_EQ(AlsoSentByLine(cockpit, -1, cockpit[0].image, kCh3AUp),
            "Also sent by PEDESTAL channel 3 A UP or ON and OVERHEAD channel 5 D ON")
      << "pages of no board read compare with every board";
  EXPECT_EQ(AlsoSentByLine(cockpit, 0, cockpit[0].image, kCh5DOn), "") << "a slot not in use";
  EXPECT_EQ(AlsoSentByLine({}, -1, pages, kCh3AUp), "Also sent by channel 7 B UP or ON") << "no board read";
}

TEST(Cockpit, ChecklistCountsTheSlotsInUseOfEachBoard) {
  const Cockpit cockpit{Board("PEDESTAL", {{kCh3AUp, 0x01, kF5}, {kCh7BUp, 0x00, kF6}, {kSwitch2Up, 0x00, kQ}}),
                        Board("OVERHEAD", {{kCh5DOn, 0x01, kF5}, {kSwitch2Up, 0x01, kF5}}, 1)};
  TestChecklist checklist;
  // Start fixes what is to be counted: OVERHEAD holds two keys, but slot 68 lies on its default
  // page 1, so only slot 97 counts.
  checklist.Start(cockpit);
  EXPECT_EQ(checklist.Text(cockpit),
            "PEDESTAL: 0 of 3 key slots in use tested; OVERHEAD: 0 of 1 key slots in use tested; page 1 of OVERHEAD "
            "sends the board's default keys");
  // One combination can tick several slots: ctl+F5 comes from PEDESTAL slot 2 and OVERHEAD slot
  // 97, which gives 1 of 3 and 1 of 1.
  checklist.Tick(CockpitSenders(cockpit, Combination(0x01, kF5)));
  checklist.Tick(CockpitSenders(cockpit, Combination(0x01, kF5)));  // twice is once
  EXPECT_TRUE(checklist.Ticked(0, kCh3AUp));
  EXPECT_TRUE(checklist.Ticked(1, kSwitch2Up));
  EXPECT_FALSE(checklist.Ticked(1, kCh5DOn)) << "page 1 of the default key set is never tested";
  EXPECT_FALSE(checklist.Ticked(0, kCh7BUp));
  EXPECT_EQ(checklist.Text(cockpit),
            "PEDESTAL: 1 of 3 key slots in use tested; OVERHEAD: 1 of 1 key slots in use tested; page 1 of OVERHEAD "
            "sends the board's default keys");
  checklist.Start(cockpit);
  EXPECT_FALSE(checklist.Ticked(0, kCh3AUp)) << "a new test starts clean";
  // The cockpit has two boards, so position 5 is out of range and must simply answer false.
  EXPECT_FALSE(checklist.Ticked(5, kCh3AUp)) << "a board not read";
}

}  // namespace
}  // namespace rvx51
