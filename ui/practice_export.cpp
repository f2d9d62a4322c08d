/*
 * Makes a practice for each pupil, lays them all out as one PDF, writes it, and only then records
 * the sets in the gradebook. Each pupil's sheet is a set of its own with a single copy, which is
 * how a graded page finds its way back to that pupil. A failure before the file is written returns
 * with nothing recorded.
 */
#include "ui/practice_export.h"

#include "marks/grading_marks.h"
#include "practice/class_practice.h"
#include "saving/file_export.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_printing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace mivora {
namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("mivora::PracticeExport", text);
}

} // namespace

// Two calls within the same second give the same position. Second 1000 starts at 64000 and the
// next at 64064, which leaves 64 positions between them.
std::uint64_t FreshPracticePosition()
{
    // The positions of a second reach past the most pupils of a class.
    constexpr std::uint64_t PositionsASecond = 64;
    static_assert(PositionsASecond > MostCopies);
    return static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch()) * PositionsASecond;
}

PracticeExport ExportClassPractice(Gradebook& book, const SchoolClass& schoolClass, int length,
                                   const QString& path, std::uint64_t firstPosition,
                                   const QPageLayout& page)
{
    auto made = MakeClassPractice(book, schoolClass.id, length, firstPosition);
    if (auto* problem = std::get_if<GradebookProblem>(&made))
        return {false, problem->message};
    const ClassPractice& practice = std::get<ClassPractice>(made);
    if (practice.practices.empty())
        return {false, Translated("班里还没有批改过的练习，出不了同类练习。")};
    // A sheet a pupil, without its answers: grading checks them.
    const PaperSettings settings{PracticeForm, 1, PracticeAnswers};
    std::vector<SetToPrint> sets;
    std::vector<PrintedSet> printed;
    for (const PupilPractice& each : practice.practices) {
        SheetDocument sheet = DocumentOf(each.paper, PracticeTitle);
        sheet.printedFor = PrintedFor{each.pupil.number, each.pupil.name, schoolClass.name};
        auto marks = GradingMarks::For(ComposedOrigin{each.paper.request, PracticeTitle},
                                       each.streamPosition, settings);
        // A practice that gets no marks is still printed, but not recorded, since its pages cannot
        // be graded. The key must be taken before `marks` is moved into `sets` below. The one
        // pupil listed stands for copy 0.
        if (marks)
            printed.push_back({0,
                               marks->setKey(page),
                               schoolClass.id,
                               PracticeTitle,
                               QDateTime::currentDateTimeUtc(),
                               {each.pupil.id}});
        sets.push_back({{sheet}, settings, std::move(marks)});
    }
    // The PDF is made in memory first, so a layout that fails leaves any file at `path` as it was.
    const auto bytes = SetsPdf(sets, page);
    if (!bytes)
        return {false, Translated("导出失败：同类练习排不到纸上。")};
    if (const auto failure = ExportFile(QDir::toNativeSeparators(path), *bytes))
        return {false, *failure};
    // The file exists by now, so a failure here still counts as written and the message carries
    // the warning. Recording stops at the first refusal; sets recorded before it stay in the book.
    for (const PrintedSet& set : printed) {
        if (auto recorded = book.recordPrintedSet(set);
            std::holds_alternative<GradebookProblem>(recorded))
            return {true,
                    Translated("同类练习已经导出，但没有记进成绩册，批改时要为每一页选学生：") +
                        std::get<GradebookProblem>(recorded).message};
    }
    // The path is filled in last, so a percent sign and digit in a folder's name are not taken for
    // a placeholder.
    QString message = Translated("为 %1 名学生各出了一份同类练习，导出到了“%2”。")
                          .arg(practice.practices.size())
                          .arg(QDir::toNativeSeparators(path));
    if (!practice.nothingToPractise.isEmpty())
        message += Translated("%1 没有错题，全班也还没有错过的题型，没有出。")
                       .arg(practice.nothingToPractise.join(QStringLiteral("、")));
    return {true, message};
}

} // namespace mivora
