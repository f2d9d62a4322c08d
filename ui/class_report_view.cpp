/*
 * Shows a class's error rates and scores in three bar tables, with a line above them naming the
 * pupils under a chosen mark. show() stores the book and class and refills the list of sets, then
 * showReport() fetches the figures into report_ and fills the tables. Choosing another set fetches
 * again, while changing the mark only goes through the report_ already held.
 */
#include "ui/class_report_view.h"

#include "ui/bar_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mivora {
namespace {

// The mark below which a pupil is named, until the teacher sets another.
constexpr int DefaultMark = 80;

// The bar's length is the exact ratio and its text the value from Percent(): 3 wrong of 8 asked
// gives a bar of 0.375. Nothing asked gives a share of 0 instead of a division by zero.
BarTable::Row RateRow(const ErrorRate& rate)
{
    const double share = rate.asked > 0 ? double(rate.wrong) / rate.asked : 0;
    return {{rate.what, QStringLiteral("%1 / %2").arg(rate.wrong).arg(rate.asked)},
            share,
            QStringLiteral("%1 %").arg(Percent(rate.wrong, rate.asked))};
}

} // namespace

ClassReportView::ClassReportView(QWidget* parent) : QWidget(parent)
{
    mark_ = new QSpinBox;
    mark_->setObjectName(QStringLiteral("markBox"));
    mark_->setRange(0, 100);
    mark_->setValue(DefaultMark);
    mark_->setSuffix(tr(" 分"));
    mark_->setAccessibleName(tr("低于这个分数的学生列在上面"));
    below_ = new QLabel;
    below_->setObjectName(QStringLiteral("belowMarkLabel"));
    below_->setWordWrap(true);
    kinds_ = new BarTable({tr("题型"), tr("错 / 共"), tr("错误率")});
    kinds_->setObjectName(QStringLiteral("kindRates"));
    kinds_->setAccessibleName(tr("各题型的错误率"));
    problems_ = new BarTable({tr("题目"), tr("错 / 共"), tr("错误率")});
    problems_->setObjectName(QStringLiteral("missedProblems"));
    problems_->setAccessibleName(tr("错得最多的题"));
    pupils_ = new BarTable({tr("学号"), tr("姓名"), tr("对 / 共"), tr("得分")});
    pupils_->setObjectName(QStringLiteral("pupilScores"));
    pupils_->setAccessibleName(tr("每个学生的得分"));
    set_ = new QComboBox;
    set_->setObjectName(QStringLiteral("setBox"));
    set_->setAccessibleName(tr("看哪一次练习"));
    // Connected after the box has its range and first value, so setting those up does not call
    // showBelowMark() before a report exists.
    connect(mark_, &QSpinBox::valueChanged, this, &ClassReportView::showBelowMark);
    connect(set_, &QComboBox::currentIndexChanged, this, &ClassReportView::showReport);

    auto* markRow = new QFormLayout;
    markRow->addRow(tr("练习(&E)"), set_);
    markRow->addRow(tr("低于(&M)"), mark_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(markRow);
    layout->addWidget(below_);
    layout->addWidget(new QLabel(tr("各题型的错误率")));
    layout->addWidget(kinds_, 2);
    layout->addWidget(new QLabel(tr("错得最多的题")));
    layout->addWidget(problems_, 2);
    layout->addWidget(new QLabel(tr("每个学生")));
    layout->addWidget(pupils_, 3);
}

void ClassReportView::show(Gradebook& book, RecordId classId)
{
    book_ = &book;
    classId_ = classId;
    auto sets = book.gradedSets(classId);
    // If the sets cannot be read, the list is left with only its first entry, which stands for all
    // of them.
    sets_ = std::holds_alternative<GradebookProblem>(sets) ? std::vector<GradedSet>()
                                                           : std::get<std::vector<GradedSet>>(sets);
    {
        // Clearing and refilling the box moves its current index, which would run showReport()
        // halfway through. The block ends with this scope, and the one call after it loads the
        // report for the first entry.
        const QSignalBlocker quiet(set_);
        set_->clear();
        set_->addItem(tr("全部练习"));
        for (const GradedSet& set : sets_)
            set_->addItem(set.firstGraded.toLocalTime().toString(QStringLiteral("yyyy-MM-dd ")) +
                          set.title);
    }
    showReport();
}

void ClassReportView::showReport()
{
    if (!book_)
        return;
    const int chosen = set_->currentIndex();
    // The first entry has no set of its own, so the entries run one ahead of sets_: index 2 is
    // sets_[1]. Index 0, or -1 for no choice, asks for all the sets.
    const std::optional<RecordId> setId =
        chosen > 0 ? std::optional(sets_[std::size_t(chosen - 1)].id) : std::nullopt;
    auto outcome = book_->classReport(classId_, setId);
    if (auto* problem = std::get_if<GradebookProblem>(&outcome)) {
        // An empty report clears the three tables below, so the figures of the class shown before
        // do not stand under the problem's message.
        report_ = {};
        below_->setText(problem->message);
    } else {
        report_ = std::move(std::get<ClassReport>(outcome));
    }
    std::vector<BarTable::Row> kinds;
    for (const ErrorRate& rate : report_.kinds)
        kinds.push_back(RateRow(rate));
    kinds_->setRows(kinds);
    std::vector<BarTable::Row> problems;
    for (const ErrorRate& rate : report_.problems)
        problems.push_back(RateRow(rate));
    problems_->setRows(problems);
    std::vector<BarTable::Row> pupils;
    for (const PupilSummary& summary : report_.pupils) {
        const int score = Percent(summary.right, summary.total);
        pupils.push_back({{summary.pupil.number, summary.pupil.name,
                           QStringLiteral("%1 / %2").arg(summary.right).arg(summary.total)},
                          score / 100.0,
                          summary.total > 0 ? QString::number(score) : tr("还没有批改过")});
    }
    pupils_->setRows(pupils);
    // Moving the report out leaves the variant holding the same alternative, so this test still
    // works. After a problem, the label keeps the message instead of a list of names.
    if (!std::holds_alternative<GradebookProblem>(outcome))
        showBelowMark();
}

void ClassReportView::showBelowMark()
{
    QStringList names;
    for (const PupilSummary& summary : report_.pupils) {
        // Pupils with nothing graded are left out, and the comparison is strict: at a mark of 80,
        // a score of 79 is named and 80 is not.
        if (summary.total > 0 && Percent(summary.right, summary.total) < mark_->value())
            names << QStringLiteral("%1（%2）")
                         .arg(summary.pupil.name)
                         .arg(Percent(summary.right, summary.total));
    }
    below_->setText(names.isEmpty()
                        ? tr("没有低于 %1 分的学生。").arg(mark_->value())
                        : tr("低于 %1 分：%2").arg(mark_->value()).arg(names.join(tr("、"))));
}

} // namespace mivora
