#pragma once

#include "gradebook/gradebook.h"
#include "grading/class_report.h"

#include <QString>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace mivora {

// Graded pages filed in the teacher's gradebook: a page of a set printed for a class under the
// pupil its copy was printed for, any other under the pupil the teacher chooses for it.
class PageFiling
{
public:
    // A pupil to file a page under, as the chooser lists them: "三(2)班　07 张三".
    struct Choice
    {
        RecordId pupil = 0;
        QString text;
    };

    // The filing into the book at `place` where there is one; nothing where there is none (and
    // none is made), `problem` saying why where it could not be read.
    static std::optional<PageFiling> Open(const GradebookPlace& place, QString& problem);

    const std::vector<Choice>& pupils() const { return pupils_; }
    QString nameOf(RecordId pupil) const;

    // Whom the page is printed for, where its set was printed for a class.
    std::optional<RecordId> printedFor(const GradedPage& page);
    // Files the page under `pupil` (replacing what was filed for it before); the answers in
    // `decided` are those the teacher decided. Nothing where it was filed.
    std::optional<GradebookProblem> file(const PageResult& result, RecordId pupil,
                                         const std::set<std::size_t>& decided);

private:
    explicit PageFiling(Gradebook book) : book_(std::move(book)) {}

    Gradebook book_;
    std::vector<Choice> pupils_;
};

// The page as the book keeps it. The answers in `decided` were "?" until the teacher decided
// them; the pictures of what was written are kept of the answers not marked right.
PageRecord RecordOf(const PageResult& result, RecordId pupil, const std::set<std::size_t>& decided);

} // namespace mivora
