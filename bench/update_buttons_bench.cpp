// Time to show a full configuration image on the three pages of the real frame (needs X).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <random>

#include "device/frame_device_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/gtk_style.h"
#include "frame/process_state.h"
#include "model/image_state.h"

namespace {

HID_TestFrm* frame = nullptr;

void BM_UpdateButtonsFullImage(benchmark::State& state) {
  std::mt19937 random(1);
  for (auto& b : TheImage.modifier) b = random() & 0x07;
  for (auto& b : TheImage.usageId) b = random() % 0x66;
  for (int channel = 0; channel < 16; ++channel) TheImage.configuration[channel] = 0x20;  // every key button used
  TheImage.configuration[45] = 1;
  for (int input = 0; input < 16; ++input) TheImage.configuration[48 + input] = 0x20;
  for (auto _ : state) frame->UpdateButtons();
}
BENCHMARK(BM_UpdateButtonsFullImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  ApplyCompactControlStyle();
  ResetProcessState();
  frame = new HID_TestFrm(nullptr);
  frame->Show();
  benchmark::RunSpecifiedBenchmarks();
  frame->Destroy();
  wxEntryCleanup();
  return 0;
}
