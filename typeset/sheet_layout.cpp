#include "sheet_layout.h"

#include "sheet_document.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace mivora {
namespace {

constexpr int ProblemsPerRow = 5;
constexpr qreal ProblemPitch = 30; // points from one problem row to the next: over 10 mm
constexpr qreal AnswerPitch = 20;  // answer rows are only read
constexpr qreal NumberGap = 2;     // between a number and what it numbers
constexpr qreal RuleGap = 3;       // between "=" and the line to write on
constexpr qreal RuleDrop = 2;      // a writing line lies this far below the baseline
constexpr qreal CellGap = 4;       // between a cell's content and the next cell
constexpr qreal SectionGap = 14;   // below a page's heading, above its footer
constexpr qreal WritingRoom = 34;  // wished for after "=": 12 mm
constexpr int ExpressionSize = 14; // the operands' size where the problems leave the room
// Half-width: the number is a small label, and the longest problems need the room.
const QString NumberMark = QStringLiteral(":");

// Builds the pages one after another, top to bottom, measuring with the sheet's fonts. Measuring
// a text shapes it, which costs far more than the rest of the layout, and every text is asked for
// several times (to choose sizes and columns, to place it, to draw its line): each is measured
// once per font.
class PageWriter
{
public:
    explicit PageWriter(const QSizeF& area) : area_(area)
    {
        for (int style = 0; style <= static_cast<int>(TextStyle::Footer); ++style) {
            fonts_.push_back(FontFor(static_cast<TextStyle>(style)));
            metrics_.emplace_back(fonts_.back());
        }
        widths_.resize(fonts_.size());
    }

    void setFont(TextStyle style, const QFont& font)
    {
        fonts_[static_cast<std::size_t>(style)] = font;
        metrics_[static_cast<std::size_t>(style)] = QFontMetricsF(font);
        widths_[static_cast<std::size_t>(style)].clear();
    }

    qreal width(TextStyle style, const QString& text) const
    {
        auto& known = widths_[static_cast<std::size_t>(style)];
        auto found = known.constFind(text);
        if (found == known.cend())
            found = known.insert(text, metricsOf(style).horizontalAdvance(text));
        return *found;
    }
    qreal lineHeight(TextStyle style) const { return metricsOf(style).height(); }
    qreal ascent(TextStyle style) const { return metricsOf(style).ascent(); }
    qreal pageWidth() const { return area_.width(); }
    qreal y() const { return y_; }

    void startPage(bool answers)
    {
        pages_.emplace_back();
        pages_.back().answers = answers;
        y_ = 0;
        rowsOnPage_ = 0;
    }

    // Whether another row of `pitch` fits above the footer; a page takes at least one row.
    bool rowFits(qreal pitch) const
    {
        const qreal bottom = area_.height() - lineHeight(TextStyle::Footer) - SectionGap;
        return rowsOnPage_ == 0 || y_ + pitch <= bottom;
    }

    void endRow(qreal pitch)
    {
        y_ += pitch;
        ++rowsOnPage_;
    }

    // A text at `x` on the current line, its baseline `baseline` below the line's top (or the
    // text's own ascent when not given).
    void place(TextStyle style, const QString& text, qreal x, qreal baseline = -1)
    {
        const qreal top = y_ + (baseline < 0 ? 0 : baseline - ascent(style));
        pages_.back().texts.push_back({QRectF(x, top, width(style, text), lineHeight(style)), text,
                                       style, fonts_[static_cast<std::size_t>(style)]});
    }

    // A text placed with its right edge at `right`.
    void placeRight(TextStyle style, const QString& text, qreal right, qreal baseline)
    {
        place(style, text, right - width(style, text), baseline);
    }

    void rule(qreal from, qreal to, qreal baseline)
    {
        pages_.back().rules.emplace_back(from, y_ + baseline + RuleDrop, to,
                                         y_ + baseline + RuleDrop);
    }

    // A text on a line of its own.
    void line(TextStyle style, const QString& text, qreal gapBelow)
    {
        place(style, text, 0);
        y_ += lineHeight(style) + gapBelow;
    }

    void skip(qreal by) { y_ += by; }

    std::vector<SheetPage> finish()
    {
        const int count = static_cast<int>(pages_.size());
        for (int n = 1; n <= count; ++n) {
            const QString text = QStringLiteral("第 %1 页，共 %2 页").arg(n).arg(count);
            const qreal textWidth = width(TextStyle::Footer, text);
            const qreal height = lineHeight(TextStyle::Footer);
            pages_[static_cast<std::size_t>(n - 1)].texts.push_back(
                {QRectF((area_.width() - textWidth) / 2, area_.height() - height, textWidth,
                        height),
                 text, TextStyle::Footer, fonts_[static_cast<std::size_t>(TextStyle::Footer)]});
        }
        return std::move(pages_);
    }

private:
    const QFontMetricsF& metricsOf(TextStyle style) const
    {
        return metrics_[static_cast<std::size_t>(style)];
    }

    QSizeF area_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    mutable std::vector<QHash<QString, qreal>> widths_; // by style, then text
    std::vector<SheetPage> pages_;
    qreal y_ = 0;
    int rowsOnPage_ = 0;
};

void WriteNameFields(PageWriter& writer)
{
    const QStringList labels{QStringLiteral("姓名："), QStringLiteral("日期："),
                             QStringLiteral("用时："), QStringLiteral("得分：")};
    const qreal fieldWidth = writer.pageWidth() / labels.size();
    const qreal baseline = writer.ascent(TextStyle::Field);
    for (int i = 0; i < labels.size(); ++i) {
        const qreal x = fieldWidth * i;
        writer.place(TextStyle::Field, labels[i], x, baseline);
        writer.rule(x + writer.width(TextStyle::Field, labels[i]) + NumberGap,
                    x + fieldWidth - CellGap, baseline);
    }
    writer.skip(writer.lineHeight(TextStyle::Field) + SectionGap);
}

// Numbers are set right-aligned in a column as wide as the sheet's widest, "999：".
qreal NumberColumn(const PageWriter& writer, const SheetDocument& document)
{
    return writer.width(TextStyle::Number, document.problems.back().number + NumberMark);
}

// The largest operand size, down to the smallest allowed, that leaves the longest problem its
// room to write in.
void ChooseExpressionSize(PageWriter& writer, const SheetDocument& document, qreal space)
{
    for (int points = ExpressionSize; points >= SmallestExpressionSize; --points) {
        writer.setFont(TextStyle::Expression, FontFor(TextStyle::Expression, points));
        qreal widest = 0;
        for (const PaperProblem& problem : document.problems)
            widest = std::max(widest, writer.width(TextStyle::Expression, problem.expression));
        if (space - widest >= WritingRoom)
            return;
    }
}

void WriteProblems(PageWriter& writer, const SheetDocument& document)
{
    const qreal cellWidth = writer.pageWidth() / ProblemsPerRow;
    const qreal numberWidth = NumberColumn(writer, document);
    ChooseExpressionSize(writer, document, cellWidth - numberWidth - NumberGap - RuleGap - CellGap);
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Expression), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    for (std::size_t index = 0; index < problems.size();) {
        const bool first = index == 0;
        writer.startPage(false);
        writer.line(TextStyle::Title, document.title, first ? 4 : SectionGap);
        if (first) {
            writer.line(TextStyle::Parameters, document.parameters, 10);
            WriteNameFields(writer);
        }
        for (; index < problems.size() && writer.rowFits(ProblemPitch);
             writer.endRow(ProblemPitch)) {
            for (int column = 0; column < ProblemsPerRow && index < problems.size();
                 ++column, ++index) {
                const qreal x = cellWidth * column;
                writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                                  x + numberWidth, baseline);
                const qreal expressionX = x + numberWidth + NumberGap;
                writer.place(TextStyle::Expression, problems[index].expression, expressionX,
                             baseline);
                writer.rule(expressionX +
                                writer.width(TextStyle::Expression, problems[index].expression) +
                                RuleGap,
                            x + cellWidth - CellGap, baseline);
            }
        }
    }
}

// As many columns, up to five, as the widest answer leaves room for.
int AnswerColumns(const PageWriter& writer, const SheetDocument& document, qreal numberWidth)
{
    qreal widest = 0;
    for (const PaperProblem& problem : document.problems)
        widest = std::max(widest, writer.width(TextStyle::Answer, problem.answer));
    const qreal cell = numberWidth + NumberGap + widest + CellGap;
    return std::clamp(static_cast<int>(std::floor(writer.pageWidth() / cell)), 1, ProblemsPerRow);
}

void WriteAnswers(PageWriter& writer, const SheetDocument& document)
{
    const qreal numberWidth = NumberColumn(writer, document);
    const int columns = AnswerColumns(writer, document, numberWidth);
    const qreal cellWidth = writer.pageWidth() / columns;
    const qreal baseline =
        std::max(writer.ascent(TextStyle::Answer), writer.ascent(TextStyle::Number));
    const auto& problems = document.problems;
    for (std::size_t index = 0; index < problems.size();) {
        writer.startPage(true);
        writer.line(TextStyle::Title, QStringLiteral("答案"), SectionGap);
        for (; index < problems.size() && writer.rowFits(AnswerPitch); writer.endRow(AnswerPitch)) {
            for (int column = 0; column < columns && index < problems.size(); ++column, ++index) {
                const qreal x = cellWidth * column;
                writer.placeRight(TextStyle::Number, problems[index].number + NumberMark,
                                  x + numberWidth, baseline);
                writer.place(TextStyle::Answer, problems[index].answer, x + numberWidth + NumberGap,
                             baseline);
            }
        }
    }
}

} // namespace

std::vector<SheetPage> LayOutSheet(const SheetDocument& document, const QSizeF& area)
{
    if (document.problems.empty())
        return {};
    PageWriter writer(area);
    WriteProblems(writer, document);
    WriteAnswers(writer, document);
    return writer.finish();
}

} // namespace mivora
