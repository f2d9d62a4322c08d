#include "page_writer.h"

#include "sheet_document.h"
#include "sheet_spelling.h"

#include <QStringList>
#include <algorithm>

namespace mivora::layout_parts {
namespace {

// 姓名, 日期, 用时, 得分 in one row where each leaves room to write, else in two or four.
void WriteNameFields(PageWriter& writer)
{
    const QStringList labels{QStringLiteral("姓名："), QStringLiteral("日期："),
                             QStringLiteral("用时："), QStringLiteral("得分：")};
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, writer.width(TextStyle::Field, label));
    int perRow = static_cast<int>(labels.size());
    while (perRow > 1 && writer.pageWidth() / perRow - widest - NumberGap - CellGap < NameFieldRoom)
        perRow /= 2;
    const qreal fieldWidth = writer.pageWidth() / perRow;
    const qreal baseline = writer.ascent(TextStyle::Field);
    for (int i = 0; i < labels.size(); ++i) {
        const qreal x = fieldWidth * (i % perRow);
        writer.place(TextStyle::Field, labels[i], x, baseline);
        writer.rule(x + writer.width(TextStyle::Field, labels[i]) + NumberGap,
                    x + fieldWidth - CellGap, baseline);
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

void WriteHeading(PageWriter& writer, const QString& title, const QString& parameters, bool first)
{
    writer.line(TextStyle::Title, title, first ? 4 : SectionGap);
    if (first) {
        writer.line(TextStyle::Parameters, parameters, 10);
        WriteNameFields(writer);
    }
}

} // namespace mivora::layout_parts
