// Showing the whole configuration image on the pages, and the names of its inputs.
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/family_routing.h"
#include "frame/layout_tables.h"
#include "model/frame_config_image_state.h"
#include "model/text_fields.h"

using namespace rvx51;

void HID_TestFrm::UpdateButtons() {
  for (int channel = 1; channel <= kChannels; ++channel) {
    SetChoiceSelection(FunctionChoice(channel), Encoder(Configuration[ConfigByte::ChannelFunction + channel - 1]));
    ShowChannel(channel);
  }

  const bool switches = Configuration[ConfigByte::EnableSwitches] == 1;
  WxCheckBox33->SetValue(switches);
  if (switches)
    EnableAltButtons();
  else
    DisableAltButtons();

  for (int position = 0; position < static_cast<int>(std::size(kBitCheckBoxNumbers)); ++position) {
    const int member = kBitCheckBoxNumbers[position];
    BitCheckBox(member)->SetValue(GetBit(TheImage, BitOfCheckBox(member)));
  }

  // The image's own values are shown as they are, unmarked, and stay stored unchanged: showing
  // the pages ends a field's edit, and a refused text's range no longer applies.
  History.EndRun();
  for (const NumberField& field : kNumberFields) ShowStoredNumber(field.number);

  // The toggle shows the state its next click assumes: own keys for 0, the default set otherwise.
  if (UsesBoardKeySet(TheImage)) {
    ShowKeySetToggle(true, wxGetTranslation(layout::kUseOwnKeysOnShowLabel));
    DisableButtons();
  } else {
    ShowKeySetToggle(false, wxGetTranslation(layout::kUseHidMacrosLabel));
  }

  const wxString firmware = FirmwareText(TheImage);
  if (WxStaticText6->GetLabel() != firmware) WxStaticText6->SetLabel(firmware);
  ShowNames();
  ShowSharedKeys();
}

void HID_TestFrm::ShowStoredNumber(int number) {
  const NumberField& field = kNumberFields[number - 1];
  wxTextCtrl* edit = TextField(number);
  edit->ChangeValue(wxString::Format("%d", Configuration[field.byte]));
  if (!SetOwnColours(edit, wxNullColour, wxNullColour)) return;
  edit->Refresh();
  if (WxStatusBar1->GetStatusText(0).EndsWith(field.outOfRange)) SetStatus("");
}
