#pragma once

#include "generation/problem_options.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace mivora {

// "出题选项": which problems the generate buttons make, beyond the three fields. Every choice
// starts as the plain sheet has it ("不限", "小数", repeats allowed); 恢复默认 goes back there.
class ProblemOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    ProblemOptionsDialog(const ProblemOptions& options, QWidget* parent);

    ProblemOptions options() const;

private:
    void showChoices(const ProblemOptions& options);

    QComboBox* carry_ = nullptr;
    QComboBox* borrow_ = nullptr;
    QComboBox* division_ = nullptr;
    QCheckBox* noRepeats_ = nullptr;
};

} // namespace mivora
