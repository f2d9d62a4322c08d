/*
 * Checks that problem options restrict what is generated and leave the rest of the generation
 * alone. The rules are restated in their plainest form, as column arithmetic and as Acceptable,
 * and the pairs these allow are compared with what GenerateFromFields gives or refuses. The later
 * tests follow the random stream itself: they run separate fresh sources over the same work, which
 * only makes sense because such sources start at the same place, and some compare the next draw to
 * see that both stopped together.
 */
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/problem_options.h"
#include "generation/problem_spelling.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace mivora {
namespace {

// Column by column, as on paper: the digits, the carry (or borrow) from the column before.
bool ReferenceCarries(int a, int b)
{
    bool any = false;
    // Four columns cover operands up to 999 with a column to spare. For 47 + 58, 7 + 8 = 15
    // carries 1, then 4 + 5 + 1 = 10 carries again.
    for (int carry = 0, column = 0; column < 4; ++column, a /= 10, b /= 10) {
        carry = (a % 10 + b % 10 + carry) >= 10 ? 1 : 0;
        any = any || carry;
    }
    return any;
}

bool ReferenceBorrows(int a, int b)
{
    // Borrowing is judged on the larger number minus the smaller, so 37 - 52 counts like 52 - 37,
    // where 2 < 7 borrows.
    int larger = std::max(a, b);
    int smaller = std::min(a, b);
    bool any = false;
    for (int borrow = 0, column = 0; column < 4; ++column, larger /= 10, smaller /= 10) {
        // A column that has lent loses one before it is compared: in 142 - 48 the units borrow,
        // which leaves 3 in the tens, and 3 < 4 borrows in turn.
        borrow = (larger % 10 - borrow) < smaller % 10 ? 1 : 0;
        any = any || borrow;
    }
    return any;
}

TEST(CarryAndBorrow, AgreeWithColumnByColumnOnEveryPair)
{
    for (int a = 0; a <= 999; ++a) {
        for (int b = 0; b <= 999; ++b) {
            ASSERT_EQ(Carries(a, b), ReferenceCarries(a, b)) << a << " + " << b;
            ASSERT_EQ(Borrows(a, b), ReferenceBorrows(a, b)) << a << " - " << b;
        }
    }
}

// Whether a problem is acceptable, written from the options' plain meaning.
bool Acceptable(Operation operation, int limit, bool negative, const ProblemOptions& options, int a,
                int b)
{
    switch (operation) {
    case Operation::Addition:
        // One comparison serves both remaining rules: Always asks for a carry to be present, Never
        // for it to be absent.
        return a + b <= limit && (options.carry == CarryRule::Any ||
                                  ReferenceCarries(a, b) == (options.carry == CarryRule::Always));
    case Operation::Subtraction:
        return a - b <= limit && (negative || a - b > 0) &&
               (options.borrow == BorrowRule::Any ||
                ReferenceBorrows(a, b) == (options.borrow == BorrowRule::Always));
    case Operation::Multiplication:
        return a * b <= limit;
    case Operation::Division:
        if (a == 0 || b == 0)
            return false;
        if (options.division == DivisionForm::Decimal)
            return true;
        if (options.division == DivisionForm::Exact)
            return a / b <= limit && a % b == 0;
        // The limit holds for the whole quotient alone. 17 / 5 gives 3 with 2 left over and passes
        // a limit of 3; 3 / 5 is refused because its quotient is 0, and 15 / 5 because nothing is
        // left over.
        return a / b <= limit && a / b >= 1 && a % b != 0;
    }
    return false;
}

struct Case
{
    Operation operation;
    bool negative;
    ProblemOptions options;
};

// Every operation with every option that concerns it, with and without repeats.
std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    // Thirteen cases for each repeat setting: three additions, six subtractions, one
    // multiplication and three divisions. Only subtraction varies the negative flag, since the
    // other branches of Acceptable do not read it.
    for (bool noRepeats : {false, true}) {
        for (auto carry : {CarryRule::Any, CarryRule::Never, CarryRule::Always})
            cases.push_back({Operation::Addition, false, {carry, {}, {}, noRepeats}});
        for (bool negative : {false, true})
            for (auto borrow : {BorrowRule::Any, BorrowRule::Never, BorrowRule::Always})
                cases.push_back({Operation::Subtraction, negative, {{}, borrow, {}, noRepeats}});
        cases.push_back({Operation::Multiplication, false, {{}, {}, {}, noRepeats}});
        for (auto form : {DivisionForm::Decimal, DivisionForm::Exact, DivisionForm::Remainder})
            cases.push_back({Operation::Division, false, {{}, {}, form, noRepeats}});
    }
    return cases;
}

TEST(ProblemOptions, RefuseExactlyWhereTooFewProblemsExist)
{
    for (const Case& c : AllCases()) {
        if (!c.options.concern(c.operation))
            continue;
        for (int range = 0; range <= 12; ++range) {
            for (int limit : {0, 1, 5, 12, 999}) {
                std::size_t available = 0;
                std::size_t plain = 0; // acceptable to the parameters alone
                for (int a = 0; a < std::max(range, 1); ++a) {
                    for (int b = 0; b < std::max(range, 1); ++b) {
                        available += Acceptable(c.operation, limit, c.negative, c.options, a, b);
                        plain += Acceptable(c.operation, limit, c.negative, {}, a, b);
                    }
                }
                const std::string limitText = std::to_string(limit);
                const std::string rangeText = std::to_string(range);
                const auto run = [&](std::size_t count) {
                    const std::string countText = std::to_string(count);
                    DefaultRandomSource source;
                    return mivora::GenerateFromFields(c.operation,
                                                      {limitText, rangeText, countText}, c.negative,
                                                      source, c.options);
                };
                // Without repeats each pair serves once, so the number of pairs is the most a
                // sheet can hold, here no more than 12 * 12 = 144. With repeats a single pair is
                // enough for any count up to 999, the largest three digits allow.
                const std::size_t most = c.options.noRepeats ? available : (available ? 999 : 0);
                SCOPED_TRACE(std::string(FactsOf(c.operation).name) + " range " + rangeText +
                             " limit " + limitText);
                if (most > 0) {
                    EXPECT_TRUE(std::holds_alternative<ExerciseSheet>(run(most)));
                }
                if (plain == 0) {
                    // The parameters are to blame, not the options.
                    EXPECT_TRUE(std::holds_alternative<NoAcceptablePair>(run(1)));
                } else if (most < 999) {
                    // Not tried when most is 999, since 1000 is past the three digits a field
                    // takes. Where the options leave no pair at all, most is 0 and even a single
                    // problem must be refused.
                    const auto refused = run(most + 1);
                    ASSERT_TRUE(std::holds_alternative<TooFewProblems>(refused));
                    EXPECT_EQ(std::get<TooFewProblems>(refused).available, available);
                }
            }
        }
    }
}

TEST(ProblemOptions, EverySheetObeysItsOptions)
{
    for (const Case& c : AllCases()) {
        if (!c.options.concern(c.operation))
            continue;
        DefaultRandomSource source;
        const auto outcome = mivora::GenerateFromFields(c.operation, {"100", "100", "300"},
                                                        c.negative, source, c.options);
        ASSERT_TRUE(std::holds_alternative<ExerciseSheet>(outcome));
        const auto& sheet = std::get<ExerciseSheet>(outcome);
        ASSERT_EQ(sheet.problems.size(), 300u);
        std::set<std::pair<int, int>> seen;
        for (const Problem& problem : sheet.problems) {
            const int a = problem.operands[0];
            const int b = problem.operands[1];
            ASSERT_TRUE(Acceptable(c.operation, 100, c.negative, c.options, a, b))
                << a << ", " << b;
            // The insert stands first so that it runs for every problem. Its second is false when
            // the pair was already on the sheet, which is a failure only where repeats are ruled
            // out.
            ASSERT_TRUE(seen.insert({a, b}).second || !c.options.noRepeats) << a << ", " << b;
            if (c.operation == Operation::Division && c.options.division != DivisionForm::Decimal) {
                const std::string whole = std::to_string(a / b);
                EXPECT_EQ(SpelledAnswer(problem.answer),
                          a % b == 0 ? whole : whole + "……" + std::to_string(a % b));
            }
        }
    }
}

TEST(ProblemOptions, OptionsOfOtherOperationsLeaveThePlainRun)
{
    // noRepeats stays false because it bears on multiplication as well; the other three settings
    // belong to other operations.
    const ProblemOptions others{CarryRule::Never, BorrowRule::Always, DivisionForm::Exact, false};
    DefaultRandomSource plain;
    DefaultRandomSource withOptions;
    const auto expected = std::get<ExerciseSheet>(
        mivora::GenerateFromFields(Operation::Multiplication, {"100", "100", "100"}, false, plain));
    const auto actual = std::get<ExerciseSheet>(mivora::GenerateFromFields(
        Operation::Multiplication, {"100", "100", "100"}, false, withOptions, others));
    EXPECT_EQ(PanelText(actual.problems), PanelText(expected.problems));
    // Equal sheets could hide extra draws at the end; equal next draws show that both runs left
    // the stream at the same place.
    EXPECT_EQ(plain.NextDraw(), withOptions.NextDraw());
}

TEST(ProblemOptions, DrawsUniformlyAndTheSameAfterAFreshStart)
{
    // With carrying, sums up to 10 and operands up to 7, five problems are left: 3 + 7, 4 + 6,
    // 5 + 5, 6 + 4, 7 + 3. Over ten sheets of 999 each comes up about as often as the others.
    const ProblemOptions carries{CarryRule::Always, {}, {}, false};
    std::map<std::pair<int, int>, int> counts;
    for (int sheet = 0; sheet < 10; ++sheet) {
        // Fresh sources give equal streams, so each sheet skips one draw more than the last;
        // otherwise all ten would be the same.
        DefaultRandomSource source;
        for (int skip = 0; skip < sheet; ++skip)
            source.NextDraw();
        const auto outcome = mivora::GenerateFromFields(Operation::Addition, {"10", "8", "999"},
                                                        false, source, carries);
        for (const Problem& problem : std::get<ExerciseSheet>(outcome).problems)
            ++counts[{problem.operands[0], problem.operands[1]}];
    }
    // Ten sheets of 999 shared by five pairs make 1998 each, so this count must hold before the
    // average below means anything. The tolerance lets 1799 to 2197 pass.
    ASSERT_EQ(counts.size(), 5u);
    for (const auto& [pair, count] : counts)
        EXPECT_NEAR(count, 1998, 1998 * 0.1) << pair.first << " + " << pair.second;

    DefaultRandomSource first;
    DefaultRandomSource second;
    EXPECT_EQ(PanelText(std::get<ExerciseSheet>(mivora::GenerateFromFields(Operation::Addition,
                                                                           {"10", "8", "20"}, false,
                                                                           first, carries))
                            .problems),
              PanelText(std::get<ExerciseSheet>(mivora::GenerateFromFields(Operation::Addition,
                                                                           {"10", "8", "20"}, false,
                                                                           second, carries))
                            .problems));
}

// Drawing without repeats leaves the pool as it is and draws what a shuffle of a copy would.
TEST(ProblemOptions, DrawsWithoutRepeatsAsAShuffleOfACopyWould)
{
    std::vector<OperandPair> pairs;
    for (std::int16_t a = 0; a < 40; ++a)
        pairs.push_back({a, static_cast<std::int16_t>(a * 3 % 7)});
    const auto kept = pairs;
    for (int count : {1, 7, 40}) {
        DefaultRandomSource source;
        DefaultRandomSource reference;
        const auto drawn = DrawPairs(pairs, count, true, source);
        // The shuffle written out, on a copy: place i takes one of the places not yet taken.
        auto copy = pairs;
        for (std::uint32_t i = 0; i < std::uint32_t(count); ++i) {
            const std::uint32_t left = std::uint32_t(copy.size()) - i;
            // Draws from usable upwards are thrown away to keep the places equally likely. With 40
            // left, 2^24 % 40 is 16, so the top 16 draws go; kept, they would favour the first 16
            // places.
            const std::uint32_t usable = DrawScale - DrawScale % left;
            std::uint32_t draw = reference.NextDraw();
            while (draw >= usable)
                draw = reference.NextDraw();
            // Places before i hold the pairs already taken and stay put, because the offset is
            // added to i: with i = 5 and 35 left, the pick lies in 5 to 39.
            std::swap(copy[i], copy[i + draw % left]);
            ASSERT_EQ(drawn[i].left, copy[i].left) << count << " draws, place " << i;
            ASSERT_EQ(drawn[i].right, copy[i].right) << count << " draws, place " << i;
        }
        EXPECT_EQ(source.NextDraw(), reference.NextDraw());
    }
    EXPECT_TRUE(std::equal(pairs.begin(), pairs.end(), kept.begin(),
                           [](auto x, auto y) { return x.left == y.left && x.right == y.right; }));
}

// A class set draws its sheets from one pool, exactly as the next clicks would.
TEST(ProblemOptions, ClassSetsAreTheNextClicks)
{
    const ProblemOptions options{{}, {}, DivisionForm::Remainder, true};
    // One source serves all four clicks, so each sheet goes on where the last one stopped.
    DefaultRandomSource clicks;
    std::vector<std::string> expected;
    for (int click = 0; click < 4; ++click)
        expected.push_back(PanelText(
            std::get<ExerciseSheet>(
                GenerateFromFields(Operation::Division, {"99", "99", "30"}, false, clicks, options))
                .problems));
    DefaultRandomSource source;
    const auto first = std::get<ExerciseSheet>(
        GenerateFromFields(Operation::Division, {"99", "99", "30"}, false, source, options));
    const ProblemPool pool(first.request);
    std::vector<std::string> set;
    // The source has already given the draws of first, so for the lists to match, the set has to
    // open with that sheet and draw only the three after it.
    for (const ExerciseSheet& sheet : MakeClassSet(first, 4, pool, source))
        set.push_back(PanelText(sheet.problems));
    EXPECT_EQ(set, expected);
}

} // namespace
} // namespace mivora
