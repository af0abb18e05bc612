// The names page: each input's name as the person types it, and what each input does now.
#include <algorithm>

#include "frame/HID-TestFrm.h"
#include "frame/family_routing.h"
#include "frame/layout_tables.h"
#include "frame/process_state.h"
#include "keys/key_use.h"
#include "model/frame_config_image_state.h"

using namespace rvx51;

namespace {

// The keystrokes typed into one name field are one step: a run of its own, apart from the
// number fields' runs 1 to 3.
constexpr int kFirstNameRun = 100;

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
  }
}
