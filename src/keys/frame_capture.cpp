// Arming a key slot, capturing the next key combination into it, and the key-set toggle.
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/status_texts.h"
#include "keys/capture_state.h"
#include "keys/key_capture.h"
#include "keys/key_tables.h"
#include "keys/platform_keys.h"
#include "model/image_state.h"

using namespace rvx51;

namespace {
const wxColour kArmedHighlight(240, 200, 200);
const wxColour kDefaultKeySetColour(255, 255, 0);
}  // namespace

void HID_TestFrm::KeyButtonClicked(int slot) {
  wxButton* button = KeyButtonOfSlot(slot);
  if (button->UseBackgroundColour() && button->GetBackgroundColour() == kArmedHighlight) {
    button->SetBackgroundColour(wxNullColour);
    button->Refresh();
    KeyButton = 0;
    return;
  }
  button->SetBackgroundColour(kArmedHighlight);
  button->Refresh();
  KeyButton = slot + 1;
  SetFocus();
}

// Bound to the frame's key-down and to its char hook, which sees every key first under GTK.
// Unarmed, the key goes on to the focused control; armed, it is captured and goes no further.
void HID_TestFrm::OnKeyDown(wxKeyEvent& event) {
  keyCode = event.GetKeyCode();
  keyRawCode = static_cast<Byte>(VirtualKeyFromKeyEvent(keyCode, event.GetRawKeyFlags()) & 0xFF);
  ButtonText = wxT(" ");
  keyModifier = 0;
  const auto captured = CaptureKeyDown(
      {keyCode, event.GetRawKeyFlags(), event.ControlDown(), event.ShiftDown(), event.AltDown()}, HeldModifiers);
  if (KeyButton == 0) {
    event.Skip();
    return;
  }
  if (!captured) return;
  keyModifier = captured->modifier;
  ButtonText = captured->text;
  UpdateArrays();
  KeyButton = 0;
}

void HID_TestFrm::OnKeyUp(wxKeyEvent& event) {
  HeldModifiers.Release(ModifierKeyOf(event.GetKeyCode(), event.GetRawKeyFlags()));
  event.Skip();
}

// The toggle's look: highlighted for the board's default key set, plain for the own keys.
void HID_TestFrm::ShowKeySetToggle(bool defaultSet, const wxString& label) {
  if (SetOwnBackground(WxButton71, defaultSet ? kDefaultKeySetColour : wxNullColour)) WxButton71->Refresh();
  SetButtonLabel(WxButton71, label);
}

void HID_TestFrm::WxButton71Click(wxCommandEvent&) {
  if (UsesBoardKeySet(TheImage)) {
    Configuration[ConfigByte::KeySetFlag] = 0;
    ShowKeySetToggle(false, wxGetTranslation(wxT("Use HidMacros -->")));
    EnableButtons();
    SetStatus(status::kCustomerKeys);
  } else {
    Configuration[ConfigByte::KeySetFlag] = 1;
    ShowKeySetToggle(true, wxGetTranslation(wxT("Use My Own Keys -->")));
    DisableButtons();
    SetStatus(status::kDefaultKeys);
  }
}
