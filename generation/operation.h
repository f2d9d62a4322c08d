#pragma once

#include <string_view>

namespace mivora {

enum class Operation { Addition, Subtraction, Multiplication, Division };

// The sign written between the two operands of a problem entry. Multiplication is written
// with an ASCII asterisk although its option button shows "×".
constexpr std::string_view Sign(Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return "+";
    case Operation::Subtraction:
        return "-";
    case Operation::Multiplication:
        return "*";
    case Operation::Division:
        return "÷";
    }
    return {};
}

} // namespace mivora
