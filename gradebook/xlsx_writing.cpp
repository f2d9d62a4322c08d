#include "gradebook/spreadsheet_file.h"
#include "saving/file_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace mivora {
namespace {

// A column wide enough for a Chinese name or a date, in Excel's character widths.
constexpr double ColumnWidth = 12;

bool WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QVariant& cell,
               lxw_format* format)
{
    if (cell.isNull())
        return true;
    if (cell.typeId() == QMetaType::Int || cell.typeId() == QMetaType::Double)
        return worksheet_write_number(sheet, row, column, cell.toDouble(), format) == LXW_NO_ERROR;
    return worksheet_write_string(sheet, row, column, cell.toString().toUtf8().constData(),
                                  format) == LXW_NO_ERROR;
}

} // namespace

std::optional<QString> WriteXlsxTable(const QString& path, const QString& sheetName,
                                      const QStringList& headers,
                                      const std::vector<QVariantList>& rows)
{
    // The library writes only to a file of its own: the workbook is made apart and then put in
    // place whole, as every export is.
    QTemporaryDir apart;
    const QString made = apart.filePath(QStringLiteral("table.xlsx"));
    // As the C library's files take a path: UTF-8, or on Windows the system's code page.
    const QByteArray madePath = QFile::encodeName(QDir::toNativeSeparators(made));
    lxw_workbook* workbook = apart.isValid() ? workbook_new(madePath.constData()) : nullptr;
    if (!workbook)
        return QStringLiteral("导出失败：临时文件夹里做不成表格，原有的文件没有改动。");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    bool written = sheet != nullptr;
    if (written)
        worksheet_set_column(sheet, 0,
                             static_cast<lxw_col_t>(std::max<qsizetype>(headers.size(), 1) - 1),
                             ColumnWidth, nullptr);
    for (qsizetype column = 0; written && column < headers.size(); ++column)
        written = WriteCell(sheet, 0, static_cast<lxw_col_t>(column), headers[column], bold);
    for (std::size_t row = 0; written && row < rows.size(); ++row) {
        for (qsizetype column = 0; written && column < rows[row].size(); ++column)
            written = WriteCell(sheet, static_cast<lxw_row_t>(row + 1),
                                static_cast<lxw_col_t>(column), rows[row][column], nullptr);
    }
    // Closing writes the file, and frees the workbook whatever came of it.
    written = workbook_close(workbook) == LXW_NO_ERROR && written;
    QFile file(made);
    if (!written || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("导出失败：表格做不成，原有的文件没有改动。");
    return ExportFile(path, file.readAll());
}

} // namespace mivora
