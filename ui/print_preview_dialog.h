#pragma once

#include "typeset/page_decoration.h"
#include "typeset/paper_settings.h"
#include "typeset/sheet_document.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mivora {

class SheetPreview;

// "打印预览": the pages beside a small "版式" panel (题型, 份数, 答案) and the buttons to set the
// page up, print, export a PDF or close. Every change shows at once in the pages.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // Says whether the PDF was written.
    using Export =
        std::function<bool(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                           const QPageLayout& page, const PageDecoration* marks)>;
    // A class the set may be printed for: a copy for each pupil, in roster order, each with the
    // pupil on its name line.
    struct ClassToPrintFor
    {
        QString name;
        std::vector<PrintedFor> pupils;
    };
    // Told, once the set is printed or exported, which class it went to (its index among those
    // offered), on what settings and paper.
    using PrintedForClass =
        std::function<void(std::size_t classIndex, const PaperSettings& settings,
                           const QPageLayout& page, const QString& title)>;
    // Why the set shown cannot be printed for that class (it was printed for another with the
    // same codes, so that the two could not be told apart); empty where it can.
    using ClassRefusal = std::function<QString(
        std::size_t classIndex, const PaperSettings& settings, const QPageLayout& page)>;
    // The grading marks of the set that `settings` make; nothing where its pages are not graded.
    using Marks = std::function<std::shared_ptr<const PageDecoration>(const PaperSettings&)>;

    // `sheetsFor(copies)` gives the sheets of a set of that many; `exportPdf` exports the set
    // shown, on the paper shown; `marksFor` the grading marks, printed where `marks` is on;
    // `page` is the paper to start with; `size` the size the user last gave the dialog
    // (invalid: none), kept within the screen.
    PrintPreviewDialog(std::function<std::vector<SheetDocument>(int copies)> sheetsFor,
                       Export exportPdf, Marks marksFor, const PaperSettings& settings, bool marks,
                       const QPageLayout& page, const QSize& size, QWidget* parent);

    // Offers the classes in a "班级" choice of the panel, which is not shown without them; where
    // the book could not be read, the choice is shown disabled and says `problem`.
    void offerClasses(std::vector<ClassToPrintFor> classes, PrintedForClass printed,
                      const QString& problem = {}, ClassRefusal refusal = {});

    PaperSettings settings() const; // of the set shown: for a class, a copy a pupil
    // The settings to keep for the next time: the 份数 the teacher gave, not a class's.
    PaperSettings keptSettings() const;
    bool printsMarks() const;       // "印上批改标记", as the panel left it
    QPageLayout pageLayout() const; // as 页面设置 left it

private:
    QWidget* makeFormatPanel(const PaperSettings& settings);
    std::vector<SheetDocument> shownSheets();
    // The marks to print with the set shown, where they are asked for and it is graded.
    std::shared_ptr<const PageDecoration> shownMarks();
    void showFormNote(const std::vector<SheetDocument>& sheets);
    void showPages();
    void print();
    void printToFile();
    void chooseClass();
    // Says why the class chosen cannot have the set shown, and holds back printing it.
    void showClassRefusal();
    // After the set went to paper or to a PDF: the class it was for is told.
    void printed();
    // Runs one of the panel's dialogs, unless one is open already: keys that arrive while one
    // is open (a second mnemonic) are not to stack another on it.
    template <typename Action>
    void exclusively(Action action);

    std::function<std::vector<SheetDocument>(int)> sheetsFor_;
    std::vector<SheetDocument> sheets_; // the most that were asked for so far
    Export exportPdf_;
    Marks marksFor_;
    QPrinter printer_{QPrinter::HighResolution};
    SheetPreview* preview_ = nullptr;
    QComboBox* form_ = nullptr;
    QLabel* formNote_ = nullptr; // why a set is not written as chosen
    QSpinBox* copies_ = nullptr;
    QComboBox* answers_ = nullptr;
    QCheckBox* marks_ = nullptr;
    QLabel* classLabel_ = nullptr;
    QComboBox* class_ = nullptr; // 不按班级, then the classes offered
    std::vector<ClassToPrintFor> classes_;
    PrintedForClass printedForClass_;
    ClassRefusal classRefusal_;
    QLabel* classNote_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    int ownCopies_ = 1; // the teacher's 份数, while a class decides them
    bool dialogOpen_ = false;
};

} // namespace mivora
