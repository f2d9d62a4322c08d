#pragma once

#include "generation/paper_request.h"

#include <QGroupBox>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace mivora {

// One group of a 组卷 paper, every rule of it at hand: the kind of problem and its shapes, the
// ranges, the rules, the options, how many problems and how they are answered, its heading.
// Every change is reported at once, with how many different problems the rules then accept.
class GroupEditor : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupEditor(QWidget* parent = nullptr);

    void showGroup(const ProblemGroup& group);
    ProblemGroup group() const;

signals:
    void changed();

private:
    void makeShapeChoices(int kind, const std::vector<ProblemShape>& ticked);
    void report();

    struct RangeFields
    {
        QSpinBox* low = nullptr;
        QSpinBox* high = nullptr;
    };
    RangeFields rangeFields(const QString& name, const char* objectName);

    QComboBox* kind_ = nullptr;
    QGridLayout* shapeGrid_ = nullptr;
    std::vector<QCheckBox*> shapeBoxes_;
    std::vector<ProblemShape> shapesShown_;
    RangeFields first_;
    RangeFields others_;
    RangeFields result_;
    QCheckBox* allowNegative_ = nullptr;
    QCheckBox* kindShares_ = nullptr;
    QCheckBox* eitherOrder_ = nullptr;
    QCheckBox* timesWithoutCarry_ = nullptr;
    QCheckBox* tensAndOnes_ = nullptr;
    QCheckBox* oneDigitInTheHead_ = nullptr;
    QCheckBox* firstWholeHundreds_ = nullptr;
    QCheckBox* otherWholeHundreds_ = nullptr;
    QCheckBox* firstWholeTens_ = nullptr;
    QCheckBox* otherWholeTens_ = nullptr;
    QCheckBox* distinct_ = nullptr;
    QCheckBox* noTrivialFactors_ = nullptr;
    QCheckBox* withinTables_ = nullptr;
    QSpinBox* decimalPlaces_ = nullptr;
    QComboBox* carry_ = nullptr;
    QComboBox* borrow_ = nullptr;
    QComboBox* division_ = nullptr;
    QSpinBox* count_ = nullptr;
    QComboBox* answerPlace_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLabel* available_ = nullptr;
    QLabel* samples_ = nullptr;
    ProblemGroup shown_;             // as last shown: its shapes' weights are kept
    std::uint64_t samplesDrawn_ = 0; // each change shows other samples
    bool showing_ = false; // while a group is put into the fields, not a change of the user's
};

} // namespace mivora
