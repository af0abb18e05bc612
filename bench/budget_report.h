#pragma once

// Prints each figure of a benchmark beside its budget. A miss is marked, never fatal: timings on
// a shared machine vary, and the figures are for people to read next to the table above them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace rvx51::bench {

struct Budget {
  const char* benchmark;  // the benchmark's registered name
  const char* figure;     // what the printed line calls it
  double limitMs;
};

inline void PrintBudgetLine(const std::string& figure, double value, double limit, const char* unit) {
  std::printf("  %-60s %9.3f %-2s  budget %6.3g %-2s  %s\n", figure.c_str(), value, unit, limit, unit,
              value <= limit ? "ok" : "MISS");
}

// The console table as usual, remembering the median wall time of each benchmark (or its single
// run's time when it was not repeated).
class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      Figure& figure = figures_[run.run_name.function_name];
      if (median || !figure.median) figure = {ms, median};
    }
  }

  void PrintBudgets(std::span<const Budget> budgets) const {
    std::printf("\nBudgets (median wall time; a miss is marked, it does not fail):\n");
    for (const Budget& budget : budgets) {
      const auto found = figures_.find(budget.benchmark);
      if (found == figures_.end())
        std::printf("  %-60s       not run\n", budget.figure);
      else
        PrintBudgetLine(budget.figure, found->second.ms, budget.limitMs, "ms");
    }
    std::fflush(stdout);
  }

 private:
  struct Figure {
    double ms = 0;
    bool median = false;
  };
  std::map<std::string, Figure> figures_;
};

}  // namespace rvx51::bench
