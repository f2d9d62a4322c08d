#pragma once

#include "generation/answer.h"
#include "generation/paper_request.h"

#include <array>
#include <optional>

// Whether a group's rules accept a problem, step by step. Counting and drawing (group_problems.h)
// are built on these same steps, so that they agree with the check of a whole problem.
namespace mivora {

// The largest number on a paper, operand or result; results may reach its negative.
inline constexpr int LargestNumber = 999;

// The value of one step worked in whole numbers: ÷ rounds toward zero.
constexpr int Worked(Operation operation, int left, int right)
{
    switch (operation) {
    case Operation::Addition:
        return left + right;
    case Operation::Subtraction:
        return left - right;
    case Operation::Multiplication:
        return left * right;
    case Operation::Division:
        return left / right;
    }
    return 0;
}

// Whether `value` may be drawn as an operand from `range`.
bool OperandAllowed(int value, NumberRange range, bool wholeTens);

// Whether `value` may be the result of a step: within the result range, or below zero down to
// −high where negatives are allowed.
bool ResultAllowed(int value, const GroupRules& rules);

// The value of `left` `operation` `right` where the rules accept it as a step of a problem:
// its carrying or borrowing, no trivial factor, a whole quotient, and a result allowed.
std::optional<int> AcceptedStep(Operation operation, int left, int right, const GroupRules& rules);

// The answer of the two-number problem a `operation` b where the rules accept its step; a
// division follows the rules' division form.
std::optional<AnswerValue> AcceptedPair(Operation operation, int a, int b, const GroupRules& rules);

// The answer of the problem of `shape` on `operands` (a, b, c; c unused by two-number shapes)
// where the rules accept it: its operands and every step.
std::optional<AnswerValue> AnswerIfAcceptable(const ProblemShape& shape,
                                              const std::array<int, 3>& operands,
                                              const GroupRules& rules);

} // namespace mivora
