#pragma once

#include <array>

#include "model/config_image.h"
#include "model/status_texts.h"

namespace rvx51 {

// The three number fields of the parameters page and the byte each one edits; the table of
// settings names them (step::OfByte).
struct NumberField {
  int number;  // WxEdit1..3
  int byte;
  int min;
  int max;
  const char* outOfRange;  // status text when the typed text is not taken
};

inline constexpr std::array<NumberField, 3> kNumberFields{{
    {1, ConfigByte::KeystrokeLength, RVX51_TIMING_MIN, RVX51_TIMING_MAX, status::kLengthRange},
    {2, ConfigByte::KeystrokePause, RVX51_TIMING_MIN, RVX51_TIMING_MAX, status::kPauseRange},
    {3, ConfigByte::AutorepeatRate, 1, 100, status::kRateRange},
}};

}  // namespace rvx51
