/*
 * Checks how ReadParameters turns three typed texts into either GenerationParameters or a
 * ParameterRefusal. The accepted texts are one to three ASCII digits, read as decimal. A refusal
 * carries one reason and the fields it applies to, and the table also settles which reason wins
 * when fields are wrong in different ways.
 */
#include "generation/parameters.h"

#include <gtest/gtest.h>

namespace mivora {
namespace {

using Field = ParameterField;
using Reason = ParameterRefusal::Reason;

TEST(ReadParameters, ReadsTheThreeFieldsInOrder)
{
    // Leading zeros neither change the base nor count as an error: "007" is 7. The largest value
    // three digits can hold is 999.
    const auto reading = ReadParameters("20", "007", "999");
    const auto* parameters = std::get_if<GenerationParameters>(&reading);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->resultLimit, 20);
    EXPECT_EQ(parameters->operandRange, 7);
    EXPECT_EQ(parameters->problemCount, 999);
}

TEST(ReadParameters, AcceptsZero)
{
    const auto reading = ReadParameters("0", "000", "0");
    ASSERT_TRUE(std::holds_alternative<GenerationParameters>(reading));
}

struct RefusalCase
{
    const char* name;
    const char* resultLimit;
    const char* operandRange;
    const char* problemCount;
    Reason reason;
    std::vector<Field> fields;
};

class ReadParametersRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(ReadParametersRefusal, NamesEveryOffendingFieldInFieldOrder)
{
    const auto& row = GetParam();
    const auto reading = ReadParameters(row.resultLimit, row.operandRange, row.problemCount);
    const auto* refusal = std::get_if<ParameterRefusal>(&reading);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->reason, row.reason);
    // Compares order as well as content: result limit, then operand range, then problem count.
    EXPECT_EQ(refusal->fields, row.fields);
}

// Emptiness is judged over all fields first: with "x", "" and "1" only the empty field is named,
// not the malformed one. Spaces are not trimmed. The full-width digit takes three bytes in UTF-8,
// so a length check alone would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadParametersRefusal,
    testing::Values(
        RefusalCase{"AllEmpty",
                    "",
                    "",
                    "",
                    Reason::Empty,
                    {Field::ResultLimit, Field::OperandRange, Field::ProblemCount}},
        RefusalCase{"OnlyCountEmpty", "100", "100", "", Reason::Empty, {Field::ProblemCount}},
        RefusalCase{"FirstAndLastEmpty",
                    "",
                    "5",
                    "",
                    Reason::Empty,
                    {Field::ResultLimit, Field::ProblemCount}},
        RefusalCase{"EmptyWinsOverMalformed", "x", "", "1", Reason::Empty, {Field::OperandRange}},
        RefusalCase{"Letter", "1a", "100", "100", Reason::NotANumber, {Field::ResultLimit}},
        RefusalCase{"FourDigits", "100", "1000", "100", Reason::NotANumber, {Field::OperandRange}},
        RefusalCase{"Negative", "100", "100", "-5", Reason::NotANumber, {Field::ProblemCount}},
        RefusalCase{"Spaces",
                    " 1",
                    "100",
                    "1 ",
                    Reason::NotANumber,
                    {Field::ResultLimit, Field::ProblemCount}},
        RefusalCase{
            "FullWidthDigit", "１", "100", "100", Reason::NotANumber, {Field::ResultLimit}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mivora
