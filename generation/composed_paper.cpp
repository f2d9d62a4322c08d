#include "generation/composed_paper.h"

#include "generation/distinct_problems.h"
#include "generation/first_edition_paper.h"
#include "generation/group_problems.h"
#include "generation/group_rules_check.h"
#include "generation/problem_blank.h"
#include "generation/shape_shares.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace mivora {
namespace {

int Wanted(const ProblemGroup& group)
{
    return std::max(group.problemCount, 0);
}

template <typename Item>
void Shuffle(std::vector<Item>& items, RandomSource& source)
{
    for (std::size_t left = items.size(); left > 1; --left)
        std::swap(items[left - 1], items[DrawBelow(left, source)]);
}

// A group's problems shape by shape, with the weight of each different shape.
class GroupShapes
{
public:
    explicit GroupShapes(const ProblemGroup& group)
        // A group of no problems needs none: its shapes are not gone through.
        : found_(Wanted(group) > 0 ? group.shapes : std::vector<ProblemShape>{}, group.rules),
          weights_(found_.shapes().size(), 0)
    {
        const auto& different = found_.shapes();
        for (std::size_t listed = 0; listed < group.shapes.size() && !different.empty(); ++listed) {
            const auto shape = std::ranges::find(different, group.shapes[listed]);
            weights_[static_cast<std::size_t>(shape - different.begin())] +=
                WeightOf(group, listed);
        }
        for (std::size_t shape = 0; shape < different.size(); ++shape)
            counts_.push_back(found_.ProblemsOf(shape).count());
        if (group.kindsInEqualShares) {
            kinds_.resize(WorkingKindCount);
            for (std::size_t shape = 0; shape < different.size(); ++shape)
                kinds_[static_cast<std::size_t>(WorkingKindOf(different[shape]))].push_back(shape);
        }
    }

    std::uint64_t count() const { return found_.count(); }
    std::uint64_t CountOf(std::size_t shape) const { return counts_[shape]; }

    // Each shape's share of `wanted`. Where the kinds of working share alike, and `ties` is
    // given (repeats allowed, so that no share can make the paper short), which of the kinds or
    // shapes that lie alike comes first is drawn from it, so that every shape has its turn
    // across papers; otherwise the first listed comes first.
    std::vector<int> Shares(int wanted, bool capped, RandomSource* ties) const
    {
        if (kinds_.empty())
            return ShapeShares(wanted, weights_, counts_, capped);
        std::vector<std::vector<std::size_t>> kinds = kinds_;
        if (ties)
            Shuffle(kinds, *ties);
        std::vector<int> kindWeights;
        std::vector<std::uint64_t> kindCounts;
        for (const std::vector<std::size_t>& kind : kinds) {
            kindWeights.push_back(kind.empty() ? 0 : 1);
            std::uint64_t count = 0;
            for (const std::size_t shape : kind)
                count += counts_[shape];
            kindCounts.push_back(count);
        }
        const std::vector<int> kindShares = ShapeShares(wanted, kindWeights, kindCounts, capped);
        std::vector<int> shares(counts_.size(), 0);
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            std::vector<std::size_t> members = kinds[kind];
            if (ties)
                Shuffle(members, *ties);
            std::vector<int> weights;
            std::vector<std::uint64_t> counts;
            for (const std::size_t shape : members) {
                weights.push_back(weights_[shape]);
                counts.push_back(counts_[shape]);
            }
            const std::vector<int> memberShares =
                ShapeShares(kindShares[kind], weights, counts, capped);
            for (std::size_t member = 0; member < members.size(); ++member)
                shares[members[member]] = memberShares[member];
        }
        return shares;
    }
    ShapedProblem ProblemOf(std::size_t shape, std::uint64_t index) const
    {
        return {found_.shapes()[shape], found_.ProblemsOf(shape).OperandsAt(index)};
    }

private:
    GroupProblems found_;
    std::vector<int> weights_;
    std::vector<std::uint64_t> counts_;
    // Where the kinds of working share alike: the different shapes of each kind; else empty.
    std::vector<std::vector<std::size_t>> kinds_;
};

// Every problem of a shape of a group, listed, where the shape has fewer than the paper asks
// for: only such shapes can run short for want of problems the others take (Hall's condition:
// a shape with at least as many problems as the whole paper always keeps enough).
struct ShapeList
{
    std::vector<ShapedProblem> problems;
    std::vector<std::uint64_t> keys; // of the problems, in the same order
};

// A composed paper without repeats, decided and drawn shape by shape.
class DistinctPaper
{
public:
    DistinctPaper(const PaperRequest& request, const std::vector<GroupShapes>& groups)
        : request_(request), groups_(groups),
          paperCount_(static_cast<std::uint64_t>(PaperProblemCount(request)))
    {
    }

    // The first group that cannot be served beside the groups before it, whatever they draw.
    std::optional<GroupRefusal> FirstRefusal()
    {
        DistinctProblems served;
        for (std::size_t group = 0; group < groups_.size(); ++group) {
            const int wanted = Wanted(request_.groups[group]);
            DistinctProblems tried = served;
            if (Serves(group, wanted, tried)) {
                served = std::move(tried);
                continue;
            }
            // One more problem never takes one from any shape, so the counts that fit end at
            // one place.
            int fits = 0;
            for (int unfit = wanted; unfit - fits > 1;) {
                const int middle = fits + (unfit - fits) / 2;
                DistinctProblems trial = served;
                (Serves(group, middle, trial) ? fits : unfit) = middle;
            }
            return GroupRefusal{static_cast<int>(group), static_cast<std::size_t>(fits),
                                static_cast<std::size_t>(groups_[group].count())};
        }
        return std::nullopt;
    }

    // Each group's problems, shape by shape as its shares say; the paper can be served.
    std::vector<std::vector<ShapedProblem>> Drawn(RandomSource& source)
    {
        std::vector<std::vector<int>> shares;
        for (std::size_t group = 0; group < groups_.size(); ++group)
            shares.push_back(SharesOf(group, Wanted(request_.groups[group])));
        std::vector<std::vector<ShapedProblem>> drawn(groups_.size());
        DistinctProblems matching;
        std::vector<std::pair<std::size_t, const ShapeList*>> matched; // group and list, by asker
        for (std::size_t group = 0; group < groups_.size(); ++group) {
            for (std::size_t shape = 0; shape < shares[group].size(); ++shape) {
                if (shares[group][shape] == 0 || !Short(group, shape))
                    continue;
                // Listed in a drawn order, a shape that shares no problem takes a uniform
                // choice of its own.
                ShapeList& list = ListOf(group, shape);
                Shuffle(list.problems, source);
                std::ranges::transform(list.problems, list.keys.begin(), ProblemKey);
                matching.Add(list.keys, shares[group][shape]);
                matched.emplace_back(group, &list);
            }
        }
        std::unordered_set<std::uint64_t> taken;
        for (std::size_t asker = 0; asker < matched.size(); ++asker) {
            const auto& [group, list] = matched[asker];
            for (const std::size_t place : matching.TakenBy(static_cast<int>(asker))) {
                drawn[group].push_back(list->problems[place]);
                taken.insert(list->keys[place]);
            }
        }
        DrawPlentiful(shares, drawn, taken, source);
        return drawn;
    }

private:
    std::vector<int> SharesOf(std::size_t group, int wanted) const
    {
        return groups_[group].Shares(wanted, true, nullptr);
    }

    bool Short(std::size_t group, std::size_t shape) const
    {
        return groups_[group].CountOf(shape) < paperCount_;
    }

    ShapeList& ListOf(std::size_t group, std::size_t shape)
    {
        auto [list, added] = lists_.try_emplace({group, shape});
        if (added) {
            for (std::uint64_t index = 0; index < groups_[group].CountOf(shape); ++index) {
                list->second.problems.push_back(groups_[group].ProblemOf(shape, index));
                list->second.keys.push_back(ProblemKey(list->second.problems.back()));
            }
        }
        return list->second;
    }

    // Whether `group` can take `wanted` problems beside those `matching` already serves.
    bool Serves(std::size_t group, int wanted, DistinctProblems& matching)
    {
        const std::vector<int> shares = SharesOf(group, wanted);
        if (std::accumulate(shares.begin(), shares.end(), 0) < wanted)
            return false;
        for (std::size_t shape = 0; shape < shares.size(); ++shape) {
            if (shares[shape] > 0 && Short(group, shape) &&
                !matching.Add(ListOf(group, shape).keys, shares[shape]))
                return false;
        }
        return true;
    }

    // The shares of the shapes with as many problems as the paper or more, each drawn
    // uniformly among those not yet taken: there are always some left.
    void DrawPlentiful(const std::vector<std::vector<int>>& shares,
                       std::vector<std::vector<ShapedProblem>>& drawn,
                       std::unordered_set<std::uint64_t>& taken, RandomSource& source) const
    {
        for (std::size_t group = 0; group < groups_.size(); ++group) {
            for (std::size_t shape = 0; shape < shares[group].size(); ++shape) {
                if (Short(group, shape))
                    continue;
                for (int count = 0; count < shares[group][shape]; ++count) {
                    ShapedProblem problem;
                    do
                        problem = groups_[group].ProblemOf(
                            shape, DrawBelow(groups_[group].CountOf(shape), source));
                    while (!taken.insert(ProblemKey(problem)).second);
                    drawn[group].push_back(problem);
                }
            }
        }
    }

    const PaperRequest& request_;
    const std::vector<GroupShapes>& groups_;
    std::uint64_t paperCount_;
    std::map<std::pair<std::size_t, std::size_t>, ShapeList> lists_; // by group and shape
};

// Each group's problems, shape by shape as its shares say, repeats allowed.
std::vector<std::vector<ShapedProblem>> DrawnWithRepeats(const PaperRequest& request,
                                                         const std::vector<GroupShapes>& groups,
                                                         RandomSource& source)
{
    std::vector<std::vector<ShapedProblem>> drawn(groups.size());
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const std::vector<int> shares =
            groups[group].Shares(Wanted(request.groups[group]), false, &source);
        for (std::size_t shape = 0; shape < shares.size(); ++shape) {
            for (int count = 0; count < shares[shape]; ++count)
                drawn[group].push_back(groups[group].ProblemOf(
                    shape, DrawBelow(groups[group].CountOf(shape), source)));
        }
    }
    return drawn;
}

// A group's drawn problems in a drawn order, so that its shapes mix; 填空 for every one, or
// for every second one, its blank drawn.
void AddGroup(ComposedPaper& paper, int index, std::vector<ShapedProblem> drawn,
              RandomSource& source)
{
    const ProblemGroup& group = paper.request.groups[static_cast<std::size_t>(index)];
    Shuffle(drawn, source);
    for (std::size_t place = 0; place < drawn.size(); ++place) {
        const ShapedProblem& shaped = drawn[place];
        Problem problem{0,
                        index,
                        shaped.shape,
                        shaped.operands,
                        *AnswerIfAcceptable(shaped.shape, shaped.operands, group.rules),
                        std::nullopt};
        if (group.answerPlace == AnswerPlace::FillIn ||
            (group.answerPlace == AnswerPlace::Half && place % 2 == 1))
            problem.blank = DrawnBlank(problem, source);
        paper.problems.push_back(std::move(problem));
    }
}

} // namespace

std::uint64_t PaperProblemCount(const PaperRequest& request)
{
    std::uint64_t count = 0;
    for (const ProblemGroup& group : request.groups)
        count += static_cast<std::uint64_t>(Wanted(group));
    return count;
}

std::uint64_t AcceptableProblemCount(const ProblemGroup& group)
{
    return GroupProblems(group.shapes, group.rules).count();
}

PaperOutcome ComposePaper(const PaperRequest& request, RandomSource& source)
{
    if (request.edition == PaperEdition::First)
        return ComposeFirstEdition(request, source);
    std::vector<GroupShapes> groups;
    groups.reserve(request.groups.size());
    for (const ProblemGroup& group : request.groups)
        groups.emplace_back(group);
    std::vector<std::vector<ShapedProblem>> drawn;
    if (request.noRepeats) {
        DistinctPaper distinct(request, groups);
        if (auto refusal = distinct.FirstRefusal())
            return *refusal;
        drawn = distinct.Drawn(source);
    } else {
        for (std::size_t group = 0; group < groups.size(); ++group) {
            if (Wanted(request.groups[group]) > 0 && groups[group].count() == 0)
                return GroupRefusal{static_cast<int>(group), 0, 0};
        }
        drawn = DrawnWithRepeats(request, groups, source);
    }
    ComposedPaper paper{request, {}};
    for (std::size_t group = 0; group < drawn.size(); ++group)
        AddGroup(paper, static_cast<int>(group), std::move(drawn[group]), source);
    ShuffleAndNumber(paper, source);
    return paper;
}

void ShuffleAndNumber(ComposedPaper& paper, RandomSource& source)
{
    if (paper.request.order == GroupOrder::Shuffled)
        Shuffle(paper.problems, source);
    int number = 0;
    for (Problem& problem : paper.problems)
        problem.number = ++number;
}

} // namespace mivora
