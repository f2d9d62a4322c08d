#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mivora {

// How many of a group's `wanted` problems each of its shapes gives, in proportion to the
// shapes' `weights`, among the shapes that have any problem (`counts` above 0); where `capped`
// (no repeats), no shape gives more than its count, and the others give what it cannot. Handed
// out one problem at a time, each to the shape whose share lies furthest below its proportion
// (Sainte-Laguë's divisors 1, 3, 5…), the first listed where several lie alike: so that one
// more problem never takes one from any shape, and whether a paper can be composed depends on
// the counts alone, never on a draw. The shares fall short of `wanted` only where the counts
// do.
std::vector<int> ShapeShares(int wanted, std::span<const int> weights,
                             std::span<const std::uint64_t> counts, bool capped);

} // namespace mivora
