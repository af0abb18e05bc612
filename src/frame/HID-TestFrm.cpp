#include "frame/HID-TestFrm.h"

#include <wx/display.h>
#include <wx/icon.h>
#include <wx/scrolwin.h>

#include <algorithm>

#include "device/frame_device_notice.h"
#include "frame/control_show.h"
#include "frame/desktop_identity.h"
#include "frame/display_scale.h"
#include "frame/family_routing.h"
#include "frame/gtk_style.h"
#include "frame/gtk_tooltips.h"
#include "frame/keyboard_focus.h"
#include "frame/layout_tables.h"
#include "frame/reading_order.h"
#include "frame/strip_rows.h"
#include "keys/frame_key_release.h"
#include "model/config_image.h"

using namespace rvx51;
using namespace rvx51::layout;

BEGIN_EVENT_TABLE(HID_TestFrm, wxFrame)
  EVT_CLOSE(HID_TestFrm::OnClose)
  EVT_KEY_UP(HID_TestFrm::OnKeyUp)
  EVT_KEY_DOWN(HID_TestFrm::OnKeyDown)
  // A frame with child controls never gets the key-down itself under GTK; the hook sees every key first.
  EVT_CHAR_HOOK(HID_TestFrm::OnKeyDown)
  EVT_ACTIVATE(HID_TestFrm::HID_TestFrmActivate)
  EVT_TIMER(ID_WXTIMER1, HID_TestFrm::WxTimer1Timer0)
  EVT_TIMER(ID_TRANSFERTIMER, HID_TestFrm::TransferTimerTick)
  EVT_BUTTON(ID_CANCELTRANSFER, HID_TestFrm::CancelTransferClick)
  EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK1, HID_TestFrm::Notebook1PageChanged)
  EVT_CHOICE(ID_SELECTION, HID_TestFrm::SelectionSelected)
  EVT_BUTTON(ID_WXBUTTON1, HID_TestFrm::WxButton1Click)
  EVT_BUTTON(ID_WXBUTTON2, HID_TestFrm::WxButton2Click)
  EVT_BUTTON(ID_WXBUTTON3, HID_TestFrm::WxButton3Click)
  EVT_BUTTON(ID_WXBUTTON4, HID_TestFrm::WxButton4Click)
  EVT_BUTTON(ID_WXBUTTON5, HID_TestFrm::WxButton5Click)
  EVT_BUTTON(ID_WXBUTTON6, HID_TestFrm::WxButton6Click)
  EVT_BUTTON(ID_WXBUTTON71, HID_TestFrm::WxButton71Click)
  EVT_TOGGLEBUTTON(ID_TESTINPUTS, HID_TestFrm::TestInputsClicked)
#define RVX51_KEY_ENTRY(n, suffix) EVT_BUTTON(ID_WXBUTTON##n, HID_TestFrm::WxButton##n##suffix)
  RVX51_KEY_BUTTONS(RVX51_KEY_ENTRY)
#undef RVX51_KEY_ENTRY
#define RVX51_CHECKBOX_ENTRY(n) EVT_CHECKBOX(ID_WXCHECKBOX##n, HID_TestFrm::WxCheckBox##n##Click)
  RVX51_BIT_CHECKBOXES(RVX51_CHECKBOX_ENTRY)
  RVX51_CHECKBOX_ENTRY(33)
#undef RVX51_CHECKBOX_ENTRY
#define RVX51_CHOICE_ENTRY(n) EVT_CHOICE(ID_WXCHOICE##n, HID_TestFrm::WxChoice##n##Selected)
  RVX51_FUNCTION_CHOICES(RVX51_CHOICE_ENTRY)
  RVX51_REDUCTION_CHOICES(RVX51_CHOICE_ENTRY)
  RVX51_SWITCH_CHOICES(RVX51_CHOICE_ENTRY)
#undef RVX51_CHOICE_ENTRY
  EVT_TEXT(ID_WXEDIT1, HID_TestFrm::WxEdit1Updated)
  EVT_TEXT(ID_WXEDIT2, HID_TestFrm::WxEdit2Updated)
  EVT_TEXT(ID_WXEDIT3, HID_TestFrm::WxEdit3Updated)
#define RVX51_NAME_ENTRY(n) EVT_TEXT(ID_WXEDIT##n, HID_TestFrm::WxEdit##n##Updated)
  RVX51_NAME_FIELDS(RVX51_NAME_ENTRY)
#undef RVX51_NAME_ENTRY
  // The menu bar: items with a button call the button's own routine.
  EVT_MENU(wxID_OPEN, HID_TestFrm::WxButton2Click)
  EVT_MENU(wxID_SAVE, HID_TestFrm::WxButton6Click)
  EVT_MENU(ID_MENU_EXPORT, HID_TestFrm::ExportAssignmentsClick)
  EVT_MENU(ID_MENU_EXPORTSET, HID_TestFrm::ExportSetSheetClick)
  EVT_MENU(ID_MENU_SAVESET, HID_TestFrm::SaveCockpitAsSetClick)
  EVT_MENU(ID_MENU_STORESET, HID_TestFrm::StoreSetClick)
  EVT_MENU(ID_MENU_COMPARESET, HID_TestFrm::CompareWithSetClick)
  EVT_MENU(wxID_EXIT, HID_TestFrm::WxButton4Click)
  EVT_MENU(wxID_UNDO, HID_TestFrm::UndoClick)
  EVT_MENU(wxID_REDO, HID_TestFrm::RedoClick)
  EVT_MENU(ID_MENU_CLEARKEY, HID_TestFrm::ClearKeyClick)
  EVT_MENU(ID_MENU_CHOOSEKEY, HID_TestFrm::ChooseKeyClick)
  EVT_MENU(ID_MENU_ENUMERATE, HID_TestFrm::WxButton5Click)
  EVT_MENU(ID_MENU_FETCH, HID_TestFrm::WxButton3Click)
  EVT_MENU(ID_MENU_STORE, HID_TestFrm::WxButton1Click)
  EVT_MENU(ID_TESTINPUTS, HID_TestFrm::TestInputsClicked)
  EVT_MENU(ID_MENU_CHECKBOARDS, HID_TestFrm::CheckAllBoardsClick)
  EVT_MENU(ID_MENU_TESTED, HID_TestFrm::TestedInputsClick)
  EVT_MENU(ID_MENU_USERGUIDE, HID_TestFrm::UserGuideClick)
  EVT_MENU(wxID_ABOUT, HID_TestFrm::AboutClick)
  EVT_MENU_OPEN(HID_TestFrm::MenuOpened)
  // Right click on a key button, or the keyboard's menu key while it has the focus.
  EVT_CONTEXT_MENU(HID_TestFrm::KeyButtonContextMenu)
  EVT_CHILD_FOCUS(HID_TestFrm::ChildFocused)
END_EVENT_TABLE()

namespace {

wxFont MakeFont(Font font) {
  switch (font) {
    case Font::RowNumber: return wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false);
    case Font::ColumnHeader: return wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    case Font::Firmware: return wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    case Font::Brief: return wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    case Font::Default: break;
  }
  return wxNullFont;
}

// One font of each kind, shared by the texts that use it.
const wxFont& FontOf(Font font) {
  static const std::array<wxFont, 5> fonts{MakeFont(Font::Default), MakeFont(Font::RowNumber),
                                           MakeFont(Font::ColumnHeader), MakeFont(Font::Firmware),
                                           MakeFont(Font::Brief)};
  return fonts[static_cast<std::size_t>(font)];
}

// Looks the text up in the active translation, which returns the text itself when it has no entry.
// Null gives an empty string, so table entries may leave a label out. The lookup happens when a
// control is built: a language chosen later does not change controls already made.
wxString Tr(const char* text) { return text ? wxGetTranslation(wxString(text)) : wxString(); }

// The window name equals the member's name: "WxChoice" and 12 give "WxChoice12".
wxString MemberName(const char* kind, int number) { return wxString::Format("%s%d", kind, number); }

// Keeps the order of the table, so an item's index in the choice is the index of its name in the
// table.
wxArrayString Items(const auto& names) {
  wxArrayString items;
  for (const char* name : names) items.Add(Tr(name));
  return items;
}

// Rows count from 0: with first 76, row 0 lies at 76 and row 2 at 76 + 2 * kRowPitch. Controls of
// different height on one row are lined up by different values of first.
int RowY(int first, int row) { return first + kRowPitch * row; }

// Shared by the pages, the notebook, the texts and the box labels; a text with another background
// would show as a patch on its page.
const wxColour kPageColour = ColourOf(kPageBackground);

}  // namespace

// Pointers to the members of each family, indexed by member number.
namespace {
// Each makes one table entry from a number: 5 becomes {5, &HID_TestFrm::WxStaticText5}. The button
// form takes further arguments and drops them, since the button lists pass more than the number.
#define RVX51_TEXT_MEMBER(n) {n, &HID_TestFrm::WxStaticText##n},
#define RVX51_BOX_MEMBER(n) {n, &HID_TestFrm::WxStaticBox##n},
#define RVX51_BUTTON_MEMBER(n, ...) {n, &HID_TestFrm::WxButton##n},
// Ties a control's number to the frame member that holds its pointer, so that a loop over a layout
// table can fill members that are separate named fields.
template <typename Control>
struct MemberOf {
  int number;
  Control* HID_TestFrm::*member;
};
// Built from the lists that also declare the members, so the tables and the class cannot disagree
// about which numbers exist.
constexpr MemberOf<wxStaticText> kTextMembers[] = {RVX51_STATIC_TEXTS(RVX51_TEXT_MEMBER)};
constexpr MemberOf<wxStaticBox> kBoxMembers[] = {RVX51_STATIC_BOXES(RVX51_BOX_MEMBER)};
constexpr MemberOf<wxButton> kStripButtonMembers[] = {RVX51_STRIP_BUTTONS(RVX51_BUTTON_MEMBER)};
#undef RVX51_TEXT_MEMBER
#undef RVX51_BOX_MEMBER
#undef RVX51_BUTTON_MEMBER

// Searches by number, so the numbers may have gaps and come in any order. The builders apply the
// result at once without testing it: each number in a layout table must also be in the matching
// list, or the null member pointer is used to store a control.
template <typename Control, std::size_t N>
Control* HID_TestFrm::*Member(const MemberOf<Control> (&members)[N], int number) {
  for (const auto& m : members)
    if (m.number == number) return m.member;
  return nullptr;
}

wxWindow* ParentWindow(HID_TestFrm& frame, Parent parent) {
  switch (parent) {
    case Parent::Page1: return frame.WxNoteBookPage1;
    case Parent::Page2: return frame.WxNoteBookPage2;
    case Parent::Page3: return frame.WxNoteBookPage3;
    case Parent::Page4: return frame.WxNoteBookPage4;
    case Parent::Frame: break;
  }
  return &frame;
}

void AddText(HID_TestFrm& frame, const Text& t, const wxString& label) {
  // Sized here, from its text: the toolkit's best size, which GTK works out on creation and again
  // for each font, is not used. Only the firmware version, which the image relabels, follows its text.
  const bool relabelled = t.font == Font::Firmware;
  auto* text = new wxStaticText(ParentWindow(frame, t.parent), ids::StaticText(t.number), label, wxPoint(t.x, t.y),
                                relabelled ? wxDefaultSize : wxSize(1, 1), relabelled ? 0 : wxST_NO_AUTORESIZE,
                                MemberName("WxStaticText", t.number));
  if (t.tooltip) text->SetToolTip(Tr(t.tooltip));
  text->SetForegroundColour(kTextOnFixedBackground);
  // Drawn on the page's colour, as a static text is where the layout was drawn: the titles that
  // sit on a group box's line hide it.
  if (t.parent != Parent::Frame) text->SetBackgroundColour(kPageColour);
  if (t.font != Font::Default) text->SetFont(FontOf(t.font));
  if (t.font == Font::Firmware) ShowAsLargeText(text);
  // The natural size of the text in its own font, with room for the slant of italics. GTK's best
  // size keeps the default font's after SetFont, which cut the bold headers.
  // A text without a font of its own asks the toolkit for the theme's on each GetFont().
  const wxFont font = text->GetFont();
  wxSize size;
  text->GetTextExtent(label, &size.x, &size.y, nullptr, nullptr, &font);
  if (font.GetStyle() == wxFONTSTYLE_ITALIC) size.x += size.y / 4;
  size.x += TextOverhang(text);
  text->SetSize(size);
  frame.*Member(kTextMembers, t.number) = text;
}

// A text of the names page that the image fills in, in its row, in the small font; showing the
// image places it and sizes it to its text (ShowRowLabel).
void AddBriefText(HID_TestFrm& frame, int number, int x, int rowY) {
  auto* text = new wxStaticText(frame.WxNoteBookPage4, ids::StaticText(number), wxEmptyString,
                                wxPoint(x, rowY + kRowTextOneLineY), wxSize(1, 1), wxST_NO_AUTORESIZE,
                                MemberName("WxStaticText", number));
  text->SetForegroundColour(kTextOnFixedBackground);
  text->SetBackgroundColour(kPageColour);
  text->SetFont(FontOf(Font::Brief));
  frame.*Member(kTextMembers, number) = text;
}

void AddTexts(HID_TestFrm& frame, Parent parent) {
  for (const Text& t : kTexts)
    if (t.parent == parent) AddText(frame, t, Tr(t.label));
}

// The boxes are only frames around an area: the controls seen inside them are children of the same
// page, placed in page coordinates, so moving a box does not move them.
void AddBoxes(HID_TestFrm& frame, Parent parent) {
  for (const Box& b : kBoxes) {
    if (b.parent != parent) continue;
    auto* box = new wxStaticBox(ParentWindow(frame, b.parent), ids::StaticBox(b.number), Tr(b.label), wxPoint(b.x, b.y),
                                wxSize(b.width, b.height));
    if (b.tooltip) box->SetToolTip(Tr(b.tooltip));
    box->SetForegroundColour(kTextOnFixedBackground);
    if (b.parent != Parent::Frame) DrawLabelOn(box, kPageColour);
    frame.*Member(kBoxMembers, b.number) = box;
  }
}

// Labels 1 to 9 start at xOneDigit, 10 to 16 at xTwoDigits, further left so that the wider numbers
// stay lined up. On page 1, row 8 shows "9" at x 16 and row 9 shows "10" at x 11. numbers holds
// the static text number for each row.
void AddRowNumbers(HID_TestFrm& frame, Parent parent, const std::array<int, 16>& numbers, int xOneDigit, int xTwoDigits,
                   int firstY) {
  for (int row = 0; row < kChannels; ++row)
    AddText(
        frame,
        {numbers[row], parent, nullptr, row < 9 ? xOneDigit : xTwoDigits, RowY(firstY, row), nullptr, Font::RowNumber},
        wxString::Format("%d", row + 1));
}

// Starts with no item selected, so the choice shows nothing until a value is put into it. Setting
// the selection from code sends no choice event, so no handler runs here.
wxChoice* MakeChoice(wxWindow* parent, int number, int x, int y, int width, const wxArrayString& items,
                     const char* tooltip) {
  auto* choice = new wxChoice(parent, ids::Choice(number), wxPoint(x, y), wxSize(width, kControlHeight), items, 0,
                              wxDefaultValidator, MemberName("WxChoice", number));
  choice->SetSelection(wxNOT_FOUND);
  if (tooltip) choice->SetToolTip(Tr(tooltip));
  return choice;
}

// An empty label gives a bare box for the grids, where the column header and row number say what
// it is; the text colour matters only when there is a label.
wxCheckBox* MakeCheckBox(wxWindow* parent, int number, const wxString& label, int x, int y, int width,
                         const char* tooltip) {
  auto* box = new wxCheckBox(parent, ids::CheckBox(number), label, wxPoint(x, y), wxSize(width, 17), 0,
                             wxDefaultValidator, MemberName("WxCheckBox", number));
  if (tooltip) box->SetToolTip(Tr(tooltip));
  if (!label.empty()) box->SetForegroundColour(kTextOnFixedBackground);
  return box;
}

// Whether the window, its menu bar, status bar and decorations with room to spare, may be larger
// than the work area of the display it starts on.
bool MayNotFitWorkArea(const wxWindow* window) {
  const int display = wxDisplay::GetFromWindow(window);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxSize wanted = window->FromDIP(wxSize(kClientWidth + 20, kClientHeight + 120));
  return !work.IsEmpty() && (wanted.x > work.width || wanted.y > work.height);
}

// A page scrolls where the window may not show it whole (FitToWorkArea). Only there: a page
// that can scroll is another kind of widget under GTK, whose notebook then lays out less well.
wxPanel* AddPage(wxNotebook* notebook, int id, long style, const char* title, const char* tooltip) {
  wxPanel* page = nullptr;
  if (MayNotFitWorkArea(notebook))
    page = new wxScrolled<wxPanel>(notebook, id, wxPoint(4, 26), wxSize(1082, 470), style | wxHSCROLL | wxVSCROLL);
  else
    page = new wxPanel(notebook, id, wxPoint(4, 26), wxSize(1082, 470), style);
  page->SetBackgroundColour(kPageColour);
  if (tooltip) page->SetToolTip(Tr(tooltip));
  notebook->AddPage(page, Tr(title));
  return page;
}

// The board list, the command buttons and toggles, the status bar and the notebook.
void AddTopStrip(HID_TestFrm& frame) {
  AddBoxes(frame, Parent::Frame);
  frame.Selection = new wxChoice(&frame, HID_TestFrm::ID_SELECTION, wxPoint(34, 40), wxSize(94, kControlHeight),
                                 wxArrayString(), 0, wxDefaultValidator, wxT("Selection"));
  frame.Selection->Append(wxT(" "));
  frame.Selection->SetSelection(wxNOT_FOUND);
  frame.Selection->SetToolTip(Tr("Modules found"));
  UseSmallChoiceText(frame.Selection);
  NameSelectedEntryInTooltip(frame.Selection);
  for (const Button& b : kStripButtons) {
    auto* button = new wxButton(&frame, ids::Button(b.number), Tr(b.label), wxPoint(b.x, b.y), wxSize(b.width, 25), 0,
                                wxDefaultValidator, MemberName("WxButton", b.number));
    button->SetToolTip(Tr(b.tooltip));
    frame.*Member(kStripButtonMembers, b.number) = button;
  }
  frame.AddTestInputsButton();

  frame.WxStatusBar1 = new wxStatusBar(&frame, HID_TestFrm::ID_WXSTATUSBAR1);
  frame.CancelTransferButton =
      new wxButton(frame.WxStatusBar1, HID_TestFrm::ID_CANCELTRANSFER, Tr("Cancel"), wxDefaultPosition, wxDefaultSize,
                   wxBU_EXACTFIT, wxDefaultValidator, wxT("CancelTransfer"));
  frame.CancelTransferButton->SetToolTip(Tr("Stop the transfer: nothing is read or stored"));
  frame.CancelTransferButton->Hide();
  AddTexts(frame, Parent::Frame);

  frame.Notebook1 = new wxNotebook(&frame, HID_TestFrm::ID_NOTEBOOK1, wxPoint(3, 87), wxSize(1090, 500),
                                   wxNB_DEFAULT | wxBORDER_SIMPLE | wxTRANSPARENT_WINDOW);
  frame.Notebook1->SetBackgroundColour(kPageColour);
  frame.Notebook1->SetForegroundColour(kTextOnFixedBackground);  // the tab titles
}

// Page 1: each channel's Phase A only and Overrun boxes, reduction and function, row by row.
void AddChannelPage(HID_TestFrm& frame) {
  wxPanel* page = AddPage(frame.Notebook1, HID_TestFrm::ID_WXNOTEBOOKPAGE1, wxBORDER_STATIC, "Channel Inputs 1 ...  16",
                          "Configuration page for input channels");
  frame.WxNoteBookPage1 = page;
  AddBoxes(frame, Parent::Page1);
  AddTexts(frame, Parent::Page1);
  frame.WxStaticLine1 =
      new wxStaticLine(page, HID_TestFrm::ID_WXSTATICLINE1, wxPoint(46, 45), wxSize(-1, 30), wxLI_VERTICAL);
  frame.WxStaticLine2 =
      new wxStaticLine(page, HID_TestFrm::ID_WXSTATICLINE2, wxPoint(72, 45), wxSize(-1, 30), wxLI_VERTICAL);
  AddRowNumbers(frame, Parent::Page1, kPage1RowNumbers, 16, 11, 78);
  const wxArrayString functionItems = Items(ChannelFunctionNames);
  const wxArrayString reductionItems = Items(ReductionNames);
  for (int row = 0; row < kChannels; ++row) {
    const int channel = row + 1;
    frame.*PhaseAOnlyMember(channel) = MakeCheckBox(page, kBitCheckBoxNumbers[row], wxEmptyString, 40, RowY(79, row),
                                                    17, "Discard phase B changes  of encoder on this channel");
    frame.*OverrunMember(channel) = MakeCheckBox(page, kBitCheckBoxNumbers[16 + row], wxEmptyString, 66, RowY(79, row),
                                                 17, "Enable Overrun feature of encoder on this channel");
    frame.*ReductionChoiceMember(channel) = MakeChoice(page, kReductionChoiceNumbers[row], 96, RowY(76, row), 45,
                                                       reductionItems, "Reduction of encoder pulses on this channel");
    frame.*FunctionChoiceMember(channel) = MakeChoice(page, kFunctionChoiceNumbers[row], 150, RowY(76, row), 118,
                                                      functionItems, "Function selection for this channel");
    UseFunctionChoiceText(frame.*FunctionChoiceMember(channel));
  }
}

// Page 2: "Enable Switches" and each switch input's function.
void AddSwitchPage(HID_TestFrm& frame) {
  wxPanel* page = AddPage(frame.Notebook1, HID_TestFrm::ID_WXNOTEBOOKPAGE2, wxBORDER_NONE | wxTAB_TRAVERSAL,
                          "Switch Inputs 1 ... 16", nullptr);
  frame.WxNoteBookPage2 = page;
  AddBoxes(frame, Parent::Page2);
  AddTexts(frame, Parent::Page2);
  frame.WxCheckBox33 =
      MakeCheckBox(page, 33, Tr("Enable Switches"), 48, 25, 105, "select switch inputs or LED outputs");
  AddRowNumbers(frame, Parent::Page2, kPage2RowNumbers, 16, 11, 78);
  const wxArrayString switchItems = Items(SwitchFunctionNames);
  for (int row = 0; row < kChannels; ++row) {
    const int number = kSwitchChoiceNumbers[row];
    frame.*SwitchChoiceMember(row + 1) = MakeChoice(page, number, 43, RowY(76, row), 118, switchItems, nullptr);
    UseFunctionChoiceText(frame.*SwitchChoiceMember(row + 1));
  }
}

// The key buttons of pages 1 and 2, in slot order.
void AddKeyButtons(HID_TestFrm& frame) {
  // A slot stands for a column and a channel, both counted from 1. Columns up to
  // kChannelKeyColumns go on page 1, the rest on page 2, so both pages must exist. The buttons
  // start without text.
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const int column = SlotColumn(slot);
    const int row = SlotChannel(slot) - 1;
    const int number = kKeyButtonNumbers[slot];
    const bool channelKey = column <= kChannelKeyColumns;
    wxWindow* page = channelKey ? frame.WxNoteBookPage1 : frame.WxNoteBookPage2;
    // Page 1's buttons sit one unit higher than page 2's.
    const int y = channelKey ? RowY(75, row) : RowY(76, row);
    auto* button =
        new wxButton(page, ids::Button(number), wxEmptyString, wxPoint(kKeyColumnX[column - 1], y),
                     wxSize(kKeyButtonWidth, kControlHeight), 0, wxDefaultValidator, MemberName("WxButton", number));
    GiveButtonLabelWidget(button);
    StyleAsKeyButton(button);
    if (kKeyColumnTooltip[column - 1]) button->SetToolTip(Tr(kKeyColumnTooltip[column - 1]));
    frame.*KeyButtonMember(slot) = button;
  }
}

wxTextCtrl* MakeEdit(wxWindow* page, int id, const char* name, const char* text, int x, int y, const char* tooltip) {
  auto* edit = new wxTextCtrl(page, id, Tr(text), wxPoint(x, y), wxSize(50, 19), wxTE_CENTRE, wxDefaultValidator,
                              wxString(name));
  edit->SetToolTip(Tr(tooltip));
  return edit;
}

// Page 3: the keystroke and autorepeat numbers, and the autorepeat grid column by column.
void AddParameterPage(HID_TestFrm& frame) {
  wxPanel* page =
      AddPage(frame.Notebook1, HID_TestFrm::ID_WXNOTEBOOKPAGE3, wxBORDER_STATIC, "Parameters", "Some Parameters");
  frame.WxNoteBookPage3 = page;
  AddBoxes(frame, Parent::Page3);
  AddTexts(frame, Parent::Page3);
  frame.WxEdit1 = MakeEdit(page, HID_TestFrm::ID_WXEDIT1, "WxEdit1", "10", 123, 40, "Duration of key held down");
  frame.WxEdit2 = MakeEdit(page, HID_TestFrm::ID_WXEDIT2, "WxEdit2", "10", 123, 69,
                           "Duration of key up between successive keystrokes");
  frame.WxEdit3 = MakeEdit(page, HID_TestFrm::ID_WXEDIT3, "WxEdit3", "100", 124, 144, "repetition rate for autorepeat");
  AddRowNumbers(frame, Parent::Page3, kPage3RowNumbers, 432, 424, 73);
  // The outer loop runs over the columns, so the tab key goes down a column before it moves to the
  // next.
  for (int input = INPUT_A; input <= INPUT_L; ++input) {
    for (int row = 0; row < kChannels; ++row) {
      // The first 32 entries belong to page 1; after them comes one block of 16 per input. Input
      // 1, row 2 gives 32 + 16 + 2 = 50.
      const int member = kBitCheckBoxNumbers[32 + 16 * input + row];
      frame.*BitCheckBoxMember(member) = MakeCheckBox(page, member, wxEmptyString, kGridColumnX[input], RowY(74, row),
                                                      kGridColumnWidth[input], nullptr);
    }
  }
}

// Page 4: a name for each channel's inputs A, B, D and its switch input, row by row, so that
// Tab walks a channel's inputs before the next channel's.
void AddNamesPage(HID_TestFrm& frame) {
  wxPanel* page = AddPage(frame.Notebook1, HID_TestFrm::ID_WXNOTEBOOKPAGE4, wxBORDER_STATIC | wxTAB_TRAVERSAL,
                          "Input Names", "Names of the inputs, kept in configuration files and on this PC per board");
  frame.WxNoteBookPage4 = page;
  AddTexts(frame, Parent::Page4);
  AddRowNumbers(frame, Parent::Page4, kPage4RowNumbers, 16, 11, 78);
  for (int index = 0; index < kBoardInputs; ++index) {
    const BoardInput input = InputAt(index);
    const int number = kNameFieldNumbers[index];
    auto* field =
        new wxTextCtrl(page, ids::TextField(number), wxEmptyString,
                       wxPoint(kNameColumnX[input.kind], RowY(kNameFieldFirstY, input.channel - 1)),
                       wxSize(kNameFieldWidth, kControlHeight), 0, wxDefaultValidator, MemberName("WxEdit", number));
    // No limit of the toolkit's: GTK's refuses a paste past it whole, where the field cuts it.
    frame.*NameFieldMember(input) = field;
    AddBriefText(frame, kInputUseTextNumbers[index], kNameColumnX[input.kind] + kNameFieldWidth + kInputUseGap,
                 RowY(kNameFieldFirstY, input.channel - 1));
  }
  for (int channel = 1; channel <= kChannels; ++channel)
    AddBriefText(frame, kRowFunctionTextNumbers[channel - 1], kRowFunctionX, RowY(kNameFieldFirstY, channel - 1));
  AddText(frame,
          {kNamesHeadingNumber, Parent::Page4, nullptr, kNamesHeadingX, kNamesHeadingY, nullptr, Font::ColumnHeader},
          wxEmptyString);
}

}  // namespace

HID_TestFrm::HID_TestFrm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, wxT("frame")),
      Transfers(std::make_unique<rvx51::TransferRunner>([this](const std::function<void()>& handBack) {
        // From the worker: wxWidgets queues it for the window's thread.
        CallAfter(handBack);
      })),
      QuietReads(std::make_unique<rvx51::TransferRunner>(
          [this](const std::function<void()>& handBack) { CallAfter(handBack); })) {
  CreateGUIControls();
  FollowKeyReleases(this);
  FollowDeviceNotices(this);
}

// Shutdown deletes the timer; a frame destroyed without it must not leave the timer behind.
HID_TestFrm::~HID_TestFrm() {
  Transfers.reset();  // waits for a worker still running, before anything it reports to goes
  QuietReads.reset();
  delete WxTimer1;
  delete TransferTimer;
}

// The areas in the order of their tab stops; the key buttons of pages 1 and 2 come before pages 3 and 4.
void HID_TestFrm::CreateGUIControls() {
  AddTopStrip(*this);
  AddChannelPage(*this);
  AddSwitchPage(*this);
  AddKeyButtons(*this);
  AddParameterPage(*this);
  AddNamesPage(*this);

  WxTimer1 = new wxTimer();
  WxTimer1->SetOwner(this, ID_WXTIMER1);
  TransferTimer = new wxTimer(this, ID_TRANSFERTIMER);

  CreateMenuBar();
  SetStatusBar(WxStatusBar1);
  for (wxWindow* container :
       {static_cast<wxWindow*>(this), static_cast<wxWindow*>(WxNoteBookPage1), static_cast<wxWindow*>(WxNoteBookPage2),
        static_cast<wxWindow*>(WxNoteBookPage3), static_cast<wxWindow*>(WxNoteBookPage4)}) {
    ShowChildTooltips(container);
    LetControlsInBoxesPaint(container);
  }
  ShowFocusMarks(this);
  SetTitle(Tr("RVX51 Configuration Utility"));
  SetAppIcons(this);
  ScaleLayoutForDisplay(this);
  // On the places as the display shows them.
  for (wxWindow* page : {WxNoteBookPage1, WxNoteBookPage2, WxNoteBookPage3, WxNoteBookPage4}) OrderTabsAsRead(page);
  // The content decides the size: decorations (a window manager's frame, GTK's title bar and
  // shadow under Wayland) are added outside it, and a menu bar above it.
  Move(8, 46);
  SetClientSize(FromDIP(wxSize(layout::kClientWidth, layout::kClientHeight)));
  Center();
  FitToWorkArea();
}

// Made when first used: GTK's file chooser takes a third of the window's controls' time to make.
wxFileDialog& HID_TestFrm::OpenFileDialog() {
  if (WxOpenFileDialog1 == nullptr)
    WxOpenFileDialog1 =
        new wxFileDialog(this, Tr("Load configuration"), wxEmptyString, wxEmptyString, wxT("*.xml"), wxFD_OPEN);
  return *WxOpenFileDialog1;
}

wxFileDialog& HID_TestFrm::SaveFileDialog() {
  if (WxSaveFileDialog1 == nullptr)
    WxSaveFileDialog1 = new wxFileDialog(this, Tr("Save configuration"), wxEmptyString, wxEmptyString, wxT("*.xml"),
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  return *WxSaveFileDialog1;
}

// A window larger than its display's work area (a small screen, a large scale) would hide the
// lower rows under the task bar and the strip's last buttons past the screen's edge: it takes
// the work area instead, the strip wraps, and the notebook's pages scroll both ways.
void HID_TestFrm::FitToWorkArea() {
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxSize wanted = GetSize();
  if (work.IsEmpty() || (wanted.x <= work.width && wanted.y <= work.height)) return;
  SetSize(wxRect(work.GetPosition(), wxSize(std::min(wanted.x, work.width), std::min(wanted.y, work.height))));
  // The top strip's rows below its first take room from the notebook, given back where the
  // work area has it.
  const int added = WrapTopStrip(this, Notebook1, GetClientSize().x);
  if (added > 0) SetSize(wxSize(GetSize().x, std::min(GetSize().y + added, work.height)));
  const wxSize client = GetClientSize();
  const wxPoint at = Notebook1->GetPosition();
  const wxSize notebook = Notebook1->GetSize();
  const wxSize fitted(std::min(notebook.x, client.x - at.x), std::min(notebook.y, client.y - at.y));
  Notebook1->SetSize(fitted);
  for (wxPanel* page : {WxNoteBookPage1, WxNoteBookPage2, WxNoteBookPage3, WxNoteBookPage4}) {
    // GTK never gives a page less than the size it was made with: it is told the smaller one.
    page->SetSize(page->GetSize() - (notebook - fitted));
    wxRect controls;
    for (const wxWindow* child : page->GetChildren()) controls.Union(child->GetRect());
    auto* scrolled = dynamic_cast<wxScrolled<wxPanel>*>(page);
    if (scrolled == nullptr) continue;
    scrolled->SetVirtualSize(controls.GetRight() + 1, controls.GetBottom() + 1);
    scrolled->SetScrollRate(FromDIP(8), FromDIP(8));
    ShowScrollBarsAlways(page);
  }
}
