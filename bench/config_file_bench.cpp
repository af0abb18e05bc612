#include <benchmark/benchmark.h>

#include <string>

#include "budget_report.h"
#include "files/config_file.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace {

// Every key slot three digits wide (the configuration bytes one or two): within 1% of the
// largest file a save writes.
using rvx51::test::PatternImage;

// Every input named with 40 characters, two bytes each: the largest names a file carries.
rvx51::NamedInputs AllNamed() {
  rvx51::NamedInputs names;
  std::string longest;
  for (int k = 0; k < 40; ++k) longest += "\xC3\x9C";
  for (std::string& name : names.names) name = longest;
  return names;
}

void SaveThenLoad(benchmark::State& state) {
  const rvx51::test::TempDir folder;
  const std::string path = folder.File("board.xml");
  const rvx51::ConfigImage image = PatternImage();
  const rvx51::NamedInputs names = state.range(0) != 0 ? AllNamed() : rvx51::NamedInputs{};
  for (auto _ : state) {
    rvx51::ConfigImage loaded = rvx51::InitialImage();
    rvx51::LoadDetails details;
    if (!rvx51::SaveConfigFile(path, image, names).ok || !rvx51::LoadConfigFile(path, loaded, &details).ok ||
        !(loaded == image) || details.names.value_or(rvx51::NamedInputs{}) != names) {
      state.SkipWithError("save and load did not round-trip");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(SaveThenLoad)
    ->ArgName("named")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly();

void LoadOnly(benchmark::State& state) {
  const rvx51::test::TempDir folder;
  const std::string path = folder.File("board.xml");
  (void)rvx51::SaveConfigFile(path, PatternImage());
  for (auto _ : state) {
    rvx51::ConfigImage loaded = rvx51::InitialImage();
    benchmark::DoNotOptimize(rvx51::LoadConfigFile(path, loaded));
  }
}
BENCHMARK(LoadOnly)->Unit(benchmark::kMicrosecond);

// Files at the size cap whose text reaches the parser in a piece per line, in a value, in a
// foreign element and in an input's name, and one whose tags hide in UTF-16: each must take
// time linear in its size.
enum Shape { kPiecesInValue, kPiecesInForeignElement, kHiddenUtf16, kPiecesInName };

std::string AtTheCap(Shape shape, const std::string& saved) {
  if (shape == kHiddenUtf16) {
    std::string text = "\xFF\xFE<?";
    while (text.size() + 8 < rvx51::kMaxConfigFileBytes) text += std::string("<\0a\0>\0", 6);
    return text + "?>";
  }
  const std::string element = shape == kPiecesInName ? "n3A" : "x";
  const std::string before = shape == kPiecesInValue ? "<c0>200\n" : "<" + element + ">";
  const std::string after = shape == kPiecesInValue ? "</c0>" : "</" + element + "><c0>200</c0>";
  // The first value element, whatever it holds, gives way to the pieces.
  const std::size_t start = saved.find("<c0>");
  const std::size_t length = saved.find("</c0>", start) + 5 - start;
  // A value may carry blanks around its number, a foreign element any text.
  const std::string piece = shape == kPiecesInValue ? " \n" : "a\n";
  std::string run;
  while (saved.size() - length + before.size() + after.size() + run.size() + 2 <= rvx51::kMaxConfigFileBytes)
    run += piece;
  std::string text = saved;
  return text.replace(start, length, before + run + after);
}

void LoadAtTheCap(benchmark::State& state) {
  const rvx51::test::TempDir folder;
  const std::string path = folder.File("board.xml");
  (void)rvx51::SaveConfigFile(path, PatternImage());
  const std::string saved = rvx51::test::ReadText(path);
  const auto shape = static_cast<Shape>(state.range(0));
  rvx51::test::WriteText(path, AtTheCap(shape, saved));
  const bool expected = shape != kHiddenUtf16;
  for (auto _ : state) {
    rvx51::ConfigImage loaded = rvx51::InitialImage();
    if (rvx51::LoadConfigFile(path, loaded).ok != expected) {
      state.SkipWithError("unexpected load status");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rvx51::kMaxConfigFileBytes);
}
BENCHMARK(LoadAtTheCap)
    ->ArgName("shape")
    ->Arg(kPiecesInValue)
    ->Arg(kPiecesInForeignElement)
    ->Arg(kHiddenUtf16)
    ->Arg(kPiecesInName)
    ->Unit(benchmark::kMillisecond);

constexpr rvx51::bench::Budget kBudgets[] = {
    {"SaveThenLoad", "save and load of a full image, every input named (wall)", 2.0}};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  rvx51::bench::BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintBudgets(kBudgets);
  return 0;
}
