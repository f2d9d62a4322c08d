// The generation run on the default sheet and on the worst sheet that can still be made
// (addition, result range 0, operand range 999, 999 problems: only 0 + 0 passes, so about
// 10^9 attempts), beside a straightforward version of the same loop; the narrowest sheets
// under problem options; and composed papers (组卷).
#include "generation/chosen_problems.h"
#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "generation/problem_spelling.h"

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
        auto problems = mivora::ProblemText(sheet.problems);
        auto answers = mivora::AnswerText(sheet.problems);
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

// A class set of 60 sheets of 100 divisions (999, 999), as the preview makes it: with options the
// acceptable problems were found once, by the click that made the first sheet, and the set draws
// from them, so that it costs about what the set without options does. Finding them is the
// benchmark after it.
void ClassSetOf60(benchmark::State& state, const mivora::ProblemOptions& options)
{
    mivora::DefaultRandomSource source;
    const auto first = std::get<mivora::ExerciseSheet>(mivora::GenerateFromFields(
        mivora::Operation::Division, {"999", "999", "100"}, false, source, options));
    const mivora::ProblemPool pool(first.request);
    for (auto _ : state) {
        const auto lookAhead = source.Clone();
        auto sheets = mivora::MakeClassSet(first, 60, pool, *lookAhead);
        benchmark::DoNotOptimize(sheets);
    }
}
const mivora::ProblemOptions WithRemainders{{}, {}, mivora::DivisionForm::Remainder, false};
BENCHMARK_CAPTURE(ClassSetOf60, WithoutOptions, mivora::ProblemOptions{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClassSetOf60, WithRemainders, WithRemainders)->Unit(benchmark::kMillisecond);

void FindingTheAcceptableProblems(benchmark::State& state)
{
    const mivora::SheetRequest request{
        mivora::Operation::Division, {999, 999, 100}, false, WithRemainders};
    for (auto _ : state) {
        const mivora::ProblemPool pool(request);
        benchmark::DoNotOptimize(pool.pairs().data());
    }
}
BENCHMARK(FindingTheAcceptableProblems)->Unit(benchmark::kMillisecond);

// A composed paper and its two texts, from a fresh stream, as a click of the dialog makes it.
void ComposedRun(benchmark::State& state, const mivora::PaperRequest& request)
{
    for (auto _ : state) {
        mivora::DefaultRandomSource source;
        const auto paper = std::get<mivora::ComposedPaper>(mivora::ComposePaper(request, source));
        auto problems = mivora::ProblemText(paper.problems);
        auto answers = mivora::AnswerText(paper.problems);
        benchmark::DoNotOptimize(problems);
        benchmark::DoNotOptimize(answers);
    }
}

mivora::GroupRules Within(int operandHigh, int resultHigh)
{
    mivora::GroupRules rules;
    rules.firstOperand = {0, operandHigh};
    rules.otherOperands = {0, operandHigh};
    rules.result = {0, resultHigh};
    return rules;
}

// The largest three-number space, beside the worst sheet: 999 of the 1000³ problems a+b−c,
// about 1.7 × 10^8 of them acceptable.
const mivora::PaperRequest LargestThreeNumberPaper{
    {{{mivora::ThreeNumberAddSubtractShapes[0]}, Within(999, 999), 999, {}, {}}},
    mivora::GroupOrder::InTurn,
    false};
BENCHMARK_CAPTURE(ComposedRun, LargestThreeNumberGroup, LargestThreeNumberPaper)
    ->Unit(benchmark::kMillisecond);

// A paper as a teacher composes it: four groups of 25, within 20 and within 100, two of three
// numbers, shuffled, without repeats.
mivora::PaperRequest EverydayPaper()
{
    using namespace mivora;
    GroupRules carrying = Within(20, 20);
    carrying.carry = CarryRule::Always;
    const auto list = [](const auto& shapes) {
        return std::vector<ProblemShape>(shapes.begin(), shapes.end());
    };
    return {
        {{{TwoNumbers(Operation::Addition)}, carrying, 25, AnswerPlace::Result, "20以内的进位加法"},
         {list(AddSubtractMixShapes), Within(100, 100), 25, AnswerPlace::Half, "100以内的加减混合"},
         {list(TwoStepShapes), Within(100, 100), 25, AnswerPlace::Result, "两步混合运算"},
         {list(BracketShapes), Within(100, 100), 25, AnswerPlace::FillIn, "带括号"}},
        GroupOrder::Shuffled,
        true};
}
BENCHMARK_CAPTURE(ComposedRun, FourEverydayGroups, EverydayPaper())->Unit(benchmark::kMicrosecond);

// Groups that share their problems, without repeats, where what one takes the next must not
// need: 20以内的进位加法 (36 problems) as 20, then 16 more of them, then 9加几 (8), then 900
// problems of every sum within 100 (which hold all of the others), so that every group's
// shares are decided and drawn by matching.
mivora::PaperRequest SharedProblemsPaper()
{
    using namespace mivora;
    GroupRules carrying = Within(9, 18);
    carrying.firstOperand = {2, 9};
    carrying.otherOperands = {2, 9};
    carrying.result = {11, 18};
    carrying.carry = CarryRule::Always;
    GroupRules nines = carrying;
    nines.firstOperand = {9, 9};
    const ProblemShape plus = TwoNumbers(Operation::Addition);
    return {{{{plus}, carrying, 20, AnswerPlace::Result, {}},
             {{plus}, carrying, 8, AnswerPlace::Result, {}},
             {{plus}, nines, 8, AnswerPlace::Result, {}},
             {{plus, TwoNumbers(Operation::Subtraction)},
              Within(100, 100),
              900,
              AnswerPlace::Result,
              {}}},
            GroupOrder::InTurn,
            true};
}
BENCHMARK_CAPTURE(ComposedRun, GroupsSharingTheirProblems, SharedProblemsPaper())
    ->Unit(benchmark::kMillisecond);

// 二年级下 · 混合运算 as its preset asks, 999 problems without repeats: twenty shapes, every ×
// and ÷ within the tables.
mivora::PaperRequest MixedWithinTheTablesPaper()
{
    using namespace mivora;
    const std::vector<ProblemShape> shapes(MixedOperationShapes.begin(),
                                           MixedOperationShapes.end());
    GroupRules rules = Within(100, 100);
    rules.firstOperand.low = rules.otherOperands.low = 1;
    rules.withinTables = true;
    return {{{shapes, rules, 999, AnswerPlace::Half, {}}}, GroupOrder::InTurn, true};
}
BENCHMARK_CAPTURE(ComposedRun, MixedWithinTheTables, MixedWithinTheTablesPaper())
    ->Unit(benchmark::kMillisecond);

// 三步四则运算 at its widest: 999 problems of the sixteen four-number shapes, every number and
// every step's value within 0–999, counted by the values of their steps.
mivora::PaperRequest FourNumbersPaper()
{
    using namespace mivora;
    const std::vector<ProblemShape> shapes(FourNumberShapes.begin(), FourNumberShapes.end());
    return {{{shapes, Within(999, 999), 999, AnswerPlace::Half, {}}}, GroupOrder::InTurn, false};
}
BENCHMARK_CAPTURE(ComposedRun, WidestFourNumberGroup, FourNumbersPaper())
    ->Unit(benchmark::kMillisecond);

// Numbers to 9,999, 999 problems a group: every shape of two, three and four numbers, and the
// sums that carry, whose digits are looked at pair by pair.
mivora::PaperRequest To9999Paper(const std::vector<mivora::ProblemShape>& shapes, bool carrying)
{
    using namespace mivora;
    GroupRules rules = Within(9999, 9999);
    if (carrying)
        rules.carry = CarryRule::Always;
    return {{{shapes, rules, 999, AnswerPlace::Result, {}}}, GroupOrder::InTurn, false};
}
BENCHMARK_CAPTURE(ComposedRun, TwoNumbersTo9999,
                  To9999Paper({mivora::TwoNumberShapes.begin(), mivora::TwoNumberShapes.end()},
                              false))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    ComposedRun, ThreeNumbersTo9999,
    To9999Paper({mivora::MixedOperationShapes.begin(), mivora::MixedOperationShapes.end()}, false))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedRun, FourNumbersTo9999,
                  To9999Paper({mivora::FourNumberShapes.begin(), mivora::FourNumberShapes.end()},
                              false))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComposedRun, CarryingSumsTo9999,
                  To9999Paper({mivora::TwoNumbers(mivora::Operation::Addition)}, true))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
