// The generation run on the default sheet and on the worst sheet that can still be made
// (addition, result range 0, operand range 999, 999 problems: only 0 + 0 passes, so about
// 10^9 attempts), beside a straightforward version of the same loop; and the narrowest sheets
// under problem options.
#include "generation/exercise_sheet.h"
#include "generation/sheet_spelling.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using mivora::ParameterTexts;

const ParameterTexts DefaultSheet{"100", "100", "100"};
const ParameterTexts WorstSheet{"0", "999", "999"};

void ProjectRun(benchmark::State& state, const ParameterTexts& texts,
                const mivora::ProblemOptions& options = {})
{
    for (auto _ : state) {
        mivora::DefaultRandomSource source;
        const auto outcome =
            mivora::GenerateFromFields(mivora::Operation::Addition, texts, false, source, options);
        // What a generate click makes of it: the two texts.
        const auto& sheet = std::get<mivora::ExerciseSheet>(outcome);
        auto problems = mivora::ProblemText(sheet);
        auto answers = mivora::AnswerText(sheet);
        benchmark::DoNotOptimize(problems);
        benchmark::DoNotOptimize(answers);
    }
}

// The loop as one would first write it: Mersenne Twister, a float per draw, string appends.
void BaselineRun(benchmark::State& state, int limit, int range, int count)
{
    std::int64_t attempts = 0;
    for (auto _ : state) {
        std::mt19937 engine;
        const auto draw = [&] {
            const float r = std::generate_canonical<float, 24>(engine);
            return static_cast<std::int16_t>(std::floor(range * r));
        };
        std::string js;
        std::string jg;
        for (int n = 1; n <= count; ++n) {
            std::int16_t a = 0;
            std::int16_t b = 0;
            do {
                ++attempts;
                a = draw();
                b = draw();
            } while (limit < static_cast<std::int16_t>(a + b));
            js += std::to_string(n) + "：" + std::to_string(a) + "+" + std::to_string(b) + "=     ";
            jg += std::to_string(n) + "：(" + std::to_string(a + b) + ")    ";
            if (n % 5 == 0) {
                js += "\r\n\r\n";
                jg += "\r\n\r\n";
            }
        }
        benchmark::DoNotOptimize(js);
        benchmark::DoNotOptimize(jg);
    }
    state.counters["attempts"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(ProjectRun, DefaultSheet, DefaultSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BaselineRun, DefaultSheet, 100, 100, 100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProjectRun, WorstSheet, WorstSheet)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaselineRun, WorstSheet, 0, 999, 999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The narrowest sheets that options can still make: 999 problems from the one acceptable pair of
// 999 × 999 (0 + 0, without carrying), and every one of the 990 sums up to 43, none repeated.
const mivora::ProblemOptions NoCarry{mivora::CarryRule::Never, {}, {}, false};
const mivora::ProblemOptions NoRepeats{{}, {}, {}, true};
BENCHMARK_CAPTURE(ProjectRun, OnePairWithOptions, WorstSheet, NoCarry)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProjectRun, EveryPairOnceWithOptions, ParameterTexts{"43", "999", "990"},
                  NoRepeats)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
