// Showing an image on the pages and editing it control by control.
#include <gtk/gtk.h>

#include "check_box_bits.h"
#include "frame/family_routing.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "window_harness.h"

namespace {

using rvx51::Byte;

// Fixture that puts a whole image behind the window and finds key buttons by position. The tests
// go both ways: an image is shown and the controls are read, or a control is operated and
// TheImage, or the Configuration bytes that mirror it, are read.
class Editing : public FrameTest {
 protected:
  // Starts from InitialImage on each call, so a second Show in the same test keeps nothing of the
  // first one's bytes. The controls follow the image only once UpdateButtons has run.
  void Show(const std::function<void(rvx51::ConfigImage&)>& fill) {
    TheImage = rvx51::InitialImage();
    fill(TheImage);
    frame->UpdateButtons();
  }
  // Slots run down the columns, 16 to a column, both numbers counted from 1: column 1, channel 1
  // is slot 0, and column 7, input 1 is 16 * 6 + 0 = 96. Columns 1 to 6 belong to the channels, 7
  // and 8 to the switch inputs.
  wxButton* Key(int column, int channel) { return frame->KeyButtonOfSlot(16 * (column - 1) + channel - 1); }
};

// Several codes share an item (0x11 and 0x04 both show item 2), so the item alone cannot give the
// code back. Showing must therefore leave the stored byte as it is.
TEST_F(Editing, FunctionCodesShowTheirItemsAndKeepTheirCodes) {
  const struct {
    Byte code;
    // Index in the choice; -1 is wxNOT_FOUND, a code that selects nothing.
    int item;
    // clang-format off
  } cases[] = {{0x01, 0}, {0x02, 1}, {0x11, 2}, {0x04, 2}, {0x21, 3}, {0x08, 3},
               {0x10, 4}, {0x20, 5}, {0x00, 6}, {0x03, -1}, {0xFF, -1}, {0x40, -1}};
  // clang-format on
  Show([&](auto& image) {
    for (int i = 0; i < 12; ++i) image.configuration[i] = cases[i].code;
  });
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(frame->FunctionChoice(i + 1)->GetSelection(), cases[i].item) << "code " << int(cases[i].code);
    EXPECT_EQ(Configuration[i], cases[i].code);
  }
  // No function: every key button of the row disabled and blank.
  for (int column = 1; column <= 6; ++column) {
    // Channel 10 holds cases[9], the code 0x03, which selects no item. Its buttons must be as dead
    // as those of a channel without a function.
    EXPECT_FALSE(Key(column, 10)->IsEnabled());
    EXPECT_EQ(Key(column, 10)->GetLabel(), " ");
  }
}

// A stored reduction n shows as item n - 1, and only for functions that use an encoder. Channel c
// keeps its reduction in byte 16 + c - 1.
TEST_F(Editing, StoredReductionsShowForEncoderFunctions) {
  Show([](auto& image) {
    for (int channel = 1; channel <= 3; ++channel) image.configuration[channel - 1] = 0x01;
    image.configuration[16] = 8;
    image.configuration[17] = 0;
    image.configuration[18] = 9;
    image.configuration[3] = 0x10;  // pushbuttons: no reduction
  });
  // The edges of the range: 8 gives item 7, 0 selects nothing, and 9, beyond the last item, shows
  // as item 0 while the byte stays 9.
  EXPECT_EQ(frame->WxChoice33->GetSelection(), 7);
  EXPECT_EQ(frame->WxChoice34->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(frame->WxChoice35->GetSelection(), 0);
  EXPECT_TRUE(frame->WxChoice35->IsEnabled());
  EXPECT_EQ(frame->WxChoice36->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(frame->WxChoice36->IsEnabled());
  EXPECT_EQ(Configuration[18], 9) << "showing never writes the image";
}

TEST_F(Editing, SwitchInputsShowTheirDecodedFunction) {
  const struct {
    Byte code;
    int item;
    // Whether the input's ON button (column 7) and OFF button (column 8) are enabled.
    bool on, off;
    // clang-format off
  } cases[] = {{0x10, 0, true, false}, {0x20, 1, true, true},  {0x00, 2, false, false},
               {0x35, 2, false, false}, {0x05, -1, false, false}, {0x40, -1, false, false}};
  // clang-format on
  Show([&](auto& image) {
    // Byte 45 must be 1, or the switch choices are disabled and show nothing whatever their codes
    // are. The codes follow from byte 48, one for each input.
    image.configuration[45] = 1;
    for (int i = 0; i < 6; ++i) image.configuration[48 + i] = cases[i].code;
    image.usageId[96] = 0x04;
  });
  EXPECT_TRUE(frame->WxCheckBox33->GetValue());
  for (int i = 0; i < 6; ++i) {
    const int input = i + 1;
    SCOPED_TRACE(testing::Message() << "code " << int(cases[i].code));
    // A code that selects no item still leaves the choice enabled, so the user can pick a valid
    // function.
    EXPECT_TRUE(frame->SwitchChoice(input)->IsEnabled());
    EXPECT_EQ(frame->SwitchChoice(input)->GetSelection(), cases[i].item);
    EXPECT_EQ(Key(7, input)->IsEnabled(), cases[i].on);
    EXPECT_EQ(Key(8, input)->IsEnabled(), cases[i].off);
    if (!cases[i].on) {
      EXPECT_EQ(Key(7, input)->GetLabel(), " ");
    }
    if (!cases[i].off) {
      EXPECT_EQ(Key(8, input)->GetLabel(), " ");
    }
  }
  EXPECT_EQ(frame->WxButton72->GetLabel(), " A");

  // Only 1 enables the switch inputs. A flag of 2 counts as off here, unlike the key-set flag in
  // byte 42, where any non-zero value counts as set.
  for (Byte flag : {0, 2}) {
    Show([&](auto& image) {
      image.configuration[45] = flag;
      // On an enabled page this code would select item 1, so the empty choice below comes from the
      // flag and not from the code.
      image.configuration[48] = 0x20;
    });
    EXPECT_FALSE(frame->WxCheckBox33->GetValue());
    EXPECT_FALSE(frame->WxChoice25->IsEnabled());
    EXPECT_EQ(frame->WxChoice25->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(frame->WxButton72->IsEnabled());
  }
}

TEST_F(Editing, KeySetFlagFirmwareAndBits) {
  Show([](auto& image) {
    image.configuration[0] = 0x20;
    image.configuration[42] = 1;
    image.configuration[46] = 12;
    image.configuration[47] = 34;
    image.configuration[32] = 0x80;
    image.configuration[79] = 0x08;
    image.configuration[40] = 5;
    // 0 is outside the 1 ... 100 accepted from typing, yet an image that holds it is shown as it
    // stands, unmarked and unchanged.
    image.configuration[34] = 0;
  });
  // Each version byte gives two places, its tens and its units: 12 and 34 become 1.2.3.4.
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "1.2.3.4");
  EXPECT_TRUE(frame->WxCheckBox8->GetValue());
  EXPECT_TRUE(frame->WxCheckBox97->GetValue());
  EXPECT_FALSE(frame->WxCheckBox7->GetValue());
  EXPECT_EQ(frame->WxEdit1->GetValue(), "5");
  EXPECT_EQ(frame->WxEdit3->GetValue(), "0");
  EXPECT_EQ(frame->WxEdit3->UseBackgroundColour(), false) << "values from the image are not marked";
  EXPECT_EQ(Configuration[34], 0);

  Show([](auto& image) {
    image.configuration[42] = 0;
    image.configuration[46] = 123;
  });
  EXPECT_FALSE(frame->WxButton71->UseBackgroundColour());
  EXPECT_EQ(frame->WxButton71->GetLabel(), "Use HidMacros -->");
  // 123 splits into 12 and 3, and 12 is written as the single digit c. The second version byte is
  // not set by this image, so only the beginning is compared.
  EXPECT_TRUE(frame->WxStaticText6->GetLabel().StartsWith("c.3."));
}

// Seven images tell every box apart: image k sets the bits of the boxes whose place in the table
// has bit k set, so a box that shows another box's bit, or a bit of its own, differs in one image.
TEST_F(Editing, EveryBitCheckBoxShowsItsOwnBit) {
  const auto bits = CheckBoxBits();
  for (int k = 0; k < 7; ++k) {
    // Place 5 in the table is binary 101, so its box is ticked in images 0 and 2 and clear in the
    // others. Seven images can tell up to 128 places apart.
    Show([&](auto& image) {
      for (std::size_t i = 0; i < bits.size(); ++i)
        if (i >> k & 1) image.configuration[bits[i].byte] |= static_cast<Byte>(1 << bits[i].bit);
    });
    for (std::size_t i = 0; i < bits.size(); ++i) {
      auto* box = dynamic_cast<wxCheckBox*>(
          wxWindow::FindWindowByName(wxString::Format("WxCheckBox%d", bits[i].member), frame));
      // Stops the test here, because the next check dereferences the box.
      ASSERT_NE(box, nullptr) << "WxCheckBox" << bits[i].member;
      EXPECT_EQ(box->GetValue(), bool(i >> k & 1)) << "WxCheckBox" << bits[i].member << ", image " << k;
    }
  }
}

// Any non-zero flag shows the default set; the stored value stays until the toggle is clicked.
TEST_F(Editing, NonZeroKeySetFlagsShowTheDefaultSet) {
  for (Byte flag : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "flag " << int(flag));
    Show([&](auto& image) {
      image.configuration[0] = 0x20;
      image.configuration[42] = flag;
    });
    EXPECT_EQ(frame->WxButton71->GetBackgroundColour(), wxColour(255, 255, 0));
    // A refresh writes this label with a one-dash arrow, while a click on the toggle writes it
    // with two (see KeySetToggle). The two texts are checked separately.
    EXPECT_EQ(frame->WxButton71->GetLabel(), "Use My Own Keys ->");
    for (int slot = 0; slot < 96; ++slot) EXPECT_FALSE(frame->KeyButtonOfSlot(slot)->IsEnabled()) << slot;
    EXPECT_EQ(Configuration[42], flag);
    // A click on a set flag stores 0 whatever the value was, so 2 also goes to 0.
    ClickButton(frame->WxButton71);
    EXPECT_EQ(Configuration[42], 0);
    EXPECT_EQ(frame->WxButton71->GetLabel(), "Use HidMacros -->");
    EXPECT_TRUE(frame->WxButton47->IsEnabled());
  }
}

// Enabling a page that is already enabled shows every input from its stored code again, with
// no button left enabled from the input's earlier function.
TEST_F(Editing, EnableAltButtonsOnAnEnabledPage) {
  Show([](auto& image) {
    image.configuration[45] = 1;
    image.configuration[48] = 0x20;
    image.configuration[49] = 0x10;
    image.usageId[96] = 0x04;
    image.usageId[112] = 0x05;
    image.usageId[97] = 0x06;
  });
  // Input 1 must have its OFF button enabled first, or finding it disabled later would prove
  // nothing.
  ASSERT_TRUE(frame->WxButton120->IsEnabled());
  // Written straight into the image without a refresh, so the controls still show the earlier
  // functions when EnableAltButtons runs.
  Configuration[48] = 0x00;
  Configuration[49] = 0x20;
  frame->EnableAltButtons();
  EXPECT_EQ(frame->WxChoice25->GetSelection(), 2);
  EXPECT_FALSE(frame->WxButton72->IsEnabled());
  EXPECT_FALSE(frame->WxButton120->IsEnabled());
  EXPECT_EQ(frame->WxChoice26->GetSelection(), 1);
  EXPECT_TRUE(frame->WxButton105->IsEnabled());
  EXPECT_EQ(frame->WxButton105->GetLabel(), " C");
  EXPECT_TRUE(frame->WxButton121->IsEnabled());
  // Enabled but blank: the function uses the button, and the image above gives slot 113 no key.
  EXPECT_EQ(frame->WxButton121->GetLabel(), " ");
  EXPECT_EQ(Configuration[48], 0x00) << "showing writes nothing";
  EXPECT_EQ(Configuration[49], 0x20);
}

// Which key columns and whether the reduction each function item enables.
struct FunctionCase {
  int item;
  Byte code;
  // Index 0 is column 1.
  bool columns[6];
  bool reduction;
};

// The code each item writes when chosen. Items 2 and 3 write 0x11 and 0x21, although 0x04 and 0x08
// show as those items too.
const FunctionCase kFunctionCases[] = {
    {0, 0x01, {true, true, false, false, false, false}, true},
    {1, 0x02, {true, true, true, true, false, false}, true},
    {2, 0x11, {true, true, true, false, false, false}, true},
    {3, 0x21, {true, true, true, true, false, false}, true},
    {4, 0x10, {true, false, true, false, true, false}, false},
    {5, 0x20, {true, true, true, true, true, true}, false},
    {6, 0x00, {false, false, false, false, false, false}, false},
};

TEST_F(Editing, FunctionChoiceWritesItsCodeAndEnablesWhatTheFunctionUses) {
  // A modifier without a key on channel 5, put there to be found again after every function has
  // been chosen in turn.
  Modifier[rvx51::KeySlot(1, 5)] = 0x01;
  for (int channel : {1, 5, 9, 16}) {
    // Stored reduction 3 is item 2. It has to survive the functions that do not use it and show
    // again with those that do.
    Configuration[16 + channel - 1] = 3;
    for (const FunctionCase& c : kFunctionCases) {
      SCOPED_TRACE(testing::Message() << "channel " << channel << " item " << c.item);
      const rvx51::ConfigImage before = TheImage;
      Choose(frame->FunctionChoice(channel), c.item);
      // Comparing the whole image shows that a choice changes its own byte and no other: keys and
      // reductions of unused columns are kept.
      rvx51::ConfigImage expected = before;
      expected.configuration[channel - 1] = c.code;
      EXPECT_EQ(TheImage, expected);
      for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(Key(column, channel)->IsEnabled(), c.columns[column - 1]) << "column " << column;
        if (!c.columns[column - 1]) {
          EXPECT_EQ(Key(column, channel)->GetLabel(), " ");
        }
      }
      EXPECT_EQ(frame->ReductionChoice(channel)->IsEnabled(), c.reduction);
      EXPECT_EQ(frame->ReductionChoice(channel)->GetSelection(), c.reduction ? 2 : wxNOT_FOUND);
    }
  }
  // The loop left channel 5 on item 6, with its buttons blank. Item 0 brings column 1 back,
  // labelled from the modifier that was kept.
  Choose(frame->WxChoice5, 0);
  EXPECT_EQ(Key(1, 5)->GetLabel(), " ctl+");
}

TEST_F(Editing, ReductionChoicesWriteIndexPlusOne) {
  for (int channel = 1; channel <= 16; ++channel) {
    // Item 0 is an encoder function, which enables the reduction choice.
    Choose(frame->FunctionChoice(channel), 0);
    for (int item : {7, 0}) {
      const rvx51::ConfigImage before = TheImage;
      Choose(frame->ReductionChoice(channel), item);
      rvx51::ConfigImage expected = before;
      expected.configuration[16 + channel - 1] = static_cast<Byte>(item + 1);
      EXPECT_EQ(TheImage, expected) << "channel " << channel;
    }
  }
}

TEST_F(Editing, SwitchFunctionChoicesAndEnableSwitches) {
  // The switch choices are disabled until this box is ticked.
  SetCheck(frame->WxCheckBox33, true);
  EXPECT_EQ(Configuration[45], 1);
  EXPECT_TRUE(frame->WxChoice41->IsEnabled());
  const struct {
    int item;
    Byte code;
    bool on, off;
  } cases[] = {{1, 0x20, true, true}, {0, 0x10, true, false}, {2, 0x00, false, false}};
  for (int input = 1; input <= 16; ++input) {
    for (const auto& c : cases) {
      Choose(frame->SwitchChoice(input), c.item);
      EXPECT_EQ(Configuration[48 + input - 1], c.code);
      EXPECT_EQ(Key(7, input)->IsEnabled(), c.on);
      EXPECT_EQ(Key(8, input)->IsEnabled(), c.off);
    }
  }
  // Input 9, whose code is byte 48 + 9 - 1 = 56. It gets a non-zero code again, since the loop
  // ended on 0x00 and clearing the box must be seen to keep something.
  Choose(frame->WxChoice41, 1);
  SetCheck(frame->WxCheckBox33, false);
  EXPECT_EQ(Configuration[45], 0);
  EXPECT_EQ(Configuration[56], 0x20) << "clearing keeps the switch codes";
  EXPECT_FALSE(frame->WxChoice41->IsEnabled());
  EXPECT_EQ(frame->WxChoice41->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(frame->WxButton112->IsEnabled());
  EXPECT_EQ(frame->WxButton128->GetLabel(), " ");
}

// One text typed into a number field, the byte behind that field and what must become of both. A
// null status means the text is taken and the status line is left alone.
struct Typed {
  int field;
  const char* text;
  int byte;
  int stored;  // -1: not taken
  const char* status;
};

// Both ends of the ranges and their neighbours. Spaces around a number are accepted, but 12abc is
// refused whole instead of being read as 12.
const Typed kTyped[] = {
    {1, "250", 40, 250, nullptr},
    {1, "1", 40, 1, nullptr},
    {1, "300", 40, -1, " Length must be 1 ... 250"},
    {1, "0", 40, -1, " Length must be 1 ... 250"},
    {1, "12abc", 40, -1, " Length must be 1 ... 250"},
    {1, "", 40, -1, " Length must be 1 ... 250"},
    {2, "-1", 41, -1, " Pause must be 1 ... 250"},
    {2, " 42 ", 41, 42, nullptr},
    {3, "100", 34, 100, nullptr},
    {3, "101", 34, -1, " Rate must be 1 ... 100"},
    {3, "abc", 34, -1, " Rate must be 1 ... 100"},
};

TEST_F(Editing, TypedNumbersOutsideTheirRangeAreNeverStored) {
  for (const Typed& t : kTyped) {
    SCOPED_TRACE(testing::Message() << "field " << t.field << " text '" << t.text << "'");
    // No text in the table yields 7, so finding it afterwards means that nothing was stored.
    Configuration[t.byte] = 7;
    frame->UpdateButtons();  // shown whole: each text below is an edit of its own
    frame->SetStatus("before");
    wxTextCtrl* edit = frame->TextField(t.field);
    edit->SetValue(t.text);
    if (t.stored >= 0) {
      EXPECT_EQ(Configuration[t.byte], t.stored);
      EXPECT_FALSE(edit->UseBackgroundColour());
      EXPECT_EQ(StatusText(frame), " before");
    } else {
      EXPECT_EQ(Configuration[t.byte], 7);
      EXPECT_TRUE(edit->UseBackgroundColour());
      EXPECT_EQ(StatusText(frame), t.status);
    }
  }
  frame->WxEdit1->SetValue("20");
  EXPECT_FALSE(frame->WxEdit1->UseBackgroundColour()) << "a valid text clears the mark";
}

TEST_F(Editing, KeySetToggle) {
  Choose(frame->WxChoice1, 0);
  ClickButton(frame->WxButton71);
  EXPECT_EQ(Configuration[42], 1);
  EXPECT_EQ(frame->WxButton71->GetBackgroundColour(), wxColour(255, 255, 0));
  EXPECT_EQ(frame->WxButton71->GetLabel(), "Use My Own Keys -->");
  EXPECT_EQ(StatusText(frame), " Default key set for HIDMacros is used");
  for (int slot = 0; slot < 96; ++slot) EXPECT_FALSE(frame->KeyButtonOfSlot(slot)->IsEnabled());
  // A function chosen meanwhile enables its channel's buttons all the same.
  Choose(frame->WxChoice3, 5);
  // Column 6 is used by item 5 alone, so the choice just made is what enabled this button while
  // the flag is still 1.
  EXPECT_TRUE(Key(6, 3)->IsEnabled());

  ClickButton(frame->WxButton71);
  EXPECT_EQ(Configuration[42], 0);
  EXPECT_FALSE(frame->WxButton71->UseBackgroundColour());
  EXPECT_EQ(frame->WxButton71->GetLabel(), "Use HidMacros -->");
  EXPECT_EQ(StatusText(frame), " Customer keys are used");
  // Switching back enables all 96 slots without regard to each channel's function: channel 1 has
  // item 0, which on its own enables only columns 1 and 2.
  for (int slot = 0; slot < 96; ++slot) EXPECT_TRUE(frame->KeyButtonOfSlot(slot)->IsEnabled());
  // The page-2 buttons are not the toggle's.
  EXPECT_FALSE(frame->WxButton72->IsEnabled());
}

// A button is relabelled in place; what it draws and the name assistive technology reads must
// still be what GetLabel() says, through every way a label changes.
TEST_F(Editing, RelabelledButtonsDrawAndNameWhatGetLabelSays) {
  // Compares three things that could drift apart: the label wx reports, the text GTK lays out for
  // drawing, and the accessible name.
  const auto expectShows = [](wxButton* button, const wxString& label, const char* when) {
    EXPECT_EQ(button->GetLabel(), label) << when;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
    ASSERT_TRUE(GTK_IS_LABEL(child)) << when;
    EXPECT_STREQ(pango_layout_get_text(gtk_label_get_layout(GTK_LABEL(child))), label.utf8_str().data()) << when;
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(button->GetHandle())), label.utf8_str().data()) << when;
  };
  const auto showKey = [&](Byte modifier, Byte usage) {
    Show([&](auto& image) {
      // Channel 1 needs a function that uses column 1, or its button would be blank whatever key
      // is stored.
      image.configuration[0] = 0x20;
      image.modifier[0] = modifier;
      image.usageId[0] = usage;
    });
  };
  // GTK can take an underscore in a label for a mnemonic mark and not draw it, so this key name
  // would show a label set the wrong way.
  showKey(rvx51::kModCtrl, 0x2D);
  expectShows(Key(1, 1), " ctl+-_key", "a key name with an underscore");
  showKey(0, 0x05);
  expectShows(Key(1, 1), " B", "relabelled by a refresh");
  showKey(0, 0x05);
  expectShows(Key(1, 1), " B", "the same image again");
  Choose(frame->WxChoice1, 6);
  expectShows(Key(1, 1), " ", "blanked by its function");
  EXPECT_FALSE(Key(1, 1)->IsEnabled());
  // The key was not lost when item 6 blanked the button; its label is built again from the image.
  Choose(frame->WxChoice1, 0);
  expectShows(Key(1, 1), " B", "shown again by its function");
  ClickButton(frame->WxButton71);
  expectShows(frame->WxButton71, "Use My Own Keys -->", "the key-set toggle");
  ClickButton(frame->WxButton71);
  expectShows(frame->WxButton71, "Use HidMacros -->", "the key-set toggle back");
}

}  // namespace
