#pragma once

#include <array>

#include "model/config_image.h"

namespace rvx51 {

constexpr int kReportSize = 50;  // report id in byte 0, 49 data bytes
constexpr int kReportCount = 8;  // ids 1 to 8

using Report = std::array<Byte, kReportSize>;

enum class ImageArray { Configuration, Modifier, UsageID };

// The run of image bytes that one report carries, from report byte 1 on.
struct ReportSpan {
  ImageArray array;
  int first;
  int length;
};

// Layout of report id 1..8.
ReportSpan ReportLayout(int id);

// Bytes a read of the report must return to count: the id byte and its data.
inline int ReportCarriedBytes(int id) { return 1 + ReportLayout(id).length; }

// The report as it goes to the board; bytes that carry no image data are 0.
Report PackReport(const ConfigImage& image, int id);

// Copies the report's image bytes (its id taken from byte 0, which must be 1..8).
void UnpackReport(ConfigImage& image, const Report& report);

}  // namespace rvx51
