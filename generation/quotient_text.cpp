#include "generation/quotient_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace mivora {

std::string QuotientText(double quotient)
{
    constexpr int SignificantDigits = 15;
    // A run never divides by zero, but the function takes any double.
    if (std::isnan(quotient))
        return "nan";
    if (std::isinf(quotient))
        return quotient < 0 ? "-inf" : "inf";

    // Scientific notation yields the rounded digits and the decimal exponent; the plain
    // decimal form is then laid out from them.
    std::array<char, 40> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), quotient,
                                            std::chars_format::scientific, SignificantDigits - 1);
    if (error != std::errc{})
        return {};
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    std::string result;
    if (text.front() == '-') {
        result += '-';
        text.remove_prefix(1);
    }
    const auto exponentAt = text.find('e');
    const int exponent = std::atoi(text.data() + exponentAt + 1);
    std::string digits;
    for (const char c : text.substr(0, exponentAt)) {
        if (c != '.')
            digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const int pointAfter = exponent + 1; // digits before the decimal point
    if (pointAfter <= 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-pointAfter), '0');
        result += digits;
    } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
        result += digits;
        result.append(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
    } else {
        result += digits.substr(0, static_cast<std::size_t>(pointAfter));
        result += '.';
        result += digits.substr(static_cast<std::size_t>(pointAfter));
    }
    return result;
}

} // namespace mivora
