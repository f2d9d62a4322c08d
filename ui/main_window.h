#pragma once

#include "generation/exercise_sheet.h"
#include "generation/operation.h"
#include "generation/problem_options.h"
#include "typeset/paper_settings.h"
#include "typeset/sheet_document.h"

#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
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

    QString js() const; // the problems of the current sheet
    QString jg() const; // the answers of the current sheet

private:
    void setupOperationChoice();
    void setupParameterFields();
    void setupButtons();
    void setupPanelAndPicture();
    void setupTabOrder();
    void setupAccessibility();
    void setupKeyboard();
    void setupPrinting();
    void connectHandlers();
    void applyStartState();

    void selectMode(Operation operation);
    void generate(Operation operation);
    void save();
    void showSupport();
    void updatePrintActions();
    void showPanelMenu(const QPoint& position);
    void printPreview();
    void exportPdfOf(const std::vector<SheetDocument>& sheets, const PaperSettings& paper);
    std::vector<SheetDocument> setOf(int copies);
    const ProblemPool& poolFor(const SheetRequest& request);
    void editOptions();
    void exportPdf();
    QString exportFolder() const;

    RandomSource& source_;
    const QString sheetDirectory_;
    const QString fallbackDirectory_;
    ExerciseSheet sheet_;               // the current sheet: shown, saved and printed from here
    std::unique_ptr<ProblemPool> pool_; // the acceptable problems of the last request
    std::unique_ptr<SettingsStore> settings_; // where given: what is kept between runs
    ProblemOptions options_;                  // the teacher's choice of problems, for the next runs
    PaperSettings paperSettings_;             // how the sheet goes on paper
    QPageLayout pageLayout_; // the paper last chosen in 页面设置, A4 until then
    QAction* optionsAction_ = nullptr;
    QAction* printPreviewAction_ = nullptr;
    QAction* exportPdfAction_ = nullptr;

    QRadioButton* Option2 = nullptr;    // "+"
    QRadioButton* Option1 = nullptr;    // "-"
    QRadioButton* Option3 = nullptr;    // "×"
    QRadioButton* Option4 = nullptr;    // "÷"
    std::array<QFrame*, 3> Line = {};   // Line1 to Line3, the separators of the strip
    std::array<QLabel*, 3> Label1 = {}; // captions of the problem-count, result and operand fields
    QLineEdit* Text3 = nullptr;         // result range
    QCheckBox* Check1 = nullptr;        // allow negative differences
    QLineEdit* Text5 = nullptr;         // operand range
    QLineEdit* Text6 = nullptr;         // number of problems
    QPushButton* Command1 = nullptr;    // generates addition problems
    QPushButton* Command4 = nullptr;    // generates subtraction problems
    QPushButton* Command5 = nullptr;    // generates multiplication problems
    QPushButton* Command6 = nullptr;    // generates division problems
    QPushButton* Command3 = nullptr;    // saves the sheet
    QPushButton* Command2 = nullptr;    // shows the support picture
    QPlainTextEdit* Text1 = nullptr;    // the output panel
    ClickablePicture* Image1 = nullptr; // the support picture, under the panel

    // A parameter field of the window: its facts, widget, object names and places.
    struct FieldPlace
    {
        ParameterField field;
        QLineEdit* MainWindow::*widget;
        const char* name;
        QRect place;
        std::size_t labelIndex; // in Label1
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
