#pragma once
// The benchmarks' main: like BENCHMARK_MAIN, but the program fails when any benchmark stopped
// with an error (a scene that is not what its name says), so a wrong figure is never a pass.
#include <benchmark/benchmark.h>

namespace bench {

class FailingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed |= run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}

}  // namespace bench

#define VOLLEY_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return bench::Main(argc, argv); }
