// Unpacking what a board returns for a read: no crash, no byte outside a report's span
// changes, and a read that is not whole leaves the image as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "device/board_session.h"
#include "device/simulated_board.h"

namespace {

using namespace rvx51;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "report fuzz: %s\n", what);
  std::abort();
}

// The bytes of the input, repeated to fill whatever is asked of it.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  Byte Next() { return size == 0 ? 0 : data[at++ % size]; }
};

ConfigImage ImageFrom(Input& in) {
  ConfigImage image;
  for (auto& b : image.configuration) b = in.Next();
  for (auto& b : image.modifier) b = in.Next();
  for (auto& b : image.usageId) b = in.Next();
  return image;
}

const Byte* SpanBytes(const ConfigImage& image, const ReportSpan& span) {
  switch (span.array) {
    case ImageArray::Modifier: return image.modifier.data() + span.first;
    case ImageArray::UsageID: return image.usageId.data() + span.first;
    case ImageArray::Configuration: break;
  }
  return image.configuration.data() + span.first;
}

// Whether image equals before everywhere but in the span, and holds report's bytes there.
bool OnlySpanChanged(const ConfigImage& before, const ConfigImage& image, const Report& report) {
  const ReportSpan span = ReportLayout(report[0]);
  ConfigImage expected = before;
  Byte* target = const_cast<Byte*>(SpanBytes(expected, span));
  for (int k = 0; k < span.length; ++k) target[k] = report[static_cast<std::size_t>(1 + k)];
  return image == expected;
}

// One report as a read accepts it: its id is one of 1 to 8.
void UnpackOne(Input& in) {
  Report report;
  for (auto& b : report) b = in.Next();
  report[0] = static_cast<Byte>(report[0] % kReportCount + 1);
  const ConfigImage before = ImageFrom(in);
  ConfigImage image = before;
  UnpackReport(image, report);
  Check(OnlySpanChanged(before, image, report), "unpacking changed a byte outside the report's span");
}

// A whole read from a board whose memory and faults come from the input.
void ReadBoard(Input& in) {
  auto board = std::make_shared<SimulatedBoard>();
  board->serial = "FUZZ";
  for (auto& report : board->memory) {
    for (auto& b : report) b = in.Next();
  }
  // Mostly well-formed ids, sometimes not.
  for (int id = 1; id <= kReportCount; ++id) {
    Report& report = board->memory[static_cast<std::size_t>(id - 1)];
    if (report[0] % 4 != 0) report[0] = static_cast<Byte>(id);
  }
  for (auto& fault : board->readFaults) {
    const Byte b = in.Next();
    fault = b % 8 < 4 ? Fault::None : static_cast<Fault>(b % 8 - 3);
  }
  auto backend = std::make_unique<SimulatedBackend>();
  backend->Add(board);
  BoardSession session(std::move(backend));
  session.Enumerate();
  const ConfigImage before = ImageFrom(in);
  ConfigImage image = before;
  const bool ok = session.Read(image).ok;
  if (!ok) {
    Check(image == before, "a failed read changed the image");
    return;
  }
  ConfigImage expected = before;
  for (const Report& report : board->memory) {
    Check(report[0] >= 1 && report[0] <= kReportCount, "a read took a report with a foreign id");
    UnpackReport(expected, report);
  }
  Check(image == expected, "a read gave other bytes than the board returned");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  UnpackOne(in);
  ReadBoard(in);
  return 0;
}
