// Arming a key slot, capturing the next key combination into it, and the key-set toggle.
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/keyboard_focus.h"
#include "frame/layout_tables.h"
#include "frame/user_answers.h"
#include "keys/cockpit.h"
#include "keys/frame_key_capture_platform.h"
#include "keys/frame_key_capture_state.h"
#include "keys/frame_key_choice.h"
#include "keys/key_capture.h"
#include "keys/platform_keys.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
#include "model/setting_table.h"
#include "model/status_texts.h"

using namespace rvx51;

namespace {
const wxColour kArmedHighlight(240, 200, 200);
const wxColour kDefaultKeySetColour(255, 255, 0);

// The key's physical position, as an X hardware keycode on every build.
unsigned PositionOf(const wxKeyEvent& event) {
  return KeyPositionOfEvent(static_cast<int>(event.GetRawKeyCode()), event.GetRawKeyFlags());
}

// A key by its position where the event has one (as the release seen by the window has), by the
// toolkit's code otherwise.
unsigned KeyIdOf(const wxKeyEvent& event) {
  const unsigned position = PositionOf(event);
  return position != 0 ? position : static_cast<unsigned>(event.GetKeyCode());
}
}  // namespace

bool HID_TestFrm::KeyButtonArmed(int slot) const {
  const wxButton* button = KeyButtonOfSlot(slot);
  return button->UseBackgroundColour() && button->GetBackgroundColour() == kArmedHighlight;
}

// While the inputs are tested a key button does not arm: every key is a test input.
void HID_TestFrm::KeyButtonClicked(int slot) {
  wxButton* button = KeyButtonOfSlot(slot);
  if (KeyButtonArmed(slot)) {
    button->SetBackgroundColour(wxNullColour);
    KeyButton = 0;
  } else if (!TestingInputs) {
    Disarm();  // one armed button at a time: a second one pink would seem to wait too
    button->SetBackgroundColour(kArmedHighlight);
    KeyButton = slot + 1;
    // The keyboard may have come back from another window without this one being told.
    ForgetModifiersReleasedElsewhere();
    SetFocus();
  } else {
    SetStatus(status::kTestNoArming);
  }
  ShowKeyLook(slot);
  button->Refresh();
  ShowMenuState();
}

// What a menu item chosen with the mouse, and testing the inputs, do first while a slot is armed.
void HID_TestFrm::Disarm() {
  KeyButton = 0;
  for (int slot = 0; slot < kKeySlots; ++slot) {
    if (!KeyButtonArmed(slot)) continue;
    KeyButtonOfSlot(slot)->SetBackgroundColour(wxNullColour);
    ShowKeyLook(slot);
    KeyButtonOfSlot(slot)->Refresh();
  }
  ShowMenuState();
}

void HID_TestFrm::ClearKey(int slot) {
  Modifier[slot] = 0;
  UsageID[slot] = 0;
  SetButtonLabel(KeyButtonOfSlot(slot), GetKeyInfo(slot));
  ShowSharedKeys();
  RecordStep(step::ClearKey(slot), layout::PageOfSlot(slot));
}

int HID_TestFrm::ClearKeySlot() const {
  if (KeyButton != 0) return KeyButton - 1;
  const wxWindow* focus = FindFocus();
  for (int slot = 0; slot < kKeySlots; ++slot)
    if (KeyButtonOfSlot(slot) == focus && focus->IsEnabled()) return slot;
  return -1;
}

void HID_TestFrm::ClearKeyClick(wxCommandEvent&) {
  const int slot = ClearKeySlot();
  if (slot < 0) return;
  Disarm();
  ClearKey(slot);
}

void HID_TestFrm::KeyButtonContextMenu(wxContextMenuEvent& event) {
  int slot = 0;
  while (slot < kKeySlots && KeyButtonOfSlot(slot)->GetId() != event.GetId()) ++slot;
  if (slot == kKeySlots || !KeyButtonOfSlot(slot)->IsEnabled()) {
    event.Skip();
    return;
  }
  wxMenu menu;
  menu.Append(ID_MENU_CLEARKEY, wxGetTranslation("Clear key"));
  menu.Append(ID_MENU_CHOOSEKEY, wxGetTranslation(wxString::FromUTF8("Choose key\u2026")));
  const int chosen = ShowPopupMenu()(*KeyButtonOfSlot(slot), menu);
  if (chosen == ID_MENU_CHOOSEKEY) {
    ChooseKey(slot);
  } else if (chosen == ID_MENU_CLEARKEY) {
    Disarm();
    ClearKey(slot);
  }
}

void HID_TestFrm::ChooseKeyClick(wxCommandEvent&) {
  const int slot = ClearKeySlot();
  if (slot >= 0) ChooseKey(slot);
}

// Any key the board sends, those no keyboard has or the desktop keeps to itself included; the
// slot takes it as it takes a capture.
void HID_TestFrm::ChooseKey(int slot) {
  Disarm();
  KeyChoiceDialog dialog(this, wxString::FromUTF8(SettingOfSlot(slot).name), Modifier[slot], UsageID[slot],
                         [this, slot](KeyCombination combination) {
                           return OtherSenders(BoardsRead, OwnBoardRead(), TheImage, combination, slot, TheNames);
                         });
  Byte modifier = 0, usageId = 0;
  if (dialog.ShowModal() != wxID_OK || !dialog.Chosen(modifier, usageId)) return;
  StoreKey(slot, modifier, usageId, wxString::FromUTF8(KeyText(modifier, NameOfUsage(usageId))));
}

// Leaving a number field ends the step its keystrokes make; the focus also decides Clear key.
void HID_TestFrm::ChildFocused(wxChildFocusEvent& event) {
  History.EndRun();
  ShowMenuState();
  event.Skip();
}

// Bound to the frame's key-down and to its char hook, which sees every key first under GTK.
// Unarmed, the key goes on to the focused control; armed, it is captured and goes no further.
// While the inputs are tested every key is taken as capture takes it, as a test input, and goes
// no further either: a board may send any key, those of shortcuts included.
void HID_TestFrm::OnKeyDown(wxKeyEvent& event) {
  keyCode = event.GetKeyCode();
  const unsigned position = PositionOf(event);
  keyRawCode = static_cast<Byte>(VirtualKeyFromKeyEvent(keyCode, position) & 0xFF);
  ButtonText = wxT(" ");
  keyModifier = 0;
  keyUsageId = 0;
  ++KeyDownsSeen;
  const ModifierKey modifierKey = ModifierKeyOf(keyCode, position);
  if (modifierKey != ModifierKey::None)
    HeldModifiers.Press(modifierKey, AltGrRuleTime(static_cast<int>(event.GetRawKeyCode()), event.GetRawKeyFlags(),
                                                   event.GetTimestamp()));
  const auto captured = CaptureKeyDown({keyCode, position, ModifiersAtKeyDown(event)});
  if (TestingInputs) {
    if (captured && captured->Available() && TestKeyHeld.Press(KeyIdOf(event)))
      TestInput(captured->modifier, captured->usageId, wxString::FromUTF8(captured->text));
    return;
  }
  if (KeyButton == 0) {
    if (keyCode == WXK_ESCAPE && CancelTransfer()) return;
    if (!PutBackRejectedField(event) && !MoveFocusByTab(this, event)) event.Skip();
    return;
  }
  if (!captured) return;
  // The slot keeps what it holds and stays armed for another key.
  if (!captured->Available()) {
    SetStatus(wxString(status::kKeyNotAvailable) + KeyNameOfEvent(event));
    return;
  }
  if (WxStatusBar1->GetStatusText(0).StartsWith(wxString(" ") + status::kKeyNotAvailable)) SetStatus("");
  keyModifier = captured->modifier;
  keyUsageId = captured->usageId;
  ButtonText = wxString::FromUTF8(captured->text);
  UpdateArrays();
  KeyButton = 0;
}

void HID_TestFrm::OnKeyUp(wxKeyEvent& event) {
  HeldModifiers.Release(ModifierKeyOf(event.GetKeyCode(), PositionOf(event)));
  TestKeyHeld.Release(KeyIdOf(event));
  event.Skip();
}

// The toggle's look: highlighted for the board's default key set, plain for the own keys.
void HID_TestFrm::ShowKeySetToggle(bool defaultSet, const wxString& label) {
  if (SetOwnColours(WxButton71, defaultSet ? kDefaultKeySetColour : wxNullColour,
                    defaultSet ? kTextOnFixedBackground : wxNullColour))
    WxButton71->Refresh();
  SetButtonLabel(WxButton71, label);
}

void HID_TestFrm::WxButton71Click(wxCommandEvent&) {
  if (UsesBoardKeySet(TheImage)) {
    Configuration[ConfigByte::KeySetFlag] = 0;
    ShowKeySetToggle(false, wxGetTranslation(layout::kUseHidMacrosLabel));
    EnableButtons();
    SetStatus(status::kCustomerKeys);
  } else {
    Configuration[ConfigByte::KeySetFlag] = 1;
    ShowKeySetToggle(true, wxGetTranslation(layout::kUseOwnKeysLabel));
    DisableButtons();
    SetStatus(status::kDefaultKeys);
  }
  ShowSharedKeys();
  RecordStep(step::OfByte(ConfigByte::KeySetFlag), layout::kNoPage);
}
