#pragma once

#include "gradebook/gradebook.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace mivora {

class BarTable;

// A class's figures, over all its sets or one chosen: its kinds of problem by how often they were
// missed, the problems missed most, and every pupil's score, those below the teacher's mark named
// at the top.
class ClassReportView : public QWidget
{
    Q_OBJECT

public:
    explicit ClassReportView(QWidget* parent = nullptr);

    // Shows the class's figures from `book`, which must outlive the view's use; says the book's
    // problem where it has one.
    void show(Gradebook& book, RecordId classId);

private:
    void showReport();
    void showBelowMark();

    Gradebook* book_ = nullptr;
    RecordId classId_ = 0;
    std::vector<GradedSet> sets_;
    ClassReport report_;
    QComboBox* set_ = nullptr; // 全部练习, then each set graded
    QSpinBox* mark_ = nullptr;
    QLabel* below_ = nullptr;
    BarTable* kinds_ = nullptr;
    BarTable* problems_ = nullptr;
    BarTable* pupils_ = nullptr;
};

} // namespace mivora
