#pragma once

#include "generation/paper_request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mivora {

// Every problem of a shape of any number of numbers that a group's rules accept, counted and
// numbered from 0 without being listed, by the values its steps take: for each step, in how many
// ways each value comes out of the numbers under it. A four-number shape has up to 1000⁴
// problems; counting a step takes about as many values as it may give, where it stands beside
// a number alone or divides, and the pairs of its sides' values otherwise; finding problem i
// walks down the steps, one side's values at each.
//
// The problems of one value of a step are ordered by the value of its left side, then of its
// right side, then by the left side's problems, then the right side's; the shape's problems by
// their answer, then as those of its last step.
class StepTreeProblems
{
public:
    StepTreeProblems(const ProblemShape& shape, const GroupRules& rules);

    std::uint64_t count() const { return answerEnds_.empty() ? 0 : answerEnds_.back(); }

    // The operands of problem `index`, below count().
    Operands OperandsAt(std::uint64_t index) const;

private:
    // In how many ways each value comes out: `ways` by value + LargestNumber, and the values
    // with any, ascending.
    struct Ways
    {
        std::vector<std::uint64_t> ways;
        std::vector<int> values;

        std::uint64_t of(int value) const;
    };

    // A number standing alone beside a step, its allowed values evenly spaced.
    struct SpacedSide
    {
        bool onRight = true;
        int lowest = 0;
        int highest = 0;
        int spacing = 1;
    };

    // A step's left or right side: the ways of the earlier step it takes, or of its number.
    const Ways& SideOf(int earlier, int place) const;
    // The ways of each value of a step, from those of its sides: a + or − whose digits no rule
    // looks at beside a number alone by runs of values, else value by value; one that must or
    // must not carry or borrow by its columns; a ÷ by its quotients; the rest pair by pair.
    Ways Combined(const WorkedStep& step) const;
    // Whether a rule looks at the digits of the step's numbers (进位, 退位, 整十数和一位数).
    bool LooksAtDigits(Operation operation) const;
    std::optional<SpacedSide> SpacedNumbers(Operation operation, const WorkedStep& step) const;
    Ways Sums(Operation operation, const Ways& left, const Ways& right,
              const SpacedSide& numbers) const;
    Ways Quotients(const Ways& left, const Ways& right) const;
    // `wholeSides`: only the pairs of whole numbers (0 and above).
    Ways ValueByValue(Operation operation, const Ways& left, const Ways& right,
                      bool wholeSides = false) const;
    Ways ByColumns(Operation operation, const Ways& left, const Ways& right) const;
    Ways EveryPair(Operation operation, const Ways& left, const Ways& right) const;
    // The operands under step `turn` that give `value`, the `index`-th way (below its ways).
    void Choose(int turn, int value, std::uint64_t index, Operands& operands) const;
    void ChooseSide(int earlier, int place, int value, std::uint64_t index,
                    Operands& operands) const;

    ProblemShape shape_;
    GroupRules rules_;
    std::array<WorkedStep, MostSteps> worked_{};
    Ways firstNumber_;                      // a
    Ways otherNumber_;                      // b, c, d
    std::vector<Ways> steps_;               // by turn
    std::vector<int> answers_;              // the last step's values, ascending
    std::vector<std::uint64_t> answerEnds_; // running sum of their ways
};

} // namespace mivora
