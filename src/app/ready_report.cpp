#include "app/ready_report.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/gtk_style.h"

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in kB; -1 when absent.
long StatusKb(const char* name) {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return -1;
  long kb = -1;
  char line[256];
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      kb = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(file);
  return kb;
}

wxNotebook* NotebookIn(wxWindow* window) {
  if (auto* book = dynamic_cast<wxNotebook*>(window)) return book;
  for (wxWindow* child : window->GetChildren()) {
    if (wxNotebook* book = NotebookIn(child)) return book;
  }
  return nullptr;
}

// The mean time of a switch to the next page until the page has been drawn, in microseconds;
// -1 without a notebook, or when a page is never drawn.
long PageSwitchUs(wxWindow* window, long switches) {
  wxNotebook* book = NotebookIn(window);
  if (book == nullptr || book->GetPageCount() < 2 || switches <= 0) return -1;
  bool drawn = false;
  for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
    book->GetPage(page)->Bind(wxEVT_PAINT, [&drawn](wxPaintEvent& event) {
      drawn = true;
      event.Skip();
    });
  }
  const auto start = std::chrono::steady_clock::now();
  for (long n = 0; n < switches; ++n) {
    drawn = false;
    book->SetSelection((static_cast<std::size_t>(book->GetSelection()) + 1) % book->GetPageCount());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!drawn) {
      if (std::chrono::steady_clock::now() > giveUp) return -1;
      wxTheApp->Yield(true);
    }
  }
  const auto took = std::chrono::steady_clock::now() - start;
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count() / switches);
}

}  // namespace

void ReportReadyIfAsked() {
  // Only the first call reports: the benchmark's reference frames end their start-up twice (from the
  // main loop and on the first activation).
  static bool reported = false;
  if (reported || std::getenv("RVX51_REPORT_READY") == nullptr) return;
  wxWindow* const window = wxTheApp->GetTopWindow();
  // A window shown a moment ago is drawn once it is on the screen.
  if (window != nullptr && !OnScreen(window)) {
    wxTheApp->CallAfter([] { ReportReadyIfAsked(); });
    return;
  }
  reported = true;
  // The final picture: what start-up put on the window, drawn.
  if (window != nullptr) window->Update();
  const long rss = StatusKb("VmRSS");
  const long hwm = StatusKb("VmHWM");
  long switchUs = -1;
  if (const char* switches = std::getenv("RVX51_REPORT_PAGE_SWITCH"); switches != nullptr && window != nullptr)
    switchUs = PageSwitchUs(window, std::strtol(switches, nullptr, 10));
  char line[128];
  const int n = std::snprintf(line, sizeof line, "ready rss=%ld hwm=%ld switch_us=%ld\n", rss, hwm, switchUs);
  if (n > 0 && write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) < 0) std::perror("ready report");
  // Closed as by its close button, forced: the ordinary shutdown runs and the main loop ends
  // once the window is gone.
  if (window != nullptr) window->Close(true);
}
