#pragma once

#include "gradebook/gradebook.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

namespace mivora {

class BarTable;

// One pupil's record: the scores sheet by sheet, and the 错题本, every missed problem with what
// the pupil wrote, by kind, until it is answered right twice.
class PupilRecordView : public QWidget
{
    Q_OBJECT

public:
    explicit PupilRecordView(QWidget* parent = nullptr);

    // The class's pupils to choose from, from `book`, which must outlive the view's use.
    void show(Gradebook& book, const std::vector<Pupil>& pupils);

private:
    void showPupil(int index);

    Gradebook* book_ = nullptr;
    std::vector<Pupil> pupils_;
    QComboBox* pupil_ = nullptr;
    QLabel* problem_ = nullptr; // what the book said, where it could not answer
    BarTable* scores_ = nullptr;
    QTableWidget* mistakes_ = nullptr;
};

} // namespace mivora
