/*
 * The undo and redo history of a configuration image is exercised here, together with the record
 * of what was last kept and the texts built from both. Record compares the new state with the
 * current one and adds a step, extends the open run of keystrokes or refuses; Undo and Redo then
 * hand back image, names, origin and page together. Every history is Reset with the image shown
 * before anything is recorded. A KeptImage passed along with a Load is put back when that step is
 * undone.
 */
#include "model/edit_history.h"

#include <gtest/gtest.h>

#include "model/setting_table.h"

namespace rvx51 {
namespace {

// An image that differs from the initial one in byte `byte` of the configuration.
ConfigImage With(int byte, Byte value, ConfigImage image = InitialImage()) {
  // The image is a copy, so calls can be nested to add up changes: With(1, 2, With(0, 1)) differs
  // from the initial image in two bytes and leaves its argument as it was.
  image.configuration[byte] = value;
  return image;
}

// GoogleTest builds a new fixture for each test, so no step or open run carries over from one to
// the next.
class History : public ::testing::Test {
 protected:
  void SetUp() override { history.Reset(InitialImage()); }
  EditHistory history;
};

TEST_F(History, UndoAndRedoWalkTheStepsAndNameThem) {
  // Each image builds on the one before, so every Record below differs from the current state in
  // one byte.
  const ConfigImage a = With(0, 1), b = With(1, 2, a), c = With(2, 3, b);
  EXPECT_TRUE(history.Record(a, "channel 1 function", 0));
  EXPECT_TRUE(history.Record(b, "key set", -1));
  EXPECT_TRUE(history.Record(c, "Enable Switches", 1));
  EXPECT_EQ(history.UndoName(), "Enable Switches");
  EXPECT_EQ(history.RedoName(), "");

  const struct {
    bool undo;
    // A reference member: initialising the array with braces keeps a temporary bound here alive as
    // long as walk itself, so the loop may still read it.
    const ConfigImage& image;
    int page;
    const char* undoName;
    const char* redoName;
  } walk[] = {
      {true, b, 1, "key set", "Enable Switches"},          {true, a, -1, "channel 1 function", "key set"},
      {true, InitialImage(), 0, "", "channel 1 function"}, {false, a, 0, "channel 1 function", "key set"},
      {false, b, -1, "key set", "Enable Switches"},
  };
  // The page belongs to the step being crossed, not to the one arrived at. The first row undoes
  // "Enable Switches", recorded on page 1, and so expects image b with page 1; the last redoes
  // "key set" and expects its -1.
  for (const auto& w : walk) {
    const auto move = w.undo ? history.Undo() : history.Redo();
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->image, w.image);
    EXPECT_EQ(move->page, w.page) << "the page where the step happened";
    EXPECT_EQ(history.Current(), w.image);
    EXPECT_EQ(history.UndoName(), w.undoName);
    EXPECT_EQ(history.RedoName(), w.redoName);
  }
}

TEST_F(History, NothingToUndoOrRedoMovesNothing) {
  EXPECT_FALSE(history.Undo().has_value());
  EXPECT_FALSE(history.Redo().has_value());
  history.Record(With(0, 1), "Fetch", -1);
  // This goes back to the image given to Reset. The next Undo must return no value and leave the
  // current image alone.
  history.Undo();
  EXPECT_FALSE(history.Undo().has_value());
  EXPECT_EQ(history.Current(), InitialImage());
}

// Record tells by its result whether a step was added. It compares with the current image, and
// right after Reset that is the image Reset was given.
TEST_F(History, AByteIdenticalChangeRecordsNoStep) {
  EXPECT_FALSE(history.Record(InitialImage(), "Load", -1));
  EXPECT_EQ(history.UndoCount(), 0u);
  history.Record(With(5, 9), "channel 6 function", 0);
  EXPECT_FALSE(history.Record(With(5, 9), "channel 6 function", 0)) << "the same choice again";
  EXPECT_EQ(history.UndoCount(), 1u);
}

// Showing an image whole (after a Fetch that failed, or a refresh) is no change of the image.
TEST_F(History, ResetStartsEmptyFromTheImageShown) {
  history.Record(With(0, 1), "Fetch", -1);
  history.Undo();
  // One step is waiting to be redone at this point, so Reset has to empty both directions. The
  // image it is given also becomes the one later calls are compared with, which is why the Load
  // below adds nothing.
  history.Reset(With(3, 3));
  EXPECT_EQ(history.UndoCount(), 0u);
  EXPECT_EQ(history.RedoCount(), 0u);
  EXPECT_FALSE(history.Record(With(3, 3), "Load", -1));
}

TEST_F(History, ANewStepAfterUndoingClearsTheRedoSteps) {
  history.Record(With(0, 1), "channel 1 function", 0);
  history.Record(With(1, 1, With(0, 1)), "channel 2 function", 0);
  history.Undo();
  history.Undo();
  EXPECT_EQ(history.RedoCount(), 2u);
  // Both steps are undone, so this change starts again from the initial image. The two redo steps
  // would lead to images that do not contain it, so they must go.
  history.Record(With(7, 7), "channel 8 function", 0);
  EXPECT_EQ(history.RedoCount(), 0u);
  EXPECT_FALSE(history.Redo().has_value());
  EXPECT_EQ(history.UndoName(), "channel 8 function");
}

// Typing 2, 25, 250 into one field is one step; a step elsewhere, leaving the field or an undo
// ends it.
TEST_F(History, KeystrokesInOneFieldAreOneStep) {
  // The last argument is the run number, here 1 for this field. Calls with the number of the open
  // run extend its step: the end moves from 2 to 25 to 250 while the start stays the initial
  // image, so a single Undo goes all the way back.
  for (Byte typed : {2, 25, 250}) history.Record(With(40, typed), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 1u);
  EXPECT_EQ(history.Undo()->image, InitialImage());
  history.Redo();

  // Run 2 closes run 1, so the following call with run 1 opens a new step: typed length, pause,
  // length again make 3.
  history.Record(With(41, 7, With(40, 250)), "keystroke pause", 2, 2);
  history.Record(With(40, 3, With(41, 7, With(40, 250))), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 3u) << "another field between is another step";

  // The next call has the same run number as the last one. Without EndRun it would be merged and
  // the count would stay at 3.
  history.EndRun();
  history.Record(With(40, 4, With(41, 7, With(40, 250))), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 4u) << "the field was left";

  // Undo takes the count from 4 to 3 and closes the run. The next Record must therefore open a
  // step, giving 4 again; merging it into the step before would leave 3. The call after that
  // extends the new step.
  history.Undo();
  history.Record(With(40, 5, With(41, 7, With(40, 250))), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 4u);
  history.Record(With(40, 6, With(41, 7, With(40, 250))), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 4u) << "typing after an undo goes on in one new step";
}

TEST_F(History, ARunTypedBackToItsStartLeavesNoStep) {
  history.Record(With(40, 2), "keystroke length", 2, 1);
  // The run now ends where it began. Its step is removed, since undoing it would change nothing.
  history.Record(InitialImage(), "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 0u);
  EXPECT_EQ(history.Current(), InitialImage());
}

// Undo and redo give back what the image was read from together with the image: a Store after
// undoing a Fetch must ask about the board the restored pages came from.
TEST_F(History, UndoAndRedoRestoreTheOrigin) {
  const PagesOrigin pedestal = PagesOrigin::Board({"/dev/hidraw1", "PEDESTAL", "PEDESTAL"});
  const PagesOrigin overhead = PagesOrigin::Board({"/dev/hidraw2", "OVERHEAD", "OVERHEAD"});
  const PagesOrigin file = PagesOrigin::File("/home/me/panel.xml", "panel.xml");
  // The origin is part of the state from the start, so undoing every step must lead back to this
  // board.
  history.Reset(With(0, 1), pedestal);
  history.Record(With(1, 1, With(0, 1)), "channel 2 function", 0);
  EXPECT_EQ(history.CurrentOrigin(), pedestal) << "an edit keeps the origin";
  // This form of Record names a new origin; the form without one carries the current origin on.
  EXPECT_TRUE(history.Record(With(0, 2), overhead, "Fetch", -1));
  EXPECT_TRUE(history.Record(With(0, 2), file, "Load", -1)) << "the same bytes from elsewhere are a step";
  EXPECT_FALSE(history.Record(With(0, 2), file, "Load", -1)) << "the same bytes from the same file are none";
  history.Record(With(2, 2, With(0, 2)), "channel 3 function", 0);

  // Four steps were recorded: edit, Fetch, Load, edit. The first two rows expect the same bytes
  // and differ only in origin, because undoing the Load changes just where the image is said to
  // come from.
  const struct {
    bool undo;
    ConfigImage image;
    PagesOrigin origin;
  } walk[] = {
      {true, With(0, 2), file},
      {true, With(0, 2), overhead},
      {true, With(1, 1, With(0, 1)), pedestal},
      {true, With(0, 1), pedestal},
      {false, With(1, 1, With(0, 1)), pedestal},
      {false, With(0, 2), overhead},
      {false, With(0, 2), file},
      {false, With(2, 2, With(0, 2)), file},
  };
  for (const auto& w : walk) {
    const auto move = w.undo ? history.Undo() : history.Redo();
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->image, w.image);
    EXPECT_EQ(move->origin, w.origin);
    EXPECT_EQ(history.CurrentOrigin(), w.origin);
  }
}

// A field's refused text takes its run back: while the run is open the image from before it
// is known, and recording that image leaves the history as it was, the steps to redo included.
TEST_F(History, ARunTakenBackLeavesTheHistoryAsItWas) {
  history.Record(With(41, 7), "keystroke pause", 2, 2);
  // Leaves "keystroke pause" as the one step to redo, which the run below first clears and then
  // has to give back.
  history.Undo();
  EXPECT_EQ(history.RunStart(1), nullptr) << "no run open";
  history.Record(With(40, 3), "keystroke length", 2, 1);
  history.Record(With(40, 30), "keystroke length", 2, 1);
  EXPECT_EQ(history.RedoCount(), 0u) << "an edit clears the steps to redo";
  ASSERT_NE(history.RunStart(1), nullptr);
  // The start is the image from before the first keystroke of the run, not the 3 typed before the
  // 30.
  EXPECT_EQ(*history.RunStart(1), InitialImage());
  EXPECT_EQ(history.RunStart(2), nullptr) << "another field's run is not open";

  // Copied out first: the Record below ends the run, and from then on RunStart returns null.
  const ConfigImage before = *history.RunStart(1);
  // Going back to the start of the run removes its step and also restores the redo steps that its
  // first keystroke had cleared.
  history.Record(before, "keystroke length", 2, 1);
  EXPECT_EQ(history.UndoCount(), 0u);
  EXPECT_EQ(history.RedoName(), "keystroke pause") << "what could be redone before can be again";
  EXPECT_EQ(history.RunStart(1), nullptr) << "the run ended";
  EXPECT_EQ(history.Redo()->image, With(41, 7));

  // A run ended by leaving the field, or by undoing, has no start to go back to.
  history.Record(With(40, 5, With(41, 7)), "keystroke length", 2, 1);
  history.EndRun();
  EXPECT_EQ(history.RunStart(1), nullptr);
  history.Record(With(40, 6, With(41, 7)), "keystroke length", 2, 1);
  history.Undo();
  EXPECT_EQ(history.RunStart(1), nullptr);
  // Only the step with 6 was undone. The one with 5 was closed by EndRun and is still on the undo
  // side.
  EXPECT_EQ(history.RedoCount(), 1u);
}

// Undoing a Load or a Fetch gives back the title it replaced with the image and the origin; a
// redo takes the file's again. An edit's undo leaves what is kept alone.
TEST_F(History, UndoingALoadGivesBackTheKeptImageAndTitle) {
  KeptImage kept;
  const PagesOrigin pedestal = PagesOrigin::Board({"/dev/hidraw1", "PEDESTAL", "PEDESTAL"});
  const PagesOrigin file = PagesOrigin::File("/sets/OVERHEAD.xml", "OVERHEAD.xml", "OVERHEAD");
  history.Reset(InitialImage(), pedestal);
  kept.Keep(InitialImage(), {}, "PEDESTAL");
  ASSERT_TRUE(history.Record(With(3, 1), "channel 4 function", 0));
  // The order matters: kept is handed over while it still describes PEDESTAL, so the step can
  // remember that, and only afterwards does Keep take the file's image and title. The other way
  // round, undoing the Load would find the file's title to give back.
  ASSERT_TRUE(history.Record(With(5, 2), NamedInputs{}, file, "Load", -1, 0, &kept));
  kept.Keep(With(5, 2), {}, "OVERHEAD.xml");

  // This undoes only the Load. The title is PEDESTAL's again, but the image still holds the edit
  // of channel 4 and so differs from the one kept.
  auto undone = history.Undo(&kept);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->origin, pedestal);
  EXPECT_EQ(kept.Source(), "PEDESTAL");
  EXPECT_FALSE(kept.IsKept(undone->image, {})) << "the edit from before the Load still shows as one";
  undone = history.Undo(&kept);
  EXPECT_EQ(kept.Source(), "PEDESTAL");
  EXPECT_TRUE(kept.IsKept(undone->image, {}));

  // The first Redo brings back the edit, the second the Load. Keep is not called again, so the
  // file's title and kept image must come from the Redo itself.
  history.Redo(&kept);
  const auto redone = history.Redo(&kept);
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->origin, file);
  EXPECT_EQ(kept.Source(), "OVERHEAD.xml");
  EXPECT_TRUE(kept.IsKept(redone->image, {}));
}

TEST(HistoryLimit, KeepsTheNewestThousandSteps) {
  EditHistory history;
  history.Reset(InitialImage());
  ConfigImage image = InitialImage();
  for (int i = 1; i <= 1005; ++i) {
    // Every pass changes the image, or Record would refuse it: a slot is written again after 128
    // passes, and its new value then differs from the old by 128.
    image.modifier[i % 128] = static_cast<Byte>(i);
    // The modifiers alone repeat every 256 passes. This count of full rounds, 0 to 7, keeps images
    // from different rounds apart.
    image.usageId[0] = static_cast<Byte>(i / 128);
    history.Record(image, "key " + std::to_string(i), 0);
  }
  EXPECT_EQ(history.UndoCount(), 1000u);
  int undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, 1000);
  // With 1005 steps recorded and 1000 held, steps 1 to 5 are gone. After 1000 undos the next step
  // to redo is therefore number 6, and the current image is the one that step 5 left.
  EXPECT_EQ(history.RedoName(), "key 6") << "the oldest five went";
  EXPECT_NE(history.Current(), InitialImage());
}

TEST(KeptImage, KeptWhileTheBytesAndNamesAreThoseKept) {
  const NamedInputs none;
  KeptImage kept;
  EXPECT_FALSE(kept.IsKept(InitialImage(), none)) << "nothing kept yet";
  kept.Keep(InitialImage(), none, "");
  EXPECT_TRUE(kept.IsKept(InitialImage(), none));
  EXPECT_EQ(kept.Source(), "");

  EditHistory history;
  history.Reset(InitialImage());
  history.Record(With(0, 1), "channel 1 function", 0);
  EXPECT_FALSE(kept.IsKept(history.Current(), history.CurrentNames()));
  kept.Keep(history.Current(), history.CurrentNames(), "PEDESTAL");
  history.Record(With(1, 1, With(0, 1)), "channel 2 function", 0);
  EXPECT_FALSE(kept.IsKept(history.Current(), history.CurrentNames()));
  // Being kept depends on content, not on the number of steps: this Undo returns to the very image
  // passed to Keep, and one more Undo goes past it.
  const auto back = history.Undo();
  EXPECT_TRUE(kept.IsKept(back->image, back->names)) << "undoing back to the state kept";
  EXPECT_FALSE(kept.IsKept(history.Undo()->image, none));
  EXPECT_EQ(kept.Source(), "PEDESTAL");

  NamedInputs named;
  named.Set({3, INPUT_A}, "HDG knob");
  // The bytes are exactly those kept last, so only the name can make the difference.
  EXPECT_FALSE(kept.IsKept(With(0, 1), named)) << "the same bytes with another name are a change";

  kept.Keep(InitialImage(), none, "panel.xml");
  EXPECT_EQ(kept.Source(), "panel.xml");
  kept.Keep(InitialImage(), none, "");
  EXPECT_EQ(kept.Source(), "panel.xml") << "no new source keeps the last";
}

// A name's keystrokes are one step; a Fetch or a Load replaces the image and the names in one.
TEST(EditHistory, NamesAreStepsOfTheirOwnAndTravelWithTheImage) {
  EditHistory history;
  history.Reset(InitialImage());
  NamedInputs names;
  // The run number for typing a name. It merges steps just as a field's run does, so the three
  // calls below leave one step.
  constexpr int kNameRun = 7;
  for (const char* typed : {"H", "HD", "HDG"}) {
    names.Set({3, INPUT_A}, typed);
    EXPECT_TRUE(history.RecordNames(names, step::Name({3, INPUT_A}), 3, kNameRun));
  }
  EXPECT_EQ(history.UndoCount(), 1u);
  EXPECT_EQ(history.UndoName(), "name of channel 3 A");
  // For INPUT_L a name step speaks of a switch, while an autorepeat step speaks of column L of the
  // channel.
  EXPECT_EQ(step::Name({7, INPUT_L}), "name of switch 7");
  EXPECT_FALSE(history.RecordNames(names, step::Name({3, INPUT_A}), 3)) << "the same names are no step";

  NamedInputs fetched;
  fetched.Set({5, INPUT_D}, "Gear lever");
  // Image and names change in one step here, so one Undo must bring back the old bytes together
  // with "HDG".
  history.Record(With(0, 2), fetched, PagesOrigin(), step::kFetch, kNoPage);
  EXPECT_EQ(history.CurrentNames(), fetched);

  const auto undone = history.Undo();
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->image, InitialImage());
  EXPECT_EQ(undone->names.Of({3, INPUT_A}), "HDG") << "one undo brings back both";
  EXPECT_EQ(undone->names.Of({5, INPUT_D}), "");
  const auto first = history.Undo();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->names.Empty());
  EXPECT_EQ(first->page, 3);
  // Each Redo moves one step on: the first returns the typed name, the second the names that came
  // with the Fetch.
  EXPECT_EQ(history.Redo()->names.Of({3, INPUT_A}), "HDG");
  EXPECT_EQ(history.Redo()->names, fetched);
  history.Record(With(0, 3), "channel 1 function", 0);
  EXPECT_EQ(history.CurrentNames(), fetched) << "a setting's step keeps the names";
}

// The second argument says whether the state is kept; if not, a star leads the title. An empty
// source drops the " - " as well.
TEST(WindowTitle, StarWhileNotKeptAndTheSource) {
  EXPECT_EQ(WindowTitle("", true), "RVX51 Configuration Utility");
  EXPECT_EQ(WindowTitle("PEDESTAL", false), "*PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(WindowTitle("panel.xml", true), "panel.xml - RVX51 Configuration Utility");
  EXPECT_EQ(WindowTitle("", false), "*RVX51 Configuration Utility");
}

// A setting's bit and the step name expected for it.
struct BitName {
  BitRef bit;
  const char* name;
};

TEST(StepNames, AsTheMenuItemsShowThem) {
  // Phase A Only and Overrun On hold eight channels to a byte, so the rows take channels from both
  // the first and the second byte.
  const BitName bits[] = {
      {ChannelBit(ConfigByte::PhaseAOnly, 1), "channel 1 Phase A Only"},
      {ChannelBit(ConfigByte::PhaseAOnly, 12), "channel 12 Phase A Only"},
      {ChannelBit(ConfigByte::Overrun, 8), "channel 8 Overrun On"},
      {ChannelBit(ConfigByte::Overrun, 16), "channel 16 Overrun On"},
      {AutorepeatBit(1, INPUT_A), "autorepeat channel 1 A"},
      {AutorepeatBit(9, INPUT_D), "autorepeat channel 9 D"},
      {AutorepeatBit(16, INPUT_L), "autorepeat channel 16 L"},
  };
  // Channels and switches count from 1 but key slots from 0: slot 0 is channel 1 A, and slot 102
  // is 96 + 6, switch 7.
  for (const BitName& b : bits) EXPECT_EQ(step::Bit(b.bit), b.name);
  EXPECT_EQ(step::ChannelFunction(3), "channel 3 function");
  EXPECT_EQ(step::SwitchFunction(16), "switch 16 function");
  EXPECT_EQ(step::Reduction(9), "channel 9 reduction");
  EXPECT_EQ(step::Key(0), "key channel 1 A UP or ON");
  EXPECT_EQ(step::ClearKey(102), "clear key switch 7 UP or ON");
  EXPECT_EQ(step::OfByte(ConfigByte::EnableSwitches), "Enable Switches");
  EXPECT_EQ(step::OfByte(ConfigByte::KeySetFlag), "key set");
  EXPECT_EQ(step::OfByte(ConfigByte::AutorepeatRate), "autorepeat rate");
}

}  // namespace
}  // namespace rvx51
