#pragma once

#include "generation/paper_request.h"
#include "gradebook/gradebook_records.h"

#include <optional>
#include <vector>

namespace mivora {

// What a pupil's next practice is made from.
struct PracticeMaterial
{
    std::vector<MissedAnswer> missed;  // the pupil's 错题本, each with the set it was asked in
    std::vector<ErrorRate> classKinds; // the class's kinds, most missed first, with their sets
    int length = 20;                   // the problems the practice holds, at most
};

// The most of a practice's problems that are its pupil's missed ones again: the rest is fresh.
inline constexpr int RedoShareDivisor = 2;
// The most kinds of the class a practice tops a pupil's up with.
inline constexpr int MostClassKinds = 3;

// The pupil's next practice, 同类练习, as a composed paper: their missed problems again (错题重做,
// newest first, up to half the length), each a group whose rules accept just that problem (of
// three or four numbers, where its rules can pin it); then fresh problems of the kinds they missed, drawn by the rules those were drawn
// by, two thirds of the rest shared among their kinds by how often each was missed, the last
// third among the class's most missed kinds (all of it where one side has none); all of them
// mixed in one run. Nothing where there is nothing to practise.
std::optional<PaperRequest> NextPractice(const PracticeMaterial& material);

} // namespace mivora
