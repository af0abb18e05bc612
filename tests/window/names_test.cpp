// The names of the inputs on page 4 of the real frame: typed with real key events from the X
// server (XTest), one undo step per field; carried by Save and Load, kept for a board by a Store
// and brought back by a Fetch; and shown wherever the window names an input.
#include <wx/clipbrd.h>

#include "files/config_file.h"
#include "files/name_store.h"
#include "frame/layout_tables.h"
#include "keys/frame_key_capture_state.h"
#include "support/test_images.h"
// Last: X's macros (None, Bool, True) would clash with the headers above.
#include "edit_keys.h"

namespace {

constexpr BoardInput kChannel3A{3, INPUT_A}, kChannel5B{5, INPUT_B}, kSwitch7{7, INPUT_L};

// Keys of the letters, by X keycode; a capital is typed with Shift.
constexpr unsigned kLetterKeys[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                    KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                    KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
constexpr unsigned kSpace = XKeyboard::Code(KEY_SPACE), kV = XKeyboard::Code(KEY_V), kF5 = XKeyboard::Code(KEY_F5),
                   kF6 = XKeyboard::Code(KEY_F6);

// The frame over one board, PEDESTAL, with the names this PC keeps in a folder of the test's own.
class NamesFrame : public OneBoardEdits {
 protected:
  void BeforeFrame() override {
    if (const char* before = std::getenv("XDG_DATA_HOME")) dataBefore = before;
    ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    OneBoardEdits::BeforeFrame();
  }
  void TearDown() override {
    OneBoardEdits::TearDown();
    ::setenv("XDG_DATA_HOME", dataBefore.c_str(), 1);
  }

  wxTextCtrl* Field(BoardInput input) { return frame->NameField(input); }
  std::string Shown(BoardInput input) { return Field(input)->GetValue().utf8_string(); }
  // The file this PC keeps PEDESTAL's names in.
  std::string KeptFile() { return data.File("rvx51/names/PEDESTAL.xml"); }

  test::TempDir data;
  std::string dataBefore;
};

class Names : public KeysOn<NamesFrame> {
 protected:
  bool Focus(wxTextCtrl* field) {
    frame->Notebook1->SetSelection(layout::kNamesPage);
    field->SetFocus();
    return WaitUntil([&] { return wxWindow::FindFocus() == field; });
  }
  // Types letters and blanks as a keyboard does, each key seen by the field before the next.
  bool Type(wxTextCtrl* field, const std::string& text) {
    wxString typed = field->GetValue();
    for (char c : text) {
      typed += c;
      const bool capital = c >= 'A' && c <= 'Z';
      const unsigned key = c == ' ' ? kSpace : XKeyboard::Code(kLetterKeys[(capital ? c - 'A' : c - 'a')]);
      const bool seen = capital ? Chord({kShift, key}, [&] { return field->GetValue() == typed; })
                                : Chord({key}, [&] { return field->GetValue() == typed; });
      if (!seen) return false;
    }
    return true;
  }
};

TEST_F(Names, TypedIntoAFieldAreOneStepThatUndoTakesBackAndRedoBrings) {
  ASSERT_TRUE(Focus(Field(kChannel3A)));
  ASSERT_TRUE(Type(Field(kChannel3A), "HDG knob"));
  EXPECT_EQ(TheNames.Of(kChannel3A), "HDG knob");
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo name of channel 3 A");
  EXPECT_EQ(History.UndoCount(), 1u) << "every keystroke in one step";
  EXPECT_EQ(boards[0]->Image(), TheImage) << "a name is no setting of the board";

  frame->Notebook1->SetSelection(0);
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheNames.Empty(); })) << "Ctrl+Z";
  EXPECT_EQ(Shown(kChannel3A), "");
  EXPECT_EQ(frame->Notebook1->GetSelection(), layout::kNamesPage) << "the undo shows its page";
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_REDO), "Redo name of channel 3 A");
  ASSERT_TRUE(Chord({kCtrl, kY}, [&] { return TheNames.Of(kChannel3A) == "HDG knob"; })) << "Ctrl+Y";
  EXPECT_EQ(Shown(kChannel3A), "HDG knob");
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");

  // Another field is a step of its own.
  ASSERT_TRUE(Focus(Field(kSwitch7)));
  ASSERT_TRUE(Type(Field(kSwitch7), "Gear"));
  EXPECT_EQ(History.UndoCount(), 2u);
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo name of switch 7");
}

// A tab or line break pasted with a name never gets into the field or the name.
TEST_F(Names, APastedTabOrLineBreakDoesNotGetIn) {
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("Gear\tlever\nup"));
  wxTheClipboard->Close();
  ASSERT_TRUE(Focus(Field(kSwitch7)));
  ASSERT_TRUE(Chord({kCtrl, kV}, [&] { return !Shown(kSwitch7).empty(); })) << "Ctrl+V";
  Flush();
  EXPECT_EQ(Shown(kSwitch7), "Gearleverup");
  EXPECT_EQ(TheNames.Of(kSwitch7), "Gearleverup");
  EXPECT_EQ(History.UndoCount(), 1u);
}

// Save writes the names; a Load of a file that names inputs replaces all 64, one that names none
// keeps the pages' names; each Load is one undo step for the image and the names.
TEST_F(Names, SaveAndLoadCarryThem) {
  Field(kChannel3A)->SetValue("HDG knob");
  Field(kSwitch7)->SetValue("Gear");
  fileAnswer = Path("named.xml");
  ClickButton(frame->WxButton6);
  EXPECT_EQ(StatusText(frame), " Configuration file saved");
  const std::string saved = test::ReadText(Path("named.xml").utf8_string());
  EXPECT_NE(saved.find("<n3A>HDG knob</n3A>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<n7S>Gear</n7S>"), std::string::npos);
  EXPECT_EQ(Title(frame), "named.xml - RVX51 Configuration Utility");

  const ConfigImage named = TheImage;
  ASSERT_TRUE(SaveConfigFile(Path("plain.xml").utf8_string(), EditableImage(7), NamedInputs{}).ok);
  Field(kChannel3A)->SetValue("Heading");
  fileAnswer = Path("plain.xml");
  ClickButton(frame->WxButton2);
  ASSERT_EQ(TheImage, EditableImage(7));
  EXPECT_EQ(TheNames.Of(kChannel3A), "Heading") << "a file without names keeps the pages' names";
  EXPECT_EQ(TheNames.Of(kSwitch7), "Gear");
  EXPECT_EQ(Shown(kChannel3A), "Heading");
  EXPECT_EQ(Title(frame), "*plain.xml - RVX51 Configuration Utility") << "its names are kept nowhere";

  fileAnswer = Path("named.xml");
  const std::size_t steps = History.UndoCount();
  ClickButton(frame->WxButton2);
  ASSERT_EQ(TheImage, named);
  EXPECT_EQ(TheNames.Of(kChannel3A), "HDG knob") << "a file with names replaces them";
  EXPECT_EQ(Shown(kChannel3A), "HDG knob");
  EXPECT_EQ(Title(frame), "named.xml - RVX51 Configuration Utility");
  EXPECT_EQ(History.UndoCount(), steps + 1);
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheImage == EditableImage(7); }));
  EXPECT_EQ(TheNames.Of(kChannel3A), "Heading") << "one step for the image and the names";
  EXPECT_EQ(Shown(kChannel3A), "Heading");
  EXPECT_EQ(History.UndoCount(), steps);

  // Names of every input, in and out again.
  NamedInputs all;
  for (int index = 0; index < kBoardInputs; ++index)
    all.names[static_cast<std::size_t>(index)] = "input " + std::to_string(index);
  ASSERT_TRUE(SaveConfigFile(Path("all.xml").utf8_string(), EditableImage(3), all).ok);
  fileAnswer = Path("all.xml");
  ClickButton(frame->WxButton2);
  EXPECT_EQ(TheNames, all);
  EXPECT_EQ(Shown({16, INPUT_L}), "input 63");
}

// A Store keeps the pages' names for the board, a Fetch brings them back, image and names in one
// undo step; a Store that fails keeps none.
TEST_F(Names, StoreKeepsThemForTheBoardAndFetchBringsThemBack) {
  Field(kChannel3A)->SetValue("HDG knob");
  boards[0]->writeFaults[0] = Fault::Fail;
  ClickButton(frame->WxButton1);
  ASSERT_NE(StatusText(frame).find("configuration download failed"), std::string::npos) << StatusText(frame);
  EXPECT_FALSE(std::filesystem::exists(KeptFile())) << "no names kept without a Store";
  boards[0]->writeFaults = {};

  ClickButton(frame->WxButton1);
  EXPECT_EQ(StatusText(frame), " Configuration download complete");
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_NE(test::ReadText(KeptFile()).find("<n3A>HDG knob</n3A>"), std::string::npos);

  Field(kChannel3A)->SetValue("Heading");
  Field(kChannel5B)->SetValue("Flaps");
  const NamedInputs typed = TheNames;
  const std::size_t steps = History.UndoCount();
  ClickButton(frame->WxButton3);
  EXPECT_EQ(StatusText(frame), " Configuration upload complete");
  EXPECT_EQ(TheNames.Of(kChannel3A), "HDG knob");
  EXPECT_EQ(TheNames.Of(kChannel5B), "") << "the names kept for the board, all of them";
  EXPECT_EQ(Shown(kChannel3A), "HDG knob");
  EXPECT_EQ(Shown(kChannel5B), "");
  EXPECT_EQ(Title(frame), "PEDESTAL - RVX51 Configuration Utility");
  EXPECT_EQ(ItemText(wxID_UNDO), "Undo Fetch");
  EXPECT_EQ(History.UndoCount(), steps + 1);
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheNames == typed; })) << "one step for the image and the names";
  EXPECT_EQ(Shown(kChannel5B), "Flaps");
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility");
}

// A Store whose names cannot be kept still stores, and says so; the names count as changes still.
TEST_F(Names, AStoreWhoseNamesCannotBeKeptSaysSo) {
  test::WriteText(data.Path() / "rvx51", "in the way of the names folder");
  Field(kChannel3A)->SetValue("HDG knob");
  Choose(frame->FunctionChoice(2), 3);
  ClickButton(frame->WxButton1);
  const std::string expected = " Configuration download complete; the input names were not kept: ";
  EXPECT_EQ(StatusText(frame).substr(0, expected.size()), expected) << StatusText(frame);
  EXPECT_EQ(boards[0]->Image(), TheImage) << "the Store went through";
  EXPECT_EQ(Title(frame), "*PEDESTAL - RVX51 Configuration Utility") << "the names are kept nowhere";
}

// Kept names that cannot be read leave the inputs unnamed; the Fetch still shows the board.
TEST_F(Names, AFetchShowsTheBoardWhenItsNamesCannotBeRead) {
  std::filesystem::create_directories(data.Path() / "rvx51" / "names");
  test::WriteText(KeptFile(), "<Arrays><Configuration>");
  Field(kChannel3A)->SetValue("HDG knob");
  boards[0]->SetImage(EditableImage(5));
  ClickButton(frame->WxButton3);
  EXPECT_EQ(TheImage, EditableImage(5));
  EXPECT_TRUE(TheNames.Empty());
  EXPECT_EQ(Shown(kChannel3A), "");
  const std::string expected =
      " Configuration upload complete; the input names kept for the board cannot be read: " + KeptFile() + ": ";
  EXPECT_EQ(StatusText(frame).substr(0, expected.size()), expected) << StatusText(frame);
}

// A name field's tooltip says what its input does, following every change of the image; a named
// input's key buttons say first whose they are.
TEST_F(Names, TooltipsSayWhatTheInputDoesAndWhoseTheKeyIs) {
  const auto fieldTooltip = [&](BoardInput input) { return Field(input)->GetToolTipText().utf8_string(); };
  const auto keyTooltip = [&](int slot) { return frame->KeyButtonOfSlot(slot)->GetToolTipText().utf8_string(); };
  const std::string clockwise = layout::kKeyColumnTooltip[0];
  ConfigImage board = test::PanelImage({}, 0, 0);
  board.configuration[ConfigByte::ChannelFunction + 2] = 0x00;  // channel 3: no function
  boards[0]->SetImage(board);
  ClickButton(frame->WxButton3);
  EXPECT_EQ(fieldTooltip(kChannel3A), "No function");
  EXPECT_EQ(fieldTooltip(kSwitch7), "LED output: Enable Switches is off");

  Choose(frame->FunctionChoice(3), 1);
  EXPECT_EQ(fieldTooltip(kChannel3A), "Dual Encoder, keys (none) / (none)");
  ClickButton(frame->KeyButtonOfSlot(2));  // channel 3 A UP or ON
  PressWith(kCtrl, 0x11, kF5, 0x74);
  ClickButton(frame->KeyButtonOfSlot(18));  // channel 3 A DOWN or OFF
  Press(kF6, 0x75);
  EXPECT_EQ(fieldTooltip(kChannel3A), "Dual Encoder, keys ctl+F5 / F6");
  EXPECT_EQ(fieldTooltip(kChannel5B), "Switch (ON + OFF), keys (none) / (none)");
  SetCheck(frame->WxCheckBox33, true);
  EXPECT_EQ(fieldTooltip(kSwitch7), "Switch (ON + OFF), keys (none) / (none)");

  EXPECT_EQ(keyTooltip(2), clockwise);
  Field(kChannel3A)->SetValue("HDG knob");
  EXPECT_EQ(keyTooltip(2), "HDG knob: channel 3 A UP or ON\n" + clockwise);
  EXPECT_EQ(keyTooltip(18), "HDG knob: channel 3 A DOWN or OFF\n" + std::string(layout::kKeyColumnTooltip[1]));
  Field(kSwitch7)->SetValue("Gear");
  EXPECT_EQ(keyTooltip(102), "Gear: switch 7 UP or ON") << "page 2 has no column tooltip";

  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheNames.Of(kSwitch7).empty(); }));
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return TheNames.Empty(); }));
  EXPECT_EQ(keyTooltip(2), clockwise);
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return Configuration[ConfigByte::EnableSwitches] == 0; }));
  ASSERT_TRUE(Chord({kCtrl, kZ}, [&] { return UsageID[18] == 0; }));
  EXPECT_EQ(fieldTooltip(kChannel3A), "Dual Encoder, keys ctl+F5 / (none)") << "after an undo";

  ClickButton(frame->WxButton3);
  EXPECT_EQ(fieldTooltip(kChannel3A), "No function") << "after a Fetch";
  ConfigImage pushbuttons = board;
  pushbuttons.configuration[ConfigByte::ChannelFunction + 2] = 0x10;
  pushbuttons.usageId[2] = 0x40;  // F7
  ASSERT_TRUE(SaveConfigFile(Path("pushbuttons.xml").utf8_string(), pushbuttons, NamedInputs{}).ok);
  fileAnswer = Path("pushbuttons.xml");
  ClickButton(frame->WxButton2);
  EXPECT_EQ(fieldTooltip(kChannel3A), "Pushbutton, key F7") << "after a Load";
}

}  // namespace
