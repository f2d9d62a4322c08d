/*
 * Checks how problems are drawn from a stream of random numbers, in three ways. Scripted draws pin
 * down which pairs are rejected and how many draws are used; a second, plainer statement of the
 * rules is compared with the generator over small parameters; and the predicted draws per problem
 * are held against a measured mean. The second way runs two equal streams side by side, so
 * generator and oracle must take their draws in the same order and number.
 */
#include "generation/operation_rules.h"
#include "tests/generation/scripted_random_source.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace mivora {
namespace {

// The draw that gives `operand` in `range`: the smallest one, on the 2^-24 grid.
double DrawFor(int operand, int range)
{
    // Rounding up matters because rounding down would land in the operand below. For 3 in 100, 3 *
    // 2^24 / 100 is 503316.48: step 503317 scales back to just over 3, step 503316 to just under
    // it. The range must not be 0, and the operand must lie below it for the draw to stay under 1.
    return std::ceil(static_cast<double>(operand) * DrawScale / range) / DrawScale;
}

struct ScriptedCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    Operation operation;
    bool allowNegative;
    GenerationParameters parameters;
    // Two per attempt, left operand first: the rejected pairs, then the accepted one.
    std::vector<double> draws;
    DrawnPair expected;
};

class NextProblemScripted : public testing::TestWithParam<ScriptedCase>
{
};

TEST_P(NextProblemScripted, TakesTwoDrawsAnAttemptAndKeepsOnlyTheAcceptedPair)
{
    const auto& row = GetParam();
    test::ScriptedRandomSource source(row.draws);
    const DrawnPair problem = NextProblem(row.operation, row.parameters, row.allowNegative, source);
    EXPECT_EQ(problem.left, row.expected.left);
    EXPECT_EQ(problem.right, row.expected.right);
    EXPECT_EQ(problem.answer, row.expected.answer);
    // Fails if a pair was accepted too early, which would leave part of the script unread.
    EXPECT_EQ(source.taken(), row.draws.size());
}

// Result limit, operand range, number of problems, in that order.
const GenerationParameters Hundred{100, 100, 1};

// Rejected pairs come before the accepted one. In the first row 0.5 gives 50, already past the
// limit of 10, yet the attempt still uses its second draw. In the multiplication row 0.5 gives 499
// twice; 499 * 499 is 249001, which cut to a signed 16-bit number would be -13143 and wrongly pass
// the limit of 999. The division row has limit 0 and still accepts 7 / 2, since quotients are not
// held to the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, NextProblemScripted,
    testing::Values(
        ScriptedCase{"AdditionFirstDrawTooLarge",
                     Operation::Addition,
                     false,
                     {10, 100, 1},
                     {0.5, DrawFor(3, 100), DrawFor(3, 100), DrawFor(5, 100)},
                     {3, 5, WholeAnswer{8}}},
        ScriptedCase{"AdditionSumTooLarge",
                     Operation::Addition,
                     false,
                     {10, 100, 1},
                     {DrawFor(5, 100), DrawFor(9, 100), DrawFor(2, 100), DrawFor(1, 100)},
                     {2, 1, WholeAnswer{3}}},
        ScriptedCase{"SubtractionKeepsTheDrawOrder",
                     Operation::Subtraction,
                     true,
                     Hundred,
                     {DrawFor(2, 100), DrawFor(7, 100)},
                     {2, 7, WholeAnswer{-5}}},
        ScriptedCase{"SubtractionNegativeAllowedZeroToo",
                     Operation::Subtraction,
                     true,
                     Hundred,
                     {DrawFor(4, 100), DrawFor(4, 100)},
                     {4, 4, WholeAnswer{0}}},
        ScriptedCase{"SubtractionRejectsZeroAndNegative",
                     Operation::Subtraction,
                     false,
                     Hundred,
                     {DrawFor(7, 100), DrawFor(7, 100), 0.0, DrawFor(1, 100), DrawFor(7, 100),
                      DrawFor(2, 100)},
                     {7, 2, WholeAnswer{5}}},
        ScriptedCase{"SubtractionAboveTheLimit",
                     Operation::Subtraction,
                     false,
                     {3, 100, 1},
                     {DrawFor(9, 100), DrawFor(1, 100), DrawFor(4, 100), DrawFor(1, 100)},
                     {4, 1, WholeAnswer{3}}},
        ScriptedCase{"MultiplicationProductPastSixteenBits",
                     Operation::Multiplication,
                     false,
                     {999, 999, 1},
                     {0.5, 0.5, DrawFor(998, 999), 0.0},
                     {998, 0, WholeAnswer{0}}},
        ScriptedCase{"DivisionRejectsZeroOperands",
                     Operation::Division,
                     false,
                     {0, 100, 1},
                     {0.0, 0.5, 0.5, 0.0, DrawFor(7, 100), DrawFor(2, 100)},
                     {7, 2, DecimalAnswer{3.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules as stated, written independently of the code under test.
std::optional<AnswerValue> Oracle(Operation operation, bool allowNegative, int limit, int a, int b)
{
    switch (operation) {
    case Operation::Addition:
        return a + b <= limit ? std::optional<AnswerValue>(WholeAnswer{a + b}) : std::nullopt;
    case Operation::Subtraction:
        // Negatives have no lower bound: with limit 5, 2 - 30 passes when they are allowed. When
        // they are not, a difference of 0 is refused as well.
        if ((a - b > 0 && a - b <= limit) || (a - b <= limit && allowNegative))
            return WholeAnswer{a - b};
        return std::nullopt;
    case Operation::Multiplication:
        return a * b <= limit ? std::optional<AnswerValue>(WholeAnswer{a * b}) : std::nullopt;
    case Operation::Division:
        // The limit plays no part here, and a zero dividend is refused like a zero divisor. The
        // cast comes before the division, so 7 / 2 is 3.5 and not 3.
        return a != 0 && b != 0
                   ? std::optional<AnswerValue>(DecimalAnswer{static_cast<double>(a) / b})
                   : std::nullopt;
    }
    return std::nullopt;
}

// Every operation, both check-box states, operand ranges 0 to 30 and result ranges 0 to 60:
// HasAcceptablePair is true exactly when some pair passes, and where one does, the rules pick
// the same problems from the stream as the plain draw-and-test loop.
TEST(OperationRules, AgreeWithBruteForceOverSmallParameters)
{
    constexpr int ProblemsEach = 3;
    for (const auto operation : {Operation::Addition, Operation::Subtraction,
                                 Operation::Multiplication, Operation::Division}) {
        for (const bool allowNegative : {false, true}) {
            for (int range = 0; range <= 30; ++range) {
                for (int limit = 0; limit <= 60; ++limit) {
                    SCOPED_TRACE(testing::Message()
                                 << static_cast<int>(operation) << " negative " << allowNegative
                                 << " range " << range << " limit " << limit);
                    bool exists = false;
                    // The range is exclusive, so 30 means operands 0 to 29. Range 0 still tries
                    // the pair 0 and 0, just as range 1 does.
                    for (int a = 0; a < std::max(range, 1) && !exists; ++a) {
                        for (int b = 0; b < std::max(range, 1) && !exists; ++b)
                            exists = Oracle(operation, allowNegative, limit, a, b).has_value();
                    }
                    const GenerationParameters parameters{limit, range, ProblemsEach};
                    ASSERT_EQ(HasAcceptablePair(operation, parameters, allowNegative), exists);
                    // Without a passing pair the oracle's drawing loop below would never end.
                    if (!exists)
                        continue;

                    // Both sources must start at the same point of the same stream. They live
                    // across all the problems of one setting, so a draw too many or too few in one
                    // problem also shifts the next.
                    DefaultRandomSource rules;
                    DefaultRandomSource oracle;
                    for (int n = 0; n < ProblemsEach; ++n) {
                        const DrawnPair problem =
                            NextProblem(operation, parameters, allowNegative, rules);
                        std::optional<AnswerValue> expected;
                        std::int16_t a = 0;
                        std::int16_t b = 0;
                        // Both operands are drawn before the pair is tested, left first; stopping
                        // after an unsuitable left one would put the streams out of step.
                        while (!expected) {
                            a = DrawOperand(range, oracle);
                            b = DrawOperand(range, oracle);
                            expected = Oracle(operation, allowNegative, limit, a, b);
                        }
                        ASSERT_EQ(problem.left, a);
                        ASSERT_EQ(problem.right, b);
                        ASSERT_EQ(problem.answer, *expected);
                    }
                }
            }
        }
    }
}

// The expected draws a problem takes agree with the stream itself: the mean over many problems
// drawn lies within a few standard errors of it, for pairs that pass often, rarely, and where
// the operands' shares of the draws are unequal (a range that does not divide 2^24).
TEST(OperationRules, ExpectedDrawsAgreeWithTheStream)
{
    struct Row
    {
        const char* name;
        Operation operation;
        bool allowNegative;
        GenerationParameters parameters;
    };
    // The second row passes only 0 + 0 among 7 * 7 pairs, about 49 attempts or 98 draws a problem.
    // Division with range 3 passes 4 of 9 pairs, about 4.5 draws.
    const Row rows[] = {
        {"addition, most pairs pass", Operation::Addition, false, {100, 100, 0}},
        {"addition, one pair in 49", Operation::Addition, false, {0, 7, 0}},
        {"subtraction without negatives", Operation::Subtraction, false, {5, 13, 0}},
        {"multiplication, small products", Operation::Multiplication, false, {6, 11, 0}},
        {"division", Operation::Division, false, {0, 3, 0}},
    };
    constexpr int Problems = 20000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double expected =
            ExpectedDrawsPerProblem(row.operation, row.parameters, row.allowNegative);
        DefaultRandomSource source;
        for (int n = 0; n < Problems; ++n)
            NextProblem(row.operation, row.parameters, row.allowNegative, source);
        const double mean = static_cast<double>(source.position()) / Problems;
        // Attempts until a pass are geometric: their spread is about their mean.
        const double standardError = expected / std::sqrt(static_cast<double>(Problems));
        // For an expected 98 draws the standard error is 98 / 141.4, about 0.69, so the mean may
        // be off by about 3.5.
        EXPECT_NEAR(mean, expected, 5 * standardError);
    }
    // No difference is both above 0 and at most 0, so no number of draws suffices. This stays out
    // of the table because its loop draws real problems.
    EXPECT_TRUE(std::isinf(
        ExpectedDrawsPerProblem(Operation::Subtraction, {0, 10, 1}, /*allowNegative=*/false)));
}

} // namespace
} // namespace mivora
