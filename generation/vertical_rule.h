#pragma once

#include "generation/problem_options.h"
#include "generation/problem_shape.h"

#include <span>

namespace mivora {

// Why a set of problems cannot be written as 竖式 (column arithmetic), or None where it can.
enum class VerticalBar {
    None,
    MixedShapes,  // more than one kind of problem
    SeveralSteps, // a problem of more than two numbers has no one column form
    FillIn,       // a 填空 leaves out a number a column form needs
    Negatives,    // column subtraction takes a smaller number from a larger one
    Decimals      // long division is worked to a whole quotient and a remainder
};

// The bar on writing as 竖式 the problems of `shapes` (a set of one shape, usually), where some
// are 填空 (`fillIn`), a subtraction may fall below zero (`allowNegative`) and a division is
// answered in the form `division`.
constexpr VerticalBar VerticalBarOf(std::span<const ProblemShape> shapes, bool fillIn,
                                    bool allowNegative, DivisionForm division)
{
    if (shapes.size() != 1)
        return VerticalBar::MixedShapes;
    const ProblemShape& shape = shapes.front();
    if (shape.steps > 1)
        return VerticalBar::SeveralSteps;
    if (fillIn)
        return VerticalBar::FillIn;
    switch (FactsOf(OperationAt(shape, 0)).vertical) {
    case VerticalWriting::Always:
        return VerticalBar::None;
    case VerticalWriting::WithoutNegatives:
        return allowNegative ? VerticalBar::Negatives : VerticalBar::None;
    case VerticalWriting::WithWholeQuotients:
        return division == DivisionForm::Decimal ? VerticalBar::Decimals : VerticalBar::None;
    }
    return VerticalBar::None;
}

} // namespace mivora
