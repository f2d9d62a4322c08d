#pragma once

#include "generation/answer.h"
#include "generation/problem_shape.h"

#include <array>
#include <optional>

namespace mivora {

// Which number of a problem a 填空 leaves out: an operand by its place, or the result.
enum class BlankSlot { FirstOperand, SecondOperand, ThirdOperand, Result };

// One problem once drawn, of a plain sheet or a composed paper alike: what is spelled, laid out,
// saved and graded.
struct Problem
{
    int number = 0; // from 1, through the sheet or paper
    int group = 0;  // from 0: the paper's group it was drawn for; 0 on a plain sheet
    ProblemShape shape;
    std::array<int, 3> operands{};  // a, b, c; c is 0 in two-number shapes
    AnswerValue answer;             // of the problem itself, 填空 or not
    std::optional<BlankSlot> blank; // the number a 填空 leaves out; none for 求结果

    bool operator==(const Problem&) const = default;
};

// Problem `number` of a plain sheet: a `operation` b.
inline Problem TwoNumberProblem(int number, Operation operation, int a, int b, AnswerValue answer)
{
    return {number, 0, TwoNumbers(operation), {a, b, 0}, answer, std::nullopt};
}

// How many numbers the problem is written with: 2 or 3.
constexpr int NumberCount(const ProblemShape& shape)
{
    return shape.second ? 3 : 2;
}

// The number in `slot`, one of the problem's operands.
constexpr int OperandIn(const Problem& problem, BlankSlot slot)
{
    return problem.operands[static_cast<std::size_t>(slot)];
}

// What the pupil writes: the number the 填空 leaves out, or the answer where there is none.
AnswerValue SoughtAnswer(const Problem& problem);

} // namespace mivora
