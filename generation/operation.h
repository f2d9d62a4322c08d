#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mivora {

enum class Operation { Addition, Subtraction, Multiplication, Division };

// The teacher's option that chooses among an operation's problems, beside 不出重复的题.
enum class OperationOption { None, Carry, Borrow, DivisionForm };

// When an operation's problems can be written as 竖式.
enum class VerticalWriting {
    Always,
    WithoutNegatives,  // column subtraction takes a smaller number from a larger one
    WithWholeQuotients // long division is worked to a whole quotient and a remainder
};

// What the program knows of an operation, wherever it is needed: every layer reads it here.
struct OperationFacts
{
    Operation operation;
    std::string_view caption;   // its option button: "×"
    std::string_view sign;      // between the operands in the texts and files: "*" for ×
    std::string_view paperSign; // on paper, the sign pupils learn at school: "×"
    std::string_view name;      // "乘法"
    OperationOption option;
    VerticalWriting vertical;
};

// In the order of the enumeration.
inline constexpr std::array<OperationFacts, 4> Operations{{
    {Operation::Addition, "+", "+", "+", "加法", OperationOption::Carry, VerticalWriting::Always},
    {Operation::Subtraction, "-", "-", "-", "减法", OperationOption::Borrow,
     VerticalWriting::WithoutNegatives},
    {Operation::Multiplication, "×", "*", "×", "乘法", OperationOption::None,
     VerticalWriting::Always},
    {Operation::Division, "÷", "÷", "÷", "除法", OperationOption::DivisionForm,
     VerticalWriting::WithWholeQuotients},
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
