#pragma once

#include "generation/random_source.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace mivora::test {

// Hands out a fixed list of draws and counts them; running dry is an error, not a silent 0.
class ScriptedRandomSource final : public RandomSource
{
public:
    // Each value must be a multiple of 2^-24 in [0, 1), as the real source's draws are.
    explicit ScriptedRandomSource(const std::vector<double>& draws)
    {
        for (const double r : draws) {
            const double scaled = r * DrawScale;
            if (r < 0 || r >= 1 || scaled != std::floor(scaled))
                throw std::invalid_argument("not a 24-bit draw");
            draws_.push_back(static_cast<std::uint32_t>(scaled));
        }
    }

    std::uint32_t NextDraw() override
    {
        if (taken_ == draws_.size())
            throw std::out_of_range("scripted draws used up");
        return draws_[taken_++];
    }

    std::size_t taken() const { return taken_; }

private:
    std::vector<std::uint32_t> draws_;
    std::size_t taken_ = 0;
};

// The program's generator seen only through NextDraw, so every scan runs the plain
// two-draws-an-attempt loop.
class PlainRandomSource final : public RandomSource
{
public:
    std::uint32_t NextDraw() override { return inner_.NextDraw(); }

private:
    DefaultRandomSource inner_;
};

} // namespace mivora::test
