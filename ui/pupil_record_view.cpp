/*
 * Shows one pupil's results from the gradebook: a table of scores and a table of missed problems,
 * below a box that picks the pupil. show() keeps the book and the pupils and refills the box; a
 * new choice there leads to showPupil(), which asks the book afresh and fills both tables. Until
 * show() has supplied a book the tables stay empty, and where the book reports a problem its
 * message appears instead of rows.
 */
#include "ui/pupil_record_view.h"

#include "ui/bar_table.h"
#include "ui/class_report_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mivora {
namespace {

// Has to match the place of "写的" both in the header labels and in the cells that showPupil()
// builds, since the picture is set on this column.
constexpr int WrittenColumn = 3;
// The height of a row of the 错题本, which shows the written answer's picture.
constexpr int MistakeRowHeight = 40;

// The day by this computer's time zone, not the stored one: a sheet graded at 23:30 UTC falls on
// the next day at UTC+8.
QString DayOf(const QDateTime& time)
{
    return time.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

PupilRecordView::PupilRecordView(QWidget* parent) : QWidget(parent)
{
    pupil_ = new QComboBox;
    pupil_->setObjectName(QStringLiteral("pupilBox"));
    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->hide();
    scores_ = new BarTable({tr("日期"), tr("练习"), tr("对 / 共"), tr("得分")});
    scores_->setObjectName(QStringLiteral("scoresOverTime"));
    scores_->setAccessibleName(tr("每次的得分"));
    mistakes_ = new QTableWidget(0, 5);
    mistakes_->setObjectName(QStringLiteral("mistakeBook"));
    mistakes_->setAccessibleName(tr("错题本"));
    mistakes_->setHorizontalHeaderLabels(
        {tr("题型"), tr("题目"), tr("应为"), tr("写的"), tr("日期")});
    mistakes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mistakes_->verticalHeader()->hide();
    mistakes_->verticalHeader()->setDefaultSectionSize(MistakeRowHeight);
    // Gives a picture at most 120 by 36 pixels, so that 4 of the row's 40 stay free.
    mistakes_->setIconSize(QSize(MistakeRowHeight * 3, MistakeRowHeight - 4));
    mistakes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mistakes_->horizontalHeader()->setStretchLastSection(true);
    connect(pupil_, &QComboBox::currentIndexChanged, this, &PupilRecordView::showPupil);

    auto* chooser = new QFormLayout;
    chooser->addRow(tr("学生(&S)"), pupil_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(problem_);
    layout->addWidget(new QLabel(tr("每次的得分")));
    layout->addWidget(scores_, 1);
    layout->addWidget(new QLabel(tr("错题本（一道题之后又做对两次，就不再列出）")));
    layout->addWidget(mistakes_, 2);
}

void PupilRecordView::show(Gradebook& book, const std::vector<Pupil>& pupils)
{
    book_ = &book;
    pupils_ = pupils;
    // Clearing and refilling the box would otherwise run showPupil() on passing indexes. The
    // signals stay blocked to the end of the function, hence the direct call to showPupil() below.
    const QSignalBlocker quiet(pupil_);
    const int before = pupil_->currentIndex();
    pupil_->clear();
    for (const Pupil& pupil : pupils_)
        pupil_->addItem(pupil.number + u' ' + pupil.name);
    // Keeps the position, not the pupil: with index 5 chosen before and three pupils now, index 2
    // is chosen. The -1 of a box not yet filled becomes 0.
    pupil_->setCurrentIndex(std::clamp(before, 0, int(pupils_.size()) - 1));
    showPupil(pupil_->currentIndex());
}

void PupilRecordView::showPupil(int index)
{
    // Emptied first, so that the early returns below leave nothing of the pupil shown before.
    scores_->setRows({});
    mistakes_->setRowCount(0);
    problem_->hide();
    if (!book_ || index < 0 || index >= int(pupils_.size()))
        return;
    const RecordId pupil = pupils_[std::size_t(index)].id;
    auto scores = book_->scores(pupil);
    auto mistakes = book_->mistakes(pupil);
    // get_if gives null where the book answered with rows. A problem in either answer ends the
    // function, so that std::get below finds rows in both.
    for (const auto* problem :
         {std::get_if<GradebookProblem>(&scores), std::get_if<GradebookProblem>(&mistakes)}) {
        if (problem) {
            problem_->setText(problem->message);
            problem_->show();
            return;
        }
    }
    std::vector<BarTable::Row> rows;
    for (const Score& score : std::get<std::vector<Score>>(scores)) {
        const int percent = Percent(score.right, score.total);
        rows.push_back({{DayOf(score.gradedAt), score.title,
                         QStringLiteral("%1 / %2").arg(score.right).arg(score.total)},
                        percent / 100.0,
                        QString::number(percent)});
    }
    scores_->setRows(rows);
    const auto& missed = std::get<std::vector<MissedAnswer>>(mistakes);
    mistakes_->setRowCount(int(missed.size()));
    for (int row = 0; row < int(missed.size()); ++row) {
        const MissedAnswer& answer = missed[std::size_t(row)];
        const QStringList cells = {answer.kind, answer.problem, answer.expected,
                                   answer.written.isEmpty() ? tr("（空着）") : answer.written,
                                   DayOf(answer.gradedAt)};
        for (int column = 0; column < cells.size(); ++column)
            mistakes_->setItem(row, column, new QTableWidgetItem(cells[column]));
        // What the pupil wrote, as written, beside what it was read as.
        QImage written;
        // Without a crop, or with one that does not decode as PNG, the cell keeps its text alone.
        if (!answer.crop.isEmpty() && written.loadFromData(answer.crop, "PNG"))
            mistakes_->item(row, WrittenColumn)->setIcon(QPixmap::fromImage(written));
    }
}

} // namespace mivora
