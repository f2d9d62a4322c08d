/*
 * Pins the text QuotientText gives for a double: at most fifteen significant digits, no padding
 * zeros after the decimal part, and plain decimal notation with no exponent. Table rows go through
 * one parameterized test that divides each pair as doubles, while a separate test feeds in
 * negative, non-finite and extreme values directly.
 */
#include "generation/quotient_text.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace mivora {
namespace {

struct QuotientCase
{
    // Becomes part of the generated test name, so it must be unique in the table and hold no
    // spaces or punctuation.
    const char* name;
    int dividend;
    int divisor;
    const char* text;
};

class QuotientTextTable : public testing::TestWithParam<QuotientCase>
{
};

TEST_P(QuotientTextTable, FifteenSignificantDigitsInPlainDecimal)
{
    const auto& row = GetParam();
    // Casting before the division keeps the fraction: 7 / 2 on ints would give 3, not 3.5.
    EXPECT_EQ(QuotientText(static_cast<double>(row.dividend) / row.divisor), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuotientTextTable,
    testing::Values(QuotientCase{"Half", 7, 2, "3.5"}, QuotientCase{"Whole", 8, 4, "2"},
                    QuotientCase{"ThreeDecimals", 5, 8, "0.625"},
                    QuotientCase{"RepeatingThrees", 10, 3, "3.33333333333333"},
                    QuotientCase{"RoundedUpLastDigit", 2, 3, "0.666666666666667"},
                    QuotientCase{"BelowOneTenth", 1, 30, "0.0333333333333333"},
                    QuotientCase{"SmallestQuotient", 1, 998, "0.00100200400801603"},
                    QuotientCase{"LargestQuotient", 998, 1, "998"},
                    QuotientCase{"OneTenth", 1, 10, "0.1"},
                    QuotientCase{"TrailingZeroOfWhole", 990, 3, "330"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuotientText, IsDefinedForEveryDouble)
{
    EXPECT_EQ(QuotientText(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(QuotientText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(QuotientText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(QuotientText(-3.5), "-3.5");
    // Places after the fifteenth significant digit are filled with zeros, not with the double's
    // exact binary expansion.
    EXPECT_EQ(QuotientText(1e300), "1" + std::string(300, '0'));
    EXPECT_EQ(QuotientText(std::numeric_limits<double>::denorm_min()),
              "0." + std::string(323, '0') + "494065645841247");
}

} // namespace
} // namespace mivora
