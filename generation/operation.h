#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mivora {

enum class Operation { Addition, Subtraction, Multiplication, Division };

// What the program says of an operation, wherever it says it.
struct OperationFacts
{
    Operation operation;
    std::string_view caption;   // its option button: "×"
    std::string_view sign;      // between the operands in the texts and files: "*" for ×
    std::string_view paperSign; // on paper, the sign pupils learn at school: "×"
    std::string_view name;      // "乘法"
};

// In the order of the enumeration.
inline constexpr std::array<OperationFacts, 4> Operations{{
    {Operation::Addition, "+", "+", "+", "加法"},
    {Operation::Subtraction, "-", "-", "-", "减法"},
    {Operation::Multiplication, "×", "*", "×", "乘法"},
    {Operation::Division, "÷", "÷", "÷", "除法"},
}};

constexpr const OperationFacts& FactsOf(Operation operation)
{
    return Operations[static_cast<std::size_t>(operation)];
}

// The sign written between the two operands of a problem entry. Multiplication is written
// with an ASCII asterisk although its option button shows "×".
constexpr std::string_view Sign(Operation operation)
{
    return FactsOf(operation).sign;
}

} // namespace mivora
