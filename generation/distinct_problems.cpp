#include "generation/distinct_problems.h"

namespace mivora {

bool DistinctProblems::Add(const std::vector<std::uint64_t>& keys, int wanted)
{
    askers_.push_back(&keys);
    const int asker = static_cast<int>(askers_.size()) - 1;
    std::unordered_set<std::uint64_t> visited;
    for (int taken = 0; taken < wanted; ++taken) {
        visited.clear();
        if (!Augment(asker, visited))
            return false;
    }
    return true;
}

// Finds `asker` one more key: a free one, or one whose taker can take another instead. Each
// key is looked at once a search, so a search ends after the keys of every asker at most.
bool DistinctProblems::Augment(int asker, std::unordered_set<std::uint64_t>& visited)
{
    for (const std::uint64_t key : *askers_[static_cast<std::size_t>(asker)]) {
        if (!visited.insert(key).second)
            continue;
        const auto owner = owners_.find(key);
        if (owner == owners_.end()) {
            owners_.emplace(key, asker);
            return true;
        }
        if (owner->second != asker && Augment(owner->second, visited)) {
            owners_[key] = asker;
            return true;
        }
    }
    return false;
}

std::vector<std::size_t> DistinctProblems::TakenBy(int asker) const
{
    const std::vector<std::uint64_t>& keys = *askers_[static_cast<std::size_t>(asker)];
    std::vector<std::size_t> taken;
    for (std::size_t place = 0; place < keys.size(); ++place) {
        const auto owner = owners_.find(keys[place]);
        if (owner != owners_.end() && owner->second == asker)
            taken.push_back(place);
    }
    return taken;
}

} // namespace mivora
