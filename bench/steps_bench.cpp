// Making the worked solution of a practice line and laying out every one of its steps, for
// the longest shipped line of each operation, and two more of the heaviest kind (five numbers
// taken away one after another, a long division into ten-thousandths). The practice does this
// once when the child asks to see how; for a shipped line it should stay under 2 ms. The last
// is the largest line the working takes at all, for what that limit costs.
#include <benchmark/benchmark.h>

#include "practice/steps/worked_layout.h"
#include "practice/steps/worked_solution.h"

namespace {

using namespace zalvoria;

struct Line {
    const char* text;
    Operators operation;
};

const Line kLines[] = {
    {"994.020 + 351.113 + 206.792 + 351.872 + 735.222 = 2639.019", Operators::add},
    {"58109.367 - 9211.598 - 7751.232 - 6589.197 - 7054.174 = 27503.166", Operators::minus},
    {"34409.543 - 5184.357 - 1793.214 - 9497.625 - 5740.479 = 12193.868", Operators::minus},
    {"98.043 x 17 x 13 x 14 = 303345.042", Operators::multiply},
    {"99918.625 \u00f7 250 = 399.6745", Operators::divide},
    {"97823.656 \u00f7 16 = 6113.9785", Operators::divide},
    // The largest a hand-made line may be and still be worked: two factors of twenty digits.
    {"12345678901234567890 x 98765432109876543210 = 1", Operators::multiply},
};

void WorkAndLayOutEveryStep(benchmark::State& state) {
    const Line& line = kLines[state.range(0)];
    state.SetLabel(line.text);
    std::size_t steps = 0;
    for (auto _ : state) {
        const auto solution = WorkLine(line.text, line.operation);
        float sum = 0;
        for (const WorkedStep& step : solution->steps) {
            const StepLayout layout = LayOutStep(step.board, {});
            sum += layout.scale;
        }
        benchmark::DoNotOptimize(sum);
        steps = solution->steps.size();
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(WorkAndLayOutEveryStep)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
