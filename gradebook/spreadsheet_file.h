#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <variant>
#include <vector>

namespace mivora {

// The first sheet of an .xlsx workbook as rows of cells' text, as Excel and WPS save it (shared
// or inline strings, numbers); the problem, for the teacher, where the file is no workbook.
std::variant<std::vector<QStringList>, QString> ReadXlsxRows(const QString& path);

// A table as an .xlsx workbook of one sheet: a bold header row, then the rows, whose cells are
// text (QString) or numbers (int, double), or empty (a null QVariant). Written whole or not at
// all; the problem, for the teacher, where it was not.
std::optional<QString> WriteXlsxTable(const QString& path, const QString& sheetName,
                                      const QStringList& headers,
                                      const std::vector<QVariantList>& rows);

} // namespace mivora
