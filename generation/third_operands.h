#pragma once

#include "generation/limits.h"
#include "generation/paper_request.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mivora {

// The step worked second in a three-number problem: `operation` on the first step's value and
// a third operand, which stands left of the value where `thirdOnLeft` (a in a×(b+c)), right of
// it otherwise (c in (a+b)×c).
struct SecondStep
{
    Operation operation = Operation::Addition;
    bool thirdOnLeft = false;
};

// For each value the first step may give, every third operand that the second step accepts
// after it, in ascending order: found once, and shared by the shapes whose second step it is.
class ThirdOperands
{

public:
    ThirdOperands(SecondStep step, const GroupRules& rules);

    std::span<const std::int16_t> After(int value) const;

private:
    std::vector<std::int16_t> thirds_;  // value by value, lowest value first
    std::vector<std::uint32_t> starts_; // where each value's begin, by value + LargestNumber
};

} // namespace mivora
