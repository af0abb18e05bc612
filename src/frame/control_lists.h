#pragma once

// The frame's families of like controls, as lists for X-macros. Each list is the one place
// that names the members of a family; declarations, creation, the event table and the
// handlers are generated from it.

// Key buttons in key slot order: slot = 16 * (column - 1) + (channel - 1).
// X(member number, suffix of the click handler's name)
// clang-format off
#define RVX51_KEY_BUTTONS(X) \
  X(7, Click) X(8, Click) X(9, Click) X(10, Click) X(11, Click) X(12, Click) X(13, Click) X(14, Click) \
  X(55, Click) X(56, Click) X(57, Click) X(58, Click) X(59, Click) X(60, Click) X(61, Click) X(62, Click) \
  X(15, Click) X(16, Click) X(17, Click) X(18, Click) X(19, Click) X(20, Click) X(21, Click) X(22, Click) \
  X(63, Click) X(64, Click) X(65, Click) X(66, Click) X(67, Click) X(68, Click) X(69, Click) X(70, Click) \
  X(23, Click) X(24, Click) X(25, Click) X(26, Click) X(27, Click) X(28, Click) X(29, Click) X(30, Click) \
  X(73, Click) X(75, Click) X(77, Click) X(79, Click) X(81, Click) X(83, Click) X(85, Click) X(87, Click) \
  X(31, Click) X(32, Click) X(33, Click) X(34, Click) X(35, Click) X(36, Click) X(37, Click) X(38, Click) \
  X(74, Click) X(76, Click) X(78, Click) X(80, Click) X(82, Click) X(84, Click) X(86, Click) X(88, Click) \
  X(39, Click) X(40, Click) X(41, Click) X(42, Click) X(43, Click) X(44, Click) X(45, Click) X(46, Click) \
  X(89, Click) X(91, Click) X(93, Click) X(95, Click) X(97, Click) X(99, Click) X(101, Click) X(103, Click) \
  X(47, Click) X(48, Click) X(49, Click) X(50, Click) X(51, Click) X(52, Click) X(53, Click) X(54, Click) \
  X(90, Click) X(92, Click) X(94, Click) X(96, Click) X(98, Click) X(100, Click) X(102, Click) X(104, Click) \
  X(72, Click0) X(105, Click) X(106, Click) X(107, Click) X(108, Click) X(109, Click) X(110, Click) X(111, Click) \
  X(112, Click) X(113, Click) X(114, Click) X(115, Click) X(116, Click) X(117, Click) X(118, Click) X(119, Click) \
  X(120, Click) X(121, Click) X(122, Click) X(123, Click) X(124, Click) X(125, Click) X(126, Click) X(127, Click) \
  X(128, Click) X(129, Click) X(130, Click) X(131, Click) X(132, Click) X(133, Click) X(134, Click) X(135, Click) \


// Check boxes that each edit one bit: Phase A only 1..16, Overrun 17..32, and the
// autorepeat grid 34..97 (columns A, B, D, L of channels 1..16).
#define RVX51_BIT_CHECKBOXES(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
  X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) \
  X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) \
  X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) X(65) \
  X(66) X(67) X(68) X(69) X(70) X(71) X(72) X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(80) X(81) \
  X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(90) X(91) X(92) X(93) X(94) X(95) X(96) X(97) \


// Function choices of page 1 in channel order.
#define RVX51_FUNCTION_CHOICES(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \


// Reduction choices in channel order.
#define RVX51_REDUCTION_CHOICES(X) \
  X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) \


// Function choices of the switch inputs in input order.
#define RVX51_SWITCH_CHOICES(X) \
  X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) \


// Static texts and group boxes (there is no group box 18).
#define RVX51_STATIC_TEXTS(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
  X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) \
  X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) \
  X(49) X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) \
  X(65) X(66) X(67) X(68) X(69) X(70) X(71) X(72) X(73) X(74) X(75) X(76) X(77) X(78) X(79) X(80) \
  X(81) X(82) X(83) X(84) X(85) X(86) X(87) X(88) X(89) X(90) X(91) X(92) X(93) \
  RVX51_INPUT_USE_TEXTS(X) RVX51_ROW_FUNCTION_TEXTS(X) X(174) X(175) \


#define RVX51_STATIC_BOXES(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) \
  X(17) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) \


// The name fields of page 4 in input order (InputIndex): channel 1 A, B, D, switch 1, channel 2 A ...
#define RVX51_NAME_FIELDS(X) \
  X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
  X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) \
  X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49) X(50) X(51) \
  X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) X(64) X(65) X(66) X(67) \


// Beside each name field of page 4, in input order as the fields: what the input does now.
#define RVX51_INPUT_USE_TEXTS(X) \
  X(94) X(95) X(96) X(97) X(98) X(99) X(100) X(101) X(102) X(103) X(104) X(105) X(106) X(107) X(108) X(109) \
  X(110) X(111) X(112) X(113) X(114) X(115) X(116) X(117) X(118) X(119) X(120) X(121) X(122) X(123) X(124) X(125) \
  X(126) X(127) X(128) X(129) X(130) X(131) X(132) X(133) X(134) X(135) X(136) X(137) X(138) X(139) X(140) X(141) \
  X(142) X(143) X(144) X(145) X(146) X(147) X(148) X(149) X(150) X(151) X(152) X(153) X(154) X(155) X(156) X(157) \


// Page 4's channel functions, in channel order; 174 heads the page with whose inputs it names.
#define RVX51_ROW_FUNCTION_TEXTS(X) \
  X(158) X(159) X(160) X(161) X(162) X(163) X(164) X(165) X(166) X(167) X(168) X(169) X(170) X(171) X(172) X(173) \


// Buttons of the top strip.
#define RVX51_STRIP_BUTTONS(X) X(1) X(2) X(3) X(4) X(5) X(6) X(71)
// clang-format on

// Member number -> position in a list (0-based), -1 when absent.
#define RVX51_LIST_NUMBER(n, ...) n,
namespace rvx51 {
template <std::size_t N>
constexpr int PositionIn(const int (&list)[N], int number) {
  for (std::size_t i = 0; i < N; ++i)
    if (list[i] == number) return static_cast<int>(i);
  return -1;
}
constexpr int kKeyButtonNumbers[] = {RVX51_KEY_BUTTONS(RVX51_LIST_NUMBER)};
constexpr int kBitCheckBoxNumbers[] = {RVX51_BIT_CHECKBOXES(RVX51_LIST_NUMBER)};
constexpr int kFunctionChoiceNumbers[] = {RVX51_FUNCTION_CHOICES(RVX51_LIST_NUMBER)};
constexpr int kReductionChoiceNumbers[] = {RVX51_REDUCTION_CHOICES(RVX51_LIST_NUMBER)};
constexpr int kSwitchChoiceNumbers[] = {RVX51_SWITCH_CHOICES(RVX51_LIST_NUMBER)};
constexpr int kNameFieldNumbers[] = {RVX51_NAME_FIELDS(RVX51_LIST_NUMBER)};
constexpr int kInputUseTextNumbers[] = {RVX51_INPUT_USE_TEXTS(RVX51_LIST_NUMBER)};
constexpr int kRowFunctionTextNumbers[] = {RVX51_ROW_FUNCTION_TEXTS(RVX51_LIST_NUMBER)};
constexpr int kNamesHeadingNumber = 174;
}  // namespace rvx51
