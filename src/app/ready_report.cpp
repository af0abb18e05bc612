#include "app/ready_report.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

void ReportReadyIfAsked() {
  // Only the first call reports: the benchmark's reference frames end their start-up twice (from the
  // main loop and on the first activation).
  static bool reported = false;
  if (reported || std::getenv("RVX51_REPORT_READY") == nullptr) return;
  reported = true;
  char line[96];
  const int n = std::snprintf(line, sizeof line, "ready rss=%ld hwm=%ld\n", StatusKb("VmRSS"), StatusKb("VmHWM"));
  if (n > 0 && write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) < 0) std::perror("ready report");
  // Closed as by its close button, forced: the ordinary shutdown runs and the main loop ends
  // once the window is gone.
  if (wxWindow* window = wxTheApp->GetTopWindow()) window->Close(true);
}
