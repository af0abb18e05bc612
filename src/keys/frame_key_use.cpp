// Channel and switch-input functions: writing their codes and enabling what each one uses.
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/family_routing.h"
#include "frame/layout_tables.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"

using namespace rvx51;

namespace {

// A button that is not in use gets a blank label, so no text suggests that its keys would be sent.
void ShowKeyButton(wxButton* button, bool used, const wxString& keyText) {
  button->Enable(used);
  SetButtonLabel(button, used ? keyText : wxGetTranslation(wxT(" ")));
}

}  // namespace

wxString HID_TestFrm::GetKeyInfo(int keyIndex) { return wxString::FromUTF8(SlotKeyText(TheImage, keyIndex)); }

int HID_TestFrm::Encoder(unsigned char code) { return rvx51::ChannelFunctionIndex(code); }

// Channels count from 1, so channel 1 writes the byte at ConfigByte::ChannelFunction itself.
void HID_TestFrm::FunctionChoiceSelected(int channel) {
  Configuration[ConfigByte::ChannelFunction + channel - 1] =
      ChannelFunctionCode(FunctionChoice(channel)->GetSelection());
  ShowChannel(channel);
  // This has to follow ShowChannel: it reads each button's label to decide whether the tooltip
  // must repeat a key text too long for the button.
  ShowSharedKeys();
  RecordStep(step::ChannelFunction(channel), layout::kChannelsPage);
}

void HID_TestFrm::ShowChannel(int channel) {
  // The function comes from the choice's selection, not from the configuration byte, so the
  // selection must be right before the call.
  const int function = FunctionChoice(channel)->GetSelection();
  const auto columns = ChannelKeyColumns(function);
  for (int column = 1; column <= kChannelKeyColumns; ++column) {
    const int slot = KeySlot(column, channel);
    // Columns count from 1 for KeySlot, but the flags in the array from 0.
    ShowKeyButton(KeyButtonOfSlot(slot), columns[column - 1], GetKeyInfo(slot));
  }
  wxChoice* reduction = ReductionChoice(channel);
  const bool usesReduction = ChannelUsesReduction(function);
  reduction->Enable(usesReduction);
  // A reduction the function does not use shows as no selection; the stored byte is only read
  // here.
  SetChoiceSelection(reduction,
                     usesReduction ? ReductionIndex(Configuration[ConfigByte::Reduction + channel - 1]) : wxNOT_FOUND);
}

void HID_TestFrm::SwitchChoiceSelected(int input) {
  Configuration[ConfigByte::SwitchFunction + input - 1] = SwitchFunctionCode(SwitchChoice(input)->GetSelection());
  ShowSwitchInput(input);
  ShowSharedKeys();
  RecordStep(step::SwitchFunction(input), layout::kSwitchesPage);
}

void HID_TestFrm::ShowSwitchInput(int input) {
  const auto columns = SwitchKeyColumns(SwitchChoice(input)->GetSelection());
  for (int i = 0; i < 2; ++i) {
    // The two switch columns come right after the channel columns, so i = 0 gives column
    // kChannelKeyColumns + 1.
    const int slot = KeySlot(kChannelKeyColumns + 1 + i, input);
    ShowKeyButton(KeyButtonOfSlot(slot), columns[i], GetKeyInfo(slot));
  }
}

// This enables the buttons whatever the channels' functions are; ShowChannel then narrows a
// channel down to the columns it uses.
void HID_TestFrm::EnableButtons() {
  for (int slot = 0; slot < kChannelKeyColumns * kChannels; ++slot) KeyButtonOfSlot(slot)->Enable();
}

void HID_TestFrm::DisableButtons() {
  for (int slot = 0; slot < kChannelKeyColumns * kChannels; ++slot) KeyButtonOfSlot(slot)->Disable();
}

// Codes that show "-" or no item leave both key buttons of the input disabled and blank.
void HID_TestFrm::EnableAltButtons() {
  for (int input = 1; input <= kChannels; ++input) {
    wxChoice* choice = SwitchChoice(input);
    choice->Enable();
    // Select first: ShowSwitchInput reads the selection back to choose the buttons to enable.
    SetChoiceSelection(choice, SwitchFunctionIndex(Configuration[ConfigByte::SwitchFunction + input - 1]));
    ShowSwitchInput(input);
  }
}

void HID_TestFrm::DisableAltButtons() {
  for (int input = 1; input <= kChannels; ++input) {
    wxChoice* choice = SwitchChoice(input);
    choice->Disable();
    // Only the display loses its selection; the configuration byte stays, and EnableAltButtons
    // takes the selection from it again.
    SetChoiceSelection(choice, wxNOT_FOUND);
    ShowSwitchInput(input);
  }
}
