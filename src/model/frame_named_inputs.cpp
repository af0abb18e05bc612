// The names page: each input's name as the person types it, and what each input does now.
#include <wx/dcclient.h>

#include <algorithm>

#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/family_routing.h"
#include "frame/layout_tables.h"
#include "frame/process_state.h"
#include "keys/key_use.h"
#include "model/frame_config_image_state.h"
#include "model/setting_words.h"

using namespace rvx51;

namespace {

// The keystrokes typed into one name field are one step: a run of its own, apart from the
// number fields' runs 1 to 3.
constexpr int kFirstNameRun = 100;

// A field whose input sends nothing now, still open for a name that waits for wiring, and the
// text beside it: dimmed on the page's fixed grey, whatever the desktop's theme.
const wxColour kDimmedField(214, 214, 214);
const wxColour kDimmedText(74, 74, 74);

// A label set only when it changes: the heading keeps its natural size; a text of a row, one
// line or two, stands in the middle of its row.
void ShowLabel(wxStaticText* text, const wxString& label) {
  if (text->GetLabel() == label) return;
  text->SetLabel(label);
  text->SetSize(text->GetTextExtent(label));
}

// A text of a row at `x` of the layout: one line a little below the row's top, two from its top,
// so that either stands in the middle of the row; placed in the display's pixels (the layout's
// are of 96 DPI) and sized to its text, as the window's scaling leaves static texts.
void ShowRowLabel(wxStaticText* text, int x, int channel, const wxString& label) {
  if (text->GetLabel() == label) return;
  text->SetLabel(label);
  wxClientDC dc(text);
  dc.SetFont(text->GetFont());
  const int y = layout::kNameFieldFirstY + layout::kRowPitch * (channel - 1) +
                (label.Contains('\n') ? layout::kRowTextTwoLinesY : layout::kRowTextOneLineY);
  text->SetSize(wxRect(text->GetParent()->FromDIP(wxPoint(x, y)), dc.GetMultiLineTextExtent(label)));
}

}  // namespace

void HID_TestFrm::NameFieldUpdated(int index) {
  const BoardInput input = InputAt(index);
  wxTextCtrl* field = NameField(input);
  const std::string typed = field->GetValue().utf8_string();
  const std::string name = CleanInputName(typed);
  // A pasted tab or line break never stands in the field, nor a name of blanks alone, nor more
  // than a name's characters.
  if (name != typed) {
    const long at = field->GetInsertionPoint();
    field->ChangeValue(wxString::FromUTF8(name));
    field->SetInsertionPoint(std::min(at, field->GetLastPosition()));
  }
  TheNames.Set(input, name);
  if (InitFlag) History.RecordNames(TheNames, step::Name(input), layout::kNamesPage, kFirstNameRun + index);
  ShowSharedKeys();
  ShowEditState();
}

void HID_TestFrm::ShowNames() {
  for (int index = 0; index < kBoardInputs; ++index) {
    const BoardInput input = InputAt(index);
    const wxString name = wxString::FromUTF8(TheNames.Of(input));
    if (NameField(input)->GetValue() != name) NameField(input)->ChangeValue(name);
  }
}

void HID_TestFrm::ShowNameTooltips() {
  for (int index = 0; index < kBoardInputs; ++index) {
    const BoardInput input = InputAt(index);
    wxTextCtrl* field = NameField(input);
    const wxString tooltip = wxString::FromUTF8(InputUseText(TheImage, input));
    if (field->GetToolTipText() != tooltip) field->SetToolTip(tooltip);
    const InputUse use = InputUseBrief(TheImage, input);
    wxStaticText* text = InputUseLabel(input);
    ShowRowLabel(text, layout::kNameColumnX[input.kind] + layout::kNameFieldWidth + layout::kInputUseGap, input.channel,
                 wxString::FromUTF8(use.text));
    if (text->GetToolTipText() != tooltip) text->SetToolTip(tooltip);
    if (SetOwnForeground(text, use.inUse ? kTextOnFixedBackground : kDimmedText)) text->Refresh();
    const bool dim = !use.inUse;
    if (SetOwnColours(field, dim ? kDimmedField : wxNullColour, dim ? kDimmedText : wxNullColour)) field->Refresh();
  }
  for (int channel = 1; channel <= kChannels; ++channel)
    ShowRowLabel(RowFunctionLabel(channel), layout::kRowFunctionX, channel,
                 wxString::FromUTF8(ChannelFunctionWords(Configuration[ConfigByte::ChannelFunction + channel - 1])));
}

void HID_TestFrm::ShowNamesHeading() { ShowLabel(WxStaticText174, wxString::FromUTF8(NamesHeading(TheOrigin))); }
