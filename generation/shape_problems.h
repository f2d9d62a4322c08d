#pragma once

#include "generation/paper_request.h"
#include "generation/step_tree_problems.h"
#include "generation/third_operands.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mivora {

// Every problem of one shape that a group's rules accept, counted and numbered from 0 without
// being listed: a three-number shape has up to 1000³ of them within three digits. Four numbers,
// and numbers past three digits, are counted by the values of their steps (CountedBySteps);
// the others as follows, in the order the page codes of printed papers rely on.
//
// The step worked first takes a pair of operands (a and b, or b and c), which the walk below
// goes through row by row; the step after it takes the third operand. For each value the first
// step can give, the third operands that the second step accepts after it are found once
// (ThirdOperands), so that a pair's weight is their number, less the pair's own two operands
// where the operands are to be distinct. Problem i is then the pair where the running sum of
// weights passes i, and the third operand it leaves over: a bijection between 0 … count − 1 and
// the problems.
class ShapeProblems
{
public:
    // `thirds` are those of a three-number shape's second step (SecondStepOf); none otherwise.
    ShapeProblems(const ProblemShape& shape, const GroupRules& rules,
                  std::shared_ptr<const ThirdOperands> thirds);

    std::uint64_t count() const
    {
        if (tree_)
            return tree_->count();
        return rowEnds_.empty() ? 0 : rowEnds_.back();
    }

    // The operands of problem `index`, below count().
    Operands OperandsAt(std::uint64_t index) const;

private:
    bool twoSteps() const { return thirds_ != nullptr; }
    // The number of problems whose first step is worked on `left` and `right`.
    std::uint64_t Weight(int left, int right) const;
    // Of the third operands after that pair, the one `skipped` others come before.
    int ThirdOperand(int left, int right, std::uint64_t skipped) const;

    ProblemShape shape_;
    GroupRules rules_;
    Operation firstStep_; // the operation worked first
    std::shared_ptr<const ThirdOperands> thirds_;
    bool eitherOrder_; // a two-number + or × whose numbers may stand either way round
    std::vector<int> pairLefts_;
    std::vector<int> pairRights_;
    std::vector<std::uint64_t> rowEnds_; // running sum of the weights, row by row of pairLefts_
    std::shared_ptr<const StepTreeProblems> tree_; // a four-number shape's
};

// Whether a shape's problems are counted by the values of its steps (StepTreeProblems): four
// numbers always; fewer where a number or a result may pass 999, as no paper printed before could
// (its page code then names problems in the order below), except a two-number ÷ with a
// remainder or a decimal, + or × taken either way round, whose answers are no step's value,
// and numbers that must differ, which the steps' values do not tell.
bool CountedBySteps(const ProblemShape& shape, const GroupRules& rules);

// The step a three-number shape works second.
SecondStep SecondStepOf(const ProblemShape& shape);

} // namespace mivora
