#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

namespace mivora {

// The parameter fields, in the order they are checked.
enum class ParameterField { ResultLimit, OperandRange, ProblemCount };

// The three numbers of one generation run, each a whole number from 0 to 999.
struct GenerationParameters
{
    int resultLimit = 0;  // largest result of +, - and ×, and of a whole quotient
    int operandRange = 0; // operands are drawn from 0 to operandRange - 1
    int problemCount = 0;

    int valueOf(ParameterField field) const
    {
        return field == ParameterField::ResultLimit    ? resultLimit
               : field == ParameterField::OperandRange ? operandRange
                                                       : problemCount;
    }

    bool operator==(const GenerationParameters&) const = default;
};

// What the program says of a parameter field, wherever it says it.
struct FieldFacts
{
    ParameterField field;
    std::string_view name;        // read aloud, and on paper beside its value: "题数"
    std::string_view caption;     // the label beside the field: "题数："
    std::string_view description; // what a screen reader adds to the name
    std::string_view defaultText; // the field's text at start
};

// In field order.
inline constexpr std::array<FieldFacts, 3> Fields{{
    {ParameterField::ResultLimit, "结果范围", "结果范围",
     "加、减、乘的答案不超过这个数；除法只在只出整除或有余数时看它，商不超过这个数", "100"},
    {ParameterField::OperandRange, "运算范围", "运算范围", "两个数都从0到这个数减1中抽取", "100"},
    {ParameterField::ProblemCount, "题数", "题数：", "0到999的整数", "100"},
}};

constexpr const FieldFacts& FactsOf(ParameterField field)
{
    return Fields[static_cast<std::size_t>(field)];
}

struct ParameterRefusal
{
    enum class Reason {
        Empty,     // the user left a field blank
        NotANumber // the text is not 1 to 3 decimal digits
    };
    Reason reason = Reason::Empty;
    std::vector<ParameterField> fields; // every offending field, in field order
};

using ParameterReading = std::variant<GenerationParameters, ParameterRefusal>;

// Reads the texts of the result-range, operand-range and problem-count fields. Blank fields are
// refused first, so the user hears about every one of them; leading zeros are allowed.
ParameterReading ReadParameters(std::string_view resultLimit, std::string_view operandRange,
                                std::string_view problemCount);

} // namespace mivora
