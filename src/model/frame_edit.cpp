// Handlers that write one byte or bit of the image as the user edits a control.
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/family_routing.h"
#include "frame/layout_tables.h"
#include "keys/frame_key_capture_state.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "model/setting_table.h"
#include "model/text_fields.h"
#include "model/text_number.h"

using namespace rvx51;

namespace {
const wxColour kRejectedText(255, 170, 170);
}

void HID_TestFrm::BitCheckBoxClicked(int member) {
  SetBit(TheImage, BitOfCheckBox(member), BitCheckBox(member)->GetValue());
  const Setting& setting = SettingOfBit(BitOfCheckBox(member));
  RecordStep(setting.name, setting.line->page);
}

void HID_TestFrm::ReductionChoiceSelected(int channel) {
  Configuration[ConfigByte::Reduction + channel - 1] = static_cast<Byte>(ReductionChoice(channel)->GetSelection() + 1);
  RecordStep(step::Reduction(channel), layout::kChannelsPage);
}

void HID_TestFrm::WxCheckBox33Click(wxCommandEvent&) {
  if (WxCheckBox33->GetValue()) {
    EnableAltButtons();
    Configuration[ConfigByte::EnableSwitches] = 1;
  } else {
    DisableAltButtons();
    Configuration[ConfigByte::EnableSwitches] = 0;
  }
  ShowSharedKeys();
  RecordStep(step::OfByte(ConfigByte::EnableSwitches), layout::kSwitchesPage);
}

// A typed value outside the field's range, or a text that is no number, is never stored: the
// byte holds again what it held before the person began typing into the field (the 3 and 30 on
// the way to a refused 300 are taken back, undo step and all), and the field shows that its text
// is not taken.
void HID_TestFrm::TextFieldUpdated(int number) {
  const NumberField& field = kNumberFields[number - 1];
  wxTextCtrl* edit = TextField(number);
  const auto value = FieldValue(edit->GetValue().ToStdString(), field.min, field.max);
  if (value) {
    Configuration[field.byte] = *value;
    SetOwnColours(edit, wxNullColour, wxNullColour);
    // Its range text no longer applies, nor a refusal for it; another field's may.
    if (WxStatusBar1->GetStatusText(0).EndsWith(field.outOfRange)) {
      const char* other = RejectedFieldText();
      SetStatus(other != nullptr ? other : "");
    }
  } else {
    if (const ConfigImage* start = History.RunStart(number))
      Configuration[field.byte] = start->configuration[field.byte];
    SetOwnColours(edit, kRejectedText, kTextOnFixedBackground);
    SetStatus(field.outOfRange);
  }
  edit->Refresh();
  RecordStep(step::OfByte(field.byte), layout::kParametersPage, number);
}

// A field is marked exactly while it shows a typed text that was not taken; the image's own
// values, shown by UpdateButtons, are never marked.
const char* HID_TestFrm::RejectedFieldText() const {
  for (const NumberField& field : kNumberFields) {
    if (TextField(field.number)->UseBackgroundColour()) return field.outOfRange;
  }
  return nullptr;
}

bool HID_TestFrm::BlockedByRejectedField(const char* refused) {
  for (const NumberField& field : kNumberFields) {
    wxTextCtrl* edit = TextField(field.number);
    if (!edit->UseBackgroundColour()) continue;
    Notebook1->SetSelection(layout::kParametersPage);
    edit->SetFocus();
    SetStatus(wxString(refused) + field.outOfRange);
    return true;
  }
  return false;
}

void HID_TestFrm::UpdateArrays() {
  const int k = KeyButton;
  if (k < 1 || k > kKeySlots) return;
  StoreKey(k - 1, keyModifier, keyUsageId, ButtonText);
}

void HID_TestFrm::StoreKey(int slot, Byte modifier, Byte usageId, const wxString& text) {
  wxButton* button = KeyButtonOfSlot(slot);
  button->SetBackgroundColour(wxNullColour);
  SetButtonLabel(button, text);
  button->Refresh();
  Modifier[slot] = modifier;
  UsageID[slot] = usageId;
  ShowSharedKeys();
  RecordStep(step::Key(slot), layout::PageOfSlot(slot));
}

// Escape or Ctrl+Z in a field whose text is not taken puts back what the image holds and nothing
// else: an undo there would take back an earlier, unrelated step and leave the field red.
bool HID_TestFrm::PutBackRejectedField(const wxKeyEvent& event) {
  const bool escape = event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE;
  const bool undo = event.GetKeyCode() == 'Z' && event.GetModifiers() == wxMOD_CONTROL;
  if (!escape && !undo) return false;
  for (const NumberField& field : kNumberFields) {
    wxTextCtrl* edit = TextField(field.number);
    if (edit != FindFocus() || !edit->UseBackgroundColour()) continue;
    History.EndRun();
    ShowStoredNumber(field.number);
    if (const char* other = RejectedFieldText()) SetStatus(other);
    ShowEditState();
    return true;
  }
  return false;
}
