#pragma once

#include "grading/answer_judging.h"
#include "grading/digit_model.h"
#include "grading/page_reading.h"
#include "typeset/sheet_layout.h"

#include <QRectF>
#include <variant>
#include <vector>

class QImage;

namespace mivora {

// One answer of a graded page: where it was written and what it had to be, what was read there,
// and the verdict.
struct GradedAnswer
{
    AnswerField field; // in points of the printable area
    WrittenAnswer written;
    Verdict verdict = Verdict::Unsure;
};

// A photographed or scanned page, read and marked.
struct GradedPage
{
    RectifiedPage page;
    std::vector<GradedAnswer> answers;
    // Where the pupil's name is written, its label with it, in points of the printable area;
    // empty on a page without the name fields.
    QRectF nameField;

    int count(Verdict verdict) const;
};

using PageGrading = std::variant<GradedPage, PageRefusal>;

// Finds the page in the photo (ReadPage), lays it out again from its code, reads every answer
// and judges it.
PageGrading GradePage(const cv::Mat& photo, DigitModel& model, const ReadingTuning& tuning = {});
PageGrading GradePage(const QImage& photo, DigitModel& model, const ReadingTuning& tuning = {});

} // namespace mivora
