#pragma once

#include "generation/composed_paper.h"
#include "gradebook/gradebook.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace mivora {

// One pupil's next practice, drawn.
struct PupilPractice
{
    Pupil pupil;
    ComposedPaper paper;
    std::uint64_t streamPosition = 0; // where the paper was drawn from, for its page code
};

// A class's next practice: a paper for each pupil still in the class who has something to
// practise, in roster order, and the names of those who have not.
struct ClassPractice
{
    std::vector<PupilPractice> practices;
    QStringList nothingToPractise;
};

// The title the practice is printed under.
inline const QString PracticeTitle = QStringLiteral("同类练习");

// Each pupil's NextPractice of `length` problems from the book, drawn from the stream at
// `firstPosition` and the positions after it, one a pupil, so that no two pupils' pages share a
// code.
GradebookOutcome<ClassPractice> MakeClassPractice(Gradebook& book, RecordId classId, int length,
                                                  std::uint64_t firstPosition);

} // namespace mivora
