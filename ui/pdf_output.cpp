/*
 * Turns sheets into PDF bytes in memory and only then hands them to the file export, so a failure
 * to make the content never reaches the file. Either failure is shown to the user and returned as
 * false.
 */
#include "ui/pdf_output.h"

#include "saving/file_export.h"
#include "typeset/sheet_layout.h"
#include "typeset/sheet_printing.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QDir>

namespace mivora {

bool WriteSheetsPdf(QWidget* parent, const QString& path, const std::vector<SheetDocument>& sheets,
                    const PaperSettings& settings, const QPageLayout& page,
                    const PageDecoration* decoration)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const auto bytes = SheetsPdf(sheets, settings, page, decoration);
    if (!bytes) {
        // Laying the sheets out again on the same frame tells the two causes apart: no layout
        // means that the page is too small, otherwise making the PDF failed.
        const SheetFrame frame = FrameOf(page, decoration);
        const bool fits = LayOutSheets(sheets, settings, frame.area, frame.footerDrop).has_value();
        ShowMessage(
            parent,
            fits ? QCoreApplication::translate("mivora::PdfOutput", "导出失败：无法生成 %1 的内容")
                       .arg(shownPath)
                 : QCoreApplication::translate("mivora::PdfOutput", "导出失败：%1")
                       .arg(PageTooSmallMessage),
            QMessageBox::Warning);
        return false;
    }
    if (const auto failure = ExportFile(shownPath, *bytes)) {
        ShowMessage(parent, *failure, QMessageBox::Warning);
        return false;
    }
    return true;
}

} // namespace mivora
