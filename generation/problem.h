#pragma once

#include "generation/answer.h"
#include "generation/problem_shape.h"

#include <optional>
#include <span>

namespace mivora {

// Which number of a problem a 填空 leaves out: an operand by its place, or the result.
enum class BlankSlot { FirstOperand, SecondOperand, ThirdOperand, FourthOperand, Result };
static_assert(static_cast<int>(BlankSlot::Result) == MostNumbers, "an operand's slot is its place");

// One problem once drawn, of a plain sheet or a composed paper alike: what is spelled, laid out,
// saved and graded.
struct Problem
{
    int number = 0; // from 1, through the sheet or paper
    int group = 0;  // from 0: the paper's group it was drawn for; 0 on a plain sheet
    ProblemShape shape;
    Operands operands{};            // as written
    AnswerValue answer;             // of the problem itself, 填空 or not
    std::optional<BlankSlot> blank; // the number a 填空 leaves out; none for 求结果

    bool operator==(const Problem&) const = default;
};

// Problem `number` of a plain sheet: a `operation` b.
inline Problem TwoNumberProblem(int number, Operation operation, int a, int b, AnswerValue answer)
{
    return {number, 0, TwoNumbers(operation), {a, b, 0}, answer, std::nullopt};
}

// The numbers the problem is written with, from the left.
inline std::span<const int> WrittenOperands(const Problem& problem)
{
    return std::span(problem.operands).first(static_cast<std::size_t>(NumberCount(problem.shape)));
}

// The number in `slot`, one of the problem's operands.
constexpr int OperandIn(const Problem& problem, BlankSlot slot)
{
    return problem.operands[static_cast<std::size_t>(slot)];
}

// What the pupil writes: the number the 填空 leaves out, or the answer where there is none.
AnswerValue SoughtAnswer(const Problem& problem);

} // namespace mivora
