#pragma once

#include <QString>
#include <QtGlobal>

// The measures the layouts of the paper forms share, in points.
namespace mivora::layout_parts {

constexpr qreal Millimetre = 72 / 25.4;
// A fifth of A4's printable width: a page holds one more column for every such width beyond five.
constexpr qreal ReferenceCellWidth = 107;
constexpr qreal ProblemPitch = 30; // points from one problem row to the next: over 10 mm
constexpr qreal AnswerPitch = 20;  // answer rows are only read
constexpr qreal NumberGap = 2;     // between a number and what it numbers
constexpr qreal RuleGap = 3;       // between "=" and the line to write on
constexpr qreal RuleDrop = 2;      // a writing line lies this far below the baseline
constexpr qreal CellGap = 4;       // between a cell's content and the next cell
constexpr qreal SectionGap = 14;   // below a page's heading, above its footer
constexpr qreal WritingRoom = 34;  // wished for after "=": 12 mm
constexpr qreal MinimumWritingRoom = 8 * Millimetre; // never less: a two-digit answer by hand
// Where grading looks for a written answer around a writing line: up to the row above, short of
// its figures' feet, and a little below the line, where a figure's foot may cross it.
constexpr qreal AnswerReach = ProblemPitch - 6;
constexpr qreal AnswerDepth = 3;
constexpr qreal NameFieldRoom = 20 * Millimetre; // to write a name in
constexpr int ExpressionSize = 14; // the operands' size where the problems leave the room
// Half-width: the number is a small label, and the longest problems need the room.
const QString NumberMark = QStringLiteral(":");

} // namespace mivora::layout_parts
