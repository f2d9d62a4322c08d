/*
 * Turns three field texts into numbers or a single refusal. All fields are checked before anything
 * is returned, with the two kinds of fault gathered apart, so a refusal names every field that has
 * its fault.
 */
#include "generation/parameters.h"

#include "generation/limits.h"

#include <algorithm>
#include <array>
#include <optional>

namespace mivora {
namespace {

std::optional<int> ReadWholeNumber(std::string_view text)
{
    // Checking the length first keeps the value small enough for an int. A sign, space or decimal
    // point fails in the loop, while "007" reads as 7.
    if (text.empty() || text.size() > LongestParameter)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

ParameterReading ReadParameters(std::string_view resultLimit, std::string_view operandRange,
                                std::string_view problemCount)
{
    const std::array texts{resultLimit, operandRange, problemCount};
    constexpr std::array fields{ParameterField::ResultLimit, ParameterField::OperandRange,
                                ParameterField::ProblemCount};

    ParameterRefusal empty{ParameterRefusal::Reason::Empty, {}};
    ParameterRefusal malformed{ParameterRefusal::Reason::NotANumber, {}};
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) {
            empty.fields.push_back(fields[i]);
        } else if (const auto value = ReadWholeNumber(texts[i])) {
            values[i] = *value;
        } else {
            malformed.fields.push_back(fields[i]);
        }
    }
    // With one field blank and another holding "1a", only the blank one is reported.
    if (!empty.fields.empty())
        return empty;
    if (!malformed.fields.empty())
        return malformed;
    return GenerationParameters{values[0], values[1], values[2]};
}

} // namespace mivora
