// How the window reads, measured where GTK draws it: every item of every choice whole in its
// control, no group box line through a title, every background the window sets with a readable
// text on it, and disabled key buttons plainly unlike enabled ones. Runs under the light theme and
// again under the dark one.
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "choice_room.h"
#include "device/frame_board_session_state.h"
#include "device/simulated_board.h"
#include "frame/control_show.h"
#include "frame/layout_tables.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "screen_shot.h"

namespace {

using namespace rvx51;

// Serials the board list shows whole (11 characters: a word, digits, the wide letters of
// "OVERHEADPNL"), and one longer than its room.
const std::vector<std::string> kWholeSerials = {"GLARESHIELD", "00000000000", "OVERHEADPNL", "RVX51-00001"};
const std::string kLongSerial = "GLARESHIELD-LFT";

constexpr int kKeyA = 0x04;
// Channel 1 is an encoder with a pushbutton: key columns 1 to 3 enabled, 4 to 6 disabled. Slot 0
// (column 1) holds a key; slot 16 (column 2) is enabled and empty; slot 48 (column 4) is disabled.
constexpr int kSlotWithKey = 0, kEnabledEmptySlot = 16, kDisabledSlot = 48;

ConfigImage OneKeyImage() {
  ConfigImage image = FactoryImage();
  image.configuration[0] = 0x11;
  image.usageId[kSlotWithKey] = kKeyA;
  return image;
}

template <typename Control>
void Collect(wxWindow* window, std::vector<Control*>& out, bool deep = true) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* control = dynamic_cast<Control*>(child)) out.push_back(control);
    if (deep) Collect(child, out);
  }
}

wxString Hex(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX); }

class Looks : public FrameTest {
 protected:
  void BeforeFrame() override {
    auto backend = std::make_unique<SimulatedBackend>();
    std::vector<std::string> serials = kWholeSerials;
    serials.push_back(kLongSerial);
    for (const std::string& serial : serials) {
      auto board = std::make_shared<SimulatedBoard>();
      board->serial = serial;
      board->SetImage(OneKeyImage());
      backend->Add(board);
    }
    InstallBoardBackend(std::move(backend));
  }

  void SetUp() override {
    FrameTest::SetUp();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
    // As the program's start-up colours it. The pointer rests on the status bar, where no tooltip
    // shows, and keeps the window the keyboard (without a window manager it follows the pointer).
    frame->SetBackgroundColour(ColourOf(layout::kFrameBackground));
    frame->Refresh();
    const wxRect bar = frame->WxStatusBar1->GetScreenRect();
    wxUIActionSimulator().MouseMove(bar.GetRight() - 40, bar.GetTop() + bar.height / 2);
    Flush();
  }

  void ShowPage(int page) {
    frame->Notebook1->SetSelection(static_cast<std::size_t>(page));
    Flush();
  }

  wxWindow* Page(int page) const { return frame->Notebook1->GetPage(static_cast<std::size_t>(page)); }
};

// Every item of the function, reduction and switch choices, and every serial of up to 11
// characters in the board list, fits the room GTK gives the choice's text, at 8 pt or more.
TEST_F(Looks, EveryChoiceItemFitsItsRoom) {
  std::vector<wxString> serials;
  for (const std::string& serial : kWholeSerials) serials.emplace_back(serial);
  int choices = 0;
  for (int page = 0; page < 2; ++page) {
    ShowPage(page);
    std::vector<wxChoice*> onPage;
    Collect(Page(page), onPage);
    if (page == 0) onPage.push_back(frame->Selection);
    for (wxChoice* choice : onPage) {
      ++choices;
      const ChoiceRoom measured = RoomOf(choice);
      EXPECT_GE(measured.points, 8.0) << choice->GetName();
      EXPECT_GT(measured.room, 0) << choice->GetName();
      for (const ItemWidth& item : measured.items) {
        if (choice == frame->Selection && std::find(serials.begin(), serials.end(), item.item) == serials.end())
          continue;
        EXPECT_LE(item.extent, measured.room) << choice->GetName() << " \"" << item.item << "\"";
      }
    }
  }
  EXPECT_EQ(choices, 49);
  ASSERT_EQ(frame->Selection->GetCount(), kWholeSerials.size() + 1);
}

// The serial too long for the board list shows whole in the opened list.
TEST_F(Looks, OpenedBoardListShowsEverySerialWhole) {
  ShowPage(0);
  wxUIActionSimulator mouse;
  mouse.MouseMove(frame->Selection->GetScreenRect().GetPosition() + wxPoint(40, 11));
  Flush();
  mouse.MouseClick();
  GtkWidget* menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next)
      if (gtk_widget_get_mapped(GTK_WIDGET(w->data)) &&
          gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_POPUP && CellViewIn(GTK_WIDGET(w->data)))
        menu = GTK_WIDGET(w->data);
    g_list_free(windows);
    return menu != nullptr;
  })) << "the board list did not open";
  Flush();
  // Each entry's cell view, and the row it shows.
  std::vector<GtkWidget*> views;
  std::function<void(GtkWidget*)> walk = [&](GtkWidget* widget) {
    if (GTK_IS_CELL_VIEW(widget)) views.push_back(widget);
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c != nullptr; c = c->next) walk(GTK_WIDGET(c->data));
    g_list_free(children);
  };
  walk(menu);
  EXPECT_EQ(views.size(), frame->Selection->GetCount());
  int longSeen = 0;
  for (GtkWidget* view : views) {
    GtkTreePath* path = gtk_cell_view_get_displayed_row(GTK_CELL_VIEW(view));
    ASSERT_NE(path, nullptr);
    const int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    const wxString serial = frame->Selection->GetString(row);
    if (serial == wxString(kLongSerial)) ++longSeen;
    EXPECT_LE(TextExtent(view, serial), TextRoom(view)) << "\"" << serial << "\" in the opened list";
  }
  EXPECT_EQ(longSeen, 1);
  gtk_combo_box_popdown(GTK_COMBO_BOX(frame->Selection->GetHandle()));
  Flush();
}

// The label widget of a group box, where the screen shows it.
wxRect LabelRect(wxStaticBox* box) {
  GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(box->GetHandle()));
  if (label == nullptr) return {};
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(label, box->GetHandle(), 0, 0, &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(label, &allocation);
  return {box->GetScreenPosition() + wxPoint(x, y), wxSize(allocation.width, allocation.height)};
}

// No line runs through a title: each static text looks the same with every group box hidden, and
// each box's own label the same with only its box shown.
TEST_F(Looks, NoGroupBoxLineRunsThroughATitle) {
  int texts = 0, labels = 0;
  for (int page = 0; page < 4; ++page) {
    ShowPage(page);
    std::vector<wxStaticBox*> boxes;
    Collect(frame, boxes, false);
    Collect(Page(page), boxes, false);
    std::vector<wxStaticText*> titles;
    Collect(Page(page), titles);
    if (page == 0) Collect(frame, titles, false);

    const ScreenShot all;
    ASSERT_TRUE(all.Loaded()) << "import (imagemagick) could not take the screen";
    for (wxStaticBox* box : boxes) box->Hide();
    const ScreenShot none;
    for (wxStaticText* title : titles) {
      ++texts;
      EXPECT_EQ(all.Differences(none, title->GetScreenRect()), 0)
          << title->GetName() << " \"" << title->GetLabel() << "\" on page " << page + 1;
    }
    for (wxStaticBox* box : boxes) {
      if (box->GetLabel().empty()) continue;
      ++labels;
      box->Show();
      const ScreenShot alone;
      box->Hide();
      const wxRect label = LabelRect(box);
      EXPECT_FALSE(label.IsEmpty()) << box->GetLabel();
      EXPECT_EQ(all.Differences(alone, label), 0) << "\"" << box->GetLabel() << "\" on page " << page + 1;
    }
    for (wxStaticBox* box : boxes) box->Show();
  }
  EXPECT_EQ(texts, 93);
  EXPECT_EQ(labels, 4 * 4 + 8 + 3 + 4);  // the top strip's on each page, and each page's own
}

// Every window that has a background of its own has a text colour of its own readable on it, and
// so has every text drawn straight on such a background.
void ExpectReadableColours(wxWindow* window) {
  const bool showsText = dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxStaticBox*>(window) ||
                         dynamic_cast<wxButton*>(window) || dynamic_cast<wxTextCtrl*>(window) ||
                         (dynamic_cast<wxCheckBox*>(window) && !window->GetLabel().empty()) ||
                         dynamic_cast<wxNotebook*>(window);
  wxWindow* parent = window->GetParent();
  const bool onOwnBackground = window->UseBackgroundColour();
  const bool onParentsBackground = !onOwnBackground && parent != nullptr && parent->UseBackgroundColour() &&
                                   !dynamic_cast<wxButton*>(window) && !dynamic_cast<wxTextCtrl*>(window);
  if (showsText && (onOwnBackground || onParentsBackground)) {
    const wxColour background = onOwnBackground ? window->GetBackgroundColour() : parent->GetBackgroundColour();
    EXPECT_TRUE(window->UseForegroundColour()) << window->GetName() << " on " << Hex(background);
    EXPECT_GE(Contrast(window->GetForegroundColour(), background), 4.5)
        << window->GetName() << ": " << Hex(window->GetForegroundColour()) << " on " << Hex(background);
  }
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel() && child != parent) ExpectReadableColours(child);
}

struct Highlight {
  const char* name;
  int page;
  std::function<wxWindow*(HID_TestFrm*)> show;  // sets the highlight, returns the control
};

const Highlight kHighlights[] = {
    {"ArmedKeyButton", 0,
     [](HID_TestFrm* f) {
       ClickButton(f->KeyButtonOfSlot(kSlotWithKey));
       return f->KeyButtonOfSlot(kSlotWithKey);
     }},
    {"DefaultKeySetToggle", 0,
     [](HID_TestFrm* f) {
       ClickButton(f->WxButton71);
       return f->WxButton71;
     }},
    {"RejectedNumberField", 2,
     [](HID_TestFrm* f) {
       f->WxEdit1->SetValue("999");
       return f->WxEdit1;
     }},
};

class Highlighted : public Looks, public ::testing::WithParamInterface<Highlight> {};

TEST_P(Highlighted, TextReadableOnIt) {
  ShowPage(GetParam().page);
  wxWindow* control = GetParam().show(frame);
  ASSERT_TRUE(control->UseBackgroundColour()) << "not highlighted";
  ExpectReadableColours(frame);

  const auto shot = SettledScreenShot(control->GetScreenRect());
  const ScreenShot& screen = *shot;
  ASSERT_TRUE(screen.Loaded()) << "import (imagemagick) could not take the screen";
  if (const char* dir = std::getenv("RVX51_SCREENSHOTS"))
    screen.Image().SaveFile(wxString(dir) + "/" + GetParam().name + (std::getenv("GTK_THEME") ? "-dark" : "") + ".png",
                            wxBITMAP_TYPE_PNG);
  const Drawn drawn = DrawnColours(screen, control->GetScreenRect());
  SCOPED_TRACE(testing::Message() << "drawn " << Hex(drawn.text) << " on " << Hex(drawn.background));
  EXPECT_LT(Contrast(drawn.background, control->GetBackgroundColour()), 1.1) << "the highlight is what GTK draws";
  EXPECT_GE(Contrast(drawn.text, drawn.background), 4.5);
}

INSTANTIATE_TEST_SUITE_P(Set, Highlighted, ::testing::ValuesIn(kHighlights),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Looks, TextsOnTheFixedBackgroundsAreReadable) {
  ExpectReadableColours(frame);
  EXPECT_GE(Contrast(kTextOnFixedBackground, ColourOf(layout::kFrameBackground)), 4.5);
  EXPECT_GE(Contrast(kTextOnFixedBackground, ColourOf(layout::kPageBackground)), 4.5);
}

// A key button the channel's function does not use shows the page, without a border; one it uses
// keeps the theme's button face. Compared in the same window state, the window having the focus.
TEST_F(Looks, DisabledKeyButtonsArePlainlyUnlikeEnabledOnes) {
  ShowPage(0);
  wxButton* enabled = frame->KeyButtonOfSlot(kEnabledEmptySlot);
  wxButton* disabled = frame->KeyButtonOfSlot(kDisabledSlot);
  ASSERT_TRUE(enabled->IsEnabled());
  ASSERT_FALSE(disabled->IsEnabled());
  ASSERT_TRUE(frame->IsActive());
  const auto shot = SettledScreenShot(enabled->GetScreenRect().Union(disabled->GetScreenRect()));
  const ScreenShot& screen = *shot;
  ASSERT_TRUE(screen.Loaded()) << "import (imagemagick) could not take the screen";
  wxRect face = enabled->GetScreenRect(), otherFace = disabled->GetScreenRect();
  face.Deflate(3, 3);
  otherFace.Deflate(3, 3);
  const wxColour enabledFace = screen.Mean(face), disabledFace = screen.Mean(otherFace);
  SCOPED_TRACE(testing::Message() << "enabled " << Hex(enabledFace) << ", disabled " << Hex(disabledFace));
  EXPECT_GE(Contrast(enabledFace, disabledFace), 1.5);
  wxRect whole = disabled->GetScreenRect();
  EXPECT_LT(Contrast(screen.Mean(whole), ColourOf(layout::kPageBackground)), 1.05) << "the page, no border";
}

// The ink a text draws in a widget's font, its leading blank taking none.
int InkWidth(GtkWidget* widget, const wxString& text) {
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, text.utf8_str());
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  g_object_unref(layout);
  return ink.width;
}

// Every key name, those taken from the HID usage tables included, shows whole on a key button
// after all three modifiers: GTK centres a label wider than the button's padding allows over the
// padding, so the ink of the text must fit inside the button's border. And none is wider than the
// widest of the key table's own names.
TEST_F(Looks, EveryKeyTextWithAllModifiersFitsItsButton) {
  ShowPage(0);
  wxButton* button = frame->KeyButtonOfSlot(kSlotWithKey);
  GtkWidget* widget = button->GetHandle();
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
  ASSERT_TRUE(label != nullptr && GTK_IS_LABEL(label));
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  EXPECT_EQ(allocation.width, layout::kKeyButtonWidth);
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  GtkBorder border;
  gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
  const int room = allocation.width - border.left - border.right;
  int named = 0, widestOfTheTable = 0;
  for (int usage = 0; usage < kUsageIds; ++usage) {
    if (InvKeyCodeArray[usage].empty()) continue;
    ++named;
    const wxString text = KeyText(0x07, InvKeyCodeArray[usage]);
    const int ink = InkWidth(label, text);
    if (usage == 0x58) continue;  // below: NumEnter's text is given whole by the tooltip
    EXPECT_LE(ink, room) << "\"" << text << "\"";
    if (usage < 0x64 && usage != 0x46) widestOfTheTable = std::max(widestOfTheTable, ink);
  }
  EXPECT_EQ(named, kLastSendableUsage - kFirstSendableUsage + 1);
  for (const ChoosableKey& key : ChoosableKeys()) {
    if (key.usageId != 0x58) {
      EXPECT_LE(InkWidth(label, KeyText(0x07, key.name)), widestOfTheTable) << key.name;
    }
  }
}

// A text too long for its button (keypad Enter with all three modifiers, the GUI bits a file may
// hold) is given whole as the first line of the button's tooltip; one that fits is not.
TEST_F(Looks, AKeyTextTooLongForItsButtonIsInItsTooltip) {
  ShowPage(0);
  wxButton* button = frame->KeyButtonOfSlot(kSlotWithKey);
  const struct {
    Byte modifier, usage;
    const char* whole;  // nullptr: the text fits
  } cases[] = {{0x07, 0x58, "alt+ctl+shft+NumEnter"},
               {0xFF, 0x45, "alt+ctl+shft+gui+F12"},
               {0x07, 0x45, nullptr},
               {0x08, 0x04, nullptr}};
  for (const auto& c : cases) {
    Modifier[kSlotWithKey] = c.modifier;
    UsageID[kSlotWithKey] = c.usage;
    frame->UpdateButtons();
    const wxString tooltip = button->GetToolTipText();
    if (c.whole != nullptr) {
      EXPECT_TRUE(tooltip.StartsWith(wxString(c.whole) + "\n") || tooltip == c.whole) << tooltip;
    } else {
      EXPECT_FALSE(tooltip.Contains(button->GetLabel().Mid(1))) << tooltip;
    }
  }
}

}  // namespace
