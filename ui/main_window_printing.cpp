// Printing and PDF export of the current sheet. They reach the user through a shortcut (Ctrl+P)
// and the panel's context menu only; the window's strip stays as it is.
#include "generation/chosen_problems.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/pdf_output.h"
#include "ui/print_preview_dialog.h"
#include "ui/settings_store.h"
#include "ui/window_action.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>

namespace mivora {

void MainWindow::setupPrinting()
{
    printPreviewAction_ =
        WindowAction(tr("打印预览…"), "printPreviewAction", QKeySequence::Print, this);
    exportPdfAction_ = new QAction(tr("导出PDF…"), this);
    exportPdfAction_->setObjectName(QStringLiteral("exportPdfAction"));
    connect(printPreviewAction_, &QAction::triggered, this, &MainWindow::printPreview);
    connect(exportPdfAction_, &QAction::triggered, this, &MainWindow::exportPdf);

    panel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel_, &QWidget::customContextMenuRequested, this, &MainWindow::showPanelMenu);
    // Shown only while the panel is empty; its text stays empty.
    QString placeholder =
        tr("在这里点右键：组卷…（Ctrl+G）、出题选项…（Ctrl+O）、打印预览…（Ctrl+P）、导出PDF…");
    if (gradeAction_)
        placeholder += tr("、批改…（Ctrl+R）");
    if (classesAction_)
        placeholder += tr("、班级…（Ctrl+B）");
    panel_->setPlaceholderText(placeholder);
    updatePrintActions();
}

void MainWindow::updatePrintActions()
{
    const bool anything = !ProblemsOf(current_).empty();
    printPreviewAction_->setEnabled(anything);
    exportPdfAction_->setEnabled(anything);
}

void MainWindow::showPanelMenu(const QPoint& position)
{
    // Qt's own entries first (copy, select all), then the sheet's.
    QMenu* menu = panel_->createStandardContextMenu(position);
    menu->addSeparator();
    menu->addAction(composeAction_);
    menu->addAction(optionsAction_);
    menu->addAction(printPreviewAction_);
    menu->addAction(exportPdfAction_);
    if (gradeAction_)
        menu->addAction(gradeAction_);
    if (classesAction_)
        menu->addAction(classesAction_);
    menu->exec(panel_->viewport()->mapToGlobal(position));
    delete menu;
}

// The sheets of a set: the window's sheet, then what the next clicks would give, from a copy of
// the stream, so that nothing in the window changes.
std::vector<SheetDocument> MainWindow::classSetDocuments(int copies)
{
    std::vector<SheetDocument> documents;
    const auto lookAhead = source_.Clone();
    if (const auto* first = std::get_if<ComposedPaper>(&current_)) {
        documents.push_back(DocumentOf(*first, paperName_));
        // The request made the first paper, and makes every other.
        for (int copy = 1; copy < copies && lookAhead; ++copy) {
            // A paper without repeats may, by its draws, leave a later copy short of problems:
            // the set then ends before it.
            const PaperOutcome next = ComposePaper(first->request, *lookAhead);
            if (const auto* paper = std::get_if<ComposedPaper>(&next))
                documents.push_back(DocumentOf(*paper, paperName_));
            else
                break;
        }
        return documents;
    }
    const auto& sheet = std::get<ExerciseSheet>(current_);
    const auto sheets = lookAhead ? MakeClassSet(sheet, copies, poolFor(sheet.request), *lookAhead)
                                  : std::vector<ExerciseSheet>{sheet};
    for (const ExerciseSheet& sheet : sheets)
        documents.push_back(DocumentOf(sheet));
    return documents;
}

// Both are reached only through their actions, which are disabled while the sheet is empty.
void MainWindow::printPreview()
{
    PrintPreviewDialog dialog(
        [this](int copies) { return classSetDocuments(copies); },
        [this](const std::vector<SheetDocument>& sheets, const PaperSettings& chosen,
               const QPageLayout& page, const PageDecoration* marks) {
            pageLayout_ = page;
            return exportPdfOf(sheets, chosen, marks);
        },
        [this](const PaperSettings& chosen) { return gradingMarks(chosen); }, paperSettings_,
        printsMarks_, pageLayout_, settings_ ? settings_->previewSize() : QSize(), this);
    offerClassesTo(dialog);
    dialog.exec();
    if (dialog.printsMarks() != printsMarks_) {
        printsMarks_ = dialog.printsMarks();
        if (settings_)
            settings_->savePrintsGradingMarks(printsMarks_);
    }
    if (settings_)
        settings_->savePreviewSize(dialog.isMaximized() ? dialog.normalGeometry().size()
                                                        : dialog.size());
    pageLayout_ = dialog.pageLayout();
    if (dialog.keptSettings() != paperSettings_) {
        paperSettings_ = dialog.keptSettings();
        if (const auto failure =
                settings_ ? settings_->savePaperSettings(paperSettings_) : std::nullopt)
            ShowMessage(this, *failure, QMessageBox::Warning);
    }
}

void MainWindow::exportPdf()
{
    const auto marks = printsMarks_ ? gradingMarks(paperSettings_) : nullptr;
    exportPdfOf(classSetDocuments(paperSettings_.copies), paperSettings_, marks.get());
}

bool MainWindow::exportPdfOf(const std::vector<SheetDocument>& documents,
                             const PaperSettings& paper, const PageDecoration* marks)
{
    const SheetDocument& document = documents.front();
    const QString suggested =
        tr("口算练习-%1-%2.pdf")
            .arg(document.operationName, QDate::currentDate().toString(Qt::ISODate));
    QFileDialog dialog(this, tr("导出PDF"), QDir(exportFolder()).filePath(suggested),
                       tr("PDF 文件 (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    if (!WriteSheetsPdf(this, path, documents, paper, pageLayout_, marks))
        return false;
    if (settings_)
        settings_->saveExportFolder(QFileInfo(path).absolutePath());
    return true;
}

// The folder of the last export where it is still there; else the user's documents folder, or
// the folder the sheets are saved in where the desktop has none.
QString MainWindow::exportFolder() const
{
    const QString last = settings_ ? settings_->exportFolder() : QString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : sheetDirectory_;
}

} // namespace mivora
