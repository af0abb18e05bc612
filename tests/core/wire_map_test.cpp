/*
 * Checks how the three arrays of a ConfigImage are spread over numbered reports and gathered
 * again. PackReport builds one report from an image and UnpackReport puts one back, leaving the
 * rest of the image alone. Byte 0 of a report is its id, image bytes follow from byte 1, and the
 * remainder is zero. A table of literal places pins the layout itself; the other tests check the
 * round trip, the padding and the reach of a single report.
 */
#include "device/wire_map.h"

#include <gtest/gtest.h>

#include "support/test_images.h"

namespace rvx51 {
namespace {

using test::RandomImage;

// Configuration leaves the switch and is returned below it, so there is a return on every path.
// The index is not checked and must fit the chosen array.
Byte& ImageByte(ConfigImage& image, ImageArray array, int index) {
  switch (array) {
    case ImageArray::Modifier: return image.modifier[index];
    case ImageArray::UsageID: return image.usageId[index];
    case ImageArray::Configuration: break;
  }
  return image.configuration[index];
}

// A single marked image byte must appear in exactly one place on the wire.
TEST(WireMap, EachImageByteTravelsAtItsPlace) {
  struct Case {
    ImageArray array;
    int index;
    int report;
    int position;
  };
  // The rows sit where one report ends and another takes over: Configuration byte 47 is the last
  // in report 1, at position 48, and byte 48 opens report 6 at position 1.
  const Case cases[] = {
      {ImageArray::Configuration, 0, 1, 1},   {ImageArray::Configuration, 46, 1, 47},
      {ImageArray::Configuration, 47, 1, 48}, {ImageArray::Configuration, 48, 6, 1},
      {ImageArray::Configuration, 79, 6, 32}, {ImageArray::Modifier, 0, 2, 1},
      {ImageArray::Modifier, 47, 2, 48},      {ImageArray::Modifier, 48, 3, 1},
      {ImageArray::Modifier, 95, 3, 48},      {ImageArray::Modifier, 96, 7, 1},
      {ImageArray::Modifier, 127, 7, 32},     {ImageArray::UsageID, 0, 4, 1},
      {ImageArray::UsageID, 48, 5, 1},        {ImageArray::UsageID, 95, 5, 48},
      {ImageArray::UsageID, 96, 8, 1},        {ImageArray::UsageID, 127, 8, 32},
  };
  for (const Case& c : cases) {
    ConfigImage image;
    ImageByte(image, c.array, c.index) = 0xAB;
    for (int id = 1; id <= kReportCount; ++id) {
      const Report report = PackReport(image, id);
      EXPECT_EQ(report[0], id);
      for (int position = 1; position < kReportSize; ++position) {
        const bool marked = id == c.report && position == c.position;
        EXPECT_EQ(report[position], marked ? 0xAB : 0)
            << "image byte " << c.index << ", report " << id << " byte " << position;
      }
    }
  }
}

TEST(WireMap, RandomImageSurvivesAllEightReports) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const ConfigImage sent = RandomImage(seed);
    // The receiver starts with different random bytes, so an image byte that no report carries
    // keeps its old value and breaks the comparison.
    ConfigImage received = RandomImage(seed + 100);
    for (int id = 1; id <= kReportCount; ++id) UnpackReport(received, PackReport(sent, id));
    EXPECT_EQ(received, sent) << "seed " << seed;
  }
}

TEST(WireMap, BytesWithoutImageDataAreZero) {
  ConfigImage full;
  full.configuration.fill(0xFF);
  full.modifier.fill(0xFF);
  full.usageId.fill(0xFF);
  for (int id = 1; id <= kReportCount; ++id) {
    const Report report = PackReport(full, id);
    // The count includes the id byte: 48 image bytes make 49, and 32 make 33. In all 5 * 48 + 3 *
    // 32 = 336 image bytes travel.
    const int carried = id <= 5 ? 49 : 33;
    EXPECT_EQ(ReportCarriedBytes(id), carried);
    for (int position = 1; position < kReportSize; ++position)
      EXPECT_EQ(report[position], position < carried ? 0xFF : 0) << "report " << id << " byte " << position;
  }
}

TEST(WireMap, ReadTakesOnlyTheReportsOwnBytes) {
  for (int id = 1; id <= kReportCount; ++id) {
    Report report;
    // The padding is filled too, so unpacking more than the report's span would show in the image.
    report.fill(0xEE);
    report[0] = static_cast<Byte>(id);
    ConfigImage image;
    UnpackReport(image, report);

    const ReportSpan span = ReportLayout(id);
    ConfigImage expected;
    for (int i = 0; i < span.length; ++i) ImageByte(expected, span.array, span.first + i) = 0xEE;
    EXPECT_EQ(image, expected) << "report " << id;
  }
}

}  // namespace
}  // namespace rvx51
