#pragma once

#include "generation/parameters.h"
#include "generation/problem_options.h"
#include "generation/random_source.h"

#include <cstdint>
#include <string>
#include <vector>

// The problems of a run under options: found by going through every pair of operands, then
// drawn uniformly from them with the one random source. Exact, and bounded by the 999 × 999
// pairs, whatever the options make rare.
namespace mivora {

struct OperandPair
{
    std::int16_t left = 0;
    std::int16_t right = 0;
};

// Every pair of operands from the operand range that passes the operation's test and the
// options, by first operand, then second.
std::vector<OperandPair> AcceptablePairs(Operation operation,
                                         const GenerationParameters& parameters, bool allowNegative,
                                         const ProblemOptions& options);

// The answer of a pair that AcceptablePairs gave for the same arguments, as the sheet writes
// it: as in a plain run, or a whole quotient ("7", "7……3") where the options ask for one.
std::string AnswerUnderOptions(Operation operation, const GenerationParameters& parameters,
                               bool allowNegative, const ProblemOptions& options, OperandPair pair);

// `count` of the pairs, each drawn uniformly: independently, or without repeats (then `count`
// must not exceed the pairs). Takes what it needs from `source`.
std::vector<OperandPair> DrawPairs(std::vector<OperandPair> pairs, int count, bool noRepeats,
                                   RandomSource& source);

} // namespace mivora
