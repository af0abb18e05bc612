// Start-up time and resident memory of the utility against its floor: an empty wx frame and a
// frame with the same controls showing the same texts, checks and enables
// (startup_reference.cpp). Each program is started with RVX51_REPORT_READY set and says "ready"
// once its final picture is drawn: for the utility, the first board's whole configuration
// (boards with every key, function, option and name set). The time is taken from the spawn to
// that line. The programs take turns, so a change in the machine's load hits all of them alike.
// Needs X (make bench runs it under xvfb-run).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "budget_report.h"
#include "device/board_session.h"
#include "device/simulated_board.h"
#include "files/config_file.h"
#include "files/name_store.h"
#include "support/test_images.h"

extern char** environ;

namespace {

constexpr int kRuns = 10;
constexpr int kTimeoutMs = 30000;

struct Program {
  const char* name;
  std::vector<std::string> args;
  std::vector<double> ms;
  std::vector<double> rssMb;
};

struct Sample {
  double ms;
  double rssMb;
  long switchUs;  // -1 unless asked for
};

// Starts the program, waits for its ready line and for its end. With switches, the program
// also times that many page switches after its start-up.
std::optional<Sample> RunOnce(const std::vector<std::string>& args, int switches = 0) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  char ready[] = "RVX51_REPORT_READY=1";
  env.push_back(ready);
  std::string switchSetting = "RVX51_REPORT_PAGE_SWITCH=" + std::to_string(switches);
  if (switches > 0) env.push_back(switchSetting.data());
  env.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string line;
  std::optional<std::chrono::steady_clock::time_point> readyAt;
  pollfd poll_fd{fds[0], POLLIN, 0};
  while (!readyAt && poll(&poll_fd, 1, kTimeoutMs) > 0) {
    char buffer[256];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
    if (line.find('\n') != std::string::npos) readyAt = std::chrono::steady_clock::now();
  }
  close(fds[0]);
  if (!readyAt) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  long rssKb = -1, hwmKb = -1, switchUs = -1;
  if (!readyAt || std::sscanf(line.c_str(), "ready rss=%ld hwm=%ld switch_us=%ld", &rssKb, &hwmKb, &switchUs) < 1)
    return std::nullopt;
  return Sample{std::chrono::duration<double, std::milli>(*readyAt - start).count(), rssKb / 1024.0, switchUs};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// N simulated boards with a full configuration, every input named, as --simulate options. The
// names are kept on this PC as a Store keeps them (in XDG_DATA_HOME, which the programs inherit),
// so that start-up shows them.
std::vector<std::string> FullBoards(const std::filesystem::path& folder, int count) {
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  rvx51::NamedInputs names;
  for (std::size_t k = 0; k < names.names.size(); ++k) names.names[k] = "Input " + std::to_string(k + 1);
  std::vector<std::string> args;
  for (int board = 0; board < count; ++board) {
    const std::string file = (folder / ("PANEL" + std::to_string(board + 1) + ".xml")).string();
    const rvx51::ConfigImage image = rvx51::test::FullImage(board % 2);
    rvx51::SaveConfigFile(file, image, names);
    const auto kept = rvx51::BoardSession::FoldersFor(rvx51::SimulatedKeepingFolder(file)).names;
    if (!kept || !rvx51::KeepBoardNames(*kept, rvx51::SimulatedSerial(file), image, names).ok)
      std::fprintf(stderr, "the names of %s are not kept: start-up shows none\n", file.c_str());
    args.push_back("--simulate=" + file);
  }
  return args;
}

std::vector<std::string> Utility(const std::vector<std::string>& boards) {
  std::vector<std::string> args = {RVX51_CONFIG};
  args.insert(args.end(), boards.begin(), boards.end());
  return args;
}

}  // namespace

int main() {
  // A folder of this run's own: two benches at once never share board files.
  std::string made = (std::filesystem::temp_directory_path() / "rvx51-bench-startup-XXXXXX").string();
  if (::mkdtemp(made.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder = made;
  const std::vector<std::string> boards = FullBoards(folder, 16);
  const auto first = [&](int n) { return std::vector<std::string>(boards.begin(), boards.begin() + n); };
  std::vector<Program> programs = {
      {"empty frame", {RVX51_EMPTY_FRAME}, {}, {}},
      {"same-controls frame", {RVX51_SAME_CONTROLS_FRAME}, {}, {}},
      {"rvx51-config, no board", Utility({}), {}, {}},
      {"rvx51-config, 1 full board", Utility(first(1)), {}, {}},
      {"rvx51-config, 4 full boards", Utility(first(4)), {}, {}},
      {"rvx51-config, 16 full boards", Utility(first(16)), {}, {}},
  };
  // One untimed start each, so that every program meets warm caches and the board file exists.
  for (const Program& program : programs) RunOnce(program.args);
  int failures = 0;
  for (int run = 0; run < kRuns; ++run) {
    for (Program& program : programs) {
      const auto sample = RunOnce(program.args);
      if (!sample) {
        ++failures;
        continue;
      }
      program.ms.push_back(sample->ms);
      program.rssMb.push_back(sample->rssMb);
    }
  }

  // A page switch, drawn, on the pages as start-up left them: the utility with a full board and
  // the same-controls frame showing the same, in turns.
  constexpr int kSwitches = 40;
  std::vector<double> switchUs[2];
  const std::vector<std::string>* switchers[2] = {&programs[1].args, &programs[3].args};
  for (int run = 0; run < kRuns; ++run) {
    for (int p = 0; p < 2; ++p) {
      const auto sample = RunOnce(*switchers[p], kSwitches);
      if (sample && sample->switchUs > 0) switchUs[p].push_back(static_cast<double>(sample->switchUs));
    }
  }
  std::filesystem::remove_all(folder);

  std::printf("Start-up to the final picture, %d runs each, taking turns (medians):\n", kRuns);
  std::printf("  %-36s %10s %10s\n", "", "ready ms", "RSS MB");
  for (const Program& program : programs)
    std::printf("  %-36s %10.1f %10.1f\n", program.name, Median(program.ms), Median(program.rssMb));
  if (failures > 0) std::printf("  %d runs never reported ready and are left out\n", failures);

  const Program& floor = programs[1];
  std::printf("\nBudgets (ratio to the same-controls frame; a miss is marked, it does not fail):\n");
  for (std::size_t p = 2; p < programs.size(); ++p) {
    const Program& program = programs[p];
    // Start-up is held to its budget without a board, with one and with sixteen; memory without.
    const char* const info = " (for information)";
    rvx51::bench::PrintBudgetLine("start-up, " + std::string(program.name) + (p == 4 ? info : ""),
                                  Median(program.ms) / Median(floor.ms), 1.1, "x");
    rvx51::bench::PrintBudgetLine("memory, " + std::string(program.name) + (p == 2 ? "" : info),
                                  Median(program.rssMb) / Median(floor.rssMb), 1.1, "x");
  }
  std::printf(
      "\nPage switch to the next page, drawn, mean of %d, %d runs (medians): same-controls frame %.0f us, "
      "rvx51-config with a full board %.0f us\n",
      kSwitches, kRuns, Median(switchUs[0]), Median(switchUs[1]));
  rvx51::bench::PrintBudgetLine("page switch, rvx51-config with a full board",
                                Median(switchUs[1]) / Median(switchUs[0]), 1.1, "x");
  return 0;
}
