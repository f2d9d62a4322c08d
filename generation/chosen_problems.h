#pragma once

#include "generation/answer.h"
#include "generation/random_source.h"
#include "generation/sheet_request.h"

#include <cstdint>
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

// Every problem a request accepts, found once and drawn from for each sheet of a class set or a
// preview: the pairs of operands from the operand range that pass the operation's test and the
// options, by first operand, then second. Found only where the options concern the operation
// (the other runs draw as the plain sheet does, without them).
class ProblemPool
{
public:
    explicit ProblemPool(const SheetRequest& request);

    const SheetRequest& request() const { return request_; }
    const std::vector<OperandPair>& pairs() const { return pairs_; }

private:
    SheetRequest request_;
    std::vector<OperandPair> pairs_;
};

// The answer of a pair that the request's pool holds: as in a plain run, or a whole quotient
// where the options ask for one.
AnswerValue AnswerUnderOptions(const SheetRequest& request, OperandPair pair);

// `count` of the pairs, each drawn uniformly: independently, or without repeats (then `count`
// must not exceed the pairs). Takes what it needs from `source`.
std::vector<OperandPair> DrawPairs(const std::vector<OperandPair>& pairs, int count, bool noRepeats,
                                   RandomSource& source);

} // namespace mivora
