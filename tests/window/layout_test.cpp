// The frame as built: caption, size, pages, and every control where it belongs.
#include <wx/dcmemory.h>
#include <wx/display.h>

#include "frame/layout_tables.h"
#include "model/frame_config_image_state.h"
#include "window_harness.h"

namespace {

using rvx51::layout::kClientHeight;
using rvx51::layout::kClientWidth;

// Searches the frame and everything below it, pages included. The result is null when no window
// has the name.
wxWindow* Find(HID_TestFrm* frame, const char* name) { return wxWindow::FindWindowByName(name, frame); }

TEST(FrameBuilt, BeforeTheFirstActivation) {
  ResetProcessState();
  // The caption, position and size passed here differ on purpose from what the checks expect: the
  // frame must set its own. It is never shown, so the values below are those of construction,
  // before any start-up work.
  auto* frame = new HID_TestFrm(nullptr, 1, "Another caption", wxPoint(300, 300), wxSize(200, 100));
  EXPECT_EQ(frame->GetTitle(), "RVX51 Configuration Utility");
  // The client area below the menu bar and above the status bar; the frame holds them all.
  EXPECT_EQ(frame->GetClientSize(), wxSize(kClientWidth, kClientHeight));
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  const wxSize size = frame->GetSize();
  EXPECT_GT(size.y, 623) << "the menu bar adds to the height";
  // The frame is centred by halving the space left over. On a screen 1280 wide, a frame of 1101
  // leaves 179, which gives 89, and positions from 88 to 90 pass.
  const wxRect screen = wxDisplay(frame).GetGeometry();
  // NOLINTBEGIN(bugprone-integer-division): the window is centred on whole pixels, as here
  EXPECT_NEAR(frame->GetPosition().x, (screen.width - size.x) / 2, 1);
  EXPECT_NEAR(frame->GetPosition().y, (screen.height - size.y) / 2, 1);
  // NOLINTEND(bugprone-integer-division)
  EXPECT_EQ(frame->Notebook1->GetSelection(), 0);
  EXPECT_EQ(frame->Notebook1->GetPageCount(), 4u);
  EXPECT_EQ(frame->Notebook1->GetPageText(0), "Channel Inputs 1 ...  16");
  EXPECT_EQ(frame->Notebook1->GetPageText(1), "Switch Inputs 1 ... 16");
  EXPECT_EQ(frame->Notebook1->GetPageText(2), "Parameters");
  EXPECT_EQ(frame->Notebook1->GetPageText(3), "Input Names");
  // Until boards are looked for, the list holds one blank entry that is not selected.
  ASSERT_EQ(frame->Selection->GetCount(), 1u);
  EXPECT_EQ(frame->Selection->GetString(0), " ");
  EXPECT_EQ(frame->Selection->GetSelection(), wxNOT_FOUND);
  // The choices have their items but no selection, because no image has been shown in the pages
  // yet.
  for (int channel = 1; channel <= 16; ++channel) {
    EXPECT_EQ(frame->FunctionChoice(channel)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->ReductionChoice(channel)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->SwitchChoice(channel)->GetSelection(), wxNOT_FOUND);
  }
  // All 128 buttons are enabled at this point. The start without a board disables those of the
  // switch page, slots 96 to 127.
  for (int slot = 0; slot < 128; ++slot) {
    EXPECT_EQ(frame->KeyButtonOfSlot(slot)->GetLabel(), "") << slot;
    EXPECT_TRUE(frame->KeyButtonOfSlot(slot)->IsEnabled()) << slot;
  }
  // These are the values the fields are built with. Starting without a board replaces them with
  // those of the image: 10, 5 and 0.
  EXPECT_EQ(frame->WxEdit1->GetValue(), "10");
  EXPECT_EQ(frame->WxEdit2->GetValue(), "10");
  EXPECT_EQ(frame->WxEdit3->GetValue(), "100");
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "0.0.0.0");
  EXPECT_EQ(frame->WxButton71->GetLabel(), "HIDMacros -->");
  for (int member = 4; member <= 67; ++member)
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Find(frame, wxString::Format("WxEdit%d", member)))->GetValue(), "") << member;
  EXPECT_FALSE(InitFlag) << "nothing runs before the frame is shown and started";
  // Destroy() only queues a top-level window for deletion and the event loop deletes it later.
  // Flush() comes after it so that the frame does not linger into the next test.
  frame->Destroy();
  Flush();
}

using StartWithoutBoard = FrameTest;

TEST_F(StartWithoutBoard, ShowsThePlaceholderAndDisablesBoardControls) {
  EXPECT_EQ(frame->WxStaticText6->GetLabel(), "-.-.-.-");
  EXPECT_EQ(StatusText(frame), " No device(s) present");
  EXPECT_FALSE(frame->WxButton1->IsEnabled());
  EXPECT_FALSE(frame->WxButton3->IsEnabled());
  // The box for enabling switches is off, which is why the switch page's choices and key buttons
  // are disabled below.
  EXPECT_FALSE(frame->WxCheckBox33->GetValue());
  // Each input has two key buttons on the switch page: input 1 has slots 96 and 112, input 16 has
  // slots 111 and 127.
  for (int input = 1; input <= 16; ++input) {
    EXPECT_FALSE(frame->SwitchChoice(input)->IsEnabled());
    EXPECT_FALSE(frame->KeyButtonOfSlot(96 + input - 1)->IsEnabled());
    EXPECT_FALSE(frame->KeyButtonOfSlot(112 + input - 1)->IsEnabled());
  }
  // The first 80 bytes are zero except byte 40, which is 10, and byte 41, which is 5. The first
  // two number fields show these two bytes.
  for (int k = 0; k < 80; ++k) {
    const int expected = k == 40 ? 10 : k == 41 ? 5 : 0;
    EXPECT_EQ(Configuration[k], expected) << "byte " << k;
  }
  // The pages show exactly what Save would write.
  EXPECT_EQ(frame->WxEdit1->GetValue(), "10");
  EXPECT_EQ(frame->WxEdit2->GetValue(), "5");
  EXPECT_EQ(frame->WxEdit3->GetValue(), "0");
}

TEST_F(StartWithoutBoard, ShownWithItsContentSizeAboveTheStatusBar) {
  EXPECT_EQ(frame->GetClientSize(), wxSize(kClientWidth, kClientHeight));
  const wxRect bar = frame->WxStatusBar1->GetScreenRect();
  // Client coordinates run from 0 to kClientHeight - 1, so y = kClientHeight is the first row
  // below the pages. Both sides are compared in screen coordinates, because the status bar lies
  // outside the client area.
  EXPECT_EQ(bar.GetTop(), frame->ClientToScreen(wxPoint(0, kClientHeight)).y) << "the status bar right below the pages";
  EXPECT_EQ(bar.width, kClientWidth);
  // The menu bar above the pages and the status bar below them; an X server without a window
  // manager adds no decorations around them.
  const wxRect outer = frame->GetScreenRect();
  EXPECT_EQ(outer.width, kClientWidth);
  EXPECT_EQ(outer.GetBottom(), bar.GetBottom());
  // The menu bar takes up space between the frame's outer top and the client origin, so the top
  // has to lie strictly above it.
  EXPECT_LT(outer.GetTop(), frame->ClientToScreen(wxPoint(0, 0)).y);
  const wxRect screen = wxDisplay(frame).GetGeometry();
  // NOLINTBEGIN(bugprone-integer-division): the window is centred on whole pixels, as here
  EXPECT_NEAR(frame->GetPosition().x, (screen.width - outer.width) / 2, 1);
  EXPECT_NEAR(frame->GetPosition().y, (screen.height - outer.height) / 2, 1);
  // NOLINTEND(bugprone-integer-division)
}

TEST_F(StartWithoutBoard, ASecondActivationDoesNothing) {
  frame->SetStatus("marker");
  // The start sets this byte to 10. With 77 in it, start-up work done a second time would show in
  // the byte or in the status text.
  Configuration[40] = 77;
  wxActivateEvent again(wxEVT_ACTIVATE, true, frame->GetId());
  frame->GetEventHandler()->ProcessEvent(again);
  EXPECT_EQ(StatusText(frame), " marker");
  EXPECT_EQ(Configuration[40], 77);
}

struct ExitPath {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Runs on the live frame and may leave the deletion to the event loop. The test waits for that.
  std::function<void(HID_TestFrm*)> close;
};

class Shutdown : public FrameTest, public ::testing::WithParamInterface<ExitPath> {};

TEST_P(Shutdown, EndsTheFrameOnce) {
  // The weak reference turns null when the window is deleted, so the test can watch for the end
  // without touching a dead frame.
  wxWeakRef<HID_TestFrm> alive(frame);
  GetParam().close(frame);
  ASSERT_TRUE(WaitUntil([&] { return alive.get() == nullptr; }));
  // The fixture's pointer would otherwise still point to the deleted frame when TearDown runs.
  frame = nullptr;
  EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}

// The three ways out are the Exit button, an ordinary close, and Exit followed at once by a close.
// The third asks a frame that is already ending to close again.
INSTANTIATE_TEST_SUITE_P(ExitAndCloseBox, Shutdown,
                         ::testing::Values(ExitPath{"Exit", [](HID_TestFrm* f) { ClickButton(f->WxButton4); }},
                                           ExitPath{"CloseBox", [](HID_TestFrm* f) { f->Close(); }},
                                           ExitPath{"ExitThenClose",
                                                    [](HID_TestFrm* f) {
                                                      ClickButton(f->WxButton4);
                                                      // The argument forces the close: a close handler may
                                                      // not veto it.
                                                      f->Close(true);
                                                    }}),
                         [](const auto& param) { return std::string(param.param.name); });

// Controls as laid out: a row of literal values for each control checked.
struct Placed {
  // The window name used to find the control, and also the name of the test made from the row, so
  // no two rows may share it.
  const char* name;
  int id;
  int page;                 // 0 = frame
  int x, y, width, height;  // width and height -1: natural size
  // nullptr leaves the label unchecked; an empty string requires an empty label.
  const char* label;
  // nullptr requires that there is no tooltip, unlike a nullptr label, which skips the check.
  const char* tooltip;
};

// A sample that takes in first and last rows of the control families. Rows are 24 pixels apart:
// WxCheckBox1 in row 1 is at y = 79 and WxCheckBox32 in row 16 at 79 + 15 * 24 = 439.
const Placed kPlaced[] = {
    {"Selection", 1426, 0, 34, 40, 94, 23, nullptr, "Modules found"},
    {"WxButton5", 1416, 0, 136, 39, 75, 25, "Enumerate", "Re-Enumerate USB devices"},
    {"WxButton3", 1387, 0, 248, 39, 75, 25, "Fetch", "Read configuration from encoder board"},
    {"WxButton1", 1002, 0, 341, 39, 75, 25, "Store", "Write configuration to encoder board"},
    {"WxButton2", 1423, 0, 457, 39, 75, 25, "Load", "Read configuration data from XML file"},
    {"WxButton6", 1424, 0, 547, 39, 75, 25, "Save", "Write configuration data to XML file"},
    {"WxButton4", 1396, 0, 665, 39, 75, 25, "Exit", "Exit program"},
    {"WxButton71", 1643, 0, 885, 39, 128, 25, nullptr, "Toggle between fixed and custom key layout"},
    {"TestInputs", 3405, 0, 1023, 39, 110, 25, "Test inputs",
     "Press the board's inputs to see which input sends each key"},
    {"WxStaticText7", 1660, 0, 807, 45, -1, -1, "V 3. 0. 0", "Version number of Configuration program"},
    {"WxStaticText30", 2398, 1, 15, 15, -1, -1, "Phase A", nullptr},
    {"WxStaticText28", 2369, 1, 598, 7, -1, -1, "Alternate Encoder or Switch B", nullptr},
    {"WxStaticText8", 2341, 1, 16, 78, -1, -1, "1", nullptr},
    {"WxStaticText23", 2356, 1, 11, 438, -1, -1, "16", nullptr},
    {"WxCheckBox1", 2381, 1, 40, 79, 17, 17, "", "Discard phase B changes  of encoder on this channel"},
    {"WxCheckBox32", 2535, 1, 66, 439, 17, 17, "", "Enable Overrun feature of encoder on this channel"},
    {"WxChoice33", 1441, 1, 96, 76, 45, 23, nullptr, "Reduction of encoder pulses on this channel"},
    {"WxChoice24", 2339, 1, 96, 436, 45, 23, nullptr, "Reduction of encoder pulses on this channel"},
    {"WxChoice9", 1661, 1, 150, 268, 118, 23, nullptr, "Function selection for this channel"},
    {"WxButton7", 1449, 1, 276, 75, 128, 23, nullptr,
     "Keycode for CLOCKWISE turn of primary encoder or pushbutton/switch ON"},
    {"WxButton54", 1853, 1, 946, 243, 128, 23, nullptr, "Keycode for tertiary pushbutton or switch OFF"},
    {"WxButton70", 2024, 1, 410, 435, 128, 23, nullptr,
     "Keycode for COUNTER-CLOCKWISE turn of primary encoder or switch OFF"},
    {"WxButton88", 2167, 1, 678, 435, 128, 23, nullptr,
     "Keycode for ANTI-CLOCKWISE turn of primary encoder or switch OFF"},
    {"WxCheckBox33", 2745, 2, 48, 25, 105, 17, "Enable Switches", "select switch inputs or LED outputs"},
    {"WxStaticText50", 2744, 2, 284, 8, -1, -1, " Switch", nullptr},
    {"WxChoice25", 2541, 2, 43, 76, 118, 23, nullptr, nullptr},
    {"WxChoice48", 2693, 2, 43, 436, 118, 23, nullptr, nullptr},
    {"WxButton72", 2699, 2, 171, 76, 128, 23, nullptr, nullptr},
    {"WxButton135", 2730, 2, 307, 436, 128, 23, nullptr, nullptr},
    {"WxEdit1", 1654, 3, 123, 40, 50, 19, nullptr, "Duration of key held down"},
    {"WxEdit2", 1655, 3, 123, 69, 50, 19, nullptr, "Duration of key up between successive keystrokes"},
    {"WxEdit3", 3287, 3, 124, 144, 50, 19, nullptr, "repetition rate for autorepeat"},
    {"WxStaticText6", 1659, 3, 299, 48, -1, -1, nullptr, "Firmware version of USB board"},
    {"WxStaticText72", 3289, 3, 621, 44, -1, -1, "L", "switch input 'L'"},
    {"WxStaticText67", 2898, 3, 424, 433, -1, -1, "16", nullptr},
    {"WxCheckBox34", 2747, 3, 473, 74, 16, 17, "", nullptr},
    {"WxCheckBox97", 3333, 3, 619, 434, 17, 17, "", nullptr},
    {"WxCheckBox66", 3270, 3, 571, 74, 16, 17, "", nullptr},
    {"WxStaticText93", 3521, 4, 16, 16, -1, -1,
     "Names for the tooltips, Test inputs and the sheets: saved in configuration files, and kept on this PC for a "
     "board after a Store to it.",
     nullptr},
    {"WxStaticText89", 3517, 4, 43, 52, -1, -1, "A", "channel input 'A'"},
    {"WxStaticText92", 3520, 4, 823, 52, -1, -1, "Switch", "switch input 'L'"},
    {"WxStaticText73", 3501, 4, 16, 78, -1, -1, "1", nullptr},
    {"WxStaticText88", 3516, 4, 11, 438, -1, -1, "16", nullptr},
    // The fields' tooltips say what the input does: with no board, no channel has a function.
    {"WxEdit4", 3531, 4, 40, 76, 250, 23, "", "No function"},
    {"WxEdit13", 3540, 4, 300, 124, 250, 23, "", "No function"},
    {"WxEdit67", 3594, 4, 820, 436, 250, 23, "", "LED output: Enable Switches is off"},
};

class Layout : public FrameTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(Layout, ControlStandsWhereDesigned) {
  const Placed& p = GetParam();
  wxWindow* control = Find(frame, p.name);
  ASSERT_NE(control, nullptr) << p.name;
  EXPECT_EQ(control->GetId(), p.id);
  // Pages count from 1 in the table and from 0 in the notebook, so page 4 is GetPage(3). Positions
  // are relative to this parent, which makes the parent part of what a row states.
  wxWindow* parent = p.page == 0 ? static_cast<wxWindow*>(frame) : frame->Notebook1->GetPage(p.page - 1);
  EXPECT_EQ(control->GetParent(), parent);
  EXPECT_EQ(control->GetPosition(), wxPoint(p.x, p.y));
  // Controls at their natural size depend on the font, so only their position is checked here.
  // EveryStaticTextHoldsItsText checks the size of the texts.
  if (p.width > 0) {
    EXPECT_EQ(control->GetSize(), wxSize(p.width, p.height));
  }
  // A row without a label is for a control whose text is set elsewhere or that has none of its
  // own, such as a choice.
  if (p.label) {
    EXPECT_EQ(control->GetLabel(), p.label);
  }
  if (p.tooltip) {
    EXPECT_EQ(control->GetToolTipText(), p.tooltip);
  } else {
    EXPECT_EQ(control->GetToolTipText(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Sample, Layout, ::testing::ValuesIn(kPlaced),
                         [](const auto& param) { return std::string(param.param.name); });

// Whole families, from the layout's row and column rules.
TEST_F(StartWithoutBoard, EveryKeyButtonInItsRowAndColumn) {
  // The left edge of each column of 16 buttons. The first six columns are on the channel page, the
  // last two on the switch page, which starts one pixel lower.
  const int x[] = {276, 410, 544, 678, 812, 946, 171, 307};
  for (int slot = 0; slot < 128; ++slot) {
    // Slots run down a column before going on to the next. Slot 127 is column 127 / 16 + 1 = 8 and
    // row 15, so it stands at x = 307, y = 76 + 24 * 15 = 436, as WxButton135 does in the table
    // above.
    const int column = slot / 16 + 1;
    const int row = slot % 16;
    wxButton* button = frame->KeyButtonOfSlot(slot);
    const int y = (column <= 6 ? 75 : 76) + 24 * row;
    EXPECT_EQ(button->GetPosition(), wxPoint(x[column - 1], y)) << button->GetName();
    EXPECT_EQ(button->GetSize(), wxSize(128, 23)) << button->GetName();
    EXPECT_EQ(button->GetParent(), frame->Notebook1->GetPage(column <= 6 ? 0 : 1));
  }
}

// The name fields of page 4: input order row by row, each inside the page and clear of every
// other control there, and none holding more than a name's 40 characters.
TEST_F(StartWithoutBoard, EveryNameFieldInItsRowAndColumnInsideThePage) {
  const int x[] = {40, 300, 560, 820};
  wxWindow* page = frame->Notebook1->GetPage(3);
  const wxRect inside(page->GetClientSize());
  for (int index = 0; index < 64; ++index) {
    // Fields run across a row first, four to a row. WxEdit13 has index 9: row 2, column 1, so x =
    // 300 and y = 76 + 48 = 124.
    const int row = index / 4;
    auto* field = dynamic_cast<wxTextCtrl*>(Find(frame, wxString::Format("WxEdit%d", index + 4)));
    ASSERT_NE(field, nullptr) << index;
    // NameField takes the channel counted from 1 and the input as the column's number, so this
    // ties the numbering of the members to the lookup by input.
    EXPECT_EQ(field, frame->NameField({row + 1, static_cast<rvx51::AutorepeatInput>(index % 4)}));
    EXPECT_EQ(field->GetParent(), page);
    EXPECT_EQ(field->GetRect(), wxRect(x[index % 4], 76 + 24 * row, 250, 23)) << field->GetName();
    EXPECT_TRUE(inside.Contains(field->GetRect())) << field->GetName();
    // Only direct children of the page are compared. Neighbouring fields leave 10 pixels between
    // columns (260 apart, 250 wide) and 1 pixel between rows (24 apart, 23 high).
    for (wxWindow* other : page->GetChildren())
      EXPECT_TRUE(other == field || !other->GetRect().Intersects(field->GetRect()))
          << field->GetName() << " overlaps " << other->GetName();
  }
  // Text put in past the limit stops at it.
  frame->Notebook1->SetSelection(3);
  frame->WxEdit4->SetValue("");
  // One character more than fits is the shortest text that shows the limit.
  frame->WxEdit4->WriteText(wxString('n', 41));
  EXPECT_EQ(frame->WxEdit4->GetValue(), wxString('n', 40));
}

TEST_F(StartWithoutBoard, ChoiceItems) {
  // The order matters as much as the texts, since items are chosen by their index. The counts
  // given to wxArrayString below have to match the lengths of these arrays.
  const wxString functions[] = {"Single Encoder",
                                "Dual Encoder",
                                "Encoder + PushBtn",
                                "Encoder + Switch",
                                "Pushbutton",
                                "Switch (ON + OFF)",
                                "-"};
  const wxString reductions[] = {"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8"};
  const wxString switches[] = {"Pushbutton", "Switch (ON + OFF)", "-"};
  for (int channel = 1; channel <= 16; ++channel) {
    EXPECT_EQ(frame->FunctionChoice(channel)->GetStrings(), wxArrayString(7, functions));
    EXPECT_EQ(frame->ReductionChoice(channel)->GetStrings(), wxArrayString(8, reductions));
    EXPECT_EQ(frame->SwitchChoice(channel)->GetStrings(), wxArrayString(3, switches));
  }
}

TEST_F(StartWithoutBoard, RowNumbersUseTheBoldItalicFont) {
  for (const char* name : {"WxStaticText8", "WxStaticText2", "WxStaticText52", "WxStaticText67"}) {
    const wxFont font = Find(frame, name)->GetFont();
    EXPECT_EQ(font.GetPointSize(), 11) << name;
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD) << name;
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC) << name;
  }
  EXPECT_EQ(frame->WxStaticText6->GetFont().GetPointSize(), 14);
}

// Goes through the whole tree below the window, so texts on pages that are not showing are
// collected too.
void CollectStaticTexts(wxWindow* window, std::vector<wxStaticText*>& out) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child)) out.push_back(text);
    CollectStaticTexts(child, out);
  }
}

// The box a text needs in a font: its extent, and the ink of the text drawn (italics lean out).
wxSize NeededSize(const wxString& label, const wxFont& font) {
  // The one-pixel bitmap only gives the DC something to measure on. The real size is not known
  // until the text extent is.
  wxBitmap bitmap(1, 1);
  wxMemoryDC dc(bitmap);
  dc.SetFont(font);
  const wxSize extent = dc.GetTextExtent(label);
  // Twice the extent plus 20 pixels leaves room for ink beyond the extent: 50 x 16 gives a bitmap
  // of 120 x 52. A bitmap of just the extent would cut off the overhang this function is meant to
  // find.
  bitmap = wxBitmap(extent.x * 2 + 20, extent.y * 2 + 20, 24);
  dc.SelectObject(bitmap);
  // Set again so that the drawing does not rely on the DC keeping its font across the change of
  // bitmap.
  dc.SetFont(font);
  // A white ground under black text lets the scan below tell ink from background by one colour
  // channel.
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(label, 0, 0);
  // The bitmap has to be released from the DC before its pixels are read.
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  wxSize ink(0, 0);
  // Pixels darker than half count as ink, so faint smoothing at the edges is ignored. A dark pixel
  // in column 11 needs a width of 12, hence the + 1.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 128) ink.IncTo(wxSize(x + 1, y + 1));
  // IncTo keeps the larger value in each direction: ink of 53 x 14 with an extent of 50 x 16 needs
  // 53 x 16. A blank label has no ink and needs just its extent.
  ink.IncTo(extent);
  return ink;
}

// No label anywhere is cut: every static text of the frame holds its text in its own font.
TEST_F(StartWithoutBoard, EveryStaticTextHoldsItsText) {
  std::vector<wxStaticText*> texts;
  CollectStaticTexts(frame, texts);
  // The fixed count keeps the loop from passing on a walk that missed some of the texts.
  EXPECT_EQ(texts.size(), 93u);
  for (wxStaticText* text : texts) {
    const wxSize needed = NeededSize(text->GetLabel(), text->GetFont());
    const wxSize size = text->GetSize();
    // Both directions have to fit; a control larger than its text passes.
    EXPECT_TRUE(size.x >= needed.x && size.y >= needed.y)
        << text->GetName() << " \"" << text->GetLabel() << "\" is " << size.x << "x" << size.y << ", needs " << needed.x
        << "x" << needed.y;
  }
}

}  // namespace
