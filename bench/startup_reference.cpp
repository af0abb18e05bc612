// The floor the utility's start-up is measured against: a plain wx program without our code.
// Built twice: as an empty frame, and (RVX51_SAME_CONTROLS) as a frame with the utility's kinds and
// numbers of controls, its menu bar, fonts, compact style, colours and tooltips, placed at the
// same sizes in a plain grid and sized as the utility sizes itself. Both report ready at the end
// of their start-up (queued when shown, or run by a first activation that comes sooner), drawn,
// as the utility does; at that moment the same-controls frame shows what the utility shows with a
// full board read: a key text on every key button, an item in every choice, every other box
// checked, values in the fields, a name in every name field with what its input does beside it,
// the controls a function leaves unused disabled, and the status text. Sizes and colours come
// from the utility's layout tables.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <vector>

#include "app/ready_report.h"
#include "frame/control_show.h"
#include "frame/gtk_style.h"
#include "frame/layout_tables.h"

namespace {

namespace layout = rvx51::layout;

wxColour Colour(const layout::Rgb& rgb) { return wxColour(rgb.red, rgb.green, rgb.blue); }

#if RVX51_SAME_CONTROLS
// What start-up fills in, as the utility's UpdateButtons does once the board is read.
struct Shown {
  // AddKeyButtons appends column by column: indices 0 to 95 are the six columns of the first page,
  // 96 to 127 the two of the second.
  std::vector<wxButton*> keyButtons;
  // Holds 48 choices, three columns of 16. ShowFullBoard selects index 1 in each, so a column
  // added here needs at least two items.
  std::vector<wxChoice*> choices;
  std::vector<wxCheckBox*> checkBoxes;
  std::vector<wxTextCtrl*> fields;
  std::vector<wxTextCtrl*> names;
  std::vector<wxStaticText*> uses;  // what each input does, beside its name; then each row's function
  // The same pointers as the first 16 entries of choices, kept apart so that ShowFullBoard can
  // blank and disable some of them.
  std::vector<wxChoice*> reductions;
  // Null until AddControls has run; ShowFullBoard uses it without a check.
  wxStaticText* firmware = nullptr;
};
// One list for the whole process, made on the first call. The pointers do not own their controls:
// wx destroys each window with its parent, so nothing may be used through this list after the
// frame is gone. A second AddControls would append to the same vectors and upset the index ranges
// ShowFullBoard relies on.
Shown& Controls() {
  static Shown shown;
  return shown;
}

const char* const kTip = "Keycode for CLOCKWISE turn of primary encoder or pushbutton/switch ON";

// A function rather than a global constant, because wx fonts should not be made before the
// application object has initialised the toolkit.
wxFont RowFont() { return wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false); }

// Numbers from 1: Items(3) gives "Item 1" to "Item 3". Each text goes through the translation
// lookup, which hands back the text itself when no catalogue has it.
wxArrayString Items(int count) {
  wxArrayString items;
  for (int i = 0; i < count; ++i) items.Add(wxGetTranslation(wxString::Format("Item %d", i + 1)));
  return items;
}

// Pages appear as tabs in the order of these calls. The caller fills the returned page, which
// belongs to the notebook. A null tooltip leaves the page without one.
wxPanel* AddPage(wxNotebook* book, const char* title, const char* tooltip) {
  auto* page = new wxPanel(book, wxID_ANY, wxPoint(4, 26), wxSize(1082, 470), wxBORDER_STATIC);
  page->SetBackgroundColour(Colour(layout::kPageBackground));
  if (tooltip) page->SetToolTip(wxGetTranslation(tooltip));
  book->AddPage(page, wxGetTranslation(title));
  return page;
}

void AddText(wxWindow* parent, const wxString& label, int x, int y, const wxFont& font, const char* tooltip) {
  auto* text = new wxStaticText(parent, wxID_ANY, label, wxPoint(x, y));
  if (tooltip) text->SetToolTip(wxGetTranslation(tooltip));
  text->SetForegroundColour(kTextOnFixedBackground);
  // Text placed straight on the frame keeps its default background; only text on a page takes the
  // page colour.
  if (!parent->IsTopLevel()) text->SetBackgroundColour(Colour(layout::kPageBackground));
  // Callers pass wxNullFont, which is not Ok, to keep the default font and the size the label got
  // when it was created.
  if (font.IsOk()) {
    text->SetFont(font);
    // The label was first measured in the default font. Dropping that cached size before asking
    // again makes the new size fit the new font, so a larger text is not cut off.
    text->InvalidateBestSize();
    text->SetSize(text->GetBestSize());
  }
}

// Boxes are 56 wide at a pitch of 60, leaving gaps of 4. The longest row, 14 boxes, ends at 10 +
// 60 * 13 + 56 = 846, inside the page width of 1082.
void AddBoxes(wxWindow* parent, int count, int y) {
  for (int i = 0; i < count; ++i) {
    auto* box = new wxStaticBox(parent, wxID_ANY, wxGetTranslation("Box"), wxPoint(10 + 60 * i, y), wxSize(56, 40));
    box->SetForegroundColour(kTextOnFixedBackground);
    DrawLabelOn(box, Colour(layout::kPageBackground));
  }
}

// Every 16-row column steps by 24 from a start near 76, so row 16 sits at 78 + 24 * 15 = 438 here.
// A change of pitch has to be made in all the helpers, or the numbers drift away from their rows.
void AddRowNumbers(wxWindow* parent, int x) {
  for (int row = 0; row < 16; ++row)
    AddText(parent, wxString::Format("%d", row + 1), x, 78 + 24 * row, RowFont(), nullptr);
}

// Boxes are created and recorded down each column before the next column starts; ShowFullBoard's
// alternating checks follow that order.
void AddCheckBoxes(wxWindow* parent, int columns, int x, const char* tooltip) {
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < 16; ++row) {
      auto* box =
          new wxCheckBox(parent, wxID_ANY, wxEmptyString, wxPoint(x + 26 * column, 79 + 24 * row), wxSize(17, 17));
      if (tooltip) box->SetToolTip(wxGetTranslation(tooltip));
      Controls().checkBoxes.push_back(box);
    }
}

// Records the column in the shared list and also returns it, so that a caller can style these 16
// or remember them separately. The item list is built once and used for all the rows.
std::vector<wxChoice*> AddChoices(wxWindow* parent, int x, int width, int items, const char* tooltip) {
  const wxArrayString list = Items(items);
  std::vector<wxChoice*> added;
  for (int row = 0; row < 16; ++row) {
    auto* choice = new wxChoice(parent, wxID_ANY, wxPoint(x, 76 + 24 * row), wxSize(width, 23), list);
    choice->SetSelection(wxNOT_FOUND);
    if (tooltip) choice->SetToolTip(wxGetTranslation(tooltip));
    Controls().choices.push_back(choice);
    added.push_back(choice);
  }
  return added;
}

// Labels stay empty until ShowFullBoard. On the first page the sixth column starts at 276 + 134 *
// 5 = 946 and ends at 1074, just inside the page width of 1082, so there is no room for a wider
// button or a seventh column.
void AddKeyButtons(wxWindow* parent, int columns, int x, bool tooltips) {
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < 16; ++row) {
      auto* button =
          new wxButton(parent, wxID_ANY, wxEmptyString, wxPoint(x + 134 * column, 75 + 24 * row), wxSize(128, 23));
      if (tooltips) button->SetToolTip(wxGetTranslation(kTip));
      StyleAsKeyButton(button);
      Controls().keyButtons.push_back(button);
    }
}

// Must run once, before ShowFullBoard. The order in which controls are added fixes their places in
// the shared lists, and ShowFullBoard picks texts and states by those places.
void AddControls(wxFrame* frame) {
  for (int i = 0; i < 4; ++i)
    new wxStaticBox(frame, wxID_ANY, wxGetTranslation("Module Data"), wxPoint(21 + 210 * i, 18), wxSize(200, 56));
  auto* selection = new wxChoice(frame, wxID_ANY, wxPoint(34, 40), wxSize(94, 23));
  selection->Append(wxT(" "));
  selection->SetSelection(wxNOT_FOUND);
  selection->SetToolTip(wxGetTranslation("Modules found"));
  // Seven buttons at a pitch of 100; the last is 128 wide instead of 75 and so ends at 136 + 600 +
  // 128 = 864.
  for (int i = 0; i < 7; ++i) {
    auto* button = new wxButton(frame, wxID_ANY, wxGetTranslation("Enumerate"), wxPoint(136 + 100 * i, 39),
                                wxSize(i == 6 ? 128 : 75, 25));
    button->SetToolTip(wxGetTranslation("Read configuration from encoder board"));
  }
  const layout::Place& toggle = layout::kTestInputsToggle;
  auto* testInputs = new wxToggleButton(frame, wxID_ANY, wxGetTranslation("Test inputs"), wxPoint(toggle.x, toggle.y),
                                        wxSize(toggle.width, toggle.height));
  testInputs->SetToolTip(wxGetTranslation("Press the board's inputs to see which input sends each key"));
  auto* status = new wxStatusBar(frame, wxID_ANY);
  auto* cancel =
      new wxButton(status, wxID_ANY, wxGetTranslation("Cancel"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  cancel->SetToolTip(wxGetTranslation("Stop the transfer: nothing is read or stored"));
  // Created but hidden, so it adds to the cost of building the window without being drawn.
  cancel->Hide();
  AddText(frame, wxGetTranslation("V 3. 0. 0"), 807, 45, wxNullFont, "Version number of Configuration program");

  auto* book = new wxNotebook(frame, wxID_ANY, wxPoint(3, 87), wxSize(1090, 500),
                              wxNB_DEFAULT | wxBORDER_SIMPLE | wxTRANSPARENT_WINDOW);
  book->SetBackgroundColour(Colour(layout::kPageBackground));
  book->SetForegroundColour(kTextOnFixedBackground);

  wxPanel* page1 = AddPage(book, "Channel Inputs 1 ...  16", "Configuration page for input channels");
  AddBoxes(page1, 14, 8);
  for (int i = 0; i < 10; ++i) AddText(page1, wxGetTranslation("Pushbutton A"), 15 + 90 * i, 15, wxNullFont, nullptr);
  new wxStaticLine(page1, wxID_ANY, wxPoint(46, 45), wxSize(-1, 30), wxLI_VERTICAL);
  new wxStaticLine(page1, wxID_ANY, wxPoint(72, 45), wxSize(-1, 30), wxLI_VERTICAL);
  AddRowNumbers(page1, 16);
  AddCheckBoxes(page1, 2, 40, "Enable Overrun feature of encoder on this channel");
  Controls().reductions = AddChoices(page1, 96, 45, 8, "Reduction of encoder pulses on this channel");
  for (wxChoice* function : AddChoices(page1, 150, 118, 7, "Function selection for this channel"))
    UseFunctionChoiceText(function);

  wxPanel* page2 = AddPage(book, "Switch Inputs 1 ... 16", nullptr);
  AddBoxes(page2, 5, 9);
  for (int i = 0; i < 2; ++i) AddText(page2, wxGetTranslation(" Pushbutton"), 204 + 80 * i, 31, wxNullFont, nullptr);
  // Not recorded in the shared list, so ShowFullBoard leaves it unchecked and the alternation of
  // the other boxes is not shifted.
  auto* enable = new wxCheckBox(page2, wxID_ANY, wxGetTranslation("Enable Switches"), wxPoint(48, 25), wxSize(105, 17));
  enable->SetToolTip(wxGetTranslation("select switch inputs or LED outputs"));
  enable->SetForegroundColour(kTextOnFixedBackground);
  AddRowNumbers(page2, 16);
  for (wxChoice* function : AddChoices(page2, 43, 118, 3, nullptr)) UseFunctionChoiceText(function);

  // The first page's buttons have to be added before the second's to keep the index order of the
  // key button list.
  AddKeyButtons(page1, 6, 276, true);
  AddKeyButtons(page2, 2, 171, false);

  wxPanel* page3 = AddPage(book, "Parameters", "Some Parameters");
  AddBoxes(page3, 4, 14);
  for (int i = 0; i < 6; ++i)
    AddText(page3, wxGetTranslation("( 1 ... 250 )"), 32 + 60 * i, 200, wxNullFont,
            i < 2 ? "Duration of key held down" : nullptr);
  auto* firmware = new wxStaticText(page3, wxID_ANY, wxT("0.0.0.0"), wxPoint(299, 48));
  firmware->SetToolTip(wxGetTranslation("Firmware version of USB board"));
  firmware->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
  firmware->SetSize(firmware->GetBestSize());
  Controls().firmware = firmware;
  for (int i = 0; i < 4; ++i)
    AddText(page3, wxT("A"), 474 + 50 * i, 44,
            wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false), "channel input 'A'");
  for (int i = 0; i < 3; ++i) {
    auto* edit = new wxTextCtrl(page3, wxID_ANY, wxT("10"), wxPoint(123, 40 + 30 * i), wxSize(50, 19), wxTE_CENTRE);
    edit->SetToolTip(wxGetTranslation("Duration of key held down"));
    Controls().fields.push_back(edit);
  }
  AddRowNumbers(page3, 432);
  AddCheckBoxes(page3, 4, 473, nullptr);

  wxPanel* page4 = AddPage(book, "Input Names", "Names of the inputs, kept in configuration files");
  AddText(page4, wxGetTranslation("Names for the tooltips, Test inputs and the sheets"), 16, 32, wxNullFont, nullptr);
  const wxFont header(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
  AddText(page4, wxT("Names of the inputs of PANEL1"), layout::kNamesHeadingX, layout::kNamesHeadingY, header, nullptr);
  AddText(page4, wxT("Function"), 39, 52, header, nullptr);
  const wxFont brief(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  // These labels do not resize themselves when their text changes (wxST_NO_AUTORESIZE), so
  // ShowFullBoard has to size each one after setting its text.
  const auto addUse = [&](int x, int row) {
    auto* use =
        new wxStaticText(page4, wxID_ANY, wxEmptyString, wxPoint(x, 76 + 24 * row), wxDefaultSize, wxST_NO_AUTORESIZE);
    use->SetForegroundColour(kTextOnFixedBackground);
    use->SetBackgroundColour(Colour(layout::kPageBackground));
    use->SetFont(brief);
    Controls().uses.push_back(use);
  };
  // Fills names and uses in step, so the field in a given column and row and the text beside it
  // share the index 16 * column + row. Column 3, row 0 is 48, where ShowFullBoard changes to the
  // switch text.
  for (int column = 0; column < 4; ++column) {
    const int x = layout::kNameColumnX[static_cast<std::size_t>(column)];
    AddText(page4, wxT("A"), x + 3, 52, header, "channel input 'A'");
    for (int row = 0; row < 16; ++row) {
      auto* name = new wxTextCtrl(page4, wxID_ANY, wxEmptyString, wxPoint(x, layout::kNameFieldFirstY + 24 * row),
                                  wxSize(layout::kNameFieldWidth, layout::kControlHeight));
      Controls().names.push_back(name);
      addUse(x + layout::kNameFieldWidth + layout::kInputUseGap, row);
    }
  }
  // Has to follow the loop above: these 16 take indices 64 to 79, which ShowFullBoard treats as
  // row functions.
  for (int row = 0; row < 16; ++row) addUse(layout::kRowFunctionX, row);
  AddRowNumbers(page4, 16);

  // The utility makes its file dialogs when they are first used.
  auto* timer = new wxTimer();
  timer->SetOwner(frame);

  // ShowFullBoard reaches the status bar through the frame, which needs this call to know it.
  frame->SetStatusBar(status);

  auto* bar = new wxMenuBar;
  const struct {
    const char* title;
    int items;
  } menus[] = {{"&File", 5}, {"&Edit", 5}, {"&Board", 7}, {"&Help", 1}};
  // Makes 5 + 5 + 7 + 1 = 18 items in four menus. The bar takes over each menu appended to it, and
  // the frame takes over the bar.
  for (const auto& menu : menus) {
    auto* items = new wxMenu;
    for (int i = 0; i < menu.items; ++i) items->Append(wxID_ANY, wxGetTranslation(wxString::Format("Item %d", i)));
    bar->Append(items, wxGetTranslation(menu.title));
  }
  frame->SetMenuBar(bar);
}

// A full board's configuration on every control, as the utility shows it after the read.
void ShowFullBoard(wxFrame* frame) {
  Shown& shown = Controls();
  int n = 0;
  // Even indices get the longer text and odd ones the shorter. Each column has 16 buttons, an even
  // number, so a given row shows the same text in every column.
  for (wxButton* button : shown.keyButtons) button->SetLabel(n++ % 2 ? wxT(" ctl+F5") : wxT(" shft+alt+Q"));
  for (wxChoice* choice : shown.choices) choice->SetSelection(1);
  // Half the channels' functions use no reduction.
  for (std::size_t row = 0; row < shown.reductions.size(); row += 2) {
    // Has to come after the loop over all choices, which includes these and would select an item
    // in them again. Rows 0, 2, up to 14 are blanked, 8 of the 16.
    shown.reductions[row]->SetSelection(wxNOT_FOUND);
    shown.reductions[row]->Disable();
  }
  n = 0;
  // Index 0 is checked, index 1 is not, and so on. The second column starts at index 16, again
  // even, so the same rows are checked in every column.
  for (wxCheckBox* box : shown.checkBoxes) box->SetValue(n++ % 2 == 0);
  // ChangeValue sets the text without sending a text event, which SetValue would do.
  for (wxTextCtrl* field : shown.fields) field->ChangeValue(wxT("20"));
  n = 0;
  for (wxTextCtrl* name : shown.names) {
    // The count is raised first, so numbering runs from 1 down each column: the second column
    // starts with "Input 17".
    name->ChangeValue(wxString::Format("Input %d", ++n));
    name->SetToolTip(wxString::Format("Input %d: Dual Encoder, keys ctl+F5 / shft+alt+Q", n));
  }
  n = 0;
  for (wxStaticText* use : shown.uses) {
    // The first three columns (0 to 47) show two keys on two lines, the fourth (48 to 63) a
    // switch, and the rest the row's function.
    const wxString label = n < 48   ? wxT("ctl+F5\nshft+alt+Q")
                           : n < 64 ? wxT("Switch (ON + OFF)")
                                    : wxT("Encoder + PushBtn");
    use->SetLabel(label);
    // The count goes up here, after the label was chosen by it. Only the 64 input texts get a
    // tooltip, not the 16 row functions.
    if (n++ < 64) use->SetToolTip(label);
    // Measured in the label's own small font, and with the multi-line call because the key texts
    // hold a line break, which the plain text extent does not handle.
    wxClientDC dc(use);
    dc.SetFont(use->GetFont());
    use->SetSize(dc.GetMultiLineTextExtent(label));
  }
  shown.firmware->SetLabel(wxT("3.1.2.0"));
  frame->GetStatusBar()->SetStatusText(wxT(" Configuration upload complete"), 0);
}
#endif

// The style flags leave out a resize border and a maximize button, so the size set in the
// constructor stays.
class ReferenceFrame : public wxFrame {
 public:
  ReferenceFrame()
      : wxFrame(nullptr, wxID_ANY, wxT("Reference"), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRAISED_BORDER) {
#if RVX51_SAME_CONTROLS
    // The controls, menu bar and status bar are in place before the client size is set below, so
    // the outer size can allow for the bars.
    AddControls(this);
#endif
    // As the utility: the content decides the size.
    Move(8, 46);
    SetClientSize(FromDIP(wxSize(layout::kClientWidth, layout::kClientHeight)));
    Center();
    // wx sends this event when the frame loses activation too, and again on later changes, so
    // Started can be called many times.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent&) { Started(); });
  }

  // As the utility's start-up: queued when shown, or on the first activation if that comes first.
  void Started() {
#if RVX51_SAME_CONTROLS
    // Activation and the call queued in OnInit both lead here; whichever is first does the
    // filling, and the others return without reporting again.
    if (started_) return;
    started_ = true;
    ShowFullBoard(this);
#endif
    // Comes after the filling, so the time and memory reported include it.
    ReportReadyIfAsked();
  }

 private:
#if RVX51_SAME_CONTROLS
  bool started_ = false;
#endif
};

class ReferenceApp : public wxApp {
 public:
  bool OnInit() override {
#if RVX51_SAME_CONTROLS
    // Applied before the frame is constructed, while no control exists yet.
    ApplyCompactControlStyle();
#endif
    auto* frame = new ReferenceFrame;
    frame->SetBackgroundColour(Colour(layout::kFrameBackground));
    SetTopWindow(frame);
    frame->Show();
    // Queued, not called directly: it runs from the event loop after OnInit has returned, with the
    // frame already shown.
    frame->CallAfter(&ReferenceFrame::Started);
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(ReferenceApp);
