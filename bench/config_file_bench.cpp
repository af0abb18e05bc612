#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "budget_report.h"
#include "files/config_file.h"

namespace {

// Every byte set and three digits wide where it can be, so the file is as large as one gets.
rvx51::ConfigImage FullImage() {
  rvx51::ConfigImage image;
  for (auto& b : image.configuration) b = 200;
  for (auto& b : image.modifier) b = 255;
  for (auto& b : image.usageId) b = 128;
  return image;
}

void SaveThenLoad(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "rvx51-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = folder + "/board.xml";
  const rvx51::ConfigImage image = FullImage();
  for (auto _ : state) {
    rvx51::ConfigImage loaded = rvx51::InitialImage();
    if (rvx51::SaveConfigFile(path, image) != rvx51::SaveStatus::Saved ||
        rvx51::LoadConfigFile(path, loaded) != rvx51::LoadStatus::Loaded || !(loaded == image)) {
      state.SkipWithError("save and load did not round-trip");
      break;
    }
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveThenLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly();

void LoadOnly(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "rvx51-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return;
  const std::string path = folder + "/board.xml";
  (void)rvx51::SaveConfigFile(path, FullImage());
  for (auto _ : state) {
    rvx51::ConfigImage loaded = rvx51::InitialImage();
    benchmark::DoNotOptimize(rvx51::LoadConfigFile(path, loaded));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(LoadOnly)->Unit(benchmark::kMicrosecond);

constexpr rvx51::bench::Budget kBudgets[] = {{"SaveThenLoad", "save and load of a full image (wall)", 2.0}};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  rvx51::bench::BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintBudgets(kBudgets);
  return 0;
}
