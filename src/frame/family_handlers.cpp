// The generated handlers of the control families; each forwards to its family's routine.
#include "frame/family_routing.h"

using namespace rvx51;

// The list hands over each button's number with the suffix of its handler's name, and pasting the
// two must give a name that the class declares. The click is passed on as the button's position in
// kKeyButtonNumbers, counted from 0 as KeyButtonMember expects a slot; the channel handlers below
// add 1.
#define RVX51_KEY_HANDLER(n, suffix) \
  void HID_TestFrm::WxButton##n##suffix(wxCommandEvent&) { KeyButtonClicked(PositionIn(kKeyButtonNumbers, n)); }
RVX51_KEY_BUTTONS(RVX51_KEY_HANDLER)
#undef RVX51_KEY_HANDLER

#define RVX51_CHECKBOX_HANDLER(n) \
  void HID_TestFrm::WxCheckBox##n##Click(wxCommandEvent&) { BitCheckBoxClicked(n); }
RVX51_BIT_CHECKBOXES(RVX51_CHECKBOX_HANDLER)
#undef RVX51_CHECKBOX_HANDLER

#define RVX51_FUNCTION_HANDLER(n)                                      \
  void HID_TestFrm::WxChoice##n##Selected(wxCommandEvent&) {           \
    FunctionChoiceSelected(PositionIn(kFunctionChoiceNumbers, n) + 1); \
  }                                                                    \
  void HID_TestFrm::UpdateSelection##n() { ShowChannel(PositionIn(kFunctionChoiceNumbers, n) + 1); }
RVX51_FUNCTION_CHOICES(RVX51_FUNCTION_HANDLER)
#undef RVX51_FUNCTION_HANDLER

#define RVX51_REDUCTION_HANDLER(n)                                       \
  void HID_TestFrm::WxChoice##n##Selected(wxCommandEvent&) {             \
    ReductionChoiceSelected(PositionIn(kReductionChoiceNumbers, n) + 1); \
  }
RVX51_REDUCTION_CHOICES(RVX51_REDUCTION_HANDLER)
#undef RVX51_REDUCTION_HANDLER

#define RVX51_SWITCH_HANDLER(n)                                    \
  void HID_TestFrm::WxChoice##n##Selected(wxCommandEvent&) {       \
    SwitchChoiceSelected(PositionIn(kSwitchChoiceNumbers, n) + 1); \
  }                                                                \
  void HID_TestFrm::UpdateSelection##n() { ShowSwitchInput(PositionIn(kSwitchChoiceNumbers, n) + 1); }
RVX51_SWITCH_CHOICES(RVX51_SWITCH_HANDLER)
#undef RVX51_SWITCH_HANDLER

void HID_TestFrm::WxEdit1Updated(wxCommandEvent&) { TextFieldUpdated(1); }
void HID_TestFrm::WxEdit2Updated(wxCommandEvent&) { TextFieldUpdated(2); }
void HID_TestFrm::WxEdit3Updated(wxCommandEvent&) { TextFieldUpdated(3); }

// No 1 is added here: the position is the same index that NameFieldMember reaches from a
// BoardInput through InputIndex. The list must not hold 1, 2 or 3, whose WxEdit handlers are
// defined just above, or the build fails on a second definition.
#define RVX51_NAME_HANDLER(n) \
  void HID_TestFrm::WxEdit##n##Updated(wxCommandEvent&) { NameFieldUpdated(PositionIn(kNameFieldNumbers, n)); }
RVX51_NAME_FIELDS(RVX51_NAME_HANDLER)
#undef RVX51_NAME_HANDLER

wxButton* HID_TestFrm::KeyButtonOfSlot(int slot) const { return this->*KeyButtonMember(slot); }
// The pointer to member only says which field to read, so the result is what the frame holds in it
// at the time of the call. These lookups are of use only once the controls have been created.
wxChoice* HID_TestFrm::FunctionChoice(int channel) const { return this->*FunctionChoiceMember(channel); }
wxChoice* HID_TestFrm::ReductionChoice(int channel) const { return this->*ReductionChoiceMember(channel); }
wxChoice* HID_TestFrm::SwitchChoice(int input) const { return this->*SwitchChoiceMember(input); }
// Takes the number in the control's name, not a channel: 25 means WxCheckBox25.
wxCheckBox* HID_TestFrm::BitCheckBox(int member) const { return this->*BitCheckBoxMember(member); }
wxTextCtrl* HID_TestFrm::NameField(BoardInput input) const { return this->*NameFieldMember(input); }
wxStaticText* HID_TestFrm::InputUseLabel(BoardInput input) const { return this->*InputUseTextMember(input); }
wxStaticText* HID_TestFrm::RowFunctionLabel(int channel) const { return this->*RowFunctionTextMember(channel); }
// Any number other than 1 or 2 gives WxEdit3, so callers must keep to 1 to 3.
wxTextCtrl* HID_TestFrm::TextField(int field) const {
  switch (field) {
    case 1: return WxEdit1;
    case 2: return WxEdit2;
    default: return WxEdit3;
  }
}
