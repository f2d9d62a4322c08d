#include "generation/first_edition_paper.h"

#include "generation/group_problems.h"
#include "generation/group_rules_check.h"
#include "generation/problem_blank.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace mivora {
namespace {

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
                return GroupRefusal{index, static_cast<std::size_t>(left),
                                    static_cast<std::size_t>(available)};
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

    ComposedPaper Finished() { return std::move(paper_); }

private:
    const PaperRequest& request_;
    RandomSource& source_;
    ComposedPaper paper_;
    std::unordered_set<std::uint64_t> taken_; // ProblemKey of each problem, without repeats
};

} // namespace

PaperOutcome ComposeFirstEdition(const PaperRequest& asked, RandomSource& source)
{
    PaperRequest request = asked;
    for (ProblemGroup& group : request.groups)
        group.rules.firstEdition = true;
    // Every group is looked at before anything is drawn.
    std::vector<GroupProblems> found;
    found.reserve(request.groups.size());
    for (const ProblemGroup& group : request.groups) {
        // A group of no problems needs none: its shapes are not gone through.
        found.emplace_back(Wanted(group) > 0 ? group.shapes : std::vector<ProblemShape>{},
                           group.rules);
        const auto available = static_cast<std::size_t>(found.back().count());
        if (Wanted(group) > 0 &&
            (available == 0 || (request.noRepeats && available < Wanted(group))))
            return GroupRefusal{static_cast<int>(found.size() - 1), available, available};
    }
    PaperDrawing drawing(request, source);
    for (std::size_t index = 0; index < found.size(); ++index) {
        if (auto refusal = drawing.DrawGroup(static_cast<int>(index), found[index]))
            return *refusal;
    }
    ComposedPaper paper = drawing.Finished();
    paper.request = asked;
    ShuffleAndNumber(paper, source);
    return paper;
}

} // namespace mivora
