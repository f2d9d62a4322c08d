/*
 * Divides the wanted problems among shapes in rounds, each giving one problem to the open shape
 * that ranks first by weight and current share.
 */
#include "generation/shape_shares.h"

#include <optional>

namespace mivora {

std::vector<int> ShapeShares(int wanted, std::span<const int> weights,
                             std::span<const std::uint64_t> counts, bool capped)
{
    std::vector<int> shares(counts.size(), 0);
    const auto open = [&](std::size_t shape) {
        const auto share = static_cast<std::uint64_t>(shares[shape]);
        return weights[shape] > 0 && counts[shape] > 0 && (!capped || share < counts[shape]);
    };
    // Shape `one` before `other` where weight ÷ (2 × share + 1) is larger, in whole numbers.
    const auto before = [&](std::size_t one, std::size_t other) {
        // Multiplying crosswise avoids rounding; the strict comparison leaves a tie with the
        // earlier shape.
        return static_cast<long long>(weights[one]) * (2LL * shares[other] + 1) >
               static_cast<long long>(weights[other]) * (2LL * shares[one] + 1);
    };
    // With weights 2 and 1 and 3 wanted, the rounds go to the first, second and first shape:
    // shares 2 and 1.
    for (int given = 0; given < wanted; ++given) {
        std::optional<std::size_t> next;
        for (std::size_t shape = 0; shape < counts.size(); ++shape) {
            if (open(shape) && (!next || before(shape, *next)))
                next = shape;
        }
        // No shape is open any more, so later rounds could give nothing either.
        if (!next)
            break;
        ++shares[*next];
    }
    return shares;
}

} // namespace mivora
