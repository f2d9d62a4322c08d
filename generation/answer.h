#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace mivora {

// An answer keeps its kind; it becomes text only where text is wanted (SpelledAnswer).
struct WholeAnswer // +, −, ×: "82", "-4"
{
    int value = 0;
    bool operator==(const WholeAnswer&) const = default;
};

struct DecimalAnswer // ÷ as a decimal: "3.5", "0.333333333333333"
{
    double value = 0;
    bool operator==(const DecimalAnswer&) const = default;
};

struct QuotientAnswer // ÷ in whole numbers: "7", or "7……3" with a remainder
{
    int quotient = 0;
    int remainder = 0;
    bool operator==(const QuotientAnswer&) const = default;
};

using AnswerValue = std::variant<WholeAnswer, DecimalAnswer, QuotientAnswer>;

// Whether the answer is a quotient with a remainder: "7……3".
constexpr bool HasRemainder(const AnswerValue& answer)
{
    const auto* quotient = std::get_if<QuotientAnswer>(&answer);
    return quotient && quotient->remainder != 0;
}

// What stands between a quotient and its remainder.
inline constexpr std::string_view RemainderDots = "……";

// An answer as the sheet writes it: "82", "-4", "3.5", "7……3".
std::string SpelledAnswer(const AnswerValue& answer);

} // namespace mivora
