#pragma once

#include "generation/operation.h"
#include "generation/problem_options.h"
#include "generation/problem_set.h"
#include "typeset/page_decoration.h"
#include "typeset/paper_settings.h"
#include "typeset/sheet_document.h"

#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSettings;

namespace mivora {

class ClickablePicture;
class PrintPreviewDialog;
class ProblemPool;
class SettingsStore;
class RandomSource;

// The program's one window: the parameter strip, the output panel and the support picture.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // `source` is the random stream shared by every run; `sheetDirectory` is where a save
    // writes the problem and answer files, and `fallbackDirectory` where they go instead when
    // that folder refuses the user new files (empty: nowhere).
    // `settings`, where given, keeps the problem options between runs.
    MainWindow(RandomSource& source, QString sheetDirectory, QString fallbackDirectory = {},
               QSettings* settings = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString problemText() const; // the problems of the current sheet (the problem file)
    QString answerText() const;  // its answers (the answer file)

private:
    void setupOperationChoice();
    void setupParameterFields();
    void setupButtons();
    void setupPanelAndPicture();
    void setupTabOrder();
    void setupAccessibility();
    void setupKeyboard();
    void setupOptions();
    void setupPrinting();
    void setupComposing();
    void connectHandlers();
    void applyStartState();

    void selectMode(Operation operation);
    void generate(Operation operation);
    void save();
    void showSupport();
    void updatePrintActions();
    void showPanelMenu(const QPoint& position);
    void printPreview();
    bool exportPdfOf(const std::vector<SheetDocument>& sheets, const PaperSettings& paper,
                     const PageDecoration* marks);
    // The grading marks of the window's set on paper as `paper` gives; nothing where it is not
    // graded.
    std::shared_ptr<const PageDecoration> gradingMarks(const PaperSettings& paper) const;
    void setupGrading();
    void setupClasses();
    // The book's classes offered in the print preview, and a set printed for one recorded.
    void offerClassesTo(PrintPreviewDialog& dialog);
    // Where the gradebook is: the user's file, or the server the settings name.
    struct GradebookPlace gradebookPlace() const;
    // What names the set shown, printed on `page` with `paper`; nothing where it is not graded.
    std::optional<QByteArray> printedSetKey(const PaperSettings& paper,
                                            const QPageLayout& page) const;
    std::vector<SheetDocument> classSetDocuments(int copies);
    const ProblemPool& poolFor(const SheetRequest& request);
    void editOptions();
    void composePaper();
    void showPaper(ComposedPaper paper);
    void exportPdf();
    QString exportFolder() const;

    RandomSource& source_;
    const QString sheetDirectory_;
    const QString fallbackDirectory_;
    // The sheet of the last generate button, or the paper composed in 组卷 after it: shown, saved
    // and printed from here.
    ProblemSet current_;
    QString paperName_; // the paper's name where it was kept under one; its title on paper
    // Where the stream stood before the window's sheet or paper was drawn: the start of its set,
    // from which grading draws the set again; nothing for a source that cannot say.
    std::optional<std::uint64_t> setStart_;
    bool printsMarks_ = true;                 // "印上批改标记"
    std::unique_ptr<ProblemPool> pool_;       // the acceptable problems of the last request
    std::unique_ptr<SettingsStore> settings_; // where given: what is kept between runs
    ProblemOptions options_;                  // the teacher's choice of problems, for the next runs
    PaperSettings paperSettings_;             // how the sheet goes on paper
    QPageLayout pageLayout_; // the paper last chosen in 页面设置, A4 until then
    QAction* optionsAction_ = nullptr;
    QAction* composeAction_ = nullptr;
    QAction* printPreviewAction_ = nullptr;
    QAction* exportPdfAction_ = nullptr;
    QAction* gradeAction_ = nullptr;   // nothing where grading is left out of the build
    QAction* classesAction_ = nullptr; // nothing where the gradebook is left out of the build

    // The controls, named by role; each keeps its object name ("Option2", "Command3", ...), by
    // which tests and screen readers find it.
    QRadioButton* additionOption_ = nullptr;
    QRadioButton* subtractionOption_ = nullptr;
    QRadioButton* multiplicationOption_ = nullptr;
    QRadioButton* divisionOption_ = nullptr;
    std::array<QFrame*, 3> separators_ = {}; // of the strip
    // The captions of the problem-count, result-range and operand-range fields, in that order.
    std::array<QLabel*, 3> fieldLabels_ = {};
    QLineEdit* resultLimitField_ = nullptr;
    QCheckBox* allowNegativeBox_ = nullptr;
    QLineEdit* operandRangeField_ = nullptr;
    QLineEdit* problemCountField_ = nullptr;
    QPushButton* generateAdditionButton_ = nullptr;
    QPushButton* generateSubtractionButton_ = nullptr;
    QPushButton* generateMultiplicationButton_ = nullptr;
    QPushButton* generateDivisionButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* supportButton_ = nullptr;
    QPlainTextEdit* panel_ = nullptr;
    ClickablePicture* supportPicture_ = nullptr; // under the panel

    // A parameter field of the window: its facts, widget, object names and places.
    struct FieldPlace
    {
        ParameterField field;
        QLineEdit* MainWindow::*widget;
        const char* name;
        QRect place;
        std::size_t labelIndex; // in fieldLabels_
        const char* labelName;
        QRect label;
    };
    static const std::array<FieldPlace, 3> FieldPlaces;

    struct Mode
    {
        Operation operation;
        QRadioButton* option;
        QPushButton* generate;
    };
    std::array<Mode, 4> modes_{};
};

} // namespace mivora
