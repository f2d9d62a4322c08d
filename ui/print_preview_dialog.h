#pragma once

#include "paper_settings.h"
#include "sheet_document.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <vector>

class QComboBox;
class QPrintPreviewWidget;
class QSpinBox;

namespace mivora {

// "打印预览": the pages beside a small "版式" panel (题型, 份数, 答案) and the buttons to set the
// page up, print, export a PDF or close. Every change shows at once in the pages.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // `sheetsFor(copies)` gives the sheets of a set of that many; `exportPdf` exports one.
    PrintPreviewDialog(std::function<std::vector<SheetDocument>(int copies)> sheetsFor,
                       std::function<void(const PaperSettings&)> exportPdf,
                       const PaperSettings& settings, QWidget* parent);

    PaperSettings settings() const;

private:
    QWidget* makeFormatPanel(const PaperSettings& settings);
    void paint(QPrinter* target);
    void print();

    std::function<std::vector<SheetDocument>(int)> sheetsFor_;
    std::vector<SheetDocument> sheets_; // the most that were asked for so far
    std::function<void(const PaperSettings&)> exportPdf_;
    QPrinter printer_{QPrinter::HighResolution};
    QPrintPreviewWidget* preview_ = nullptr;
    QComboBox* form_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QComboBox* answers_ = nullptr;
    bool painted_ = true; // false once the printer refused the pages
};

} // namespace mivora
