#include "generation/fill_in.h"

#include "generation/exercise_sheet.h"

namespace mivora {
namespace {

constexpr int Places = 3; // left, right, result

// Whether the rest of a problem tells its left (or right) operand as one whole number:
// 0 × ( ) = 0 does not, nor 7 ÷ ( ) = 0……7, nor any decimal quotient.
bool Determined(Operation operation, const SheetProblem& problem, bool left)
{
    switch (operation) {
    case Operation::Addition:
    case Operation::Subtraction:
        return true;
    case Operation::Multiplication:
        return (left ? problem.right : problem.left) != 0;
    case Operation::Division:
        return !std::holds_alternative<DecimalAnswer>(problem.answer) &&
               (left || problem.left >= problem.right);
    }
    return false;
}

} // namespace

BlankPlace BlankFor(Operation operation, const SheetProblem& problem)
{
    const auto place =
        static_cast<BlankPlace>((problem.number + problem.left + problem.right) % Places);
    if (place != BlankPlace::Result && !Determined(operation, problem, place == BlankPlace::Left))
        return BlankPlace::Result;
    return place;
}

} // namespace mivora
