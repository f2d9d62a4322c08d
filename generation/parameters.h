#pragma once

#include <string_view>
#include <variant>
#include <vector>

namespace mivora {

// The three numbers of one generation run, each a whole number from 0 to 999.
struct GenerationParameters
{
    int ResultLimit = 0;  // largest result of +, - and ×; division ignores it
    int OperandRange = 0; // operands are drawn from 0 to OperandRange - 1
    int ProblemCount = 0;
};

// The parameter fields, in the order they are checked.
enum class ParameterField { ResultLimit, OperandRange, ProblemCount };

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
