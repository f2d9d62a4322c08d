#include "typeset/sheet_heading.h"

#include "generation/problem_spelling.h"
#include "typeset/sheet_document.h"

#include <QStringList>
#include <algorithm>

namespace mivora::layout_parts {
namespace {

// As many fields to a row as leave each its room to write, in rows as even as they go: five in
// one row, or three and two, and so on.
int FieldsPerRow(const PageWriter& writer, int count, qreal widestLabel)
{
    for (int rows = 1;; ++rows) {
        const int perRow = (count + rows - 1) / rows;
        if (perRow == 1 ||
            writer.pageWidth() / perRow - widestLabel - NumberGap - CellGap >= NameFieldRoom)
            return perRow;
    }
}

// What goes on the 姓名 line of a sheet printed for a pupil: the 学号 and name where they fit
// within `room`, else the name, else the 学号 alone, which is what the sheet is filed by.
QString NameLine(const PageWriter& writer, const PrintedFor& pupil, qreal room)
{
    for (const QString& text : {pupil.number + QStringLiteral("　") + pupil.name, pupil.name}) {
        if (writer.width(TextStyle::Field, text) <= room)
            return text;
    }
    return pupil.number;
}

// 姓名, 班级, 日期, 用时, 得分 in one row where each leaves room to write, else in as few rows
// as do; the pupil's name and class written on their lines where the sheet is for one.
void WriteNameFields(PageWriter& writer, const PrintedFor* printedFor)
{
    const QStringList labels{QStringLiteral("姓名："), QStringLiteral("班级："),
                             QStringLiteral("日期："), QStringLiteral("用时："),
                             QStringLiteral("得分：")};
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, writer.width(TextStyle::Field, label));
    const int perRow = FieldsPerRow(writer, static_cast<int>(labels.size()), widest);
    const qreal fieldWidth = writer.pageWidth() / perRow;
    const qreal baseline = writer.ascent(TextStyle::Field);
    for (int i = 0; i < labels.size(); ++i) {
        const qreal x = fieldWidth * (i % perRow);
        writer.place(TextStyle::Field, labels[i], x, baseline);
        const qreal lineStart = x + writer.width(TextStyle::Field, labels[i]) + NumberGap;
        writer.rule(lineStart, x + fieldWidth - CellGap, baseline);
        if (printedFor && i < 2) {
            const qreal room = x + fieldWidth - CellGap - lineStart;
            const QString text =
                i == 0 ? NameLine(writer, *printedFor, room) : printedFor->className;
            if (writer.width(TextStyle::Field, text) <= room)
                writer.place(TextStyle::Field, text, lineStart, baseline);
        }
        if (i == 0)
            writer.nameField(
                QRectF(QPointF(x, 0), QPointF(x + fieldWidth - CellGap, baseline + RuleDrop)));
        if (i % perRow == perRow - 1 && i + 1 < labels.size())
            writer.skip(writer.lineHeight(TextStyle::Field) + NumberGap * 3);
    }
    writer.skip(writer.lineHeight(TextStyle::Field) + SectionGap);
}

} // namespace

int MostColumns(const PageWriter& writer)
{
    return std::max(ProblemsPerRow, static_cast<int>(writer.pageWidth() / ReferenceCellWidth));
}

qreal NumberColumn(const PageWriter& writer, const SheetDocument& document)
{
    return writer.width(TextStyle::Number, document.problems.back().number + NumberMark);
}

void WriteHeading(PageWriter& writer, const QString& title, const QString& parameters, bool first,
                  const PrintedFor* printedFor)
{
    writer.line(TextStyle::Title, title, first ? 4 : SectionGap);
    if (first) {
        writer.line(TextStyle::Parameters, parameters, 10);
        WriteNameFields(writer, printedFor);
    }
}

qreal RunHeading::flowingHeight(const PageWriter& writer) const
{
    return flowing ? writer.lineHeight(TextStyle::Field) + NumberGap * 3 : 0;
}

void WriteRunHeading(PageWriter& writer, const RunHeading& heading, bool first)
{
    if (writer.y() == 0)
        WriteHeading(writer, heading.title, heading.parameters, first && !heading.flowing,
                     heading.printedFor);
    if (first && !heading.group.isEmpty())
        writer.line(TextStyle::Field, heading.group, NumberGap * 3);
}

} // namespace mivora::layout_parts
