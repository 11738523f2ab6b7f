#pragma once

// The figures of one load run, as the server benchmarks report them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zalvoria::bench {

// `latencies` (milliseconds, per connection) and `failures` of a run of `seconds`, in which the
// serving side spent `cpuSeconds`: requests, failures, requests per second, median and 99th
// percentile latency, and the CPU microseconds per request under `cpuCounter`.
inline void ReportLoad(benchmark::State& state, const std::vector<std::vector<double>>& latencies,
                       const std::vector<int>& failures, double seconds, double cpuSeconds,
                       const std::string& cpuCounter) {
    std::vector<double> all;
    for (const std::vector<double>& each : latencies) {
        all.insert(all.end(), each.begin(), each.end());
    }
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))];
    };
    int failed = 0;
    for (int f : failures) {
        failed += f;
    }
    state.counters["requests"] = double(all.size());
    state.counters["failed"] = failed;
    state.counters["requests_per_s"] = double(all.size()) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters[cpuCounter] = all.empty() ? 0.0 : cpuSeconds * 1e6 / double(all.size());
}

}  // namespace zalvoria::bench
