// Time to show a full configuration image on the three pages of the real frame (needs X).
#include <benchmark/benchmark.h>
#include <time.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>

#include "budget_report.h"
#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/gtk_style.h"
#include "frame/process_state.h"
#include "model/frame_config_image_state.h"
#include "support/test_images.h"

namespace {

HID_TestFrm* frame = nullptr;

// One refresh, timed by hand so that the window can settle (layout, drawing) untimed before the
// next one, as it does between two Fetches. The thread's CPU time is kept beside the wall time:
// on a busy machine the wall time includes waiting for a core.
void TimedRefresh(benchmark::State& state, double& cpuMs) {
  timespec cpu0, cpu1;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
  const auto start = std::chrono::steady_clock::now();
  frame->UpdateButtons();
  const auto end = std::chrono::steady_clock::now();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
  state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  cpuMs += (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
  for (int i = 0; i < 3; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

// A new image every iteration, so skipping controls that already show the right thing gains nothing.
void BM_UpdateButtonsChangedImage(benchmark::State& state) {
  const rvx51::ConfigImage images[2] = {rvx51::test::FullImage(0), rvx51::test::FullImage(1)};
  int next = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    TheImage = images[next];
    next ^= 1;
    TimedRefresh(state, cpuMs);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateButtonsChangedImage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->DisplayAggregatesOnly();

// The image already shown, as after a second Fetch from an unchanged board.
void BM_UpdateButtonsSameImage(benchmark::State& state) {
  TheImage = rvx51::test::FullImage(0);
  frame->UpdateButtons();
  double cpuMs = 0;
  for (auto _ : state) TimedRefresh(state, cpuMs);
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateButtonsSameImage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->DisplayAggregatesOnly();

constexpr rvx51::bench::Budget kBudgets[] = {
    {"BM_UpdateButtonsChangedImage", "UpdateButtons, image changed in every slot", 5.0},
    {"BM_UpdateButtonsSameImage", "UpdateButtons, image already shown", 1.0},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  ApplyCompactControlStyle();
  ResetProcessState();
  frame = new HID_TestFrm(nullptr);
  frame->ShowAndStart();
  // Start-up reads the image from a board or clears it; let it pass before timing.
  for (int i = 0; i < 400 && !(InitFlag && !frame->Transfers->Running()); ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  rvx51::bench::BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintBudgets(kBudgets);
  frame->Destroy();
  wxEntryCleanup();
  return 0;
}
