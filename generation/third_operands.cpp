/*
 * Builds one flat list of third operands, cut into slices by a list of starting offsets, one slice
 * for each first-step value. The constructor fills both lists in a single ascending pass, and
 * After picks out a slice by two offsets, without searching or copying.
 */
#include "generation/third_operands.h"

#include "generation/group_rules_check.h"

namespace mivora {
namespace {

// The first step's values, −999 to 999.
constexpr std::size_t ValueSlots = 2 * LargestNumber + 1;

} // namespace

ThirdOperands::ThirdOperands(SecondStep step, const GroupRules& rules)
{
    // The third operand is a where it stands on the left, c otherwise.
    const std::vector<int> candidates = AllowedOperands(rules, step.thirdOnLeft);
    starts_.reserve(ValueSlots + 1);
    for (int value = -LargestNumber; value <= LargestNumber; ++value) {
        // Recorded before the value is tested, so a value that no first step gives still has its
        // slot, with an empty slice.
        starts_.push_back(static_cast<std::uint32_t>(thirds_.size()));
        if (!ResultAllowed(value, rules))
            continue; // no first step gives it
        for (const int third : candidates) {
            const auto answer = step.thirdOnLeft
                                    ? AcceptedStep(step.operation, third, value, rules)
                                    : AcceptedStep(step.operation, value, third, rules);
            if (answer)
                thirds_.push_back(static_cast<std::int16_t>(third));
            else if (NoneAcceptedFrom(step.operation, value, third, step.thirdOnLeft, rules))
                break;
        }
    }
    // One start past the last value, so that After can end the slice of the highest value like any
    // other.
    starts_.push_back(static_cast<std::uint32_t>(thirds_.size()));
}

// The value must lie within ±LargestNumber. The span is a view into thirds_, good only while this
// object lives.
std::span<const std::int16_t> ThirdOperands::After(int value) const
{
    const auto slot = static_cast<std::size_t>(value + LargestNumber);
    return std::span(thirds_).subspan(starts_[slot], starts_[slot + 1] - starts_[slot]);
}

} // namespace mivora
