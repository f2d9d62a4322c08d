/*
 * Checks how raw draws become operands and that DefaultRandomSource yields one reproducible stream
 * however it is advanced. Scripted draws pin the scaling at its edges, and sources stepped side by
 * side show that resuming at a position or scanning fast leaves the stream where plain drawing
 * would. The window tests tie DrawsGivingOperands back to OperandFromDraw at each edge.
 */
#include "generation/random_source.h"
#include "tests/generation/scripted_random_source.h"

#include <array>
#include <gtest/gtest.h>

namespace mivora {
namespace {

constexpr double Largest = 1.0 - 1.0 / DrawScale; // the largest draw below 1

TEST(DrawOperand, TakesExactlyOneDrawAndScalesItDown)
{
    // With range 100, 0.5 scales to 50 and Largest to just under 100, which is cut to 99. Ranges 1
    // and 0 can only give 0 but still use up a draw each, so the count ends at 5.
    test::ScriptedRandomSource source({0.0, 0.5, Largest, Largest, Largest});
    EXPECT_EQ(DrawOperand(100, source), 0);
    EXPECT_EQ(DrawOperand(100, source), 50);
    EXPECT_EQ(DrawOperand(100, source), 99) << "the range's own value is never drawn";
    EXPECT_EQ(DrawOperand(1, source), 0);
    EXPECT_EQ(DrawOperand(0, source), 0);
    EXPECT_EQ(source.taken(), 5u);
}

TEST(DefaultRandomSource, StartsFromTheSameStateInEveryInstance)
{
    DefaultRandomSource first;
    DefaultRandomSource second;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(first.NextDraw(), second.NextDraw());
}

TEST(DefaultRandomSource, SourceMadeAtAPositionDrawsOnLikeTheOneThatGotThere)
{
    DefaultRandomSource travelled;
    EXPECT_EQ(travelled.position(), 0u);
    for (int i = 0; i < 5; ++i)
        travelled.NextDraw();
    travelled.SkipToFirstDrawIn({0, 1 << 12}); // passes over many attempts at once
    DefaultRandomSource made(travelled.position());
    EXPECT_GT(made.position(), 5u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(made.NextDraw(), travelled.NextDraw());
    // A source made at a position counts on from there, not from zero, so its position can be used
    // to resume again.
    EXPECT_EQ(made.position(), travelled.position());
}

TEST(DefaultRandomSource, DrawsAreUniformAndConsecutiveDrawsIndependent)
{
    // Chi-square over the 10 x 10 cells of consecutive pairs: 99 degrees of freedom, so a
    // sound generator stays far below 160 (p < 0.0001) while a skewed or correlated one
    // does not.
    constexpr int Cells = 10;
    constexpr int Pairs = 1'000'000;
    std::array<int, Cells * Cells> counts{};
    DefaultRandomSource source;
    for (int i = 0; i < Pairs; ++i) {
        // Two separate statements fix which draw comes first; inside one expression the order of
        // the calls could vary.
        const auto a = OperandFromDraw(Cells, source.NextDraw());
        const auto b = OperandFromDraw(Cells, source.NextDraw());
        // The first operand picks the row and the second the column: 3 then 7 is counted in cell
        // 37.
        ++counts[static_cast<std::size_t>(a * Cells + b)];
    }
    // 1,000,000 pairs over 100 cells give 10,000 expected in each.
    const double expected = static_cast<double>(Pairs) / counts.size();
    double chiSquare = 0;
    for (const int count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 160.0);
}

TEST(DefaultRandomSource, FastScanAdvancesTheStreamLikeThePlainLoop)
{
    // From windows that accept every draw, or all but 0, down to one of 100 values in DrawScale,
    // so both immediate hits and long scans occur.
    const std::array windows{DrawWindow{0, DrawScale}, DrawWindow{0, 1 << 10},
                             DrawWindow{DrawScale - 300, DrawScale},
                             DrawWindow{5'000'000, 5'000'100}, DrawWindow{1, DrawScale}};
    DefaultRandomSource fast;
    test::PlainRandomSource plain;
    for (int round = 0; round < 20; ++round) {
        for (const DrawWindow window : windows) {
            ASSERT_EQ(fast.SkipToFirstDrawIn(window), plain.SkipToFirstDrawIn(window));
            // Equal results alone could hide a scan that stopped too early or too late; the next
            // draw shows that both streams stand at the same place.
            ASSERT_EQ(fast.NextDraw(), plain.NextDraw());
        }
    }
}

TEST(DrawsGivingOperands, WindowEdgesMatchTheOperandsTheyGive)
{
    struct Bounds
    {
        int range;
        int min;
        int max;
    };
    for (const auto [range, min, max] :
         {Bounds{100, 0, 0}, Bounds{100, 1, 32767}, Bounds{999, 0, 7}, Bounds{999, 500, 998},
          Bounds{3, 1, 1}, Bounds{7, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << range << " " << min << " " << max);
        // The window includes low and excludes high, so high - 1 is its last draw. The draws just
        // outside are checked only where they exist, since a window may touch 0 or DrawScale.
        const DrawWindow window = DrawsGivingOperands(range, min, max);
        ASSERT_LT(window.low, window.high);
        EXPECT_GE(OperandFromDraw(range, window.low), min);
        EXPECT_LE(OperandFromDraw(range, window.high - 1), max);
        if (window.low > 0) {
            EXPECT_LT(OperandFromDraw(range, window.low - 1), min);
        }
        if (window.high < DrawScale) {
            EXPECT_GT(OperandFromDraw(range, window.high), max);
        }
    }
}

TEST(DrawsGivingOperands, IsEmptyWhenNoDrawGivesSuchAnOperand)
{
    // Ranges 1 and 0 give only operand 0, so a minimum of 1 leaves no draw, while asking for 0
    // itself accepts even the largest.
    EXPECT_FALSE(DrawsGivingOperands(1, 1, 32767).Contains(0));
    EXPECT_FALSE(DrawsGivingOperands(0, 1, 32767).Contains(DrawScale - 1));
    EXPECT_TRUE(DrawsGivingOperands(0, 0, 0).Contains(DrawScale - 1));
}

} // namespace
} // namespace mivora
