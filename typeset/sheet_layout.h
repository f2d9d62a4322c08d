#pragma once

#include "generation/answer.h"
#include "generation/operation.h"
#include "typeset/paper_settings.h"
#include "typeset/shaped_text.h"
#include "typeset/sheet_fonts.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace mivora {

struct SheetDocument;

// A text, its font, and the box it takes on its page: its measured width and its font's line
// height.
struct PlacedText
{
    QRectF box;
    QString text;
    TextStyle style;
    QFont font;
    // The text as it was shaped to be measured, to be painted without shaping it again (every
    // text of a page has it; the too-small notice, painted on its own, has none).
    std::shared_ptr<const ShapedText> shaped;
};

// Where a problem's answer is written on a problem page, and what it must be: the field that
// grading reads.
struct AnswerField
{
    // Points of the page: above the line after "=", between a blank's brackets, or a 竖式's room
    // for its result (for ÷ the quotient's, over the bar).
    QRectF area;
    // A 竖式 division with a remainder: the room its working goes in, whose last line is the
    // remainder; empty otherwise.
    QRectF remainderArea;
    QString number;  // the problem's number, "12"
    QString problem; // as printed: "37+45=", "37+(    )=82"
    QString answer;  // what is to be written: "82", "3……2", the number left out for a blank
    QString group;   // a composed paper's group heading; empty on a sheet
    AnswerValue expected; // `answer` as a value: what the written answer is judged against
    // A problem of two numbers: its operation and its numbers; none for three numbers.
    std::optional<Operation> operation;
    int left = 0;
    int right = 0;
    bool blank = false; // a 填空: `expected` is the number left out
};

// One page of a typeset sheet, in points from the top-left corner of the printable area.
struct SheetPage
{
    std::vector<PlacedText> texts;
    std::vector<QLineF> rules;   // lines to write on: the name fields and after every "="
    std::vector<QLineF> strokes; // the lines of a written calculation (竖式)
    std::vector<QRectF> rooms;   // room kept free to write a 竖式's answer and working in
    std::vector<AnswerField> answerFields; // on a problem page, in the problems' order
    // The 姓名 field of the page's heading, from its label's top-left corner to its line's end;
    // empty on a page without one.
    QRectF nameField;
    bool answers = false; // an answer page
    int sheet = 0;        // which sheet of a set, from 0
};

// What a page's footer takes at the bottom of its area, with the gap above it.
qreal FooterRoom();

// Lays the sheet out on pages whose printable area is `area` points: the problem pages, then the
// answer pages, with as many columns as the longest answer allows. Problems go five a row, more
// on a page wide enough, fewer on a narrow one, each with room to write after its "=": 12 mm where
// the page allows, never under 8 mm; the operands are set at 14 points, down to 12 where the room
// asks for it. Every page ends with "第 n 页，共 m 页". No pages for no problems; nothing at all
// where the page is too small to hold the sheet so.
std::optional<std::vector<SheetPage>> LayOutSheet(const SheetDocument& document,
                                                  const QSizeF& area);

// Why a set cannot be written as 竖式 (the first sheet's SheetDocument::verticalRefusal that
// says so); empty where every sheet can.
QString VerticalRefusalOf(const std::vector<SheetDocument>& sheets);

// The form a set is laid out in: 竖式 only where every sheet can be written so, 横式 in its
// place otherwise.
PaperForm FormFor(const std::vector<SheetDocument>& sheets, PaperForm wished);

namespace layout_parts {
class PageWriter;
class TextShaper;
struct RunHeading;
} // namespace layout_parts

// A set laid out a part at a time, each part on pages of its own, numbered among themselves:
// every sheet (with its answers where they follow it), then all the answers where they go at the
// end. Laying out one part costs what that part needs, whatever the size of the set. The sheets
// must outlive the layout.
class SetLayout
{
public:
    // `footerDrop`: how far below `area` each page's footer goes, into a band at the bottom of
    // the paper that it shares with what is printed beside the sheet.
    SetLayout(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
              const QSizeF& area, qreal footerDrop = 0);
    ~SetLayout();

    int partCount() const; // none for no problems
    PaperForm form() const { return form_; }

    // The pages of a part (from 0), or nothing where the page is too small for it.
    std::optional<std::vector<SheetPage>> part(int index);

private:
    QString numbered(const QString& text, int sheet) const;
    bool writeSheet(layout_parts::PageWriter& writer, int sheet);
    bool writeRun(layout_parts::PageWriter& writer, const SheetDocument& document,
                  const layout_parts::RunHeading& heading, PaperForm form, int sheet);
    bool writeAnswersAtTheEnd(layout_parts::PageWriter& writer);

    const std::vector<SheetDocument>& sheets_;
    PaperSettings settings_;
    QSizeF area_;
    qreal footerDrop_;
    PaperForm form_;
    std::unique_ptr<layout_parts::TextShaper> shaper_;
};

// A set of sheets in the form the settings give (FormFor), by the same rule: each sheet's pages
// numbered on their own, its title followed by "第 k 份" where there are several, and the answers
// after each sheet, all together at the end (each sheet's under its own heading), or not at all:
// SetLayout's parts one after another.
std::optional<std::vector<SheetPage>> LayOutSheets(const std::vector<SheetDocument>& sheets,
                                                   const PaperSettings& settings,
                                                   const QSizeF& area, qreal footerDrop = 0);

} // namespace mivora
