#pragma once

#include "generation/operation.h"

#include <algorithm>
#include <array>
#include <optional>

namespace mivora {

// Which step of a three-number problem is worked first: (a∘b)∘c or a∘(b∘c).
enum class StepOrder { LeftFirst, RightFirst };

// What a problem looks like before its numbers are chosen: a `first` b, or a `first` b `second` c
// worked in `order`. Two-number shapes leave `second` empty and their order LeftFirst.
struct ProblemShape
{
    Operation first = Operation::Addition;
    std::optional<Operation> second;
    StepOrder order = StepOrder::LeftFirst;

    bool operator==(const ProblemShape&) const = default;
};

// a `operation` b.
constexpr ProblemShape TwoNumbers(Operation operation)
{
    return {operation, std::nullopt, StepOrder::LeftFirst};
}

// × and ÷ are worked before + and −; otherwise left to right.
constexpr bool BindsTighter(Operation operation, Operation other)
{
    const auto tight = [](Operation op) {
        return op == Operation::Multiplication || op == Operation::Division;
    };
    return tight(operation) && !tight(other);
}

// Whether the step worked first is written in brackets: exactly where the order differs from
// the usual order of operations, as in (a+b)×c and a×(b−c), but not a+b×c nor a×b+c.
constexpr bool Bracketed(const ProblemShape& shape)
{
    if (!shape.second)
        return false;
    const bool usuallyRightFirst = BindsTighter(*shape.second, shape.first);
    return usuallyRightFirst != (shape.order == StepOrder::RightFirst);
}

// The shapes each kind of group offers. A group may hold any non-empty set of shapes; these
// are the sets the dialog names.

// One operation, a+b, a−b, a×b, a÷b; 四则混合 ticks all four.
inline constexpr std::array<ProblemShape, 4> TwoNumberShapes{
    TwoNumbers(Operation::Addition), TwoNumbers(Operation::Subtraction),
    TwoNumbers(Operation::Multiplication), TwoNumbers(Operation::Division)};

// 加减混合 and 乘除混合 of two numbers.
inline constexpr std::array<ProblemShape, 2> AddSubtractMixShapes{TwoNumberShapes[0],
                                                                  TwoNumberShapes[1]};
inline constexpr std::array<ProblemShape, 2> MultiplyDivideMixShapes{TwoNumberShapes[2],
                                                                     TwoNumberShapes[3]};

// Three numbers: 连加 a+b+c, 连减 a−b−c, 加减混合 a+b−c and a−b+c.
inline constexpr ProblemShape ChainedAdditionShape =
    ProblemShape{Operation::Addition, Operation::Addition, StepOrder::LeftFirst};
inline constexpr ProblemShape ChainedSubtractionShape =
    ProblemShape{Operation::Subtraction, Operation::Subtraction, StepOrder::LeftFirst};
inline constexpr std::array<ProblemShape, 2> ThreeNumberAddSubtractShapes{
    ProblemShape{Operation::Addition, Operation::Subtraction, StepOrder::LeftFirst},
    ProblemShape{Operation::Subtraction, Operation::Addition, StepOrder::LeftFirst}};

// 两步混合运算: the order of operations without brackets.
inline constexpr std::array<ProblemShape, 8> TwoStepShapes{{
    ProblemShape{Operation::Multiplication, Operation::Addition, StepOrder::LeftFirst},
    ProblemShape{Operation::Multiplication, Operation::Subtraction, StepOrder::LeftFirst},
    ProblemShape{Operation::Division, Operation::Addition, StepOrder::LeftFirst},
    ProblemShape{Operation::Division, Operation::Subtraction, StepOrder::LeftFirst},
    ProblemShape{Operation::Addition, Operation::Multiplication, StepOrder::RightFirst},
    ProblemShape{Operation::Subtraction, Operation::Multiplication, StepOrder::RightFirst},
    ProblemShape{Operation::Addition, Operation::Division, StepOrder::RightFirst},
    ProblemShape{Operation::Subtraction, Operation::Division, StepOrder::RightFirst},
}};

// 带括号: each of the above with its two operations swapped, worked in the same order, so that
// brackets change the order: (a+b)×c for a×b+c, a×(b+c) for a+b×c.
constexpr std::array<ProblemShape, 8> WithOperationsSwapped(std::array<ProblemShape, 8> shapes)
{
    for (ProblemShape& shape : shapes)
        shape = {*shape.second, shape.first, shape.order};
    return shapes;
}
inline constexpr std::array<ProblemShape, 8> BracketShapes = WithOperationsSwapped(TwoStepShapes);

static_assert(std::ranges::none_of(TwoStepShapes, Bracketed) &&
              std::ranges::all_of(BracketShapes, Bracketed));

} // namespace mivora
