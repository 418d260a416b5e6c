// The console output of Google Benchmark as usual, and the time of every run
// kept, so that a benchmark that times two forms in one run can print the
// ratio of their times afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions, the median of the repetitions counts.
    for (const Run& run : runs) {
      if (run.error_occurred) {
        continue;
      }
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // One row for every run named STEM/`over` whose STEM/`under` ran too: the
  // first part of STEM, the rest of it, both times and over / under. Run
  // names hold one form's name as a path element: "export/scenario/form".
  void PrintRatios(const std::string& over, const std::string& under) const {
    std::printf("\n| %s | %s | %s (ms) | %s (ms) | ratio |\n", "benchmark", "case", over.c_str(),
                under.c_str());
    std::printf("|---|---|---|---|---|\n");
    for (const auto& [name, underTime] : times_) {
      const std::string stem = Stem(name, under);
      if (stem.empty()) {
        continue;
      }
      const auto overRun = times_.find(Rename(name, under, over));
      if (overRun == times_.end() || underTime <= 0.0) {
        continue;
      }
      const std::string::size_type slash = stem.find('/');
      std::printf("| `%s` | %s | %.3f | %.3f | %.2f |\n", stem.substr(0, slash).c_str(),
                  slash == std::string::npos ? "" : stem.substr(slash + 1).c_str(), overRun->second,
                  underTime, overRun->second / underTime);
    }
  }

 private:
  // `name` without its "/form" element, or empty when it has none.
  static std::string Stem(const std::string& name, const std::string& form) {
    const std::string::size_type at = name.find("/" + form);
    if (at == std::string::npos) return "";
    const std::string::size_type end = at + 1 + form.size();
    if (end != name.size() && name[end] != '/') return "";
    return name.substr(0, at) + name.substr(end);
  }

  static std::string Rename(const std::string& name, const std::string& from,
                            const std::string& to) {
    const std::string::size_type at = name.find("/" + from);
    return name.substr(0, at + 1) + to + name.substr(at + 1 + from.size());
  }

  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};
