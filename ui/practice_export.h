#pragma once

#include "gradebook/gradebook.h"
#include "typeset/paper_settings.h"

#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <optional>

namespace mivora {

// How 同类练习 goes on paper: 横式, a sheet a pupil without its answers.
inline constexpr PaperForm PracticeForm = PaperForm::Horizontal;
inline constexpr AnswerPlacement PracticeAnswers = AnswerPlacement::None;

// What exporting a class's 同类练习 came to: the message for the teacher, and whether the PDF
// was written (and its sets recorded in the book, so that grading files each page under its
// pupil).
struct PracticeExport
{
    bool written = false;
    QString message;
};

// Each pupil's next practice of `length` problems (MakeClassPractice), drawn from the stream at
// `firstPosition` on, as one PDF at `path` on `page`: a sheet for each pupil with their name on
// it and its grading marks.
PracticeExport ExportClassPractice(Gradebook& book, const SchoolClass& schoolClass, int length,
                                   const QString& path, std::uint64_t firstPosition,
                                   const QPageLayout& page);

// Where a new practice is drawn from: a place in the stream of its own for every second, with
// room for a class's pupils after it, so that a practice made again is drawn anew.
std::uint64_t FreshPracticePosition();

} // namespace mivora
