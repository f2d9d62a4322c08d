/*
 * Builds the running sums that number a shape's accepted problems, and finds the operands behind a
 * number again. The constructor either hands the whole shape to a StepTreeProblems or fills one
 * sum per left operand. OperandsAt then searches those sums for the row and walks it, working out
 * each pair's weight afresh. The numbering therefore holds only while Weight and ThirdOperand
 * leave out the same operands and the lists keep their order.
 */
#include "generation/shape_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>
#include <iterator>

namespace mivora {

bool CountedBySteps(const ProblemShape& shape, const GroupRules& rules)
{
    constexpr int ThreeDigits = 999;
    const bool pastThreeDigits = rules.firstOperand.high > ThreeDigits ||
                                 rules.otherOperands.high > ThreeDigits ||
                                 rules.result.high > ThreeDigits;
    const bool wholeAnswer = shape.steps > 1 || OperationAt(shape, 0) != Operation::Division ||
                             rules.division == DivisionForm::Exact;
    // The limit is strict: a three-number shape with every bound at 999 is still counted row by
    // row.
    return shape.steps > 2 || (pastThreeDigits && wholeAnswer && !InEitherOrder(shape, rules) &&
                               !OperandsDiffer(shape, rules));
}

SecondStep SecondStepOf(const ProblemShape& shape)
{
    const int firstPlace = PlaceWorkedIn(shape, 0);
    // The flag is true when the right-hand step is worked first, as in a-(b+c), where the third
    // operand stands on the left.
    return {OperationAt(shape, 1 - firstPlace), firstPlace == 1};
}

// A three-number shape counted row by row needs its `thirds`: twoSteps() tests that pointer, not
// the shape.
ShapeProblems::ShapeProblems(const ProblemShape& shape, const GroupRules& rules,
                             std::shared_ptr<const ThirdOperands> thirds)
    : shape_(shape), rules_(rules), thirds_(std::move(thirds)),
      eitherOrder_(InEitherOrder(shape, rules))
{
    if (CountedBySteps(shape, rules)) {
        tree_ = std::make_shared<const StepTreeProblems>(shape, rules);
        return;
    }
    const int firstPlace = PlaceWorkedIn(shape, 0);
    const bool leftFirst = firstPlace == 0;
    firstStep_ = OperationAt(shape, firstPlace);
    pairLefts_ = AllowedOperands(rules, leftFirst);
    pairRights_ = AllowedOperands(rules, false);
    if (eitherOrder_) {
        // Either number may stand on either side: each side takes what both ranges allow.
        std::vector<int> both;
        // A number in both lists is kept once, so no pair is counted twice; the merge needs both
        // lists ascending.
        std::ranges::set_union(pairLefts_, pairRights_, std::back_inserter(both));
        pairLefts_ = pairRights_ = both;
    }
    // A decimal quotient takes any divisor, so that its row is gone through to the end.
    const bool rowsEnd =
        twoSteps() || firstStep_ != Operation::Division || rules.division != DivisionForm::Decimal;
    rowEnds_.reserve(pairLefts_.size());
    std::uint64_t total = 0;
    for (const int left : pairLefts_) {
        for (const int right : pairRights_) {
            const std::uint64_t weight = Weight(left, right);
            // A zero weight alone does not end the row, since equal operands or a lack of thirds
            // also give zero.
            if (weight == 0 && rowsEnd && NoneAcceptedFrom(firstStep_, left, right, false, rules))
                break;
            total += weight;
        }
        // Rows without problems are recorded too, so that a place in rowEnds_ is also the place in
        // pairLefts_.
        rowEnds_.push_back(total);
    }
}

Operands ShapeProblems::OperandsAt(std::uint64_t index) const
{
    if (tree_)
        return tree_->OperandsAt(index);
    // With row ends 3, 3, 7, index 3 lands in the third row with 0 to skip; the empty second row
    // is passed over.
    const auto row = std::upper_bound(rowEnds_.begin(), rowEnds_.end(), index);
    std::uint64_t skipped = index - (row == rowEnds_.begin() ? 0 : *(row - 1));
    const int left = pairLefts_[static_cast<std::size_t>(row - rowEnds_.begin())];
    std::size_t column = 0;
    // Only an index below count() is sure to stop this walk inside the row. Weights 2, 0, 4 with 3
    // to skip end at the third column with 1 left.
    for (std::uint64_t weight = Weight(left, pairRights_[0]); skipped >= weight;
         weight = Weight(left, pairRights_[++column]))
        skipped -= weight;
    const int right = pairRights_[column];
    if (!twoSteps())
        return {left, right};
    const int third = ThirdOperand(left, right, skipped);
    if (PlaceWorkedIn(shape_, 0) == 0)
        return {left, right, third};
    return {third, left, right};
}

std::uint64_t ShapeProblems::Weight(int left, int right) const
{
    if (rules_.distinctOperands && left == right)
        return 0;
    if (!twoSteps())
        return PairAllowed(left, right, rules_, eitherOrder_) &&
                       AcceptedPair(firstStep_, left, right, rules_)
                   ? 1
                   : 0;
    const auto value = AcceptedStep(firstStep_, left, right, rules_);
    if (!value)
        return 0;
    const auto thirds = thirds_->After(*value);
    std::uint64_t weight = thirds.size();
    if (rules_.distinctOperands) {
        // Each search takes off 0 or 1; left and right differ here, so no third is taken off
        // twice.
        weight -= std::binary_search(thirds.begin(), thirds.end(), left);
        weight -= std::binary_search(thirds.begin(), thirds.end(), right);
    }
    return weight;
}

int ShapeProblems::ThirdOperand(int left, int right, std::uint64_t skipped) const
{
    const auto thirds = thirds_->After(*AcceptedStep(firstStep_, left, right, rules_));
    auto place = static_cast<std::ptrdiff_t>(skipped);
    if (rules_.distinctOperands) {
        // Past each of the pair's own operands that stands at or before the place, lowest first.
        for (const int excluded : {std::min(left, right), std::max(left, right)}) {
            // With thirds 2, 3, 5, 7, 8, the pair 3 and 5 and 1 to skip, the place moves from 1 to
            // 2 to 3, giving 7. Testing 5 first would stop at 5 itself.
            const auto at = std::lower_bound(thirds.begin(), thirds.end(), excluded);
            if (at != thirds.end() && *at == excluded && at - thirds.begin() <= place)
                ++place;
        }
    }
    return thirds[static_cast<std::size_t>(place)];
}

} // namespace mivora
