#pragma once

#include "gradebook/gradebook.h"
#include "gradebook/roster_reading.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QPrinter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace mivora {

class ClassReportView;
class SettingsStore;
class PupilRecordView;

// "班级": the teacher's classes and their pupils, kept in the gradebook. A roster comes in pasted
// from a spreadsheet, imported from a CSV or .xlsx file, or typed; a pupil who leaves keeps the
// records. The class's figures and each pupil's scores and 错题本 are a tab away.
class ClassWindow : public QDialog
{
    Q_OBJECT

public:
    // The book at `place` (the user's own file where none is given); where `settings` are given,
    // the teacher may move it to a school's server and back.
    ClassWindow(GradebookPlace place = {}, SettingsStore* settings = nullptr,
                QWidget* parent = nullptr);
    ~ClassWindow() override;

    // Adds the pupils of a roster's text (cells copied from a spreadsheet, or a CSV file's) to
    // the class shown; what went wrong, or what was added, is said in the window.
    void addRosterText(const QString& text);
    void importRoster(const QString& file);
    // The class shown, its pupils' scores set by set, as .xlsx or (by the name's suffix) CSV.
    void exportClassTable(const QString& file);
    // The class's or the pupil's view, as shown, on `printer`'s pages: its tables whole, however
    // long, with their headings. False where the printer refused it.
    bool printView(QPrinter& printer);
    // 同类练习: each pupil's next practice of `length` problems as one PDF at `file`, drawn from
    // the stream at `firstPosition` on; said in the window. Where the build has it.
    void exportPractice(const QString& file, int length, std::uint64_t firstPosition);

private:
    QWidget* makeClassColumn();
    QWidget* makeRosterTab();
    void openBook();
    void choosePlace();
    void showClasses(std::optional<RecordId> chosen = {});
    void showPupils();
    void addClass();
    void addTypedPupil();
    void toggleLeft();
    void backUp();
    void restore();
    void addRoster(RosterReading reading);
    std::optional<RecordId> chosenClass() const;
    // Says `problem` in a message; false where there was one.
    bool settled(const std::optional<GradebookProblem>& problem);

    GradebookPlace place_;
    SettingsStore* settings_ = nullptr;
    QPushButton* restore_ = nullptr;
    std::optional<Gradebook> book_;
    QPushButton* backUp_ = nullptr;
    std::vector<SchoolClass> classes_;
    std::vector<Pupil> pupils_;
    QListWidget* classList_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* roster_ = nullptr;
    QCheckBox* showLeft_ = nullptr;
    QLineEdit* typedNumber_ = nullptr;
    QLineEdit* typedName_ = nullptr;
    QLabel* status_ = nullptr; // what the last change did
    ClassReportView* report_ = nullptr;
    PupilRecordView* record_ = nullptr;
};

} // namespace mivora
