#pragma once

#include "grading/page_grading.h"

#include <QImage>

namespace mivora {

// The graded page as the teacher sees it and hands it back: the page as read, a ✓ (green),
// ✗ (red) or ? (orange) beside every answer, and the score at the top, at `scale` of the read
// page's pixels.
QImage MarkedPicture(const GradedPage& page, qreal scale);

// The picture of the name field, "姓名：" and what the pupil wrote after it; a null image where
// the page has none.
QImage NamePicture(const GradedPage& page);

// The picture of an answer as written, for the teacher to decide it.
QImage AnswerPicture(const GradedPage& page, const GradedAnswer& answer);

// "得分 92（对 92 题，共 100 题，待定 3 题）"
QString ScoreText(const GradedPage& page);

} // namespace mivora
