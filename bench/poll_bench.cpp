// One look at the boards present when nothing changed: what each timer tick of the window
// costs. Budget: 1 ms per tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "device/backend_from_args.h"
#include "device/board_session.h"
#include "device/hidapi_backend.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "support/temp_dir.h"

namespace rvx51 {
namespace {

constexpr double kBudgetMicroseconds = 1000;

void TimePoll(benchmark::State& state, BoardSession& session) {
  session.Enumerate();
  for (auto _ : state) {
    if (session.Poll().changed) state.SkipWithError("the boards changed during the run");
  }
  state.counters["budget_us"] = kBudgetMicroseconds;
}

// USB through hidapi: whatever the machine has attached (sysfs is read, nothing opened).
void BM_PollHidapi(benchmark::State& state) {
  BoardSession session(std::make_unique<HidapiBackend>());
  TimePoll(state, session);
}

// A folder of sixteen simulated boards: the folder is read on every look.
void BM_PollFolderOfSixteen(benchmark::State& state) {
  test::TempDir dir;
  for (int k = 0; k < kMaxBoards; ++k) SaveConfigFile(dir.File("board" + std::to_string(k) + ".xml"), FactoryImage());
  BoardSession session(BackendFromArgs({kSimulateOption + dir.Path().string()}).backend);
  TimePoll(state, session);
}

BENCHMARK(BM_PollHidapi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollFolderOfSixteen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rvx51

BENCHMARK_MAIN();
