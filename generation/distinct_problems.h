#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mivora {

// Which of their problems several askers take, no problem taken twice, where each asker wants a
// number of different problems from its own list (problems given by their keys). Kuhn's
// augmenting paths, an asker wanting n counted as n askers of one: whether all can be served is
// Hall's condition, found exactly whatever order the problems are listed in, and the problems
// each asker ends with follow that order (the first of its list where nothing else wants them).
class DistinctProblems
{
public:
    // Adds an asker wanting `wanted` of `keys` (kept by reference: they must outlive this);
    // whether it and every asker before it can be served together. Where they cannot, this
    // holds some partial assignment and takes no further askers.
    bool Add(const std::vector<std::uint64_t>& keys, int wanted);

    // Where the keys the asker added `asker`-th (from 0) takes stand in its list, in order.
    std::vector<std::size_t> TakenBy(int asker) const;

private:
    bool Augment(int asker, std::unordered_set<std::uint64_t>& visited);

    std::vector<const std::vector<std::uint64_t>*> askers_;
    std::unordered_map<std::uint64_t, int> owners_; // key → the asker taking it
};

} // namespace mivora
