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
class QSpinBox;

namespace mivora {

class SheetPreview;

// "打印预览": the pages beside a small "版式" panel (题型, 份数, 答案) and the buttons to set the
// page up, print, export a PDF or close. Every change shows at once in the pages.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    using Export =
        std::function<void(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                           const QPageLayout& page, const PageDecoration* marks)>;
    // The grading marks of the set that `settings` make; nothing where its pages are not graded.
    using Marks = std::function<std::shared_ptr<const PageDecoration>(const PaperSettings&)>;

    // `sheetsFor(copies)` gives the sheets of a set of that many; `exportPdf` exports the set
    // shown, on the paper shown; `marksFor` the grading marks, printed where `marks` is on;
    // `page` is the paper to start with; `size` the size the user last gave the dialog
    // (invalid: none), kept within the screen.
    PrintPreviewDialog(std::function<std::vector<SheetDocument>(int copies)> sheetsFor,
                       Export exportPdf, Marks marksFor, const PaperSettings& settings, bool marks,
                       const QPageLayout& page, const QSize& size, QWidget* parent);

    PaperSettings settings() const;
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
    bool dialogOpen_ = false;
};

} // namespace mivora
