/*
 * Turns a class's pupils and scores into a table, and a table into CSV bytes. ClassTableOf reads
 * both lists from the gradebook, gives each set a column where it first appears in the scores,
 * then fills one row for each pupil. CsvOf works from the finished table alone. A failed read is
 * passed back in place of a table.
 */
#include "gradebook/class_table.h"

#include <map>

namespace mivora {
namespace {

// A null becomes an empty cell. Quotes inside a quoted cell are doubled, so a"b is written as
// "a""b".
QString CsvCell(const QVariant& cell)
{
    QString text = cell.isNull() ? QString() : cell.toString();
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

} // namespace

GradebookOutcome<ClassTable> ClassTableOf(Gradebook& book, RecordId classId)
{
    auto pupils = book.pupils(classId, true);
    if (auto* problem = std::get_if<GradebookProblem>(&pupils))
        return *problem;
    auto sheets = book.classScores(classId);
    if (auto* problem = std::get_if<GradebookProblem>(&sheets))
        return *problem;
    const auto& scores = std::get<std::vector<ClassScore>>(sheets);
    ClassTable table;
    table.headers = QStringList{QStringLiteral("学号"), QStringLiteral("姓名")};
    std::map<RecordId, int> columnOfSet;
    for (const ClassScore& score : scores) {
        // The size is taken before the insertion, so the first set gets column 0 and the next
        // column 1. A set already in the map changes nothing and adds no second heading.
        if (columnOfSet.emplace(score.setId, int(columnOfSet.size())).second)
            table.headers << score.firstGraded.toLocalTime().toString(
                                 QStringLiteral("yyyy-MM-dd ")) +
                                 score.title;
    }
    table.headers << QStringLiteral("平均");
    const int sets = int(columnOfSet.size());
    for (const Pupil& pupil : std::get<std::vector<Pupil>>(pupils)) {
        QVariantList row{pupil.number, pupil.name};
        // Runs to sets inclusive: a null for each set and one more for the average, so the cells
        // can be assigned by position below.
        for (int column = 0; column <= sets; ++column)
            row.append(QVariant());
        std::int64_t right = 0;
        std::int64_t total = 0;
        for (const ClassScore& score : scores) {
            if (score.pupilId != pupil.id)
                continue;
            row[2 + columnOfSet[score.setId]] = Percent(score.right, score.total);
            // The average is taken over summed totals, so longer sets weigh more: 9 of 10 and 10
            // of 40 make 19 of 50, not the mean of the two percentages.
            right += score.right;
            total += score.total;
        }
        if (total > 0)
            row[2 + sets] = Percent(right, total);
        table.rows.push_back(row);
    }
    return table;
}

QByteArray CsvOf(const ClassTable& table)
{
    QStringList lines;
    QStringList header;
    for (const QString& heading : table.headers)
        header << CsvCell(heading);
    lines << header.join(u',');
    for (const QVariantList& row : table.rows) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << CsvCell(cell);
        lines << cells.join(u',');
    }
    return QByteArray("\xEF\xBB\xBF") +
           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace mivora
