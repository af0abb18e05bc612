/*
 * Moves configuration bytes between the in-memory image and the numbered reports of the board. One
 * table says which run of which array each id carries, and packing and unpacking both look it up,
 * so the two directions stay in step.
 */
#include "device/wire_map.h"

#include <algorithm>
#include <cassert>

namespace rvx51 {

namespace {

// Row i describes id i + 1: id 5 carries usageId bytes 48 to 95. The rows cover 80 configuration,
// 128 modifier and 128 usage bytes without gap or overlap.
constexpr std::array<ReportSpan, kReportCount> kLayout{{
    {ImageArray::Configuration, 0, 48},
    {ImageArray::Modifier, 0, 48},
    {ImageArray::Modifier, 48, 48},
    {ImageArray::UsageID, 0, 48},
    {ImageArray::UsageID, 48, 48},
    {ImageArray::Configuration, 48, 32},
    {ImageArray::Modifier, 96, 32},
    {ImageArray::UsageID, 96, 32},
}};

template <typename Image>
auto* ArrayData(Image& image, ImageArray array) {
  switch (array) {
    case ImageArray::Modifier: return image.modifier.data();
    case ImageArray::UsageID: return image.usageId.data();
    case ImageArray::Configuration: break;
  }
  return image.configuration.data();
}

}  // namespace

ReportSpan ReportLayout(int id) {
  assert(id >= 1 && id <= kReportCount);
  return kLayout[static_cast<std::size_t>(id - 1)];
}

Report PackReport(const ConfigImage& image, int id) {
  Report report{};
  report[0] = static_cast<Byte>(id);
  const ReportSpan span = ReportLayout(id);
  const Byte* source = ArrayData(image, span.array) + span.first;
  std::copy(source, source + span.length, report.begin() + 1);
  return report;
}

void UnpackReport(ConfigImage& image, const Report& report) {
  const ReportSpan span = ReportLayout(report[0]);
  std::copy(report.begin() + 1, report.begin() + 1 + span.length, ArrayData(image, span.array) + span.first);
}

}  // namespace rvx51
