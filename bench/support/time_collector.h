#pragma once
// A console reporter that also keeps the mean real time of each benchmark,
// for the ours-against-baseline summary a benchmark program prints at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lx::bench {

class TimeCollector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // By benchmark name (with "/real_time" when the benchmark uses real time).
    std::map<std::string, double> times;
};

} // namespace lx::bench
