#include "generation/shape_problems.h"

#include "generation/group_rules_check.h"

#include <algorithm>

namespace mivora {
namespace {

// The first step's values, −999 to 999, each with the third operands that may follow it.
constexpr std::size_t ValueSlots = 2 * LargestNumber + 1;

std::vector<int> AllowedOperands(NumberRange range, bool wholeTens)
{
    std::vector<int> values;
    for (int value = std::max(range.low, 0); value <= std::min(range.high, LargestNumber);
         ++value) {
        if (OperandAllowed(value, range, wholeTens))
            values.push_back(value);
    }
    return values;
}

} // namespace

ShapeProblems::ShapeProblems(const ProblemShape& shape, const GroupRules& rules)
    : shape_(shape), rules_(rules)
{
    const bool leftFirst = !twoSteps() || shape.order == StepOrder::LeftFirst;
    firstStep_ = leftFirst ? shape.first : *shape.second;
    secondStep_ = leftFirst ? shape.second.value_or(shape.first) : shape.first;
    const std::vector<int> firsts = AllowedOperands(rules.firstOperand, rules.wholeTens);
    const std::vector<int> others = AllowedOperands(rules.otherOperands, rules.wholeTens);
    pairLefts_ = leftFirst ? firsts : others;
    pairRights_ = others;
    if (twoSteps()) {
        const std::vector<int>& thirdOperands = leftFirst ? others : firsts;
        thirds_.resize(ValueSlots);
        for (int value = -LargestNumber; value <= LargestNumber; ++value) {
            if (!ResultAllowed(value, rules))
                continue; // no first step gives it
            auto& accepted = thirds_[static_cast<std::size_t>(value + LargestNumber)];
            for (const int third : thirdOperands) {
                const auto answer = leftFirst ? AcceptedStep(secondStep_, value, third, rules)
                                              : AcceptedStep(secondStep_, third, value, rules);
                if (answer)
                    accepted.push_back(static_cast<std::int16_t>(third));
            }
        }
    }
    rowEnds_.reserve(pairLefts_.size());
    std::uint64_t total = 0;
    for (const int left : pairLefts_) {
        for (const int right : pairRights_)
            total += Weight(left, right);
        rowEnds_.push_back(total);
    }
}

std::array<int, 3> ShapeProblems::OperandsAt(std::uint64_t index) const
{
    const auto row = std::upper_bound(rowEnds_.begin(), rowEnds_.end(), index);
    std::uint64_t skipped = index - (row == rowEnds_.begin() ? 0 : *(row - 1));
    const int left = pairLefts_[static_cast<std::size_t>(row - rowEnds_.begin())];
    std::size_t column = 0;
    for (std::uint64_t weight = Weight(left, pairRights_[0]); skipped >= weight;
         weight = Weight(left, pairRights_[++column]))
        skipped -= weight;
    const int right = pairRights_[column];
    if (!twoSteps())
        return {left, right, 0};
    const int third = ThirdOperand(left, right, skipped);
    if (shape_.order == StepOrder::LeftFirst)
        return {left, right, third};
    return {third, left, right};
}

std::uint64_t ShapeProblems::Weight(int left, int right) const
{
    if (rules_.distinctOperands && left == right)
        return 0;
    if (!twoSteps())
        return AcceptedPair(firstStep_, left, right, rules_) ? 1 : 0;
    const auto value = AcceptedStep(firstStep_, left, right, rules_);
    if (!value)
        return 0;
    const auto& thirds = ThirdsAfter(*value);
    std::uint64_t weight = thirds.size();
    if (rules_.distinctOperands) {
        weight -= std::binary_search(thirds.begin(), thirds.end(), left);
        weight -= std::binary_search(thirds.begin(), thirds.end(), right);
    }
    return weight;
}

int ShapeProblems::ThirdOperand(int left, int right, std::uint64_t skipped) const
{
    const auto& thirds = ThirdsAfter(*AcceptedStep(firstStep_, left, right, rules_));
    auto place = static_cast<std::ptrdiff_t>(skipped);
    if (rules_.distinctOperands) {
        // Past each of the pair's own operands that stands at or before the place, lowest first.
        for (const int excluded : {std::min(left, right), std::max(left, right)}) {
            const auto at = std::lower_bound(thirds.begin(), thirds.end(), excluded);
            if (at != thirds.end() && *at == excluded && at - thirds.begin() <= place)
                ++place;
        }
    }
    return thirds[static_cast<std::size_t>(place)];
}

const std::vector<std::int16_t>& ShapeProblems::ThirdsAfter(int value) const
{
    return thirds_[static_cast<std::size_t>(value + LargestNumber)];
}

} // namespace mivora
