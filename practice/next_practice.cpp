/*
 * Builds the request for a pupil's next practice from missed answers and the class's error rates.
 * Missed problems are read back from their text and turned into groups of one; the sets named by
 * the records are decoded to find the rules for fresh problems. The redone groups are settled
 * first, because the number actually made decides how many fresh problems remain. Those are split
 * between the pupil's and the class's kinds, and the shares are merged by kind name before the
 * groups are added.
 */
#include "practice/next_practice.h"

#include "generation/composed_paper.h"
#include "generation/group_rules_check.h"
#include "generation/limits.h"
#include "practice/kind_rules.h"
#include "practice/written_problem.h"

#include <algorithm>
#include <climits>
#include <map>
#include <span>

namespace mivora {
namespace {

// A kind to draw fresh problems of, and how many.
struct FreshKind
{
    QString kind;
    ProblemGroup rules;
    int weight = 0; // how often it was missed
};

// A set key that does not decode gives nothing, and the callers then pass over that record as a
// source of rules.
std::optional<SetOrigin> OriginOf(const QByteArray& setKey)
{
    const IdentityReading reading = DecodeIdentity(setKey);
    if (const auto* identity = std::get_if<PageIdentity>(&reading))
        return identity->origin;
    return std::nullopt;
}

// The value of a + b, a − b or a × b; nothing for ÷.
std::optional<int> WholeValue(const WrittenProblem& problem)
{
    switch (problem.operation) {
    case Operation::Addition:
        return problem.left + problem.right;
    case Operation::Subtraction:
        return problem.left - problem.right;
    case Operation::Multiplication:
        return problem.left * problem.right;
    case Operation::Division:
        break;
    }
    return std::nullopt;
}

// A group whose rules accept just the problem as written (its numbers in that order).
std::optional<ProblemGroup> JustThisProblem(const WrittenProblem& problem, const QString& expected)
{
    ProblemGroup group;
    group.shapes = {TwoNumbers(problem.operation)};
    group.rules.firstOperand = {problem.left, problem.left};
    group.rules.otherOperands = {problem.right, problem.right};
    group.problemCount = 1;
    group.answerPlace = problem.fillIn ? AnswerPlace::FillIn : AnswerPlace::Result;
    if (const auto value = WholeValue(problem)) {
        if (std::abs(*value) > LargestNumber)
            return std::nullopt;
        // The range holds the size of the result and the sign is allowed separately: 3−8 gives 0
        // to 5 with negatives allowed.
        group.rules.result = {0, std::abs(*value)};
        group.rules.allowNegative = *value < 0;
        return group;
    }
    if (problem.right == 0)
        return std::nullopt;
    const int quotient = problem.left / problem.right;
    // The extra 1 makes room for a decimal quotient: 7÷2 has the whole quotient 3, and 3.5 needs a
    // range reaching 4.
    group.rules.result = {0, quotient + 1};
    // The written answer, not the numbers, tells a decimal division from one with a remainder.
    // "3.25" has its point at index 1 of 4 characters, so 4 − 1 − 1 gives 2 places.
    if (const auto point = expected.indexOf(u'.'); point >= 0) {
        group.rules.division = DivisionForm::Decimal;
        group.rules.decimalPlaces =
            std::clamp(int(expected.size() - point - 1), FewestDecimalPlaces, MostDecimalPlaces);
    } else {
        group.rules.division =
            problem.left % problem.right ? DivisionForm::Remainder : DivisionForm::Exact;
    }
    return group;
}

// A group whose rules accept just the problem of three or four numbers as written, where its
// first number, its others' range and its steps' values pin it (35+20−8, 72÷(9−5)); not
// 3+4+5, which the same rules accept as 3+5+4.
std::optional<ProblemGroup> JustTheseSteps(const WrittenSteps& steps)
{
    const int count = NumberCount(steps.shape);
    const auto others = std::span(steps.operands).subspan(1, static_cast<std::size_t>(count - 1));
    int lowest = INT_MAX;
    int highest = INT_MIN;
    // Works one step for WorkedValue and widens the range of step values as it goes. A division
    // that does not come out whole gives nothing, which refuses the problem.
    const auto step = [&](Operation operation, int left, int right) -> std::optional<int> {
        if (operation == Operation::Division && (right == 0 || left % right != 0))
            return std::nullopt;
        const int worked = Worked(operation, left, right);
        lowest = std::min(lowest, worked);
        highest = std::max(highest, worked);
        return worked;
    };
    const auto value = WorkedValue(steps.shape, steps.operands, step);
    if (!value || lowest < 0 || highest > LargestNumber)
        return std::nullopt;
    ProblemGroup group;
    group.shapes = {steps.shape};
    group.rules.firstOperand = {steps.operands[0], steps.operands[0]};
    group.rules.otherOperands = {*std::ranges::min_element(others),
                                 *std::ranges::max_element(others)};
    // The range covers the steps between as well as the final value: 35+20−8 passes through 55 and
    // 47, so it is 47 to 55, with the other numbers from 8 to 20.
    group.rules.result = {lowest, highest};
    group.problemCount = 1;
    // Ranges alone may let in a neighbour, so the group is kept only if exactly one problem fits.
    // For 3+4+5 the steps span 7 to 12, and 3+5+4 passes through 8 and 12, so it is refused.
    return AcceptableProblemCount(group) == 1 ? std::optional(group) : std::nullopt;
}

// The pupil's missed problems again, newest first, each once.
std::vector<ProblemGroup> Redone(std::vector<MissedAnswer> missed, int most)
{
    // The list is this function's own copy, so sorting it leaves the caller's order alone. Answers
    // graded at the same moment keep the order they came in.
    std::stable_sort(
        missed.begin(), missed.end(),
        [](const MissedAnswer& a, const MissedAnswer& b) { return a.gradedAt > b.gradedAt; });
    std::vector<ProblemGroup> groups;
    QStringList taken;
    for (const MissedAnswer& answer : missed) {
        if (int(groups.size()) >= most || taken.contains(answer.problem))
            continue;
        const auto problem = ReadWrittenProblem(answer.problem, answer.expected);
        const auto steps = problem ? std::nullopt : ReadWrittenSteps(answer.problem);
        // The text is marked as taken only once a group is made, so a problem that cannot be
        // pinned uses up none of the places.
        if (const auto group = problem ? JustThisProblem(*problem, answer.expected)
                               : steps ? JustTheseSteps(*steps)
                                       : std::nullopt) {
            groups.push_back(*group);
            taken << answer.problem;
        }
    }
    return groups;
}

// The kinds the pupil missed, most missed first, each with the rules of a set it was asked in.
std::vector<FreshKind> PupilKinds(const std::vector<MissedAnswer>& missed)
{
    std::vector<FreshKind> kinds;
    for (const MissedAnswer& answer : missed) {
        auto known = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const FreshKind& kind) { return kind.kind == answer.kind; });
        // Once a kind has its rules, further misses only add weight, even if their own sets cannot
        // be decoded. Misses that came before the first usable set are not counted.
        if (known != kinds.end()) {
            ++known->weight;
            continue;
        }
        const auto origin = OriginOf(answer.setKey);
        const auto written = ReadWrittenProblem(answer.problem, answer.expected);
        const auto rules =
            origin ? RulesOfKind(*origin, answer.kind,
                                 written ? std::optional(written->operation) : std::nullopt)
                   : std::nullopt;
        if (rules)
            kinds.push_back({answer.kind, *rules, 1});
    }
    // The order matters beyond display: Shares serves the front first and gives it what rounding
    // leaves.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const FreshKind& a, const FreshKind& b) { return a.weight > b.weight; });
    return kinds;
}

std::vector<FreshKind> ClassKinds(const std::vector<ErrorRate>& rates)
{
    std::vector<FreshKind> kinds;
    for (const ErrorRate& rate : rates) {
        // The limit counts kinds whose rules were found, so one without rules leaves its place to
        // the next rate.
        if (int(kinds.size()) >= MostClassKinds || rate.wrong == 0)
            continue;
        const auto origin = OriginOf(rate.setKey);
        // A rate covers many problems and has no single operation to pass on, so a group without a
        // heading can match here only by having a shape of several steps.
        if (const auto rules =
                origin ? RulesOfKind(*origin, rate.what, std::nullopt) : std::nullopt)
            kinds.push_back({rate.what, *rules, rate.wrong});
    }
    return kinds;
}

// `count` problems shared among the kinds by their weights, each at least one while they last.
std::map<QString, int> Shares(const std::vector<FreshKind>& kinds, int count)
{
    std::map<QString, int> shares;
    int weights = 0;
    for (const FreshKind& kind : kinds)
        weights += kind.weight;
    int given = 0;
    for (const FreshKind& kind : kinds) {
        // Weights 5, 3 and 1 over 10 problems give 5, 3 and 1; the one left over goes to the first
        // kind, making 6, 3 and 1. With only 2 problems the first two kinds get one each and the
        // third gets none.
        const int share = std::max(1, count * kind.weight / std::max(weights, 1));
        const int taken = std::min(share, count - given);
        if (taken > 0)
            shares[kind.kind] += taken;
        given += taken;
    }
    // What rounding left goes to the most missed.
    if (given < count && !kinds.empty())
        shares[kinds.front().kind] += count - given;
    return shares;
}

} // namespace

std::optional<PaperRequest> NextPractice(const PracticeMaterial& material)
{
    const int length = std::clamp(material.length, 1, MostPaperProblems);
    const std::vector<FreshKind> pupilKinds = PupilKinds(material.missed);
    const std::vector<FreshKind> classKinds = ClassKinds(material.classKinds);
    const int freshGroups = int(pupilKinds.size() + classKinds.size());
    // Each fresh kind keeps a group free under the paper's limit. A kind missed by both pupil and
    // class is counted twice here, which can only lower the number redone. The difference may be
    // negative, so it is raised to 0 before use.
    const int mostRedone = std::min(length / RedoShareDivisor, MostPaperGroups - freshGroups);
    PaperRequest paper;
    // In one run, without a heading above each missed problem's group of one.
    paper.order = GroupOrder::Shuffled;
    paper.groups = Redone(material.missed, std::max(mostRedone, 0));
    const int fresh = length - int(paper.groups.size());
    // Two thirds, rounded to the nearest whole: of 10 fresh problems the pupil's kinds get 7 and
    // the class's 3.
    int forPupil = classKinds.empty() ? fresh : pupilKinds.empty() ? 0 : (fresh * 2 + 2) / 3;
    std::map<QString, int> shares = Shares(pupilKinds, forPupil);
    for (const auto& [kind, count] : Shares(classKinds, fresh - forPupil))
        shares[kind] += count;
    // The pupil's kinds first, then the class's; a kind both missed is one group.
    std::vector<FreshKind> kinds = pupilKinds;
    // For a kind on both sides the pupil's rules are kept, while its count is the sum of both
    // shares.
    for (const FreshKind& kind : classKinds) {
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const FreshKind& k) { return k.kind == kind.kind; }))
            kinds.push_back(kind);
    }
    for (const FreshKind& kind : kinds) {
        ProblemGroup group = kind.rules;
        group.problemCount = shares[kind.kind];
        group.title = kind.kind.toStdString();
        // A group whose rules accept no problem is dropped and its share is not passed on, so the
        // practice may hold fewer problems than its length.
        if (group.problemCount > 0 && AcceptableProblemCount(group) > 0)
            paper.groups.push_back(group);
    }
    if (paper.groups.empty())
        return std::nullopt;
    return paper;
}

} // namespace mivora
