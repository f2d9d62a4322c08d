// 班级 in the 批改 window: each graded page filed in the gradebook, under the pupil its copy was
// printed for, or under the one the teacher chooses beside its name picture; the teacher's
// decisions on "?" filed with it.
#include "gradebook/gradebook.h"
#include "ui/grading_window.h"
#include "ui/page_filing.h"
#include "ui/settings_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QVBoxLayout>

namespace mivora {

void GradingWindow::setupFiling(const QString& bookPath, QVBoxLayout* pageColumn)
{
    // A problem and a usable filing are judged apart: the note goes up whenever the text is not
    // empty, whether or not a filing came back with it.
    QString problem;
    auto filing =
        PageFiling::Open(bookPath.isEmpty() ? Gradebook::DefaultPath() : bookPath, problem);
    if (!problem.isEmpty()) {
        auto* note = new QLabel(tr("批改的结果不会记进成绩册：") + problem, this);
        note->setObjectName(QStringLiteral("filingProblem"));
        note->setWordWrap(true);
        pageColumn->addWidget(note);
    }
    // Returning here leaves filing_ and pupilChooser_ unset. The methods below test one or the
    // other and then do nothing, so they may be called whether or not there is a gradebook.
    if (!filing || filing->pupils().empty())
        return;
    filing_.reset(new PageFiling(std::move(*filing)));
    pupilChooser_ = new QComboBox(this);
    pupilChooser_->setObjectName(QStringLiteral("pupilChooser"));
    pupilChooser_->setAccessibleName(tr("这一页是谁的"));
    // This first item carries no data, so itemData() gives an invalid QVariant for it, which the
    // handler below turns into nullopt: nobody.
    pupilChooser_->addItem(tr("（不记进成绩册）"));
    for (const PageFiling::Choice& choice : filing_->pupils())
        pupilChooser_->addItem(choice.text, QVariant::fromValue(choice.pupil));
    pupilChooser_->setEnabled(false);
    // activated comes only from the user's own choice, not from setCurrentIndex(), so showFiling()
    // can move the chooser without filing a page again.
    connect(pupilChooser_, &QComboBox::activated, this, [this](int index) {
        const int row = pages_->currentRow();
        if (row < 0 || row >= static_cast<int>(results_.size()))
            return;
        const QVariant pupil = pupilChooser_->itemData(index);
        fileUnder(static_cast<std::size_t>(row),
                  pupil.isValid() ? std::optional(pupil.value<std::int64_t>()) : std::nullopt);
        pages_->item(row)->setText(rowText(static_cast<std::size_t>(row)));
        pages_->item(row)->setToolTip(pages_->item(row)->text());
    });
    auto* row = new QFormLayout;
    row->addRow(tr("记在(&B)："), pupilChooser_);
    pageColumn->addLayout(row);
}

// filing_ deletes through this functor, so that the delete stands where PageFiling is a complete
// type.
void GradingWindow::FilingDeleter::operator()(PageFiling* filing) const
{
    delete filing;
}

void GradingWindow::fileTaken(std::size_t row)
{
    if (!filing_ || !results_[row].graded)
        return;
    if (const auto pupil = filing_->printedFor(*results_[row].graded))
        fileUnder(row, pupil);
}

// A page chosen for nobody is left in the book as it was filed before.
void GradingWindow::fileUnder(std::size_t row, std::optional<std::int64_t> pupil)
{
    if (!filing_ || !pupil)
        return;
    // file() returns a value only when it fails. filedUnder_ then keeps its earlier pupil, so the
    // row's text goes on naming the one the page was last filed under.
    if (const auto problem = filing_->file(results_[row], *pupil, decided_[row])) {
        status_->setText(tr("这一页没有记进成绩册：") + problem->message);
        return;
    }
    filedUnder_[row] = pupil;
}

void GradingWindow::showFiling(int row)
{
    if (!pupilChooser_)
        return;
    // The row is -1 when the list has no current page, so it is checked before results_ is
    // indexed.
    const bool graded = row >= 0 && row < static_cast<int>(results_.size()) &&
                        results_[static_cast<std::size_t>(row)].graded;
    pupilChooser_->setEnabled(graded);
    const auto pupil = graded ? filedUnder_[static_cast<std::size_t>(row)] : std::nullopt;
    pupilChooser_->setCurrentIndex(pupil ? pupilChooser_->findData(QVariant::fromValue(*pupil))
                                         : 0);
}

QString GradingWindow::filedText(std::size_t row) const
{
    const auto pupil = filing_ ? filedUnder_[row] : std::nullopt;
    return pupil ? tr("记在 %1").arg(filing_->nameOf(*pupil)) : QString();
}

} // namespace mivora
