#include "generation/random_source.h"

#include <algorithm>
#include <bit>

namespace mivora {
namespace {

constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ull;

constexpr std::uint32_t DrawAt(std::uint64_t position)
{
    std::uint64_t z = (position + 1) * Gamma;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 40);
}

// The first draw of `Block` consecutive attempts starting at `position`, tested all at once:
// bit j is set when attempt j's first draw lies in the window. Written as a plain loop so
// that the compiler turns it into vector code, picked at load time for the processor.
constexpr int Block = 32;

// Clones are picked by the ELF loader (ifunc), which Windows executables lack.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define MIVORA_VECTOR_CLONES                                                                       \
    __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define MIVORA_VECTOR_CLONES
#endif

MIVORA_VECTOR_CLONES std::uint32_t FirstDrawsInWindow(std::uint64_t position, DrawWindow window)
{
    std::uint32_t hits = 0;
    for (int j = 0; j < Block; ++j) {
        const std::uint32_t draw = DrawAt(position + 2 * static_cast<std::uint64_t>(j));
        hits |= static_cast<std::uint32_t>(window.Contains(draw)) << j;
    }
    return hits;
}

} // namespace

std::uint32_t RandomSource::SkipToFirstDrawIn(DrawWindow window)
{
    for (;;) {
        const std::uint32_t first = NextDraw();
        if (window.Contains(first))
            return first;
        NextDraw();
    }
}

std::uint32_t DefaultRandomSource::NextDraw()
{
    return DrawAt(position_++);
}

std::uint32_t DefaultRandomSource::SkipToFirstDrawIn(DrawWindow window)
{
    // Most sheets accept most attempts: look at the next one alone before scanning a block.
    if (const std::uint32_t first = DrawAt(position_); window.Contains(first)) {
        ++position_;
        return first;
    }
    position_ += 2;
    for (;;) {
        if (const std::uint32_t hits = FirstDrawsInWindow(position_, window)) {
            position_ += 2 * static_cast<std::uint64_t>(std::countr_zero(hits));
            return NextDraw();
        }
        position_ += 2 * Block;
    }
}

std::int16_t DrawOperand(int operandRange, RandomSource& source)
{
    return OperandFromDraw(operandRange, source.NextDraw());
}

DrawWindow DrawsGivingOperands(int operandRange, int minOperand, int maxOperand)
{
    // An operand is floor(range * draw / 2^24), so it reaches `operand` from draw
    // ceil(operand * 2^24 / range) on.
    const auto firstDrawReaching = [operandRange](int operand) -> std::uint32_t {
        if (operand <= 0)
            return 0;
        if (operandRange <= 0 || operand >= operandRange)
            return DrawScale;
        const std::uint64_t scaled = static_cast<std::uint64_t>(operand) << 24;
        return static_cast<std::uint32_t>((scaled + operandRange - 1) / operandRange);
    };
    const std::uint32_t low = firstDrawReaching(minOperand);
    const std::uint32_t high = firstDrawReaching(maxOperand + 1);
    return {low, std::max(low, high)};
}

std::uint64_t DrawBelow(std::uint64_t bound, RandomSource& source)
{
    constexpr std::uint64_t Span = std::uint64_t{DrawScale} * DrawScale;
    const std::uint64_t usable = Span - Span % bound;
    for (;;) {
        const std::uint64_t high = source.NextDraw();
        const std::uint64_t value = high * DrawScale + source.NextDraw();
        if (value < usable)
            return value % bound;
    }
}

std::unique_ptr<RandomSource> DefaultRandomSource::Clone() const
{
    return std::make_unique<DefaultRandomSource>(*this);
}

} // namespace mivora
