#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace mivora {

// Every draw is a single-precision value r in [0, 1) with 24 random bits. Sources hand it out
// as the whole number r * 2^24, so that operands are computed exactly in integers.
constexpr std::uint32_t DrawScale = 1u << 24;

// A half-open range [low, high) of draws.
struct DrawWindow
{
    std::uint32_t low = 0;
    std::uint32_t high = DrawScale;

    constexpr bool Contains(std::uint32_t draw) const { return draw - low < high - low; }
};

// The one stream of random draws that all generation runs share.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // The next draw, as r * 2^24.
    virtual std::uint32_t NextDraw() = 0;

    // Passes over whole attempts of two draws each until an attempt's first draw lies in the
    // window, and returns that first draw; its second draw is still to be taken. Sources
    // may override this with a faster scan, provided the stream advances exactly as here.
    virtual std::uint32_t SkipToFirstDrawIn(DrawWindow window);

    // An independent copy at the same place in the stream, to look ahead without moving this
    // one; nothing where the source cannot be copied.
    virtual std::unique_ptr<RandomSource> Clone() const { return nullptr; }

    // How many draws the stream has handed out, where it can stand there again; nothing for a
    // source that cannot.
    virtual std::optional<std::uint64_t> StreamPosition() const { return std::nullopt; }
};

// The program's own generator: never seeded, it starts from the same state in every process.
// Draw i is the top 24 bits of a SplitMix64 hash of i, so draws can be computed out of order
// and the scan for a usable first draw looks at many attempts at once.
class DefaultRandomSource final : public RandomSource
{
public:
    DefaultRandomSource() = default;
    // A source standing where one stands after handing out `position` draws: a page that records
    // the position can be drawn again.
    explicit DefaultRandomSource(std::uint64_t position) : position_(position) {}

    // How many draws the stream has handed out so far.
    std::uint64_t position() const { return position_; }

    std::uint32_t NextDraw() override;
    std::uint32_t SkipToFirstDrawIn(DrawWindow window) override;
    std::unique_ptr<RandomSource> Clone() const override;
    std::optional<std::uint64_t> StreamPosition() const override { return position_; }

private:
    std::uint64_t position_ = 0; // index of the next draw in the stream
};

// One operand: floor(operandRange * r) for the next draw r.
std::int16_t DrawOperand(int operandRange, RandomSource& source);

// The operand that a draw gives, without touching any source.
constexpr std::int16_t OperandFromDraw(int operandRange, std::uint32_t draw)
{
    return static_cast<std::int16_t>((static_cast<std::uint64_t>(operandRange) * draw) >> 24);
}

// The draws whose operand lies in [minOperand, maxOperand].
DrawWindow DrawsGivingOperands(int operandRange, int minOperand, int maxOperand);

// A whole number below `bound` (1 to 2^48), every one as likely: two draws give 48 bits, and
// the few values that would favour the low numbers are drawn again.
std::uint64_t DrawBelow(std::uint64_t bound, RandomSource& source);

} // namespace mivora
