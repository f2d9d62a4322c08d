#pragma once

#include "gradebook/gradebook.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace mivora {

// A class's scores as a table for spreadsheet programs: a row a pupil (学号, 姓名, then the
// score out of 100 on each set graded, by date, then the average), those who left included.
struct ClassTable
{
    QStringList headers;
    std::vector<QVariantList> rows; // text, numbers, or null where a pupil has no score
};

GradebookOutcome<ClassTable> ClassTableOf(Gradebook& book, RecordId classId);

// The table as CSV: UTF-8 with a byte-order mark (which Excel and WPS need to read it as such),
// CRLF line ends, cells quoted where they hold a comma, a quote or a line break.
QByteArray CsvOf(const ClassTable& table);

} // namespace mivora
