#include "generation/composed_paper.h"

#include "generation/group_problems.h"
#include "generation/group_rules_check.h"
#include "generation/limits.h"
#include "generation/problem_blank.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace mivora {
namespace {

constexpr std::uint64_t Power(std::uint64_t base, int exponent)
{
    std::uint64_t power = 1;
    for (int time = 0; time < exponent; ++time)
        power *= base;
    return power;
}

// A problem's shape and operands in one number, to tell whether the paper holds it already.
std::uint64_t ProblemKey(const ShapedProblem& problem)
{
    constexpr std::uint64_t OperationValues = Operations.size();
    constexpr std::uint64_t TurnValues = MostSteps;
    constexpr std::uint64_t OperandValues = LargestNumber + 1;
    static_assert((MostSteps + 1) * Power(OperationValues * TurnValues, MostSteps) *
                      Power(OperandValues, MostNumbers) <
                  (std::uint64_t{1} << 63));
    const ProblemShape& shape = problem.shape;
    auto key = static_cast<std::uint64_t>(shape.steps);
    for (std::size_t place = 0; place < MostSteps; ++place) {
        key = key * OperationValues + static_cast<std::uint64_t>(shape.operations[place]);
        key = key * TurnValues + static_cast<std::uint64_t>(shape.turns[place]);
    }
    for (const int operand : problem.operands)
        key = key * OperandValues + static_cast<std::uint64_t>(operand);
    return key;
}

std::uint64_t Wanted(const ProblemGroup& group)
{
    return static_cast<std::uint64_t>(std::max(group.problemCount, 0));
}

// The `drawn`-th problem of group `index`: 填空 for every one, or for every second one.
Problem Composed(const ShapedProblem& problem, const ProblemGroup& group, int index, int drawn)
{
    Problem composed{0,
                     index,
                     problem.shape,
                     problem.operands,
                     *AnswerIfAcceptable(problem.shape, problem.operands, group.rules),
                     std::nullopt};
    const bool fillIn = group.answerPlace == AnswerPlace::FillIn ||
                        (group.answerPlace == AnswerPlace::Half && drawn % 2 == 1);
    if (fillIn)
        composed.blank = ChosenBlank(composed, 0);
    return composed;
}

class PaperDrawing
{
public:
    PaperDrawing(const PaperRequest& request, RandomSource& source)
        : request_(request), source_(source), paper_{request, {}}
    {
    }

    // Draws group `index`'s problems onto the paper, each uniformly from its problems; without
    // repeats, from those the paper does not hold yet. Refuses where too few of them are left.
    std::optional<GroupRefusal> DrawGroup(int index, const GroupProblems& found)
    {
        const ProblemGroup& group = request_.groups[static_cast<std::size_t>(index)];
        const std::uint64_t available = found.count();
        if (request_.noRepeats) {
            const auto held = std::count_if(paper_.problems.begin(), paper_.problems.end(),
                                            [&found](const Problem& p) {
                                                return found.Holds({p.shape, p.operands});
                                            });
            const std::uint64_t left = available - static_cast<std::uint64_t>(held);
            if (left < Wanted(group))
                return GroupRefusal{index, static_cast<std::size_t>(left)};
        }
        for (int drawn = 0; drawn < group.problemCount; ++drawn) {
            ShapedProblem problem = found.ProblemAt(DrawBelow(available, source_));
            // Drawn again while the paper holds it: uniform among those left, of which there
            // are at least as many as are still wanted.
            while (request_.noRepeats && !taken_.insert(ProblemKey(problem)).second)
                problem = found.ProblemAt(DrawBelow(available, source_));
            paper_.problems.push_back(Composed(problem, group, index, drawn));
        }
        return std::nullopt;
    }

    // Every problem of the paper, its order kept or shuffled, numbered from 1.
    ComposedPaper Finished()
    {
        std::vector<Problem>& problems = paper_.problems;
        if (request_.order == GroupOrder::Shuffled) {
            for (std::size_t left = problems.size(); left > 1; --left)
                std::swap(problems[left - 1], problems[DrawBelow(left, source_)]);
        }
        int number = 0;
        for (Problem& problem : problems)
            problem.number = ++number;
        return std::move(paper_);
    }

private:
    const PaperRequest& request_;
    RandomSource& source_;
    ComposedPaper paper_;
    std::unordered_set<std::uint64_t> taken_; // ProblemKey of each problem, without repeats
};

} // namespace

std::uint64_t PaperProblemCount(const PaperRequest& request)
{
    std::uint64_t count = 0;
    for (const ProblemGroup& group : request.groups)
        count += Wanted(group);
    return count;
}

std::uint64_t AcceptableProblemCount(const ProblemGroup& group)
{
    return GroupProblems(group.shapes, group.rules).count();
}

PaperOutcome ComposePaper(const PaperRequest& request, RandomSource& source)
{
    // Every group is looked at before anything is drawn.
    std::vector<GroupProblems> found;
    found.reserve(request.groups.size());
    for (const ProblemGroup& group : request.groups) {
        // A group of no problems needs none: its shapes are not gone through.
        found.emplace_back(Wanted(group) > 0 ? group.shapes : std::vector<ProblemShape>{},
                           group.rules);
        const std::uint64_t available = found.back().count();
        if (Wanted(group) > 0 &&
            (available == 0 || (request.noRepeats && available < Wanted(group))))
            return GroupRefusal{static_cast<int>(found.size() - 1),
                                static_cast<std::size_t>(available)};
    }
    PaperDrawing drawing(request, source);
    for (std::size_t index = 0; index < found.size(); ++index) {
        if (auto refusal = drawing.DrawGroup(static_cast<int>(index), found[index]))
            return *refusal;
    }
    return drawing.Finished();
}

} // namespace mivora
