#include "tests/fuzz/composed_paper_fuzz.h"

#include "generation/composed_paper.h"
#include "generation/problem_spelling.h"
#include "tests/fuzz/oracle_require.h"
#include "tests/generation/reference_paper_rules.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

using namespace mivora;

namespace {

// Reads the input a byte at a time; past its end, zeros.
class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Every shape: the four of two numbers, then each pair of operations in each order.
std::vector<ProblemShape> EveryShape()
{
    std::vector<ProblemShape> shapes(TwoNumberShapes.begin(), TwoNumberShapes.end());
    for (const auto& first : Operations)
        for (const auto& second : Operations)
            for (const StepOrder order : {StepOrder::LeftFirst, StepOrder::RightFirst})
                shapes.push_back(ThreeNumbers(first.operation, second.operation, order));
    return shapes;
}

// Operands up to 30 and results up to 999, so that the oracle goes through every triple fast.
constexpr int LargestOperand = 30;
constexpr int MostGroups = 3;
constexpr int MostShapes = 3;
constexpr int MostProblems = 40;
constexpr int LargestResult = 999;

// Mostly wide enough that a group has problems: its low end in the lower third.
NumberRange Range(Bytes& bytes, int largest)
{
    const int low = bytes.Next() % (largest / 3 + 1);
    return {low, low + bytes.Next() % (largest + 1 - low)};
}

ProblemGroup ReadGroup(Bytes& bytes, const std::vector<ProblemShape>& every)
{
    ProblemGroup group;
    const int shapes = 1 + bytes.Next() % MostShapes;
    for (int s = 0; s < shapes; ++s)
        group.shapes.push_back(every[static_cast<std::size_t>(bytes.Next()) % every.size()]);
    GroupRules& rules = group.rules;
    rules.firstOperand = Range(bytes, LargestOperand);
    rules.otherOperands = Range(bytes, LargestOperand);
    // Low enough for what operands up to 30 give.
    const int lowestResult = bytes.Next() % LargestOperand;
    rules.result = {lowestResult, lowestResult + bytes.Next() * 4 % (LargestResult - lowestResult)};
    const int flags = bytes.Next();
    rules.allowNegative = flags & 1;
    // Rarer: few operands are whole tens.
    rules.firstWholeTens = (flags & 3) == 3;
    rules.otherWholeTens = (flags & 3) == 3 || (flags & 5) == 5;
    rules.distinctOperands = flags & 4;
    rules.noTrivialFactors = flags & 8;
    rules.carry = static_cast<CarryRule>((flags >> 4 & 3) % 3);
    rules.borrow = static_cast<BorrowRule>((flags >> 6 & 3) % 3);
    const int more = bytes.Next();
    rules.division = static_cast<DivisionForm>(more % 3);
    group.answerPlace = static_cast<AnswerPlace>(more / 3 % 3);
    group.problemCount = bytes.Next() % (MostProblems + 1);
    rules.decimalPlaces = 1 + more / 9 % MostDecimalPlaces;
    rules.withinTables = more / 27 % 2 == 1;
    group.kindsInEqualShares = more / 54 % 2 == 1;
    rules.eitherOrder = more / 108 % 2 == 1;
    rules.timesWithoutCarry = (flags & 12) == 12; // rarer: few products carry nothing
    rules.tensAndOnes = (flags & 48) == 48;       // rarer: few sums are of a ten and ones
    rules.firstWholeHundreds = (flags & 80) == 80;
    rules.otherWholeHundreds = (flags & 144) == 144;
    rules.oneDigitInTheHead = (flags & 40) == 40;
    if (more >= 128) {
        for (std::size_t s = 0; s < group.shapes.size(); ++s)
            group.weights.push_back(1 + bytes.Next() % 3);
    }
    return group;
}

using ProblemName = std::tuple<int, int, int, int, int, int>;

ProblemName NameOf(const ProblemShape& shape, const Operands& operands)
{
    const int second = shape.steps > 1 ? 1 + static_cast<int>(OperationAt(shape, 1)) : 0;
    const int order = PlaceWorkedIn(shape, 0);
    return {static_cast<int>(OperationAt(shape, 0)),
            second,
            order,
            operands[0],
            operands[1],
            operands[2]};
}

bool GroupHolds(const ProblemGroup& group, const Problem& problem)
{
    const auto same = [&problem](const ProblemShape& shape) {
        return NameOf(shape, {}) == NameOf(problem.shape, {});
    };
    return std::any_of(group.shapes.begin(), group.shapes.end(), same) &&
           test::ReferenceAnswer(problem.shape, problem.operands, group.rules).has_value();
}

// The different problems a group accepts, by brute force.
std::size_t OracleCount(const ProblemGroup& group)
{
    std::set<ProblemName> found;
    for (const ProblemShape& shape : group.shapes) {
        for (const auto& operands : test::ReferenceProblems(shape, group.rules))
            found.insert(NameOf(shape, operands));
    }
    return found.size();
}

ComposedPaper ComposeFrom(const PaperRequest& request, unsigned alreadyDrawn)
{
    DefaultRandomSource source;
    for (unsigned i = 0; i < alreadyDrawn; ++i)
        source.NextDraw();
    const PaperOutcome outcome = ComposePaper(request, source);
    Require(std::holds_alternative<ComposedPaper>(outcome), "a paper where one is due");
    return std::get<ComposedPaper>(outcome);
}

// The different shapes of a group with their weights summed, and each one's problems.
struct OracleShape
{
    ProblemShape shape;
    int weight = 0;
    std::set<ProblemName> problems;
};

std::vector<OracleShape> OracleShapes(const ProblemGroup& group)
{
    std::vector<OracleShape> shapes;
    for (std::size_t listed = 0; listed < group.shapes.size(); ++listed) {
        const ProblemShape& shape = group.shapes[listed];
        auto same = std::find_if(shapes.begin(), shapes.end(),
                                 [&](const OracleShape& known) { return known.shape == shape; });
        if (same == shapes.end()) {
            shapes.push_back({shape, 0, {}});
            for (const auto& operands : test::ReferenceProblems(shape, group.rules))
                shapes.back().problems.insert(NameOf(shape, operands));
            same = shapes.end() - 1;
        }
        same->weight += listed < group.weights.size() ? group.weights[listed] : 1;
    }
    return shapes;
}

// The shares as a paper is dealt: each problem in turn to the shape furthest below its
// proportion, weight / (2 × share + 1) the largest, the first listed among equals; a shape
// without problems, or (capped) with all of its problems given, takes none.
std::vector<int> OracleShares(const std::vector<OracleShape>& shapes, int wanted, bool capped)
{
    std::vector<int> shares(shapes.size());
    for (int given = 0; given < wanted; ++given) {
        int best = -1;
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            const bool full = shapes[s].problems.empty() ||
                              (capped && std::size_t(shares[s]) == shapes[s].problems.size());
            if (full)
                continue;
            if (best < 0 || long(shapes[s].weight) * (2 * shares[std::size_t(best)] + 1) >
                                long(shapes[std::size_t(best)].weight) * (2 * shares[s] + 1))
                best = int(s);
        }
        if (best < 0)
            break;
        ++shares[std::size_t(best)];
    }
    return shares;
}

// The kind of working of a shape of up to three numbers, found from the order of operations
// alone: brackets where the step worked first is not the one the usual order works first.
std::size_t OracleKind(const ProblemShape& shape)
{
    constexpr std::size_t SameLevel = 0, TimesFirst = 1, Brackets = 2;
    if (shape.steps == 1)
        return SameLevel;
    const auto tight = [](Operation operation) {
        return operation == Operation::Multiplication || operation == Operation::Division;
    };
    const Operation left = OperationAt(shape, 0);
    const Operation right = OperationAt(shape, 1);
    const int usualFirst = tight(right) && !tight(left) ? 1 : 0;
    if (PlaceWorkedIn(shape, 0) != usualFirst)
        return Brackets;
    return tight(left) == tight(right) ? SameLevel : TimesFirst;
}

// 三类各占一份: the kinds of working dealt first as if each were one shape of all its shapes'
// problems, then each kind's share among its shapes, both as OracleShares deals.
std::vector<int> OracleKindShares(const std::vector<OracleShape>& shapes, int wanted, bool capped)
{
    std::vector<OracleShape> kinds(3);
    for (const OracleShape& shape : shapes) {
        OracleShape& kind = kinds[OracleKind(shape.shape)];
        kind.weight = 1;
        kind.problems.insert(shape.problems.begin(), shape.problems.end());
    }
    const std::vector<int> kindShares = OracleShares(kinds, wanted, capped);
    std::vector<int> shares(shapes.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::vector<OracleShape> members;
        std::vector<std::size_t> places;
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            if (OracleKind(shapes[s].shape) == k) {
                members.push_back(shapes[s]);
                places.push_back(s);
            }
        }
        const std::vector<int> memberShares = OracleShares(members, kindShares[k], capped);
        for (std::size_t m = 0; m < members.size(); ++m)
            shares[places[m]] = memberShares[m];
    }
    return shares;
}

// Hall's condition, every subset of the shapes asked for looked at: together they hold at
// least as many different problems as their shares. A subset with a shape of as many problems
// as all the shares holds it already: only the others are looked at.
bool HallHolds(const std::vector<std::pair<const std::set<ProblemName>*, int>>& all)
{
    int total = 0;
    for (const auto& [problems, share] : all)
        total += share;
    std::vector<std::pair<const std::set<ProblemName>*, int>> asked;
    for (const auto& shape : all) {
        if (shape.first->size() < std::size_t(total))
            asked.push_back(shape);
    }
    for (unsigned subset = 1; subset < (1u << asked.size()); ++subset) {
        std::set<ProblemName> together;
        int wanted = 0;
        for (std::size_t a = 0; a < asked.size(); ++a) {
            if (subset >> a & 1) {
                together.insert(asked[a].first->begin(), asked[a].first->end());
                wanted += asked[a].second;
            }
        }
        if (together.size() < std::size_t(wanted))
            return false;
    }
    return true;
}

// The refusal a request drawn in shares is due, whatever the stream: the first group that
// cannot be served, by its rules alone or (without repeats) beside the groups before it, with
// the most problems it could have.
std::optional<GroupRefusal> DueRefusal(const PaperRequest& request,
                                       const std::vector<std::size_t>& counts)
{
    std::vector<std::vector<OracleShape>> shapes;
    std::vector<std::pair<const std::set<ProblemName>*, int>> asked;
    for (const ProblemGroup& group : request.groups)
        shapes.push_back(OracleShapes(group));
    for (std::size_t g = 0; g < request.groups.size(); ++g) {
        const int wanted = request.groups[g].problemCount;
        if (wanted > 0 && counts[g] == 0)
            return GroupRefusal{static_cast<int>(g), 0, 0};
        if (!request.noRepeats)
            continue;
        const auto with = [&](int count) {
            auto more = asked;
            const std::vector<int> shares = request.groups[g].kindsInEqualShares
                                                ? OracleKindShares(shapes[g], count, true)
                                                : OracleShares(shapes[g], count, true);
            int sum = 0;
            for (std::size_t s = 0; s < shares.size(); ++s) {
                sum += shares[s];
                if (shares[s] > 0)
                    more.emplace_back(&shapes[g][s].problems, shares[s]);
            }
            return sum == count && HallHolds(more) ? std::optional(more) : std::nullopt;
        };
        if (const auto served = with(wanted)) {
            asked = *served;
            continue;
        }
        int most = wanted - 1;
        while (!with(most))
            --most;
        return GroupRefusal{static_cast<int>(g), std::size_t(most), counts[g]};
    }
    return std::nullopt;
}

// The refusal a request of the first edition is due, if any: the first group that has too few
// problems of its own; else, without repeats, the first that the groups before it leave too
// few. `counts` are the oracle's, group by group.
std::optional<GroupRefusal> DueFirstEditionRefusal(const PaperRequest& request,
                                                   const std::vector<std::size_t>& counts,
                                                   unsigned alreadyDrawn)
{
    for (std::size_t g = 0; g < request.groups.size(); ++g) {
        const ProblemGroup& group = request.groups[g];
        const auto wanted = static_cast<std::size_t>(group.problemCount);
        if (wanted > 0 && (counts[g] == 0 || (request.noRepeats && counts[g] < wanted)))
            return GroupRefusal{static_cast<int>(g), counts[g], counts[g]};
    }
    if (!request.noRepeats)
        return std::nullopt;
    for (std::size_t g = 1; g < request.groups.size(); ++g) {
        // The groups before it drew what they draw in the whole paper.
        PaperRequest before{
            {request.groups.begin(), request.groups.begin() + long(g)}, GroupOrder::InTurn, true};
        before.edition = PaperEdition::First;
        const auto earlier = ComposeFrom(before, alreadyDrawn).problems;
        const auto held = std::count_if(earlier.begin(), earlier.end(), [&](const auto& problem) {
            return GroupHolds(request.groups[g], problem);
        });
        const std::size_t left = counts[g] - static_cast<std::size_t>(held);
        if (left < static_cast<std::size_t>(request.groups[g].problemCount))
            return GroupRefusal{static_cast<int>(g), left, counts[g]};
    }
    return std::nullopt;
}

void CheckProblem(const PaperRequest& request, const Problem& problem, int drawn)
{
    const ProblemGroup& group = request.groups[static_cast<std::size_t>(problem.group)];
    Require(GroupHolds(group, problem), "a problem its group accepts");
    Require(problem.answer == *test::ReferenceAnswer(problem.shape, problem.operands, group.rules),
            "the problem's answer");
    const bool fillIn = group.answerPlace == AnswerPlace::FillIn ||
                        (group.answerPlace == AnswerPlace::Half && drawn % 2 == 1);
    Require(problem.blank.has_value() == fillIn, "求结果 or 填空 as the group has it");
    if (problem.blank && *problem.blank != BlankSlot::Result) {
        const auto place = static_cast<std::size_t>(*problem.blank);
        Require(test::FittingNumbers(problem, place) == 1, "a 填空 the rest determines");
        Require(SoughtAnswer(problem) == AnswerValue(WholeAnswer{problem.operands[place]}),
                "the number left out is the answer");
    }
}

void CheckPaper(const PaperRequest& request, const ComposedPaper& paper)
{
    std::size_t wanted = 0;
    for (const ProblemGroup& group : request.groups)
        wanted += static_cast<std::size_t>(group.problemCount);
    Require(paper.problems.size() == wanted, "every problem asked for");
    std::set<ProblemName> seen;
    std::vector<int> drawnOfGroup(request.groups.size());
    for (std::size_t i = 0; i < paper.problems.size(); ++i) {
        const Problem& problem = paper.problems[i];
        Require(problem.number == int(i) + 1, "numbered from 1");
        Require(request.order == GroupOrder::Shuffled || i == 0 ||
                    paper.problems[i - 1].group <= problem.group,
                "groups in turn");
        // Shuffled, a problem's place within its group is no longer seen.
        const int drawn = drawnOfGroup[static_cast<std::size_t>(problem.group)]++;
        if (request.order == GroupOrder::InTurn)
            CheckProblem(request, problem, drawn);
        Require(seen.insert(NameOf(problem.shape, problem.operands)).second || !request.noRepeats,
                "no repeats");
    }
    const std::string panel = PanelText(paper.problems);
    Require(panel == ProblemText(paper.problems) + "\r\n" + AnswerText(paper.problems),
            "panel text");
    Require(std::count(panel.begin(), panel.end(), '=') == long(paper.problems.size()),
            "one = a problem");
}

} // namespace

void FuzzComposedPaper(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<ProblemShape> every = EveryShape();
    Bytes bytes(data, size);
    const int head = bytes.Next();
    PaperRequest request;
    request.noRepeats = head & 1;
    request.order = head & 2 ? GroupOrder::Shuffled : GroupOrder::InTurn;
    const unsigned alreadyDrawn = static_cast<unsigned>(bytes.Next());
    const int groups = 1 + bytes.Next() % MostGroups;
    for (int g = 0; g < groups; ++g)
        request.groups.push_back(ReadGroup(bytes, every));
    if (head & 4) {
        // Drawn again as first printed: the oracle judges by that edition's rules too.
        request.edition = PaperEdition::First;
        for (ProblemGroup& group : request.groups)
            group.rules.firstEdition = true;
    }

    std::vector<std::size_t> counts;
    for (const ProblemGroup& group : request.groups) {
        counts.push_back(OracleCount(group));
        Require(AcceptableProblemCount(group) == counts.back(), "the count of acceptable problems");
    }
    DefaultRandomSource source;
    for (unsigned i = 0; i < alreadyDrawn; ++i)
        source.NextDraw();
    const PaperOutcome outcome = ComposePaper(request, source);
    const auto due = request.edition == PaperEdition::First
                         ? DueFirstEditionRefusal(request, counts, alreadyDrawn)
                         : DueRefusal(request, counts);
    if (due) {
        Require(std::holds_alternative<GroupRefusal>(outcome) &&
                    std::get<GroupRefusal>(outcome) == *due,
                "the refusal due, with the problems left");
        return;
    }
    Require(std::holds_alternative<ComposedPaper>(outcome), "a paper where nothing is refused");
    const auto& paper = std::get<ComposedPaper>(outcome);
    CheckPaper(request, paper);
    if (request.order == GroupOrder::Shuffled) {
        PaperRequest inTurn = request;
        inTurn.order = GroupOrder::InTurn;
        CheckPaper(inTurn, ComposeFrom(inTurn, alreadyDrawn));
    }
    Require(ComposeFrom(request, alreadyDrawn).problems == paper.problems,
            "the same stream, the same paper");
}
