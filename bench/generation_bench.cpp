// Question-set generation: making the shipped sets from their configs, and the cost of the
// no-line-twice rule at a set's full 1000 lines (hash set against a scan of the list).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_assets.h"
#include "generation/distinct_lines.h"
#include "generation/set_authoring.h"
#include "generation/set_config.h"

namespace zalvoria {
namespace {

const std::filesystem::path kSets = BenchAssets().folder() / "sets";

// The configs of one operation's shipped sets, or of all of them for "".
std::vector<SetConfig> ShippedConfigs(const std::string& operation) {
    std::vector<std::filesystem::path> files;
    for (const auto& folder : std::filesystem::directory_iterator(kSets)) {
        if (!operation.empty() && folder.path().filename() != operation) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() == ".json") {
                files.push_back(file.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<SetConfig> configs;
    for (const auto& file : files) {
        configs.push_back(LoadSetConfig(file));
    }
    return configs;
}

void BM_GenerateShippedSets(benchmark::State& state, const std::string& operation) {
    const std::vector<SetConfig> configs = ShippedConfigs(operation);
    if (configs.empty()) {
        state.SkipWithError("no shipped set configs found");
        return;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        for (const SetConfig& authored : configs) {
            SetConfig config = authored;
            const GeneratedSet set = GenerateSetText(config);
            lines += set.lines;
            benchmark::DoNotOptimize(set.text.data());
        }
    }
    state.counters["sets"] = static_cast<double>(configs.size());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_GenerateShippedSets, all_40, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateShippedSets, add, std::string("add"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateShippedSets, minus, std::string("minus"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateShippedSets, multiply, std::string("multiply"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateShippedSets, divide, std::string("divide"))
    ->Unit(benchmark::kMillisecond);

// The 1000 distinct lines of a shipped multiplication set.
std::vector<std::string> ThousandLines() {
    std::ifstream in(kSets / "multiply" / "intermediate-set1.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A whole set collected line by line, each line first looked up among those before it, as the
// question loop does for every draw.
void BM_CollectThousandLines_HashSet(benchmark::State& state) {
    const std::vector<std::string> lines = ThousandLines();
    for (auto _ : state) {
        DistinctLines seen;
        for (const std::string& line : lines) {
            if (!seen.Contains(line)) {
                seen.Add(line);
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_CollectThousandLines_HashSet)->Unit(benchmark::kMicrosecond);

void BM_CollectThousandLines_LinearScan(benchmark::State& state) {
    const std::vector<std::string> lines = ThousandLines();
    for (auto _ : state) {
        std::vector<std::string> setOfQuestion;
        for (const std::string& line : lines) {
            if (std::find(setOfQuestion.begin(), setOfQuestion.end(), line) ==
                setOfQuestion.end()) {
                setOfQuestion.push_back(line);
            }
        }
        benchmark::DoNotOptimize(setOfQuestion.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_CollectThousandLines_LinearScan)->Unit(benchmark::kMicrosecond);

// One redraw's look-up in a full set of 1000 lines, of a line that is not there (the case a
// scan pays most for, and the common one: most draws are new).
void BM_LookUpInFullSet_HashSet(benchmark::State& state) {
    const std::vector<std::string> lines = ThousandLines();
    DistinctLines seen;
    for (const std::string& line : lines) {
        seen.Add(line);
    }
    const std::string fresh = "999 x 99 = 98901";
    for (auto _ : state) {
        benchmark::DoNotOptimize(seen.Contains(fresh));
    }
}
BENCHMARK(BM_LookUpInFullSet_HashSet);

void BM_LookUpInFullSet_LinearScan(benchmark::State& state) {
    const std::vector<std::string> lines = ThousandLines();
    const std::string fresh = "999 x 99 = 98901";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::find(lines.begin(), lines.end(), fresh));
    }
}
BENCHMARK(BM_LookUpInFullSet_LinearScan);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
