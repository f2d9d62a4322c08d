/*
 * Spells an answer by its kind, trying each alternative of the variant in turn.
 */
#include "generation/answer.h"

#include "generation/quotient_text.h"

namespace mivora {

std::string SpelledAnswer(const AnswerValue& answer)
{
    if (const auto* whole = std::get_if<WholeAnswer>(&answer))
        return std::to_string(whole->value);
    if (const auto* decimal = std::get_if<DecimalAnswer>(&answer))
        return QuotientText(decimal->value);
    // Only this kind is left, so get cannot throw.
    const auto& quotient = std::get<QuotientAnswer>(answer);
    std::string text = std::to_string(quotient.quotient);
    // 7 and 3 give "7……3"; 7 and 0 give "7".
    if (quotient.remainder != 0)
        text += std::string(RemainderDots) + std::to_string(quotient.remainder);
    return text;
}

} // namespace mivora
