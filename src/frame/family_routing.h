/*
 * Expands the lists of control numbers into compile-time tables of pointers to members, so that a
 * slot, channel or board input leads to its control by an index. A pointer names a field and no
 * object; the frame's lookup methods apply it to themselves with ->*. Channels and switch inputs
 * count from 1, key slots from 0. A bit check box's position in its list also decides which bit of
 * the image it edits, so the order of that list carries meaning.
 */
#pragma once

#include "frame/HID-TestFrm.h"
#include "model/board_inputs.h"
#include "model/config_image.h"

// Members of the frame's families by slot, channel or member number, from the control lists.
namespace rvx51 {

using ButtonMember = wxButton* HID_TestFrm::*;
using CheckBoxMember = wxCheckBox* HID_TestFrm::*;
using ChoiceMember = wxChoice* HID_TestFrm::*;
using TextFieldMember = wxTextCtrl* HID_TestFrm::*;

// The variadic part swallows the handler suffix that the button list passes along.
#define RVX51_BUTTON_POINTER(n, ...) &HID_TestFrm::WxButton##n,
#define RVX51_CHECKBOX_POINTER(n) &HID_TestFrm::WxCheckBox##n,
#define RVX51_CHOICE_POINTER(n) &HID_TestFrm::WxChoice##n,
#define RVX51_TEXT_FIELD_POINTER(n) &HID_TestFrm::WxEdit##n,
inline constexpr ButtonMember kKeyButtonMembers[] = {RVX51_KEY_BUTTONS(RVX51_BUTTON_POINTER)};
inline constexpr CheckBoxMember kBitCheckBoxMembers[] = {RVX51_BIT_CHECKBOXES(RVX51_CHECKBOX_POINTER)};
inline constexpr ChoiceMember kFunctionChoiceMembers[] = {RVX51_FUNCTION_CHOICES(RVX51_CHOICE_POINTER)};
inline constexpr ChoiceMember kReductionChoiceMembers[] = {RVX51_REDUCTION_CHOICES(RVX51_CHOICE_POINTER)};
inline constexpr ChoiceMember kSwitchChoiceMembers[] = {RVX51_SWITCH_CHOICES(RVX51_CHOICE_POINTER)};
inline constexpr TextFieldMember kNameFieldMembers[] = {RVX51_NAME_FIELDS(RVX51_TEXT_FIELD_POINTER)};
#undef RVX51_BUTTON_POINTER
#undef RVX51_CHECKBOX_POINTER
#undef RVX51_CHOICE_POINTER
#undef RVX51_TEXT_FIELD_POINTER

inline ButtonMember KeyButtonMember(int slot) { return kKeyButtonMembers[slot]; }
inline ChoiceMember FunctionChoiceMember(int channel) { return kFunctionChoiceMembers[channel - 1]; }
inline ChoiceMember ReductionChoiceMember(int channel) { return kReductionChoiceMembers[channel - 1]; }
inline ChoiceMember SwitchChoiceMember(int input) { return kSwitchChoiceMembers[input - 1]; }
inline TextFieldMember NameFieldMember(BoardInput input) { return kNameFieldMembers[InputIndex(input)]; }
inline CheckBoxMember BitCheckBoxMember(int member) {
  // Works only while the number list and the pointer table keep the same order.
  return kBitCheckBoxMembers[PositionIn(kBitCheckBoxNumbers, member)];
}
inline CheckBoxMember PhaseAOnlyMember(int channel) { return kBitCheckBoxMembers[channel - 1]; }
// Channel 3 gives index 18, which BitOfCheckBox turns back into Overrun, channel 3.
inline CheckBoxMember OverrunMember(int channel) { return kBitCheckBoxMembers[16 + channel - 1]; }

// The bit of the image that a bit check box edits.
constexpr BitRef BitOfCheckBox(int member) {
  const int position = PositionIn(kBitCheckBoxNumbers, member);
  const int channel = position % 16 + 1;
  switch (position / 16) {
    case 0: return ChannelBit(ConfigByte::PhaseAOnly, channel);
    case 1: return ChannelBit(ConfigByte::Overrun, channel);
    // Position 50 gives channel 3 and AutorepeatInput value 1, so the enumerators must follow the
    // order of the blocks.
    default: return AutorepeatBit(channel, static_cast<AutorepeatInput>(position / 16 - 2));
  }
}

// Reordering the list so that one of these boxes lands on another bit stops the build.
static_assert(BitOfCheckBox(8) == BitRef{32, 7});
static_assert(BitOfCheckBox(12) == BitRef{33, 3});
static_assert(BitOfCheckBox(25) == BitRef{44, 0});
static_assert(BitOfCheckBox(97) == BitRef{79, 3});
static_assert(BitOfCheckBox(50) == BitRef{64, 1});

}  // namespace rvx51
