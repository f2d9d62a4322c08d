#include "generation/composed_paper.h"
#include "generation/problem_spelling.h"
#include "tests/generation/reference_paper_rules.h"
#include "tests/generation/scripted_random_source.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace mivora {
namespace {

// A problem as the oracle names it: the place of its shape in the group's list, and a, b, c, d.
using ProblemName = std::tuple<std::size_t, int, int, int, int>;

std::set<ProblemName> OracleProblems(const std::vector<ProblemShape>& shapes,
                                     const GroupRules& rules)
{
    std::set<ProblemName> found;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        for (const auto& [a, b, c, d] : test::ReferenceProblems(shapes[s], rules))
            found.insert({s, a, b, c, d});
    }
    return found;
}

ProblemName NameOf(const Problem& problem, const std::vector<ProblemShape>& shapes)
{
    const auto s = std::find(shapes.begin(), shapes.end(), problem.shape) - shapes.begin();
    const auto [a, b, c, d] = problem.operands;
    return {static_cast<std::size_t>(s), a, b, c, d};
}

// Unwraps a paper that is expected to have been composed. A refusal is recorded as a failure
// without ending the test, and the empty paper returned instead lets the caller's loops and
// comparisons go on without a null pointer.
ComposedPaper PaperOf(const PaperOutcome& outcome)
{
    const auto* paper = std::get_if<ComposedPaper>(&outcome);
    EXPECT_NE(paper, nullptr);
    return paper ? *paper : ComposedPaper{};
}

// Gives the first and the other operands one shared range and leaves every other rule at its
// default. Rows that need separate ranges overwrite one of them afterwards through With.
GroupRules Rules(NumberRange operands, NumberRange result)
{
    GroupRules rules;
    rules.firstOperand = operands;
    rules.otherOperands = operands;
    rules.result = result;
    return rules;
}

// Applies a change to a copy, which keeps shared rules such as Small as they are and lets a table
// row adjust its rules inside one expression.
template <typename Change>
GroupRules With(GroupRules rules, Change change)
{
    change(rules);
    return rules;
}

// Copies a fixed array of shapes into the vector that a group holds, with the length deduced from
// the argument.
template <std::size_t N>
std::vector<ProblemShape> List(const std::array<ProblemShape, N>& shapes)
{
    return {shapes.begin(), shapes.end()};
}

// One row for the comparisons with the oracle: the same shapes and rules go to the enumeration and
// to the group that is drawn.
struct GroupCase
{
    // Also becomes the end of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<ProblemShape> shapes;
    GroupRules rules;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages;
// otherwise it would fall back on dumping the bytes of the struct.
void PrintTo(const GroupCase& row, std::ostream* out)
{
    *out << row.name;
}

class GroupAgainstBruteForce : public testing::TestWithParam<GroupCase>
{
};

// The count is the oracle's; a paper of all of them without repeats holds each acceptable
// problem exactly once with the oracle's answer (so every one is reached and nothing else is
// drawn); one more is refused with the count.
TEST_P(GroupAgainstBruteForce, CountsDrawsEveryProblemAndRefusesExactly)
{
    // Works from the oracle outwards: its size is first compared with the program's count and then
    // used as the number of problems to ask for.
    const GroupCase& row = GetParam();
    const std::set<ProblemName> oracle = OracleProblems(row.shapes, row.rules);
    ProblemGroup group{row.shapes, row.rules, 0, AnswerPlace::Result, {}};
    // Stops the test here on a difference, because the steps below take the oracle's size as the
    // largest number the group can serve.
    ASSERT_EQ(AcceptableProblemCount(group), oracle.size());

    // Asking for exactly as many as exist, with repeats off, leaves the draw no choice but to hand
    // out the whole set. A single unreachable problem would make it impossible.
    group.problemCount = static_cast<int>(oracle.size());
    PaperRequest request{{group}, GroupOrder::InTurn, true};
    DefaultRandomSource source;
    std::set<ProblemName> drawn;
    for (const Problem& problem : PaperOf(ComposePaper(request, source)).problems) {
        // A failed insert means the same shape and operands came twice. Ending the test at the
        // first repeat avoids a long list of failures that follow from it.
        ASSERT_TRUE(drawn.insert(NameOf(problem, row.shapes)).second) << "drawn twice";
        EXPECT_EQ(problem.answer,
                  test::ReferenceAnswer(problem.shape, problem.operands, row.rules).value());
    }
    EXPECT_EQ(drawn, oracle);

    // One problem beyond the set has to be refused. The row with nothing acceptable takes this
    // path too: it first composes a paper of no problems and then asks for one.
    request.groups[0].problemCount = static_cast<int>(oracle.size()) + 1;
    // The refusal holds the group's index, how many problems are still free for it and how many
    // its rules accept. With a single group nothing has been taken before, so the last two are
    // equal.
    EXPECT_EQ(std::get<GroupRefusal>(ComposePaper(request, source)),
              (GroupRefusal{0, oracle.size(), oracle.size()}));
}

// The rules many rows share: operands from 0 to 12 and results from 0 to 30, small enough to
// enumerate by brute force.
const auto Small = Rules({0, 12}, {0, 30});

INSTANTIATE_TEST_SUITE_P(
    Table, GroupAgainstBruteForce,
    testing::Values(
        GroupCase{"AdditionCarrying",
                  {TwoNumbers(Operation::Addition)},
                  With(Rules({0, 20}, {0, 20}), [](auto& r) { r.carry = CarryRule::Always; })},
        GroupCase{"SubtractionNegativeWithoutBorrowing",
                  {TwoNumbers(Operation::Subtraction)},
                  With(Rules({0, 20}, {5, 15}),
                       [](auto& r) {
                           r.allowNegative = true;
                           r.borrow = BorrowRule::Never;
                       })},
        GroupCase{"FourOperationsExactDivision", List(TwoNumberShapes), Small},
        GroupCase{"DivisionWithRemainderNoTrivialFactors",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({1, 9}, {0, 5}),
                       [](auto& r) {
                           r.firstOperand = {0, 40};
                           r.division = DivisionForm::Remainder;
                           r.noTrivialFactors = true;
                       })},
        GroupCase{"DecimalDivisionDistinct", List(MultiplyDivideMixShapes),
                  With(Rules({0, 9}, {0, 20}),
                       [](auto& r) {
                           r.division = DivisionForm::Decimal;
                           r.distinctOperands = true;
                       })},
        GroupCase{"DecimalQuotientWithinTheResultRange", List(MultiplyDivideMixShapes),
                  With(Rules({0, 50}, {2, 10}),
                       [](auto& r) {
                           r.otherOperands = {0, 10};
                           r.division = DivisionForm::Decimal;
                       })},
        GroupCase{"DecimalsOfOnePlace",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({0, 60}, {0, 9}),
                       [](auto& r) {
                           r.otherOperands = {1, 16};
                           r.division = DivisionForm::Decimal;
                           r.decimalPlaces = 1;
                       })},
        GroupCase{"DecimalsAsFirstPrinted",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({0, 30}, {2, 5}),
                       [](auto& r) {
                           r.otherOperands = {1, 9};
                           r.division = DivisionForm::Decimal;
                           r.firstEdition = true;
                       })},
        GroupCase{"MixedWithinTheTables", List(TwoStepShapes),
                  With(Rules({0, 30}, {0, 40}), [](auto& r) { r.withinTables = true; })},
        GroupCase{"RemaindersWithinTheTables",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({0, 12}, {0, 9}),
                       [](auto& r) {
                           r.firstOperand = {0, 99};
                           r.division = DivisionForm::Remainder;
                           r.withinTables = true;
                       })},
        GroupCase{"DividendsOfZeroInBrackets",
                  {BracketShapes[3], BracketShapes[6]},
                  Rules({0, 9}, {0, 20})},
        GroupCase{"WholeTensDistinct", List(ThreeNumberAddSubtractShapes),
                  With(Rules({0, 90}, {0, 200}),
                       [](auto& r) {
                           r.firstWholeTens = r.otherWholeTens = true;
                           r.distinctOperands = true;
                       })},
        GroupCase{"DivisorsWholeTensWithRemainders",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({0, 99}, {0, 60}),
                       [](auto& r) {
                           r.otherWholeTens = true;
                           r.result = {1, 9};
                           r.division = DivisionForm::Remainder;
                       })},
        GroupCase{"EitherOrderOfPlusAndTimesOnly", List(TwoNumberShapes),
                  With(Rules({0, 12}, {0, 100}),
                       [](auto& r) {
                           r.firstOperand = {7, 9};
                           r.eitherOrder = true;
                       })},
        GroupCase{"EitherOrderDistinctCarrying",
                  {TwoNumbers(Operation::Addition), ChainedAdditionShape},
                  With(Rules({0, 20}, {0, 40}),
                       [](auto& r) {
                           r.firstOperand = {2, 9};
                           r.eitherOrder = true;
                           r.distinctOperands = true;
                           r.carry = CarryRule::Always;
                       })},
        GroupCase{"TimesWithoutCarryInTwoAndThreeNumbers",
                  {TwoNumbers(Operation::Multiplication), TwoStepShapes[0], BracketShapes[4]},
                  With(Rules({0, 16}, {0, 40}), [](auto& r) { r.timesWithoutCarry = true; })},
        GroupCase{"TensAndOnesInTwoAndThreeNumbers",
                  {TwoNumbers(Operation::Addition), TwoNumbers(Operation::Subtraction),
                   ThreeNumberAddSubtractShapes[0], ThreeNumberAddSubtractShapes[1]},
                  With(Rules({0, 99}, {0, 99}), [](auto& r) { r.tensAndOnes = true; })},
        GroupCase{"FourNumbersWithBothBrackets", List(FourNumberShapes), Rules({0, 5}, {0, 15})},
        GroupCase{"FourNumbersNegativeNoTrivialFactors", List(FourNumberShapes),
                  With(Rules({0, 5}, {0, 15}),
                       [](auto& r) {
                           r.firstOperand = {2, 9};
                           r.allowNegative = true;
                           r.noTrivialFactors = true;
                       })},
        GroupCase{"FourNumbersNegativeAboveALowResultBorrowing", List(FourNumberShapes),
                  With(Rules({0, 5}, {3, 15}),
                       [](auto& r) {
                           r.allowNegative = true;
                           r.borrow = BorrowRule::Always;
                       })},
        GroupCase{"FourNumbersNegativeWithoutBorrowing", List(FourNumberShapes),
                  With(Rules({0, 6}, {2, 15}),
                       [](auto& r) {
                           r.allowNegative = true;
                           r.borrow = BorrowRule::Never;
                       })},
        GroupCase{"FourNumbersCarryingDistinctAsked", List(FourNumberShapes),
                  With(Rules({0, 9}, {0, 40}),
                       [](auto& r) {
                           r.carry = CarryRule::Always;
                           r.distinctOperands = true;
                           r.firstWholeTens = true;
                           r.firstOperand = {0, 40};
                       })},
        // Past 999, counted by the values of the steps.
        GroupCase{"PastThreeDigitsSumsAndDifferences",
                  {TwoNumbers(Operation::Addition), TwoNumbers(Operation::Subtraction),
                   ThreeNumberAddSubtractShapes[0], BracketShapes[1]},
                  With(Rules({0, 12}, {0, 1100}),
                       [](auto& r) {
                           r.firstOperand = {990, 1010};
                       })},
        GroupCase{
            "PastThreeDigitsProductsAndQuotients",
            {TwoNumbers(Operation::Multiplication), TwoNumbers(Operation::Division),
             ThreeNumbers(Operation::Multiplication, Operation::Division, StepOrder::LeftFirst),
             BracketShapes[2]},
            With(Rules({0, 12}, {0, 9999}),
                 [](auto& r) {
                     r.firstOperand = {1000, 1040};
                 })},
        GroupCase{"PastThreeDigitsCarryingWholeTens",
                  {TwoNumbers(Operation::Addition), ChainedAdditionShape},
                  With(Rules({0, 60}, {0, 2100}),
                       [](auto& r) {
                           r.firstOperand = {1900, 2000};
                           r.otherWholeTens = true;
                           r.carry = CarryRule::Always;
                       })},
        GroupCase{"WholeHundredsAndThousands",
                  {TwoNumbers(Operation::Addition), TwoNumbers(Operation::Subtraction)},
                  With(Rules({0, 2500}, {0, 9999}),
                       [](auto& r) {
                           r.firstWholeHundreds = r.otherWholeHundreds = true;
                           r.firstOperand = {0, 2000};
                       })},
        GroupCase{"OneDigitInTheHeadToThousands",
                  {TwoNumbers(Operation::Multiplication), TwoNumbers(Operation::Division)},
                  With(Rules({0, 9}, {0, 9999}),
                       [](auto& r) {
                           r.firstOperand = {0, 4200};
                           r.firstWholeTens = true;
                           r.oneDigitInTheHead = true;
                       })},
        GroupCase{"OneDigitInTheHeadInTwoSteps",
                  {TwoStepShapes[2], TwoStepShapes[1]},
                  With(Rules({0, 9}, {0, 999}),
                       [](auto& r) {
                           r.firstOperand = {0, 99};
                           r.oneDigitInTheHead = true;
                       })},
        GroupCase{"OneDigitInTheHeadRemainders",
                  {TwoNumbers(Operation::Division)},
                  With(Rules({0, 15}, {1, 9}),
                       [](auto& r) {
                           r.firstOperand = {10, 99};
                           r.division = DivisionForm::Remainder;
                           r.oneDigitInTheHead = true;
                       })},
        GroupCase{"PastThreeDigitsRemaindersAndDistinct",
                  {TwoNumbers(Operation::Division), TwoNumbers(Operation::Subtraction)},
                  With(Rules({2, 9}, {100, 1500}),
                       [](auto& r) {
                           r.firstOperand = {1000, 1040};
                           r.division = DivisionForm::Remainder;
                           r.distinctOperands = true;
                       })},
        GroupCase{"FirstWholeTenAmongThreeNumbers", List(ThreeNumberAddSubtractShapes),
                  With(Rules({0, 60}, {0, 12}), [](auto& r) { r.firstWholeTens = true; })},
        GroupCase{"ChainedAdditionCarryingEachStep",
                  {ChainedAdditionShape},
                  With(Rules({0, 20}, {0, 40}), [](auto& r) { r.carry = CarryRule::Always; })},
        GroupCase{"ChainedSubtractionNegativeBorrowing",
                  {ChainedSubtractionShape},
                  With(Rules({0, 20}, {0, 15}),
                       [](auto& r) {
                           r.allowNegative = true;
                           r.borrow = BorrowRule::Always;
                       })},
        GroupCase{"TwoStepsNoTrivialFactors", List(TwoStepShapes),
                  With(Small, [](auto& r) { r.noTrivialFactors = true; })},
        GroupCase{"BracketsNegativeAboveALowResult", List(BracketShapes),
                  With(Rules({0, 12}, {3, 30}), [](auto& r) { r.allowNegative = true; })},
        GroupCase{"BracketsDistinctWithoutCarrying", List(BracketShapes),
                  With(Small,
                       [](auto& r) {
                           r.distinctOperands = true;
                           r.carry = CarryRule::Never;
                       })},
        GroupCase{"OwnFirstOperandRangeNoBorrowing",
                  {BracketShapes[1], TwoStepShapes[5], ChainedSubtractionShape},
                  With(Rules({0, 6}, {0, 60}),
                       [](auto& r) {
                           r.firstOperand = {10, 30};
                           r.borrow = BorrowRule::Never;
                       })},
        GroupCase{"NoneAcceptable",
                  {TwoNumbers(Operation::Division), TwoStepShapes[2]},
                  Rules({0, 0}, {0, 99})}),
    [](const auto& info) { return std::string(info.param.name); });

// Chi-square of how often each acceptable problem is drawn, over papers from one stream, against
// its shape's share: far beyond what chance gives (six standard deviations) only where some
// problems are favoured.
class UniformDrawing : public testing::TestWithParam<GroupCase>
{
};

TEST_P(UniformDrawing, DrawsEveryProblemEquallyOften)
{
    // Twenty papers of 999 give 19,980 draws, enough to compare the frequency of single problems
    // with what is expected.
    constexpr int Papers = 20;
    constexpr int ProblemsAPaper = 999;
    const GroupCase& row = GetParam();
    const std::set<ProblemName> oracle = OracleProblems(row.shapes, row.rules);
    // Repeats are allowed here, since 999 is far more than the problems available. The addition
    // row, for example, has 22 sums of two numbers and 72 of three, and would be refused without
    // repeats.
    const PaperRequest request{{{row.shapes, row.rules, ProblemsAPaper, AnswerPlace::Result, {}}},
                               GroupOrder::InTurn,
                               false};
    // Counts the draws of each problem over the whole stream: one source serves all the papers, so
    // every paper continues where the one before it stopped.
    std::map<ProblemName, int> seen;
    DefaultRandomSource source;
    for (int paper = 0; paper < Papers; ++paper) {
        for (const Problem& problem : PaperOf(ComposePaper(request, source)).problems)
            ++seen[NameOf(problem, row.shapes)];
    }
    // Shares of equal weight go round the shapes, the first listed first.
    const auto shapes = row.shapes.size();
    // Number of acceptable problems in each shape. A shape's share is spread over these, so a
    // problem of a small shape is expected more often than one of a large shape.
    std::map<std::size_t, double> ofShape;
    for (const ProblemName& problem : oracle)
        ++ofShape[std::get<0>(problem)];
    double chiSquare = 0;
    for (const ProblemName& problem : oracle) {
        const std::size_t shape = std::get<0>(problem);
        // The remainder of the division goes to the shapes listed first, one each. With two
        // shapes, 999 splits into 499 with 1 over, so the shares are 500 and 499.
        const auto share = double(ProblemsAPaper / shapes + (shape < ProblemsAPaper % shapes));
        // In the addition row a sum of two numbers is expected 20 × 500 / 22 ≈ 454.5 times, and a
        // sum of three 20 × 499 / 72 ≈ 138.6 times.
        const double expected = Papers * share / ofShape[shape];
        // Indexing the map adds a zero entry for a problem that was not drawn. It then counts
        // fully against the result, and the size check after the loop relies on these entries.
        const double off = seen[problem] - expected;
        chiSquare += off * off / expected;
    }
    // After the loop every problem of the oracle has an entry, so a larger size can only come from
    // a drawn problem that the oracle lacks. Checked before the loop, a problem not yet drawn
    // could hide such an extra one.
    ASSERT_EQ(seen.size(), oracle.size()) << "a problem outside the oracle's";
    // Chi-square with k degrees of freedom has mean k and standard deviation √(2k). For the 94
    // problems of the addition row, k is 93 and the bound is 93 + 6 × √186 ≈ 174.8.
    const double degrees = double(oracle.size() - 1);
    EXPECT_LT(chiSquare, degrees + 6 * std::sqrt(2 * degrees)) << oracle.size() << " problems";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UniformDrawing,
    testing::Values(GroupCase{"TwoShapesOfDifferentSizes",
                              {TwoNumbers(Operation::Addition), ChainedAdditionShape},
                              Rules({0, 4}, {0, 6})},
                    GroupCase{
                        "BracketsDistinct", List(BracketShapes),
                        With(Rules({0, 6}, {0, 20}), [](auto& r) { r.distinctOperands = true; })},
                    GroupCase{"FourNumbersSquareBrackets",
                              {FourNumberShapes[0], FourNumberShapes[8], FourNumberShapes[14]},
                              Rules({0, 4}, {0, 12})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawBelow, DrawsAgainWhereFortyEightBitsWouldFavourTheLowNumbers)
{
    // 2^48 leaves 1 over 3: the largest 48-bit value is drawn again.
    const double last = double(DrawScale - 1) / DrawScale;
    // Two draws make up one 48-bit value. The first pair gives the largest value, which is
    // rejected; the second pair, 0 and 5, gives a value that leaves 2 over 3. Hence the result 2
    // after four draws, and a wrong count of draws would shift everything drawn later from the
    // same stream.
    test::ScriptedRandomSource source({last, last, 0, 5.0 / DrawScale});
    EXPECT_EQ(DrawBelow(3, source), 2u);
    EXPECT_EQ(source.taken(), 4u);
}

// Builds a group without weights, which gives its shapes equal shares. Results are asked for
// unless another answer place is passed.
ProblemGroup Group(std::vector<ProblemShape> shapes, const GroupRules& rules, int count,
                   AnswerPlace place = AnswerPlace::Result)
{
    return {std::move(shapes), rules, count, place, {}};
}

TEST(ComposedPaper, RefusesWhatEarlierGroupsLeaveTooFewOfWithoutRepeats)
{
    // The first group takes all 9 sums of 0–2; they are among the second group's 16 of 0–3.
    const auto first = Group({TwoNumbers(Operation::Addition)}, Rules({0, 2}, {0, 9}), 9);
    // Of the 16 sums the first group uses up 9, so 7 are left. Asking for 8 is one too many,
    // although the group alone could serve them.
    const auto second = Group({TwoNumbers(Operation::Addition)}, Rules({0, 3}, {0, 9}), 8);
    DefaultRandomSource source;
    // The refusal names the second group by its index 1, then the 7 problems still free and the 16
    // its rules accept.
    EXPECT_EQ(
        std::get<GroupRefusal>(ComposePaper({{first, second}, GroupOrder::InTurn, true}, source)),
        (GroupRefusal{1, 7, 16}));

    auto fits = second;
    fits.problemCount = 7;
    std::set<ProblemName> drawn;
    for (const Problem& problem :
         PaperOf(ComposePaper({{first, fits}, GroupOrder::InTurn, true}, source)).problems)
        drawn.insert(NameOf(problem, {TwoNumbers(Operation::Addition)}));
    // The two groups together ask for 9 + 7 = 16 problems, so finding all 16 in the set also
    // proves that none was shared between them.
    EXPECT_EQ(drawn, OracleProblems({TwoNumbers(Operation::Addition)}, Rules({0, 3}, {0, 9})));

    // With repeats allowed, only a group without any acceptable problem is refused; no
    // problems need none.
    const auto none = Group({TwoNumbers(Operation::Division)}, Rules({0, 0}, {0, 9}), 1);
    // The pair refused above is accepted once repeats are allowed, because what an earlier group
    // has drawn then no longer counts as taken.
    EXPECT_TRUE(std::holds_alternative<ComposedPaper>(
        ComposePaper({{first, second}, GroupOrder::InTurn, false}, source)));
    EXPECT_EQ(
        std::get<GroupRefusal>(ComposePaper({{first, none}, GroupOrder::InTurn, false}, source)),
        (GroupRefusal{1, 0, 0}));
    // A group without shapes is valid as long as it asks for nothing, and gives a paper without
    // problems.
    EXPECT_TRUE(PaperOf(ComposePaper({{Group({}, Small, 0)}, GroupOrder::InTurn, true}, source))
                    .problems.empty());
}

TEST(ComposedPaper, ShuffledHoldsTheSameProblemsAsInTurnAndTheSameStreamTheSamePaper)
{
    // The third group asks for no problems and is there to show that an empty group keeps its
    // index: the paper goes from group 1 straight to group 3. The other groups add up to 12 + 9 +
    // 5 = 26.
    const PaperRequest inTurn{{Group(List(TwoNumberShapes), Small, 12, AnswerPlace::Half),
                               Group(List(TwoStepShapes), Small, 9, AnswerPlace::FillIn),
                               Group(List(BracketShapes), Small, 0),
                               Group({ChainedAdditionShape}, Small, 5)},
                              GroupOrder::InTurn,
                              true};
    PaperRequest shuffled = inTurn;
    shuffled.order = GroupOrder::Shuffled;
    // Three sources at the same starting position: one for the paper in turn and two for the
    // shuffled paper, which has to come out the same both times.
    DefaultRandomSource first;
    DefaultRandomSource second;
    DefaultRandomSource third;
    auto plain = PaperOf(ComposePaper(inTurn, first)).problems;
    auto mixed = PaperOf(ComposePaper(shuffled, second)).problems;
    EXPECT_EQ(PaperOf(ComposePaper(shuffled, third)).problems, mixed);
    ASSERT_EQ(plain.size(), 26u);
    EXPECT_NE(mixed, plain);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Numbers follow the place on the page and not the order of drawing, so both papers count
        // from 1 upwards.
        EXPECT_EQ(plain[i].number, int(i) + 1);
        EXPECT_EQ(mixed[i].number, int(i) + 1);
        EXPECT_EQ(plain[i].group, i < 12 ? 0 : i < 21 ? 1 : 3);
        // The numbers are cleared because shuffling gives a problem a new one. What is left,
        // including answer and blank, must be the same in both papers.
        mixed[i].number = plain[i].number = 0;
    }
    // Orders by group, operands and shape only. Without repeats no two problems of a paper agree
    // in all of these, so the sorted order is unique, and the comparison that follows still checks
    // answers and blanks.
    const auto byDraw = [](const Problem& x, const Problem& y) {
        return std::tie(x.group, x.operands, x.shape.steps, x.shape.operations, x.shape.turns) <
               std::tie(y.group, y.operands, y.shape.steps, y.shape.operations, y.shape.turns);
    };
    std::sort(plain.begin(), plain.end(), byDraw);
    std::sort(mixed.begin(), mixed.end(), byDraw);
    EXPECT_EQ(mixed, plain);
}

// Every blank is one the rest of the problem determines, and each place it may take is drawn
// about equally often: whole tens of a+b+c leave any of the four out.
TEST(ComposedPaper, FillInLeavesOutANumberTheRestDeterminesAtAFairPlace)
{
    std::vector<ProblemShape> every = List(TwoNumberShapes);
    for (const auto& list : {List(TwoStepShapes), List(BracketShapes)})
        every.insert(every.end(), list.begin(), list.end());
    every.push_back(ChainedSubtractionShape);
    const auto rules = With(Rules({0, 9}, {0, 60}), [](auto& r) {
        r.division = DivisionForm::Remainder;
        r.allowNegative = true;
    });
    const auto tens = With(Rules({10, 90}, {0, 270}),
                           [](auto& r) { r.firstWholeTens = r.otherWholeTens = true; });
    constexpr int Tens = 800;
    DefaultRandomSource source;
    const auto paper =
        PaperOf(ComposePaper({{Group(every, rules, 999 - Tens, AnswerPlace::FillIn),
                               Group({ChainedAdditionShape}, tens, Tens, AnswerPlace::Half)},
                              GroupOrder::InTurn,
                              false},
                             source));
    std::map<BlankSlot, int> places;
    for (const Problem& problem : paper.problems) {
        if (problem.group == 1) {
            EXPECT_EQ(problem.blank.has_value(), (problem.number - (999 - Tens)) % 2 == 0);
            if (problem.blank)
                ++places[*problem.blank];
            continue;
        }
        ASSERT_TRUE(problem.blank.has_value());
        if (*problem.blank == BlankSlot::Result) {
            EXPECT_EQ(SoughtAnswer(problem), problem.answer);
            continue;
        }
        const auto place = std::size_t(*problem.blank);
        EXPECT_EQ(test::FittingNumbers(problem, place), 1) << SpelledExpression(problem, FileSigns);
        EXPECT_EQ(SoughtAnswer(problem), AnswerValue(WholeAnswer{problem.operands[place]}));
    }
    ASSERT_EQ(places.size(), 4u);
    for (const auto& [place, count] : places) {
        // A quarter of 400, within six standard deviations.
        EXPECT_NEAR(count, Tens / 2 / 4, 6 * std::sqrt(Tens / 2 * 0.25 * 0.75)) << int(place);
    }
}

// Each shape gives its share of the group, equal unless weighted, drawn anew each paper; where
// a shape has fewer problems than its share and repeats are not wanted, the others give more.
TEST(ComposedPaper, ShapesGiveTheirShares)
{
    struct Row
    {
        const char* name;
        ProblemGroup group;
        bool noRepeats;
        std::vector<int> expected; // by listed shape
    };
    // 6 problems of a−b at 0–2 (no negative results), more of each of the others.
    const auto few = Rules({0, 2}, {0, 2});
    const std::vector<ProblemShape> mixed = {TwoNumbers(Operation::Subtraction),
                                             ChainedAdditionShape, BracketShapes[0]};
    ProblemGroup weighted = Group(mixed, Rules({0, 9}, {0, 99}), 20);
    weighted.weights = {1, 2, 1};
    const std::vector<Row> rows = {
        {"EqualSharesTheFirstListedFirst",
         Group(mixed, Rules({0, 9}, {0, 99}), 20),
         true,
         {7, 7, 6}},
        {"Weighted", weighted, false, {5, 10, 5}},
        {"ASmallShapeGivesAllItHas", Group(mixed, few, 20), true, {6, 7, 7}},
        {"WithRepeatsASmallShapeGivesItsShare", Group(mixed, few, 20), false, {7, 7, 6}},
    };
    for (const Row& row : rows) {
        DefaultRandomSource source;
        std::vector<int> seen(row.group.shapes.size());
        const auto paper =
            PaperOf(ComposePaper({{row.group}, GroupOrder::InTurn, row.noRepeats}, source));
        for (const Problem& problem : paper.problems)
            ++seen[std::size_t(std::ranges::find(row.group.shapes, problem.shape) -
                               row.group.shapes.begin())];
        EXPECT_EQ(seen, row.expected) << row.name;
    }
}

// 三类各占一份: 同级, 先乘除后加减 and brackets give 7, 7 and 6 of 20 over their 4, 8 and 8
// shapes, each shape of a kind its share of the kind's. Without repeats the first listed come
// first, at every place in the stream; with repeats which kind and shapes come first is drawn,
// so that across papers every shape is asked.
TEST(ComposedPaper, KindsOfWorkingGiveEqualShares)
{
    ProblemGroup group = Group(List(MixedOperationShapes), Rules({1, 9}, {0, 100}), 20);
    group.kindsInEqualShares = true;
    std::set<std::size_t> shapesAsked;
    for (const bool noRepeats : {true, false}) {
        for (std::uint64_t position = 0; position < 40; ++position) {
            DefaultRandomSource source(position * 1000);
            const auto paper =
                PaperOf(ComposePaper({{group}, GroupOrder::InTurn, noRepeats}, source));
            std::array<int, WorkingKindCount> kinds{};
            std::vector<int> shapes(MixedOperationShapes.size());
            for (const Problem& problem : paper.problems) {
                ++kinds[std::size_t(WorkingKindOf(problem.shape))];
                const auto shape =
                    std::size_t(std::ranges::find(MixedOperationShapes, problem.shape) -
                                MixedOperationShapes.begin());
                ++shapes[shape];
                shapesAsked.insert(shape);
            }
            SCOPED_TRACE(testing::Message() << "no repeats " << noRepeats << " at " << position);
            if (noRepeats) {
                EXPECT_EQ(kinds, (std::array<int, WorkingKindCount>{7, 7, 6}));
                // Of each kind, the first listed: 2 2 2 1 | 1×7 0 | 1×6 0 0.
                EXPECT_EQ(shapes, (std::vector<int>{2, 2, 2, 1, 1, 1, 1, 1, 1, 1,
                                                    1, 0, 1, 1, 1, 1, 1, 1, 0, 0}));
                continue;
            }
            std::array<int, WorkingKindCount> sorted = kinds;
            std::ranges::sort(sorted);
            EXPECT_EQ(sorted, (std::array<int, WorkingKindCount>{6, 7, 7}));
            for (std::size_t shape = 0; shape < shapes.size(); ++shape)
                EXPECT_LE(shapes[shape], shape < 4 ? 2 : 1) << shape;
        }
    }
    EXPECT_EQ(shapesAsked.size(), MixedOperationShapes.size());
}

// Whether a paper is refused, and what it names, is decided by the requests alone: the same at
// every place in the stream.
TEST(ComposedPaper, RefusalsDoNotDependOnTheDraw)
{
    const auto tenOrLess = Rules({0, 10}, {0, 10}); // 66 sums and 66 differences
    const auto carrying =
        With(Rules({2, 9}, {11, 18}), [](auto& r) { r.carry = CarryRule::Always; });
    const ProblemShape plus = TwoNumbers(Operation::Addition);
    struct Row
    {
        const char* name;
        std::vector<ProblemGroup> groups;
        GroupRefusal expected;
    };
    const std::vector<Row> rows = {
        {"SumsTheFirstGroupSharesTakeFromTheSecond",
         {Group(List(AddSubtractMixShapes), tenOrLess, 20), Group({plus}, tenOrLess, 60)},
         {1, 56, 66}},
        {"TheFirstGroupThatCannotBeServed",
         {Group({plus}, carrying, 20), Group({plus}, carrying, 20), Group({plus}, carrying, 50)},
         {1, 16, 36}},
        {"AllTakenBeforeIsNotNoneAcceptable",
         {Group({plus}, carrying, 36), Group({plus}, carrying, 1)},
         {1, 0, 36}},
    };
    for (const Row& row : rows) {
        for (const std::uint64_t position : {0u, 1u, 99u, 4242u, 123457u}) {
            DefaultRandomSource source(position);
            const PaperOutcome outcome =
                ComposePaper({row.groups, GroupOrder::InTurn, true}, source);
            ASSERT_TRUE(std::holds_alternative<GroupRefusal>(outcome)) << row.name << position;
            EXPECT_EQ(std::get<GroupRefusal>(outcome), row.expected) << row.name << position;
        }
    }
}

// Where groups share problems, those that fit are drawn so that every group keeps enough: the
// second group's 16 sums are those the first did not take, whatever it drew.
TEST(ComposedPaper, DrawsSoThatEveryGroupKeepsEnough)
{
    const auto carrying =
        With(Rules({2, 9}, {11, 18}), [](auto& r) { r.carry = CarryRule::Always; });
    const auto nines = With(carrying, [](auto& r) { r.firstOperand = {9, 9}; }); // 8 of them
    const ProblemShape plus = TwoNumbers(Operation::Addition);
    for (const std::uint64_t position : {0u, 7u, 4242u}) {
        DefaultRandomSource source(position);
        const auto paper = PaperOf(ComposePaper(
            {{Group({plus}, carrying, 28), Group({plus}, nines, 8)}, GroupOrder::InTurn, true},
            source));
        std::set<Operands> seen;
        for (const Problem& problem : paper.problems) {
            EXPECT_TRUE(seen.insert(problem.operands).second);
            EXPECT_TRUE(problem.group == 0 || problem.operands[0] == 9);
        }
        EXPECT_EQ(seen.size(), 36u);
    }
}

// Papers as the first edition drew them, text for text: a page printed then is drawn again
// from its code exactly as it was printed, whatever the program draws now.
struct FirstEditionCase
{
    const char* name;
    PaperRequest request;
    // Where the random stream starts. Together with the request it determines the whole paper.
    std::uint64_t streamPosition;
    const char* panel; // the problems and answers, one line each, as the panel shows them
};

void PrintTo(const FirstEditionCase& row, std::ostream* out)
{
    *out << row.name;
}

class FirstEdition : public testing::TestWithParam<FirstEditionCase>
{
};

// Compares problems and answers as one text, so a change in the number or order of draws shows
// from the first problem it touches. The bar stands for a line break: two of them end a row of
// five, and one more joins the problems to the answers.
TEST_P(FirstEdition, DrawsThePaperAsItWasPrinted)
{
    const FirstEditionCase& row = GetParam();
    DefaultRandomSource source(row.streamPosition);
    const ComposedPaper paper = PaperOf(ComposePaper(row.request, source));
    EXPECT_EQ(PanelText(paper.problems, "|"), row.panel);
}

// Builds a request that is drawn by the first edition's rules. The edition is set apart from the
// other members, so requests built elsewhere in these tests keep the default one.
PaperRequest FirstEditionOf(std::vector<ProblemGroup> groups, GroupOrder order, bool noRepeats)
{
    PaperRequest request{std::move(groups), order, noRepeats};
    request.edition = PaperEdition::First;
    return request;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FirstEdition, testing::Values(
    FirstEditionCase{"FourOperationsHalfFillInWithoutRepeats",
                     FirstEditionOf({Group(List(TwoNumberShapes), Small, 12, AnswerPlace::Half)},
                                    GroupOrder::InTurn, true),
                     0,
                     "1：2+7=     2：(    )-6=0     3：5-5=     4：1*(    )=12     5：2+10=     ||6：(    )+5=12     7：3*2=     8：(    )+9=12     9：12÷12=     10：(    )*2=20     ||11：8-6=     12：7-4=(    )     |1：(9)    2：(6)    3：(0)    4：(12)    5：(12)    ||6：(7)    7：(6)    8：(3)    9：(1)    10：(10)    ||11：(2)    12：(3)    "},
    FirstEditionCase{"TwoStepsBracketsAndChainsShuffled",
                     FirstEditionOf({Group(List(TwoStepShapes), Small, 6, AnswerPlace::FillIn),
                                     Group(List(BracketShapes), Small, 6),
                                     Group({ChainedAdditionShape}, Small, 3, AnswerPlace::FillIn)},
                                    GroupOrder::Shuffled, false),
                     777,
                     "1：6+9+(    )=18     2：10+1*(    )=13     3：5*2-(    )=7     4：2+(    )+5=17     5：10*1+0=(    )     ||6：(    )÷1+0=7     7：(8+12)*1=     8：(9-9)*12=     9：5+4÷(    )=9     10：8+7+12=(    )     ||11：6÷(2-1)=     12：5*(11-11)=     13：4+7÷(    )=5     14：0*(1+12)=     15：(7-7)*11=     |||1：(3)    2：(3)    3：(3)    4：(10)    5：(10)    ||6：(7)    7：(20)    8：(0)    9：(1)    10：(27)    ||11：(6)    12：(0)    13：(7)    14：(0)    15：(0)    ||"},
    FirstEditionCase{"DivisionWithDividendsFromZeroAndRemainders",
                     FirstEditionOf({Group({TwoNumbers(Operation::Division)}, Small, 5, AnswerPlace::FillIn),
                                     Group({TwoNumbers(Operation::Division)},
                                           With(Rules({0, 9}, {0, 60}), [](auto& r) {
                                               // Widens only the dividend, while the divisors stay
                                               // at 0–9. The recorded paper shows the effect in
                                               // 41÷2, answered as 20……1.
                                               r.firstOperand = {0, 60};
                                               r.division = DivisionForm::Remainder;
                                           }), 5)},
                                    GroupOrder::InTurn, false),
                     4242,
                     "1：(    )÷3=3     2：(    )÷6=2     3：(    )÷1=11     4：8÷(    )=4     5：(    )÷3=1     ||6：41÷2=     7：14÷6=     8：26÷5=     9：43÷2=     10：39÷5=     |||1：(9)    2：(12)    3：(11)    4：(2)    5：(3)    ||6：(20……1)    7：(2……2)    8：(5……1)    9：(21……1)    10：(7……4)    ||"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct SpellingCase
{
    const char* name;
    Problem problem;
    const char* onPaper; // with the paper's signs
    // The numbered entry with its trailing spaces. It writes an asterisk where the paper has ×,
    // but keeps ÷.
    const char* entry;
    const char* answer;
};

void PrintTo(const SpellingCase& row, std::ostream* out)
{
    *out << row.name;
}

class PaperSpelling : public testing::TestWithParam<SpellingCase>
{
};

TEST_P(PaperSpelling, WritesTheEntriesExactly)
{
    const SpellingCase& row = GetParam();
    EXPECT_EQ(SpelledExpression(row.problem, PaperSigns), row.onPaper);
    // A paper of this problem alone. Row breaks follow the problem's own number and not its place
    // in the list, which is why the row numbered 5 ends with a break although nothing stands
    // before it.
    const ComposedPaper paper{{}, {row.problem}};
    EXPECT_EQ(ProblemText(paper.problems), row.entry);
    EXPECT_EQ(AnswerText(paper.problems), row.answer);
    EXPECT_EQ(PanelText(paper.problems), std::string(row.entry) + "\r\n" + row.answer);
}

// Puts a problem together from given parts, with group 0. The answer is taken as passed and not
// worked out, so these rows test only the spelling.
Problem Numbered(int number, const ProblemShape& shape, Operands operands,
                 const AnswerValue& answer, std::optional<BlankSlot> blank = {})
{
    return {number, 0, shape, operands, answer, blank};
}

// The rows' shapes: a+b−c, (a+b)÷c, a×(b−c), a+b×c, a÷b−c, and two numbers.
constexpr ProblemShape AddSubtract = ThreeNumberAddSubtractShapes[0];
// The shapes are picked by their place in the program's lists, so reordering a list changes what
// these names stand for and breaks the expected texts.
constexpr ProblemShape SumDivided = BracketShapes[2];
constexpr ProblemShape TimesDifference = BracketShapes[5];
constexpr ProblemShape PlusProduct = TwoStepShapes[4];
constexpr ProblemShape QuotientMinus = TwoStepShapes[3];
constexpr ProblemShape Plus = TwoNumberShapes[0];
constexpr ProblemShape Divided = TwoNumberShapes[3];

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PaperSpelling, testing::Values(
    SpellingCase{"AddThenSubtract", Numbered(1, AddSubtract, {8, 5, 6}, WholeAnswer{7}),
                 "8+5-6=", "1：8+5-6=     ", "1：(7)    "},
    SpellingCase{"BracketedSum", Numbered(2, SumDivided, {25, 15, 8}, WholeAnswer{5}),
                 "(25+15)÷8=", "2：(25+15)÷8=     ", "2：(5)    "},
    SpellingCase{"BracketedDifference", Numbered(3, TimesDifference, {6, 9, 4}, WholeAnswer{30}),
                 "6×(9-4)=", "3：6*(9-4)=     ", "3：(30)    "},
    SpellingCase{"ProductFirstResultLeftOut",
                 Numbered(4, PlusProduct, {2, 3, 4}, WholeAnswer{14}, BlankSlot::Result),
                 "2+3×4=(    )", "4：2+3*4=(    )     ", "4：(14)    "},
    SpellingCase{"SecondLeftOut",
                 Numbered(3, Plus, {3, 4, 0}, WholeAnswer{7}, BlankSlot::SecondOperand),
                 "3+(    )=7", "3：3+(    )=7     ", "3：(4)    "},
    SpellingCase{"ThirdLeftOutAfterAQuotient",
                 Numbered(12, QuotientMinus, {12, 4, 2}, WholeAnswer{1}, BlankSlot::ThirdOperand),
                 "12÷4-(    )=1", "12：12÷4-(    )=1     ", "12：(2)    "},
    SpellingCase{"DivisorLeftOutBesideARemainder",
                 Numbered(7, Divided, {17, 5, 0}, QuotientAnswer{3, 2}, BlankSlot::SecondOperand),
                 "17÷(    )=3……2", "7：17÷(    )=3……2     ", "7：(5)    "},
    SpellingCase{"FifthEndsTheRow", Numbered(5, Divided, {7, 2, 0}, DecimalAnswer{3.5}),
                 "7÷2=", "5：7÷2=     \r\n\r\n", "5：(3.5)    \r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
} // namespace mivora
