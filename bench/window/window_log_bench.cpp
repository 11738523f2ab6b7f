// What the window's log costs a frame: the competition at its busiest (competition_busiest.h),
// each frame drawn by lot to have the window's listener writing every line to its log file or
// no listener at all, so both sides see the same mix of frames (the volleys and waves come at
// even frames) on the same machine at the same moment. The
// counters give each side's 99th percentile frame time and how much the file's side is above
// the other's (the game asks it to stay within 2 %).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "competition_busiest.h"
#include "platform/services/debug_log.h"
#include "platform/services/log_file.h"

namespace {

using namespace zalvoria;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> times, double p) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, std::size_t(p * double(times.size())))];
}

void CompetitionFrameWithAndWithoutTheLogFile(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "zalvoria-log-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    std::shared_ptr<LogFile> file = LogFile::Open(folder, error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    long long lines = 0;
    // The window's listener, less the terminal (which shows only errors and warnings).
    const auto toFile = [file, &lines](const std::string& line) {
        file->Write(line);
        if (IsTerminalLine(line)) {
            benchmark::DoNotOptimize(line);
        }
        ++lines;
    };
    bench::BusiestCompetition scene;
    std::vector<double> withFile, without;
    std::minstd_rand lot(7);
    for (auto _ : state) {
        const bool logging = (lot() & 1) != 0;
        debugLog().SetListener(logging ? std::function<void(const std::string&)>(toFile)
                                       : std::function<void(const std::string&)>());
        const auto start = Clock::now();
        scene.Frame();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        (logging ? withFile : without).push_back(us);
    }
    debugLog().SetListener(nullptr);
    file.reset();
    std::filesystem::remove_all(folder);
    if (withFile.empty() || without.empty()) {
        return;
    }
    const double p99File = Percentile(withFile, 0.99), p99Plain = Percentile(without, 0.99);
    state.counters["p99 with file us"] = p99File;
    state.counters["p99 without us"] = p99Plain;
    state.counters["p99 above %"] = 100.0 * (p99File - p99Plain) / p99Plain;
    state.counters["lines a frame"] = double(lines) / double(withFile.size());
}
BENCHMARK(CompetitionFrameWithAndWithoutTheLogFile)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60000);

}  // namespace

BENCHMARK_MAIN();
