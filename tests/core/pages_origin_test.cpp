/*
 * Pins down what is said and allowed depending on where the pages came from: nothing, a board or a
 * file. A BoardRef holds a device path, an optional full serial and the name shown; a PagesOrigin
 * stands for a board or a file, or for nothing when built by default. The free functions weigh an
 * origin against a target board and answer with a text, an optional question or a yes or no. The
 * boards below are constants shared by the tests.
 */
#include "model/pages_origin.h"

#include <gtest/gtest.h>

namespace rvx51 {
namespace {

const BoardRef kPedestal{"/dev/hidraw1", "PEDESTAL", "PEDESTAL"};
const BoardRef kOverhead{"/dev/hidraw2", "OVERHEAD", "OVERHEAD"};
// The two bare boards show the same name and have no serial, so the path is what tells them apart.
const BoardRef kBare1{"/dev/hidraw3", std::nullopt, "(no serial)"};
const BoardRef kBare2{"/dev/hidraw4", std::nullopt, "(no serial)"};
// Serials alike in the 15 characters the list shows.
const BoardRef kLong1{"/dev/hidraw5", "COCKPIT-PANEL-0041", "COCKPIT-PANEL-0"};
const BoardRef kLong2{"/dev/hidraw6", "COCKPIT-PANEL-0042", "COCKPIT-PANEL-0"};

TEST(BoardRef, TheSameBoardIsTheSamePathAndTheSameFullSerial) {
  // Path and serial are both needed: a node can pass to another board, and a board can lack a
  // serial. A missing serial and an empty one differ, even when both show as (no serial).
  const struct {
    const char* what;
    BoardRef a, b;
    bool same;
  } cases[] = {
      {"itself", kPedestal, kPedestal, true},
      {"the name is only how it is shown", kPedestal, {"/dev/hidraw1", "PEDESTAL", "renamed"}, true},
      {"two boards without a serial", kBare1, kBare2, false},
      {"serials alike in what the list shows", kLong1, kLong2, false},
      {"another board at the same node", kPedestal, {"/dev/hidraw1", "OVERHEAD", "OVERHEAD"}, false},
      {"an empty serial is not none", kBare1, {"/dev/hidraw3", "", "(no serial)"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameBoard(c.a, c.b), c.same) << c.what;
    // An origin made from a board must compare as the board does, so a new display name alone does
    // not make it another origin.
    EXPECT_EQ(PagesOrigin::Board(c.a) == PagesOrigin::Board(c.b), c.same) << c.what;
  }
}

TEST(PagesOrigin, KindsAreNeverEqual) {
  // A file is known by its full path; the second argument is the name shown, which two different
  // files may share.
  const PagesOrigin file = PagesOrigin::File("/home/me/panel.xml", "panel.xml");
  EXPECT_EQ(PagesOrigin(), PagesOrigin());
  EXPECT_EQ(file, PagesOrigin::File("/home/me/panel.xml", "panel.xml"));
  EXPECT_NE(file, PagesOrigin::File("/home/me/other/panel.xml", "panel.xml")) << "the same name in another folder";
  EXPECT_NE(file, PagesOrigin());
  // A board whose path is the file's (a board simulated by that file) is still not the file.
  EXPECT_NE(file, PagesOrigin::Board({"/home/me/panel.xml", std::nullopt, "panel.xml"}));
}

// What choosing a board says, and what a Store to it asks, for each origin of the pages.
TEST(PagesOrigin, ChoosingABoardAndStoringToIt) {
  // When two boards show the same name, the path is added to each: (no serial) at /dev/hidraw4
  // against (no serial) at /dev/hidraw3. A file and a board sharing the name OVERHEAD get no such
  // addition.
  const struct {
    const char* what;
    PagesOrigin origin;
    BoardRef chosen;
    std::string chosenText;
    // Empty when there is nothing to ask: no origin, the same board, a file with no board
    // recorded, or a file recorded for the target. A record of PEDESTAL cannot match a board
    // without a serial, so that Store asks.
    std::optional<std::string> question;
  } cases[] = {
      {"read from another board", PagesOrigin::Board(kPedestal), kOverhead,
       "OVERHEAD selected: the pages still show PEDESTAL; Fetch reads OVERHEAD",
       "Store the configuration read from PEDESTAL to OVERHEAD? OVERHEAD's configuration is backed up first."},
      {"loaded from a file", PagesOrigin::File("/home/me/panel.xml", "panel.xml"), kOverhead,
       "OVERHEAD selected: the pages still show panel.xml; Fetch reads OVERHEAD", std::nullopt},
      {"read from nothing", PagesOrigin(), kOverhead, "OVERHEAD selected; Fetch reads it", std::nullopt},
      {"read from the board chosen", PagesOrigin::Board(kPedestal), kPedestal, "PEDESTAL selected: the pages show it",
       std::nullopt},
      {"two boards without a serial", PagesOrigin::Board(kBare1), kBare2,
       "(no serial) at /dev/hidraw4 selected: the pages still show (no serial) at /dev/hidraw3; Fetch reads (no "
       "serial) at /dev/hidraw4",
       "Store the configuration read from (no serial) at /dev/hidraw3 to (no serial) at /dev/hidraw4? (no serial) at "
       "/dev/hidraw4's configuration is backed up first."},
      {"serials listed alike", PagesOrigin::Board(kLong2), kLong1,
       "COCKPIT-PANEL-0 at /dev/hidraw5 selected: the pages still show COCKPIT-PANEL-0 at /dev/hidraw6; Fetch reads "
       "COCKPIT-PANEL-0 at /dev/hidraw5",
       "Store the configuration read from COCKPIT-PANEL-0 at /dev/hidraw6 to COCKPIT-PANEL-0 at /dev/hidraw5? "
       "COCKPIT-PANEL-0 at /dev/hidraw5's configuration is backed up first."},
      {"a file named as the board", PagesOrigin::File("/tmp/OVERHEAD", "OVERHEAD"), kOverhead,
       "OVERHEAD selected: the pages still show OVERHEAD; Fetch reads OVERHEAD", std::nullopt},
      {"a file of another board",
       PagesOrigin::File("/sets/C172-GLARESHIELD.xml", "C172-GLARESHIELD.xml", "GLARESHIELD"), kPedestal,
       "PEDESTAL selected: the pages still show C172-GLARESHIELD.xml; Fetch reads PEDESTAL",
       "Store the configuration of GLARESHIELD (C172-GLARESHIELD.xml) to PEDESTAL? PEDESTAL's configuration is backed "
       "up first."},
      {"a file of the board chosen", PagesOrigin::File("/sets/PEDESTAL.xml", "PEDESTAL.xml", "PEDESTAL"), kPedestal,
       "PEDESTAL selected: the pages still show PEDESTAL.xml; Fetch reads PEDESTAL", std::nullopt},
      {"a file of a board to one without a serial", PagesOrigin::File("/sets/P.xml", "P.xml", "PEDESTAL"), kBare1,
       "(no serial) selected: the pages still show P.xml; Fetch reads (no serial)",
       "Store the configuration of PEDESTAL (P.xml) to (no serial)? (no serial)'s configuration is backed up first."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChosenBoardText(c.origin, c.chosen), c.chosenText);
    EXPECT_EQ(StoreQuestion(c.origin, c.chosen), c.question);
  }
}

// Names that came from one board's kept names go to that board, or to another once the person
// said so in the Store's question, which then says they go; a file's names go anywhere.
TEST(PagesOrigin, ABoardsNamesGoToAnotherBoardOnlyWhenConfirmed) {
  const PagesOrigin fetched = PagesOrigin::Board(kPedestal);
  // The last argument is the origin before the load. This file brings no names, so those on the
  // pages are still PEDESTAL's and stay tied to it, although the pages now come from plain.xml.
  const PagesOrigin loadedWithout = PagesOrigin::File("/home/me/plain.xml", "plain.xml", std::nullopt, &fetched);
  // With no earlier origin passed, the names count as the file's own and NamesBoard is empty.
  const PagesOrigin loadedWith = PagesOrigin::File("/home/me/named.xml", "named.xml");
  const struct {
    const char* what;
    PagesOrigin origin;
    BoardRef target;
    // Matters when the names belong to a board other than the target: unconfirmed, PEDESTAL's
    // names stay behind on a Store to OVERHEAD.
    bool confirmed;
    bool namesGo;
  } cases[] = {
      {"fetched, stored back", fetched, kPedestal, false, true},
      {"fetched, stored to another board, confirmed", fetched, kOverhead, true, true},
      {"a file without names loaded over them", loadedWithout, kOverhead, false, false},
      {"... stored back to the board they came from", loadedWithout, kPedestal, false, true},
      {"a file with names", loadedWith, kOverhead, false, true},
      {"nothing read", PagesOrigin(), kOverhead, false, true},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesGoWithStore(c.origin, c.target, c.confirmed), c.namesGo) << c.what;
  EXPECT_EQ(loadedWithout.NamesBoard()->name, "PEDESTAL");
  EXPECT_FALSE(loadedWith.NamesBoard());
  // Path, shown name and record are equal here; the board the names came from is the one
  // difference, so equality has to include it.
  EXPECT_NE(loadedWithout, PagesOrigin::File("/home/me/plain.xml", "plain.xml")) << "undo tells them apart";
  // The third argument adds the sentence about the names; the rest of the question is the same
  // either way.
  EXPECT_EQ(StoreQuestion(fetched, kOverhead, true),
            "Store the configuration read from PEDESTAL to OVERHEAD? OVERHEAD's configuration is backed up first. "
            "The input names of PEDESTAL replace those kept for OVERHEAD.");
  EXPECT_EQ(StoreQuestion(fetched, kOverhead, false),
            "Store the configuration read from PEDESTAL to OVERHEAD? OVERHEAD's configuration is backed up first.");
}

// What a Save offers and records: the file's name and record for pages loaded from a file, the
// board's listed serial and the board for pages read from one.
TEST(PagesOrigin, WhatASaveOffersAndRecords) {
  // A long serial is offered in its shown form, COCKPIT-PANEL-0, but recorded whole, since 0041
  // and 0042 would otherwise be recorded alike. A line break in a serial is recorded as the four
  // characters \x0A.
  const struct {
    const char* what;
    PagesOrigin origin;
    std::string offered;
    std::optional<std::string> record;
  } cases[] = {
      {"a file of another board",
       PagesOrigin::File("/sets/C172-GLARESHIELD.xml", "C172-GLARESHIELD.xml", "GLARESHIELD"), "C172-GLARESHIELD.xml",
       "GLARESHIELD"},
      {"a file without a record", PagesOrigin::File("/sets/panel.xml", "panel.xml"), "panel.xml", std::nullopt},
      {"a board", PagesOrigin::Board(kPedestal), "PEDESTAL", "PEDESTAL"},
      {"a long serial", PagesOrigin::Board(kLong1), "COCKPIT-PANEL-0", "COCKPIT-PANEL-0041"},
      {"a serial to escape", PagesOrigin::Board({"/dev/hidraw7", "A\nB", "A\\x0AB"}), "A\\x0AB", "A\\x0AB"},
      {"a board without a serial", PagesOrigin::Board(kBare1), "", std::nullopt},
      {"nothing", PagesOrigin(), "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OfferedFileName(c.origin), c.offered);
    EXPECT_EQ(c.origin.BoardRecord(), c.record);
  }
  // The record decides whether a later Store asks, so it counts in equality even when path and
  // name are unchanged.
  EXPECT_NE(PagesOrigin::File("/a.xml", "a.xml", "X"), PagesOrigin::File("/a.xml", "a.xml"))
      << "a file saved again with another record is another origin";
}

}  // namespace
}  // namespace rvx51
