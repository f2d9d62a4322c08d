#pragma once

#include "generation/operation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace mivora {

// The most numbers a problem is written with, and so the most steps it is worked in.
inline constexpr int MostNumbers = 4;
inline constexpr int MostSteps = MostNumbers - 1;

// A problem's numbers, as written from left to right; those past its shape's are 0.
using Operands = std::array<int, MostNumbers>;

// What a problem looks like before its numbers are chosen: its operations as written from left
// to right (operation i stands between number i and number i + 1) and the turn in which each is
// worked, from 0. Made only by the functions below, which leave every entry past `steps` at its
// default and number the turns one way for each way of working, so that two shapes are equal
// exactly where they are worked alike.
struct ProblemShape
{
    int steps = 1;
    std::array<Operation, MostSteps> operations{};
    std::array<int, MostSteps> turns{};

    bool operator==(const ProblemShape&) const = default;
};

constexpr int NumberCount(const ProblemShape& shape)
{
    return shape.steps + 1;
}

constexpr Operation OperationAt(const ProblemShape& shape, int place)
{
    return shape.operations[static_cast<std::size_t>(place)];
}

// The place of the operation worked in `turn`.
constexpr int PlaceWorkedIn(const ProblemShape& shape, int turn)
{
    int place = 0;
    while (shape.turns[static_cast<std::size_t>(place)] != turn)
        ++place;
    return place;
}

// A step as it is worked: the place of its operation, and what it takes on either side, the
// value of an earlier step (its turn) or, where that is NoStep, the number beside its sign; the
// numbers `from` … `to` are those its value stands for.
inline constexpr int NoStep = -1;
struct WorkedStep
{
    int place = 0;
    int left = NoStep;
    int right = NoStep;
    int from = 0;
    int to = 0;
};

// The shape's steps in the turns they are worked in; the last is the whole problem.
constexpr std::array<WorkedStep, MostSteps> WorkedSteps(const ProblemShape& shape)
{
    std::array<WorkedStep, MostSteps> worked{};
    std::array<int, MostNumbers> latest{}; // of each number, the latest step that took it in
    latest.fill(NoStep);
    for (int turn = 0; turn < shape.steps; ++turn) {
        WorkedStep& step = worked[static_cast<std::size_t>(turn)];
        step.place = PlaceWorkedIn(shape, turn);
        step.left = latest[static_cast<std::size_t>(step.place)];
        step.right = latest[static_cast<std::size_t>(step.place + 1)];
        step.from =
            step.left == NoStep ? step.place : worked[static_cast<std::size_t>(step.left)].from;
        step.to =
            step.right == NoStep ? step.place + 1 : worked[static_cast<std::size_t>(step.right)].to;
        for (int number = step.from; number <= step.to; ++number)
            latest[static_cast<std::size_t>(number)] = turn;
    }
    return worked;
}

// The value of the problem of `shape` on `operands`, each step worked by
// `step(operation, left, right)`, which gives the step's value, or nothing where it refuses the
// step; nothing where any step is refused.
template <typename Step>
constexpr std::optional<int> WorkedValue(const ProblemShape& shape, const Operands& operands,
                                         Step step)
{
    const std::array<WorkedStep, MostSteps> worked = WorkedSteps(shape);
    std::array<int, MostSteps> values{};
    for (int turn = 0; turn < shape.steps; ++turn) {
        const WorkedStep& taken = worked[static_cast<std::size_t>(turn)];
        const auto valueOf = [&](int earlier, int number) {
            return earlier == NoStep ? operands[static_cast<std::size_t>(number)]
                                     : values[static_cast<std::size_t>(earlier)];
        };
        const std::optional<int> value =
            step(OperationAt(shape, taken.place), valueOf(taken.left, taken.place),
                 valueOf(taken.right, taken.place + 1));
        if (!value)
            return std::nullopt;
        values[static_cast<std::size_t>(turn)] = *value;
    }
    return values[static_cast<std::size_t>(shape.steps - 1)];
}

// × and ÷ are worked before + and −; otherwise left to right.
constexpr bool BindsTighter(Operation operation, Operation other)
{
    const auto tight = [](Operation op) {
        return op == Operation::Multiplication || op == Operation::Division;
    };
    return tight(operation) && !tight(other);
}

// How deep the brackets written around each step are, by turn: 0 where it has none, 1 for
// round brackets, 2 for square ones around them. A step is bracketed exactly where it is worked
// before the usual order of operations would work it: below a step that binds tighter, or on the
// right of a step that binds alike, as in (a+b)×c, a×(b−c), a−(b+c), but not a+b×c nor a×b+c.
constexpr std::array<int, MostSteps> BracketDepths(const ProblemShape& shape)
{
    const std::array<WorkedStep, MostSteps> worked = WorkedSteps(shape);
    std::array<int, MostSteps> depths{};
    std::array<int, MostSteps> inside{}; // the deepest brackets within each step's value
    for (int turn = 0; turn < shape.steps; ++turn) {
        const WorkedStep& step = worked[static_cast<std::size_t>(turn)];
        const Operation operation = OperationAt(shape, step.place);
        // A step's own brackets are known once the step that takes its value is.
        for (const auto& [taken, onRight] :
             {std::pair{step.left, false}, std::pair{step.right, true}}) {
            if (taken == NoStep)
                continue;
            const auto index = static_cast<std::size_t>(taken);
            const Operation below = OperationAt(shape, worked[index].place);
            if (BindsTighter(operation, below) || (onRight && !BindsTighter(below, operation)))
                depths[index] = inside[index] + 1;
            inside[static_cast<std::size_t>(turn)] =
                std::max({inside[static_cast<std::size_t>(turn)], inside[index], depths[index]});
        }
    }
    return depths;
}

// Whether any step is written in brackets.
constexpr bool Bracketed(const ProblemShape& shape)
{
    return std::ranges::any_of(BracketDepths(shape), [](int depth) { return depth > 0; });
}

// The three kinds of working that 混合运算 teaches: steps of one level, left to right (同级:
// a+b−c, a×b÷c, and any problem of one step); × and ÷ before + and − (先乘除后加减); brackets
// first (带括号).
enum class WorkingKind { SameLevel, TimesFirst, Brackets };
inline constexpr std::size_t WorkingKindCount = 3;

constexpr WorkingKind WorkingKindOf(const ProblemShape& shape)
{
    if (Bracketed(shape))
        return WorkingKind::Brackets;
    const Operation first = OperationAt(shape, 0);
    for (int place = 1; place < shape.steps; ++place) {
        const Operation other = OperationAt(shape, place);
        if (BindsTighter(first, other) || BindsTighter(other, first))
            return WorkingKind::TimesFirst;
    }
    return WorkingKind::SameLevel;
}

// a `operation` b.
constexpr ProblemShape TwoNumbers(Operation operation)
{
    return {1, {operation}, {0}};
}

// Which step of a three-number problem is worked first: (a∘b)∘c or a∘(b∘c).
enum class StepOrder { LeftFirst, RightFirst };

// a `first` b `second` c, worked in `order`.
constexpr ProblemShape ThreeNumbers(Operation first, Operation second, StepOrder order)
{
    const int rightFirst = order == StepOrder::RightFirst;
    return {2, {first, second}, {rightFirst, 1 - rightFirst}};
}

// Numbers the turns of the steps from `turn` down as pupils work them: the step on the left,
// then the one on the right, then the step that takes both.
constexpr void NumberTurns(const std::array<WorkedStep, MostSteps>& worked, int turn,
                           std::array<int, MostSteps>& turns, int& next)
{
    const WorkedStep& step = worked[static_cast<std::size_t>(turn)];
    for (const int taken : {step.left, step.right}) {
        if (taken != NoStep)
            NumberTurns(worked, taken, turns, next);
    }
    turns[static_cast<std::size_t>(step.place)] = next++;
}

// The shape written with `operations` and worked in `turns` (each of 0 … Steps − 1 once). Of
// two steps that do not wait for each other, as in (a+b)×(c−d), the left one is worked first,
// whatever `turns` says.
template <std::size_t Steps>
constexpr ProblemShape ShapeOf(const std::array<Operation, Steps>& operations,
                               const std::array<int, Steps>& turns)
{
    static_assert(Steps >= 1 && Steps <= MostSteps);
    ProblemShape given{static_cast<int>(Steps), {}, {}};
    std::copy(operations.begin(), operations.end(), given.operations.begin());
    std::copy(turns.begin(), turns.end(), given.turns.begin());
    ProblemShape shape = given;
    int next = 0;
    NumberTurns(WorkedSteps(given), given.steps - 1, shape.turns, next);
    return shape;
}

// The orders three steps may be worked in: the permutations of their turns, numbered in
// lexicographic order ({0, 1, 2} is 0, {2, 1, 0} is 5), as page codes and problem keys count them.
inline constexpr int TurnOrders = 6;

constexpr std::array<int, MostSteps> TurnsInOrder(int order)
{
    std::array<int, MostSteps> turns{0, 1, 2};
    for (int taken = 0; taken < order; ++taken)
        std::ranges::next_permutation(turns);
    return turns;
}

constexpr int TurnOrderOf(const std::array<int, MostSteps>& turns)
{
    int order = 0;
    while (order < TurnOrders - 1 && TurnsInOrder(order) != turns)
        ++order;
    return order;
}

static_assert(TurnOrderOf(TurnsInOrder(TurnOrders - 1)) == TurnOrders - 1 &&
              TurnsInOrder(TurnOrders - 1) == std::array{2, 1, 0});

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
    ThreeNumbers(Operation::Addition, Operation::Addition, StepOrder::LeftFirst);
inline constexpr ProblemShape ChainedSubtractionShape =
    ThreeNumbers(Operation::Subtraction, Operation::Subtraction, StepOrder::LeftFirst);
inline constexpr std::array<ProblemShape, 2> ThreeNumberAddSubtractShapes{
    ThreeNumbers(Operation::Addition, Operation::Subtraction, StepOrder::LeftFirst),
    ThreeNumbers(Operation::Subtraction, Operation::Addition, StepOrder::LeftFirst)};

// 两步混合运算: the order of operations without brackets.
inline constexpr std::array<ProblemShape, 8> TwoStepShapes{{
    ThreeNumbers(Operation::Multiplication, Operation::Addition, StepOrder::LeftFirst),
    ThreeNumbers(Operation::Multiplication, Operation::Subtraction, StepOrder::LeftFirst),
    ThreeNumbers(Operation::Division, Operation::Addition, StepOrder::LeftFirst),
    ThreeNumbers(Operation::Division, Operation::Subtraction, StepOrder::LeftFirst),
    ThreeNumbers(Operation::Addition, Operation::Multiplication, StepOrder::RightFirst),
    ThreeNumbers(Operation::Subtraction, Operation::Multiplication, StepOrder::RightFirst),
    ThreeNumbers(Operation::Addition, Operation::Division, StepOrder::RightFirst),
    ThreeNumbers(Operation::Subtraction, Operation::Division, StepOrder::RightFirst),
}};

// 带括号: each of the above with its two operations swapped, worked in the same order, so that
// brackets change the order: (a+b)×c for a×b+c, a×(b+c) for a+b×c.
constexpr std::array<ProblemShape, 8> WithOperationsSwapped(std::array<ProblemShape, 8> shapes)
{
    for (ProblemShape& shape : shapes)
        std::swap(shape.operations[0], shape.operations[1]);
    return shapes;
}
inline constexpr std::array<ProblemShape, 8> BracketShapes = WithOperationsSwapped(TwoStepShapes);

// 混合运算 as 二年级下 teaches it: 同级 worked left to right (a+b−c, a−b+c, a×b÷c, a÷b×c),
// then 先乘除后加减, then brackets.
constexpr std::array<ProblemShape, 20> MixedOperationShapesOf()
{
    std::array<ProblemShape, 20> shapes{
        ThreeNumberAddSubtractShapes[0], ThreeNumberAddSubtractShapes[1],
        ThreeNumbers(Operation::Multiplication, Operation::Division, StepOrder::LeftFirst),
        ThreeNumbers(Operation::Division, Operation::Multiplication, StepOrder::LeftFirst)};
    std::copy(TwoStepShapes.begin(), TwoStepShapes.end(), shapes.begin() + 4);
    std::copy(BracketShapes.begin(), BracketShapes.end(), shapes.begin() + 12);
    return shapes;
}
inline constexpr std::array<ProblemShape, 20> MixedOperationShapes = MixedOperationShapesOf();

// 三步四则运算 of four numbers as 四年级下 writes them: × and ÷ before + and − (25×4+75÷3),
// round brackets ((a+b)×(c−d), a×(b+c)−d) and square ones around round ones (360÷[(12+6)×2]).
constexpr std::array<ProblemShape, 16> FourNumberShapesOf()
{
    using enum Operation;
    constexpr std::array<int, 3> TimesTwiceFirst{0, 2, 1}; // both sides, then the middle sign
    constexpr std::array<int, 3> MiddleFirst{1, 0, 2};
    constexpr std::array<int, 3> MiddleThenLeft{2, 0, 1};
    constexpr std::array<int, 3> RightToLeft{2, 1, 0};
    using Signs = std::array<Operation, 3>;
    return {
        ShapeOf(Signs{Multiplication, Addition, Division}, TimesTwiceFirst),
        ShapeOf(Signs{Multiplication, Subtraction, Division}, TimesTwiceFirst),
        ShapeOf(Signs{Division, Addition, Multiplication}, TimesTwiceFirst),
        ShapeOf(Signs{Division, Subtraction, Multiplication}, TimesTwiceFirst),
        ShapeOf(Signs{Multiplication, Addition, Multiplication}, TimesTwiceFirst),
        ShapeOf(Signs{Multiplication, Subtraction, Multiplication}, TimesTwiceFirst),
        ShapeOf(Signs{Addition, Multiplication, Subtraction}, MiddleFirst),
        ShapeOf(Signs{Subtraction, Division, Addition}, MiddleFirst),
        ShapeOf(Signs{Addition, Multiplication, Subtraction}, TimesTwiceFirst),
        ShapeOf(Signs{Addition, Division, Subtraction}, TimesTwiceFirst),
        ShapeOf(Signs{Subtraction, Multiplication, Addition}, TimesTwiceFirst),
        ShapeOf(Signs{Multiplication, Addition, Subtraction}, MiddleFirst),
        ShapeOf(Signs{Division, Subtraction, Addition}, MiddleFirst),
        ShapeOf(Signs{Subtraction, Addition, Multiplication}, MiddleThenLeft),
        ShapeOf(Signs{Division, Addition, Multiplication}, MiddleThenLeft),
        ShapeOf(Signs{Division, Subtraction, Addition}, RightToLeft),
    };
}
inline constexpr std::array<ProblemShape, 16> FourNumberShapes = FourNumberShapesOf();

static_assert(std::ranges::none_of(TwoStepShapes, Bracketed) &&
              std::ranges::all_of(BracketShapes, Bracketed));
static_assert(std::ranges::all_of(MixedOperationShapes.begin(), MixedOperationShapes.begin() + 4,
                                  [](const ProblemShape& shape) {
                                      return WorkingKindOf(shape) == WorkingKind::SameLevel;
                                  }) &&
              std::ranges::all_of(TwoStepShapes,
                                  [](const ProblemShape& shape) {
                                      return WorkingKindOf(shape) == WorkingKind::TimesFirst;
                                  }) &&
              WorkingKindOf(TwoNumbers(Operation::Division)) == WorkingKind::SameLevel);
// Round and square brackets are enough: with four numbers, one step at most lies between the
// whole problem and the innermost bracketed step.
static_assert(MostSteps <= 3);

} // namespace mivora
