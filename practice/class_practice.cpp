/*
 * Draws a practice paper for each pupil on a class's roster by passing gradebook records through
 * NextPractice and ComposePaper. The roster and class report are read once, then each pupil's
 * mistakes in turn. The first gradebook problem ends the run and drops the papers made so far.
 */
#include "practice/class_practice.h"

#include "generation/random_source.h"
#include "practice/next_practice.h"

namespace mivora {

GradebookOutcome<ClassPractice> MakeClassPractice(Gradebook& book, RecordId classId, int length,
                                                  std::uint64_t firstPosition)
{
    auto pupils = book.pupils(classId);
    if (auto* problem = std::get_if<GradebookProblem>(&pupils))
        return *problem;
    auto report = book.classReport(classId);
    if (auto* problem = std::get_if<GradebookProblem>(&report))
        return *problem;
    ClassPractice made;
    std::uint64_t position = firstPosition;
    for (const Pupil& pupil : std::get<std::vector<Pupil>>(pupils)) {
        auto missed = book.mistakes(pupil.id);
        if (auto* problem = std::get_if<GradebookProblem>(&missed))
            return *problem;
        const auto request = NextPractice({std::move(std::get<std::vector<MissedAnswer>>(missed)),
                                           std::get<ClassReport>(report).kinds, length});
        DefaultRandomSource source(position);
        const PaperOutcome outcome =
            request ? ComposePaper(*request, source) : PaperOutcome(GroupRefusal{});
        // The position moves on only when a paper is kept: from 100, if the second of three pupils
        // has nothing, the papers take 100 and 101.
        if (const auto* paper = std::get_if<ComposedPaper>(&outcome))
            made.practices.push_back({pupil, *paper, position++});
        else
            made.nothingToPractise << pupil.name;
    }
    return made;
}

} // namespace mivora
