#include <benchmark/benchmark.h>

#include <memory>

#include "device/board_session.h"
#include "device/simulated_board.h"

#ifdef RVX51_BENCH_MOCKED_HID
#include <umockdev.h>

#include "device/hidapi_backend.h"
#include "mock_hid_bed.h"
#endif

namespace rvx51 {
namespace {

// Fetch: eight feature reads into the image; Store: eight feature writes.
void TimeFetch(benchmark::State& state, BoardSession& session) {
  ConfigImage image;
  for (auto _ : state) {
    const Result status = session.Read(image);
    if (!status.ok) state.SkipWithError(status.text.c_str());
    benchmark::DoNotOptimize(image);
  }
}

void TimeStore(benchmark::State& state, BoardSession& session) {
  const ConfigImage image = FactoryImage();
  for (auto _ : state) {
    const Result status = session.Write(image);
    if (!status.ok) state.SkipWithError(status.text.c_str());
  }
}

std::unique_ptr<BoardSession> SimulatedSession() {
  auto backend = std::make_unique<SimulatedBackend>();
  auto board = std::make_shared<SimulatedBoard>();
  board->serial = "bench";
  board->SetImage(FactoryImage());
  backend->Add(board);
  auto session = std::make_unique<BoardSession>(std::move(backend));
  session->Enumerate();
  return session;
}

void BM_FetchSimulated(benchmark::State& state) { TimeFetch(state, *SimulatedSession()); }
void BM_StoreSimulated(benchmark::State& state) { TimeStore(state, *SimulatedSession()); }
BENCHMARK(BM_FetchSimulated);
BENCHMARK(BM_StoreSimulated);

#ifdef RVX51_BENCH_MOCKED_HID
// The real hidapi code against a umockdev board: every report is an ioctl that crosses
// umockdev's socket to its handler thread, so this times our code plus the emulation.
struct MockedBoard {
  test::MockHidBed bed;
  std::unique_ptr<BoardSession> session;
  MockedBoard() {
    bed.AddDevice(kBoardIds, "bench");
    session = std::make_unique<BoardSession>(std::make_unique<HidapiBackend>());
    session->Enumerate();
  }
  ~MockedBoard() { session.reset(); }
};

void BM_FetchMockedHid(benchmark::State& state) { TimeFetch(state, *MockedBoard().session); }
void BM_StoreMockedHid(benchmark::State& state) { TimeStore(state, *MockedBoard().session); }

// A timer tick of the window with one board attached and nothing changed; budget 1 ms.
void BM_PollMockedHid(benchmark::State& state) {
  const MockedBoard board;
  for (auto _ : state) {
    if (board.session->Poll().changed) state.SkipWithError("the boards changed during the run");
  }
  state.counters["budget_us"] = 1000;
}

bool UnderUmockdev() {
  UMockdevTestbed* probe = umockdev_testbed_new();
  const bool mocked = umockdev_in_mock_environment();
  g_object_unref(probe);
  return mocked;
}
#endif

}  // namespace
}  // namespace rvx51

int main(int argc, char** argv) {
#ifdef RVX51_BENCH_MOCKED_HID
  // The mocked board is only seen under umockdev-wrapper; without it, time the simulated one.
  if (rvx51::UnderUmockdev()) {
    benchmark::RegisterBenchmark("BM_FetchMockedHid", rvx51::BM_FetchMockedHid)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StoreMockedHid", rvx51::BM_StoreMockedHid)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PollMockedHid", rvx51::BM_PollMockedHid)->Unit(benchmark::kMicrosecond);
  }
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
