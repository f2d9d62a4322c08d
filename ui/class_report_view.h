#pragma once

#include "gradebook/gradebook.h"

#include <QWidget>

class QLabel;
class QSpinBox;

namespace mivora {

class BarTable;

// A class's figures: its kinds of problem by how often they were missed, the problems missed
// most, and every pupil's score, those below the teacher's mark named at the top.
class ClassReportView : public QWidget
{
    Q_OBJECT

public:
    explicit ClassReportView(QWidget* parent = nullptr);

    // Shows the class's figures from `book`; says the book's problem where it has one.
    void show(Gradebook& book, RecordId classId);

private:
    void showBelowMark();

    ClassReport report_;
    QSpinBox* mark_ = nullptr;
    QLabel* below_ = nullptr;
    BarTable* kinds_ = nullptr;
    BarTable* problems_ = nullptr;
    BarTable* pupils_ = nullptr;
};

// A score out of 100, as the sheets' 得分 is written.
int Percent(int right, int total);

} // namespace mivora
