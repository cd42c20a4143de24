#pragma once
// Runs the registered benchmarks, then prints the ratios asked for: "name / baseline".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// ratios: {label, numerator benchmark, denominator benchmark, target}
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::tuple<std::string, std::string, std::string, double>>& ratios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const auto& [label, num, den, target] : ratios) {
        const auto a = reporter.times.find(num), b = reporter.times.find(den);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        std::printf("%-60s %6.2fx  (target <= %.1fx)\n", label.c_str(), a->second / b->second, target);
    }
    return 0;
}

}  // namespace bench
