#pragma once

#include "generation/answer.h"
#include "generation/operation.h"
#include "generation/parameters.h"
#include "generation/random_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace mivora {

// One accepted problem of a plain sheet: the operands in the order drawn, and its answer.
struct DrawnPair
{
    std::int16_t left = 0;
    std::int16_t right = 0;
    AnswerValue answer;
};

// The answer when the pair passes the operation's test.
std::optional<AnswerValue> AnswerIfAccepted(Operation operation,
                                            const GenerationParameters& parameters,
                                            bool allowNegative, std::int16_t a, std::int16_t b);

// Whether any pair of operands in the operand range passes the operation's test. When none
// does, NextProblem would draw for ever.
bool HasAcceptablePair(Operation operation, const GenerationParameters& parameters,
                       bool allowNegative);

// The draws NextProblem takes from the stream for one problem, on average: two an attempt, over
// the chance that an attempt's pair passes (each operand as likely as its share of the draws
// makes it). Infinite where no pair passes. Goes through every pair of the operand range once.
double ExpectedDrawsPerProblem(Operation operation, const GenerationParameters& parameters,
                               bool allowNegative);

// Draws pairs of operands, two draws an attempt, until one passes the operation's test.
// Requires HasAcceptablePair.
DrawnPair NextProblem(Operation operation, const GenerationParameters& parameters,
                      bool allowNegative, RandomSource& source);

} // namespace mivora
