/*
 * Shows the problem options as three choice boxes and a check box, and gives them back as a
 * ProblemOptions. The widgets hold the only copy of the state: showChoices writes it and options()
 * reads it. The dialog itself stores nothing, so the caller reads options() after it closes.
 */
#include "ui/problem_options_dialog.h"

#include "ui/choice_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mivora {

ProblemOptionsDialog::ProblemOptionsDialog(const ProblemOptions& options, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("出题选项"));
    const ChoiceName carry{tr("加法进位"), u'J', "carry"};
    const ChoiceName borrow{tr("减法退位"), u'T', "borrow"};
    const ChoiceName division{tr("除法答案"), u'C', "division"};
    // The 0 is only a starting index; showChoices(options) at the end of the constructor sets the
    // real one.
    carry_ = ChoiceBox(CarryNames, carry, 0, this);
    borrow_ = ChoiceBox(BorrowNames, borrow, 0, this);
    division_ = ChoiceBox(DivisionNames, division, 0, this);
    noRepeats_ = new QCheckBox(QString::fromUtf8(NoRepeatsName), this);
    noRepeats_->setObjectName(QStringLiteral("noRepeats"));
    noRepeats_->setAccessibleDescription(tr("同一份练习里没有两道完全相同的题"));

    auto* form = new QFormLayout;
    // The labels carry mnemonics, and name their fields for screen readers.
    form->addRow(carry.label(), carry_);
    form->addRow(borrow.label(), borrow_);
    form->addRow(division.label(), division_);
    form->addRow(noRepeats_);

    auto* note = new QLabel(
        tr("只出整除和有余数时，商也不超过结果范围。选项保存在本机，下次打开仍然有效。"), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // This button has the reset role, which triggers neither accepted nor rejected, so it needs a
    // connection of its own.
    QPushButton* defaults = buttons->button(QDialogButtonBox::RestoreDefaults);
    defaults->setText(tr("恢复默认(&R)"));
    defaults->setObjectName(QStringLiteral("restoreDefaults"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Back at the first choice, Enter then confirms, as it does everywhere else in the dialog.
    connect(defaults, &QPushButton::clicked, this, [this] {
        // Only the widgets change here; the dialog stays open, and the defaults still have to be
        // confirmed with 确定.
        showChoices(ProblemOptions{});
        carry_->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    showChoices(options);
}

ProblemOptions ProblemOptionsDialog::options() const
{
    // Each index is cast to its enum, so CarryNames, BorrowNames and DivisionNames must list their
    // texts in the order of the enumerators, numbered from 0.
    return {static_cast<CarryRule>(carry_->currentIndex()),
            static_cast<BorrowRule>(borrow_->currentIndex()),
            static_cast<DivisionForm>(division_->currentIndex()), noRepeats_->isChecked()};
}

// The reverse of options(): a field added to one needs its counterpart in the other, or it is lost
// between showing and reading.
void ProblemOptionsDialog::showChoices(const ProblemOptions& options)
{
    carry_->setCurrentIndex(static_cast<int>(options.carry));
    borrow_->setCurrentIndex(static_cast<int>(options.borrow));
    division_->setCurrentIndex(static_cast<int>(options.division));
    noRepeats_->setChecked(options.noRepeats);
}

} // namespace mivora
