#pragma once
// What every bench here prints after Google Benchmark's table: its cases set against each other,
// as ratios from this one run. A bench hands a summary function to runWithSummary in place of
// the usual main body.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace md::bench {

// Each case's real time by function name, in the case's own unit: the median when the case was
// repeated, else its single run; 0 for a case that did not run.
class CaseTimes {
  public:
    double operator()(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto t = times_.find(name);
        return t == times_.end() ? 0 : t->second;
    }
    void add(const benchmark::BenchmarkReporter::Run& r) {
        using Run = benchmark::BenchmarkReporter::Run;
        const std::string& name = r.run_name.function_name;
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
            medians_[name] = r.GetAdjustedRealTime();
        else if (r.run_type == Run::RT_Iteration)
            times_[name] = r.GetAdjustedRealTime();
    }

  private:
    std::map<std::string, double> times_, medians_;
};

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    explicit SummaryReporter(std::function<void(const CaseTimes&)> summary)
        : summary_(std::move(summary)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_.add(r);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(times_);
    }

  private:
    std::function<void(const CaseTimes&)> summary_;
    CaseTimes times_;
};

// Runs the benchmarks named on the command line (all by default), then the summary.
inline int runWithSummary(int argc, char** argv, std::function<void(const CaseTimes&)> summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace md::bench
