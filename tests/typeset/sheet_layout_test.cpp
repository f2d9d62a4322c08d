/*
 * Checks page layouts as plain geometry: nothing is painted, and the cases read the boxes, lines
 * and rooms that the layout functions return. A case builds one or more SheetDocuments, from
 * random problems, from one chosen problem or by hand, lays them out on a printable area in
 * points, and then compares positions, texts and page counts. Random problems differ from run to
 * run, so the checks on them are rules that have to hold for whatever is drawn. The helpers at the
 * top build documents and areas and pick texts out by style. The cases keep no state in the test
 * object and do not depend on one another.
 */
#include "generation/chosen_problems.h"
#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "generation/random_source.h"
#include "typeset/page_sequence.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_layout.h"
#include "typeset/sheet_printing.h"
#include "typeset/text_shaper.h"

#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>
#include <cmath>

using namespace mivora;

// Lets a SheetDocument travel in a QVariant, which addColumn and QFETCH need. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(mivora::SheetDocument)

namespace {

// 72 points to the inch and 25.4 mm to the inch make 1 mm about 2.83 points, so the 9 mm between
// rows checked below are about 25.5 points.
constexpr qreal Millimetre = 72 / 25.4; // in points

SheetDocument Generated(Operation operation, const char* limit, const char* range,
                        const char* count, bool allowNegative = false,
                        const ProblemOptions& options = {})
{
    // The limit, range and count go in as text, through the same call that reads a user's fields.
    // If they are refused the outcome holds no ExerciseSheet and std::get throws, so a row with
    // bad fields cannot pass unnoticed.
    DefaultRandomSource source;
    const auto outcome =
        GenerateFromFields(operation, {limit, range, count}, allowNegative, source, options);
    return DocumentOf(std::get<ExerciseSheet>(outcome));
}

// Division with a whole quotient and a remainder, such as 7……3. The 竖式 cases need it, because
// decimal quotients are not written as long division.
const ProblemOptions WithRemainders{{}, {}, DivisionForm::Remainder, false};

// A sheet of the one problem `left` `operation` `right`.
SheetDocument OneProblem(Operation operation, int left, int right, const ProblemOptions& options)
{
    // The limits of 999 are wide enough for the operands used below, and the 1 is the number of
    // problems, matching the single one added next.
    ExerciseSheet sheet{{operation, {999, 999, 1}, false, options}, {}};
    // The quotient and remainder are worked out whatever the operation is, so `right` must not be
    // 0. For 100 and 7 they are 14 and 2.
    sheet.problems.push_back(
        TwoNumberProblem(1, operation, left, right, QuotientAnswer{left / right, left % right}));
    return DocumentOf(sheet);
}

// Every problem as long as a problem gets, each with the longest answer there is.
SheetDocument Longest()
{
    // Built by hand, since a random draw cannot be relied on to give the widest texts 999 times
    // over.
    SheetDocument document;
    document.operation = Operation::Division;
    document.sign = QStringLiteral("÷");
    document.title = QStringLiteral("除法练习");
    document.parameters = QStringLiteral("运算范围 999　题数 999");
    // The answer text has 19 characters and is the decimal for 1÷998, not for 998÷998. Only the
    // widths matter here, so the widest expression is paired with the widest answer.
    for (int n = 1; n <= 999; ++n)
        document.problems.push_back(
            {QString::number(n), QStringLiteral("998÷998="), QStringLiteral("0.00100200400801603"),
             998, 998, QStringLiteral("998÷998=(    )"), QStringLiteral("0.00100200400801603"),
             DecimalAnswer{0.00100200400801603}, DecimalAnswer{0.00100200400801603},
             Operation::Division});
    return document;
}

// The area of the layout that printing itself uses. everyEntryFitsItsPage also compares areas with
// it to know when the A4 page limit applies.
QSizeF A4Area()
{
    return SheetPageLayout().paintRect(QPageLayout::Point).size();
}

// The printable area of a page with the sheet's 10 mm margins.
QSizeF AreaOf(const QPageSize& size, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // Only the size is kept. The cases measure from the top left corner of the printable area, so
    // the margins are already gone: A5, 148 × 210 mm, becomes 128 × 190 mm, about 363 × 539
    // points.
    return QPageLayout(size, orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
        .paintRect(QPageLayout::Point)
        .size();
}

// The pages of a layout that must fit.
std::vector<SheetPage> PagesOf(const SheetDocument& document, const QSizeF& area)
{
    // A refused page ends the whole test program, because QVERIFY returns without a value and
    // cannot be used in a function that returns one. An empty list of pages is not a refusal and
    // is passed on.
    auto pages = LayOutSheet(document, area);
    if (!pages)
        qFatal("the layout refused a page it should take");
    return *pages;
}

// With `answers` false it counts the pages of problems, with true the pages of answers. The result
// is an int so that QCOMPARE can set it beside the int columns.
int Count(const std::vector<SheetPage>& pages, bool answers)
{
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [=](const SheetPage& page) {
        return page.answers == answers;
    }));
}

// The texts of one style on the pages, in order.
QStringList TextsOf(const std::vector<SheetPage>& pages, TextStyle style)
{
    // The order is that of the pages and, within a page, that in which the layout placed the
    // texts. Cases compare the list directly with the document's problems, so the layout has to
    // place them in problem order.
    QStringList texts;
    for (const SheetPage& page : pages)
        for (const PlacedText& text : page.texts)
            if (text.style == style)
                texts << text.text;
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// slot of the same name ending in _data. A new case therefore needs only a slot here, with its
// _data partner if it has rows.
class SheetLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryFitsItsPage_data();
    void everyEntryFitsItsPage();
    void columnsFollowThePageWidth();
    void everyFormHoldsOnEveryPage_data();
    void everyFormHoldsOnEveryPage();
    void verticalCalculationsAsPupilsWriteThem_data();
    void verticalCalculationsAsPupilsWriteThem();
    void verticalTakesMoreColumnsOnWidePaper();
    void classSetsNumberEachSheet_data();
    void classSetsNumberEachSheet();
    // Borrows the three placements of the answers from the other case. The `titles` column comes
    // along but is not fetched.
    void pagesAreLaidOutAsLookedAt_data() { classSetsNumberEachSheet_data(); }
    void pagesAreLaidOutAsLookedAt();
    void composedPapersWriteEachGroupInItsForm();
    void answersPastThreeFiguresGetRoomToWrite();
    void numbersSetWithoutShapingMeasureAsShaped();
    void answersAtTheEndFillTheirPages();
    void pagesTooSmallAreRefused();
    void tooSmallNoticeFitsAnyPaper();
    void noProblemsNoPages();
    void namedSheetsCarryTheirPupilAndMoveNothing_data();
    void namedSheetsCarryTheirPupilAndMoveNothing();
};

void SheetLayoutTest::everyEntryFitsItsPage_data()
{
    QTest::addColumn<SheetDocument>("document");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<int>("problemPages"); // 0: no more than ten on A4, any elsewhere
    QTest::addColumn<int>("answerPages");  // 0: any

    const QSizeF a4 = A4Area();
    // Five problems to a row make 20 rows of 100 problems. At 9 mm or a little more each they stay
    // on one A4 page, whose printable height is 277 mm.
    QTest::newRow("default addition")
        << Generated(Operation::Addition, "100", "100", "100") << a4 << 1 << 1;
    QTest::newRow("one multiplication")
        << Generated(Operation::Multiplication, "999", "999", "1") << a4 << 1 << 1;
    QTest::newRow("five subtractions below zero")
        << Generated(Operation::Subtraction, "100", "10", "5", true) << a4 << 1 << 1;
    // With 0 in both columns the exact number of pages is left open, but A4 still has to hold the
    // problems on ten pages at most.
    QTest::newRow("999 wide subtractions below zero")
        << Generated(Operation::Subtraction, "999", "999", "999", true) << a4 << 0 << 0;
    QTest::newRow("999 additions")
        << Generated(Operation::Addition, "999", "999", "999") << a4 << 0 << 0;
    QTest::newRow("999 divisions")
        << Generated(Operation::Division, "0", "999", "999") << a4 << 0 << 0;
    QTest::newRow("999 of the longest problems and answers") << Longest() << a4 << 0 << 0;

    // Each operation's longest sheet on the paper that the preview and printers offer.
    const std::pair<const char*, QSizeF> papers[] = {
        {"A5", AreaOf(QPageSize(QPageSize::A5))},
        {"B5", AreaOf(QPageSize(QPageSize::B5))},
        {"JIS B5", AreaOf(QPageSize(QPageSize::JisB5))},
        {"Letter", AreaOf(QPageSize(QPageSize::Letter))},
        {"Legal", AreaOf(QPageSize(QPageSize::Legal))},
        {"16K", AreaOf(QPageSize(QSizeF(184, 260), QPageSize::Millimeter))},
        {"A4 landscape", AreaOf(QPageSize(QPageSize::A4), QPageLayout::Landscape)},
        {"A6", AreaOf(QPageSize(QPageSize::A6))},
        {"DL envelope", AreaOf(QPageSize(QPageSize::EnvelopeDL))},
        {"postcard", AreaOf(QPageSize(QSizeF(100, 148), QPageSize::Millimeter))},
    };
    // The sheets are generated once, before the loops, so each paper is tried with the same
    // problems and a failure on one paper only points to the paper and not to the draw.
    const std::pair<const char*, SheetDocument> sheets[] = {
        {"999 divisions", Generated(Operation::Division, "0", "999", "999")},
        {"999 subtractions below zero",
         Generated(Operation::Subtraction, "999", "999", "999", true)},
        {"999 of the longest", Longest()},
    };
    // Ten papers with three sheets each give 30 rows, named after both so that a failing pair can
    // be run alone.
    for (const auto& [paper, area] : papers) {
        for (const auto& [name, document] : sheets)
            QTest::addRow("%s on %s", name, paper) << document << area << 0 << 0;
    }
}

void SheetLayoutTest::everyEntryFitsItsPage()
{
    QFETCH(SheetDocument, document);
    QFETCH(QSizeF, area);
    QFETCH(int, problemPages);
    QFETCH(int, answerPages);

    const auto pages = PagesOf(document, area);

    if (problemPages > 0)
        QCOMPARE(Count(pages, false), problemPages);
    if (area == A4Area())
        QVERIFY(Count(pages, false) <= 10);
    if (answerPages > 0)
        QCOMPARE(Count(pages, true), answerPages);
    // The answers come after all the problems, on pages of their own.
    QVERIFY(std::is_partitioned(pages.begin(), pages.end(),
                                [](const SheetPage& page) { return !page.answers; }));

    // The pupil's pages are counted among themselves, the answer pages apart.
    const std::size_t problemPageCount = static_cast<std::size_t>(Count(pages, false));
    const QRectF printable(QPointF(0, 0), area);
    // Only the front page is passed, and the comparison is exact: these five fields, in this
    // order, and no other text in the Field style.
    QCOMPARE(
        TextsOf({pages.front()}, TextStyle::Field),
        QStringList({QStringLiteral("姓名："), QStringLiteral("班级："), QStringLiteral("日期："),
                     QStringLiteral("用时："), QStringLiteral("得分：")}));
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const auto& texts = pages[n].texts;
        const bool answers = n >= problemPageCount;
        // The page number has to be the last text placed on a page. With 8 problem pages and 3
        // answer pages, the page at index 8 is 8 - 8 + 1 = 1 of 11 - 8 = 3.
        QCOMPARE(texts.back().text,
                 QStringLiteral("第 %1 页，共 %2 页")
                     .arg(answers ? n - problemPageCount + 1 : n + 1)
                     .arg(answers ? pages.size() - problemPageCount : problemPageCount));
        // Each pair of boxes is tried once, as `j` starts after `i`. Boxes that merely share an
        // edge do not intersect for QRectF, so texts may touch but not overlap.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QVERIFY2(printable.contains(texts[i].box), qPrintable(texts[i].text));
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!texts[i].box.intersects(texts[j].box),
                         qPrintable(texts[i].text + QStringLiteral(" overlaps ") + texts[j].text));
        }
        // Both ends of a line are tested as points, and a point on the edge of the area still
        // counts as inside.
        for (const QLineF& rule : pages[n].rules) {
            QVERIFY(printable.contains(rule.p1()) && printable.contains(rule.p2()));
            // The lines to write on: after every "=", and after the five name fields.
            QVERIFY2(rule.length() >= 8 * Millimetre,
                     qPrintable(QString::number(rule.length() / Millimetre)));
        }
        // Rows over 9 mm apart, operands of a readable size.
        qreal previousRow = -1;
        // Starts again at -1 on each page, meaning that no row has been seen, so the first row of
        // a page is not measured against the last row of the page before.
        for (const PlacedText& text : texts) {
            if (text.style != TextStyle::Expression)
                continue;
            // The layout has to size its fonts in pixels, since pixelSize() gives -1 for a font
            // sized in points.
            QVERIFY(text.font.pixelSize() >= SmallestExpressionSize);
            // Problems with the same top are one row and are passed over. A row placed above the
            // one before it gives a negative distance and fails too, so this also checks that rows
            // run downwards.
            if (text.box.top() != previousRow && previousRow >= 0)
                QVERIFY2(text.box.top() - previousRow >= 9 * Millimetre, "rows under 9 mm");
            previousRow = text.box.top();
        }
    }

    // Numbered and ordered as on the screen, with exactly the sheet's answer texts.
    QStringList numbers;
    QStringList expressions;
    QStringList answers;
    for (const PaperProblem& problem : document.problems) {
        // The number is printed with a colon, so problem 7 is looked for as "7:".
        numbers << problem.number + QStringLiteral(":");
        expressions << problem.expression;
        answers << problem.answer;
    }
    QCOMPARE(TextsOf(pages, TextStyle::Expression), expressions);
    QCOMPARE(TextsOf(pages, TextStyle::Answer), answers);
    // The numbers run through once on the problem pages and once more on the answer pages, so 999
    // problems give 1998 of them.
    QCOMPARE(TextsOf(pages, TextStyle::Number), numbers + numbers);
}

void SheetLayoutTest::columnsFollowThePageWidth()
{
    // The number of problems on the first row.
    const auto firstRow = [](const std::vector<SheetPage>& pages) {
        const auto& texts = pages.front().texts;
        // Skips the title and the name fields. If a page held no expression the range below would
        // be empty and the count 0, without `first` being read.
        const auto first = std::find_if(texts.begin(), texts.end(), [](const PlacedText& text) {
            return text.style == TextStyle::Expression;
        });
        // Problems of one row have to get exactly the same top, as the count goes by equality and
        // allows no difference.
        return std::count_if(first, texts.end(), [&](const PlacedText& text) {
            return text.style == TextStyle::Expression && text.box.top() == first->box.top();
        });
    };
    const auto defaultSheet = Generated(Operation::Addition, "100", "100", "100");
    // The 190 mm of an upright A4 page give five columns of 38 mm. Turned on its side it has 277
    // mm, so seven columns of about 39.6 mm fit.
    QCOMPARE(firstRow(PagesOf(defaultSheet, A4Area())), 5);
    QCOMPARE(firstRow(PagesOf(defaultSheet, AreaOf(QPageSize(QPageSize::Letter)))), 5);
    QCOMPARE(
        firstRow(PagesOf(defaultSheet, AreaOf(QPageSize(QPageSize::A4), QPageLayout::Landscape))),
        7);
    const auto divisions = Generated(Operation::Division, "0", "999", "999");
    QCOMPARE(firstRow(PagesOf(divisions, A4Area())), 5);
    // A5 has only 128 mm across, so five columns would get under 26 mm each. The exact number is
    // left to the layout.
    QVERIFY(firstRow(PagesOf(divisions, AreaOf(QPageSize(QPageSize::A5)))) < 5);
}

void SheetLayoutTest::everyFormHoldsOnEveryPage_data()
{
    QTest::addColumn<SheetDocument>("document");
    // Carried as an int, which needs no metatype declaration, and cast back to PaperForm in the
    // case.
    QTest::addColumn<int>("form");
    QTest::addColumn<QSizeF>("area");

    const std::pair<const char*, QSizeF> papers[] = {
        {"A4", A4Area()},
        {"A5", AreaOf(QPageSize(QPageSize::A5))},
        {"A4 landscape", AreaOf(QPageSize(QPageSize::A4), QPageLayout::Landscape)},
        {"A6", AreaOf(QPageSize(QPageSize::A6))},
    };
    const std::pair<const char*, SheetDocument> sheets[] = {
        {"999 divisions", Generated(Operation::Division, "0", "999", "999")},
        {"999 divisions with remainders",
         Generated(Operation::Division, "999", "999", "999", false, WithRemainders)},
        {"999 multiplications", Generated(Operation::Multiplication, "999", "999", "999")},
        {"100 subtractions below zero",
         Generated(Operation::Subtraction, "100", "100", "100", true)},
        {"100 additions", Generated(Operation::Addition, "100", "100", "100")},
    };
    // Four papers, five sheets and two forms make 40 rows. Sheets that 竖式 does not suit are kept
    // in, to check how they fall back.
    for (const auto& [paper, area] : papers) {
        for (const auto& [name, document] : sheets) {
            QTest::addRow("竖式: %s on %s", name, paper)
                << document << static_cast<int>(PaperForm::Vertical) << area;
            QTest::addRow("填空: %s on %s", name, paper)
                << document << static_cast<int>(PaperForm::FillIn) << area;
        }
    }
}

// Every box inside the page and apart from the others, the room to write in a 竖式 at least
// 8 mm high and free of print, blanks only where the number left out is whole, and every answer
// the number that the problem lacks.
void SheetLayoutTest::everyFormHoldsOnEveryPage()
{
    QFETCH(SheetDocument, document);
    QFETCH(int, form);
    QFETCH(QSizeF, area);
    const PaperSettings settings{static_cast<PaperForm>(form), 1, AnswerPlacement::AfterEachSheet};
    // A set of one document goes through LayOutSheets, because LayOutSheet takes no settings and
    // so no form.
    const auto laid = LayOutSheets({document}, settings, area);
    QVERIFY(laid);
    // Sheets that cannot be written as 竖式 (decimal quotients, negative differences) say why
    // and are set as 横式.
    const bool vertical = FormFor({document}, PaperForm(form)) == PaperForm::Vertical;
    // The form chosen and the reason for refusing it have to agree: 竖式 is used exactly when the
    // document carries no text saying why it cannot be.
    if (form == int(PaperForm::Vertical))
        QCOMPARE(vertical, document.verticalRefusal.isEmpty());
    const QRectF printable(QPointF(0, 0), area);
    int rooms = 0;
    for (const SheetPage& page : *laid) {
        for (std::size_t i = 0; i < page.texts.size(); ++i) {
            QVERIFY2(printable.contains(page.texts[i].box), qPrintable(page.texts[i].text));
            for (std::size_t j = i + 1; j < page.texts.size(); ++j)
                QVERIFY2(!page.texts[i].box.intersects(page.texts[j].box),
                         qPrintable(page.texts[i].text + " / " + page.texts[j].text));
            // Tested against every text of the page, the headings and the page number included, so
            // that a pupil's working never runs into print.
            for (const QRectF& room : page.rooms)
                QVERIFY2(!room.intersects(page.texts[i].box), qPrintable(page.texts[i].text));
        }
        for (const QLineF& stroke : page.strokes)
            QVERIFY(printable.contains(stroke.p1()) && printable.contains(stroke.p2()));
        for (const QRectF& room : page.rooms) {
            QVERIFY(printable.contains(room));
            // The height comes from floating-point sums, so a room meant to be 8 mm may fall short
            // by a rounding error. The small allowance takes up that much and no real shortage.
            QVERIFY2(room.height() >= 8 * Millimetre - 1e-9,
                     qPrintable(QString::number(room.height())));
            ++rooms;
        }
    }
    // At least one room for each problem, not exactly one: a product such as 12×34 has a room for
    // the partial products and another for the sum.
    if (vertical)
        QVERIFY(rooms >= static_cast<int>(document.problems.size()));
    if (form == int(PaperForm::Vertical) && !vertical) {
        // A sheet that fell back is set in rows, so it has no rooms at all and prints one
        // expression for each problem.
        QCOMPARE(rooms, 0);
        QCOMPARE(TextsOf(*laid, TextStyle::Expression).size(), qsizetype(document.problems.size()));
    }
    if (form == static_cast<int>(PaperForm::FillIn)) {
        // One blank width for the sheet, room for its longest missing number written by hand.
        qsizetype longest = 0;
        for (const PaperProblem& problem : document.problems)
            longest = std::max(longest, problem.blankAnswer.size());
        // Narrow paper with one problem a row may have less, never under 8 mm.
        const QList<qreal> tops = [&] {
            // The tops of the expressions on the first page, in order. If the first two differ, or
            // there are fewer than two, the paper holds one problem to a row.
            QList<qreal> found;
            for (const PlacedText& text : laid->front().texts)
                if (text.style == TextStyle::Expression)
                    found << text.box.top();
            return found;
        }();
        const bool oneARow = tops.size() < 2 || tops[0] != tops[1];
        // Each figure by hand gets 3.5 mm. A longest number of 3 characters asks for 10.5 mm,
        // while 2 characters would ask for 7 mm and are raised to the 8 mm minimum.
        const qreal wanted =
            oneARow ? 8 * Millimetre : std::max(8 * Millimetre, longest * 3.5 * Millimetre);
        for (const SheetPage& page : *laid) {
            for (const PlacedText& text : page.texts) {
                if (text.style != TextStyle::Expression)
                    continue;
                const QFontMetricsF metrics(text.font);
                // Taking away the width of the bare brackets leaves the space between them. The
                // metrics come from the font of the placed text, so any size or spacing set on it
                // is counted.
                const qreal blank = metrics.horizontalAdvance(QStringLiteral("(    )")) -
                                    metrics.horizontalAdvance(QStringLiteral("()"));
                QVERIFY2(blank >= wanted, qPrintable(QString::number(blank / Millimetre)));
            }
        }
        const QStringList blanked = TextsOf(*laid, TextStyle::Expression);
        const QStringList answers = TextsOf(*laid, TextStyle::Answer);
        // Has to hold before the loop below, which takes the problem at the same index as each
        // expression.
        QCOMPARE(blanked.size(), static_cast<qsizetype>(document.problems.size()));
        for (qsizetype i = 0; i < blanked.size(); ++i) {
            const PaperProblem& problem = document.problems[static_cast<std::size_t>(i)];
            QCOMPARE(blanked[i].count(QStringLiteral("(    )")), 1);
            // A decimal may only be asked for after the "=". In 1÷(    )=0.333333333333333 the
            // pupil would have to work back from a rounded number.
            QVERIFY2(!answers[i].contains(u'.') || blanked[i].endsWith(QStringLiteral("=(    )")),
                     qPrintable(blanked[i]));
            // Only a number that the rest determines is left out.
            const bool leftOut = blanked[i].startsWith(QStringLiteral("(    )"));
            const bool rightOut = !leftOut && !blanked[i].endsWith(QStringLiteral("=(    )"));
            // In (    )×0=0 any number fits the blank, and so it does in 0×(    )=0. An operand
            // may be left out only if the other one is not zero.
            if (document.operation == Operation::Multiplication)
                QVERIFY2(!(leftOut && problem.right == 0) && !(rightOut && problem.left == 0),
                         qPrintable(blanked[i]));
            // With a remainder, 3÷(    )=0……3 is true of every divisor above 3. The divisor may be
            // left out only when the dividend is at least as large.
            if (document.operation == Operation::Division)
                QVERIFY2(!rightOut || problem.left >= problem.right, qPrintable(blanked[i]));
            // Putting the answer in the blank gives the problem back.
            QString filled = blanked[i];
            // For 37+45=82 with the left number missing, "(    )+45=82" and the answer 37 give
            // "37+45=82", which is the expression "37+45=" followed by the answer "82".
            filled.replace(QStringLiteral("(    )"), answers[i]);
            QCOMPARE(filled, problem.expression + problem.answer);
        }
    }
}

void SheetLayoutTest::verticalCalculationsAsPupilsWriteThem_data()
{
    QTest::addColumn<SheetDocument>("document");
    QTest::addColumn<QStringList>("figures"); // top to bottom: the operands as written
    QTest::addColumn<QList<qreal>>("rooms");  // the heights of the rooms to write in, in mm
    QTest::addColumn<int>("quotientDigits");  // ÷: how many the quotient's room holds

    const ProblemOptions plain;
    const auto x = [&](int a, int b) { return OneProblem(Operation::Multiplication, a, b, plain); };
    // The factor with fewer digits goes below, which leaves fewer partial products to write. 2×97
    // is set as 97 over 2 and needs one line of 8 mm for the result.
    QTest::newRow("the longer factor on top")
        << x(2, 97) << QStringList{"97", "×", "2"} << QList<qreal>{8} << 0;
    QTest::newRow("one digit below: no partial products")
        << x(51, 7) << QStringList{"51", "×", "7"} << QList<qreal>{8} << 0;
    // Each digit of the lower factor has a partial product of 8 mm, so 34 gives 2 × 8 = 16 mm, and
    // the sum below them takes 8 mm more.
    QTest::newRow("equal lengths keep their order")
        << x(12, 34) << QStringList{"12", "×", "34"} << QList<qreal>{16, 8} << 0;
    // The factors change places because 123 is longer. The rooms follow the two digits of 45, now
    // below, and so are the same as for 12×34.
    QTest::newRow("three digits by two")
        << x(45, 123) << QStringList{"123", "×", "45"} << QList<qreal>{16, 8} << 0;
    QTest::newRow("subtraction") << OneProblem(Operation::Subtraction, 52, 17, plain)
                                 << QStringList{"52", "-", "17"} << QList<qreal>{8} << 0;
    // Long division: the quotient's digits, a product and a difference for each.
    QTest::newRow("two-digit quotient") << OneProblem(Operation::Division, 100, 7, WithRemainders)
                                        << QStringList{"7", "100"} << QList<qreal>{8, 32} << 2;
    // 9÷4 is 2 with 1 left over, so the single digit needs one product and one difference, 16 mm
    // in all.
    QTest::newRow("one-digit quotient") << OneProblem(Operation::Division, 9, 4, WithRemainders)
                                        << QStringList{"4", "9"} << QList<qreal>{8, 16} << 1;
}

void SheetLayoutTest::verticalCalculationsAsPupilsWriteThem()
{
    QFETCH(SheetDocument, document);
    QFETCH(QStringList, figures);
    QFETCH(QList<qreal>, rooms);
    QFETCH(int, quotientDigits);
    const auto laid =
        LayOutSheets({document}, {PaperForm::Vertical, 1, AnswerPlacement::None}, A4Area());
    // One problem without answers has to fit one page, so everything read below belongs to that
    // problem.
    QVERIFY(laid && laid->size() == 1);
    const SheetPage& page = laid->front();
    QStringList written;
    QList<QRectF> boxes;
    for (const PlacedText& text : page.texts) {
        // The operands and the sign of a written calculation have a style of their own, which
        // keeps the title, the problem's number and the name fields out of the list.
        if (text.style == TextStyle::Figures) {
            written << text.text;
            boxes << text.box;
        }
    }
    QCOMPARE(written, figures);
    // Rounded to whole millimetres, so that the heights can be compared with the round numbers of
    // the rows.
    QList<qreal> heights;
    for (const QRectF& room : page.rooms)
        heights << std::round(room.height() / Millimetre);
    // For × and - the rooms are compared in the order the layout gives them, and the checks on the
    // bracket below do not apply.
    if (quotientDigits == 0) {
        QCOMPARE(heights, rooms);
        return;
    }
    // The quotient's room first, over the dividend's last digits; then the working below.
    std::sort(heights.begin(), heights.end());
    // The heights are sorted by now, so a row for ÷ has to list its rooms from the lowest to the
    // highest.
    QCOMPARE(heights, rooms);
    // The dividend is the last figure written, so its box divided by its number of digits gives
    // the width of one: a third of the box for 100. The quotient 14 needs two such widths.
    const qreal digit = boxes.back().width() / figures.back().size();
    QVERIFY(page.rooms.front().width() >= quotientDigits * digit);
    // The quotient's room reaches at least as far right as the dividend, so that its last digit
    // can stand over the dividend's last digit.
    QVERIFY(page.rooms.front().right() >= boxes.back().right());
    // The bracket's curve keeps at least a millimetre from the dividend.
    qreal bracketRight = 0;
    // Level strokes are the bar over the dividend and are left out, as they run on above it. The
    // rightmost end of the others is where the curve comes closest to the dividend.
    for (const QLineF& stroke : page.strokes)
        if (stroke.y1() != stroke.y2())
            bracketRight = std::max({bracketRight, stroke.x1(), stroke.x2()});
    QVERIFY2(boxes.back().left() - bracketRight >= Millimetre,
             qPrintable(QString::number((boxes.back().left() - bracketRight) / Millimetre)));
}

void SheetLayoutTest::verticalTakesMoreColumnsOnWidePaper()
{
    // Counts the problem numbers and not the expressions, because a 竖式 is placed as separate
    // figures and has no text in the Expression style.
    const auto firstRow = [](const std::vector<SheetPage>& pages) {
        QList<qreal> tops;
        for (const PlacedText& text : pages.front().texts)
            if (text.style == TextStyle::Number && (tops.isEmpty() || text.box.top() == tops[0]))
                tops << text.box.top();
        return tops.size();
    };
    const auto sums = Generated(Operation::Addition, "100", "100", "20");
    const PaperSettings vertical{PaperForm::Vertical, 1, AnswerPlacement::None};
    const auto portrait = LayOutSheets({sums}, vertical, A4Area());
    const auto landscape =
        LayOutSheets({sums}, vertical, AreaOf(QPageSize(QPageSize::A4), QPageLayout::Landscape));
    QVERIFY(portrait && landscape);
    // An upright page gives each of its four columns 47.5 mm. Turned, it gives five columns 55.4
    // mm each, and a sixth would bring them down to about 46 mm.
    QCOMPARE(firstRow(*portrait), 4);
    QCOMPARE(firstRow(*landscape), 5);
}

void SheetLayoutTest::classSetsNumberEachSheet_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<QStringList>("titles"); // the first text of every page, in order

    // The number of the sheet is filled in for each expected title. As a title stands for a page,
    // the rows also fix how many pages there are: six, five and three.
    const QString a = QStringLiteral("加法练习　第 %1 份");
    QTest::newRow("answers after each sheet")
        << static_cast<int>(AnswerPlacement::AfterEachSheet)
        << QStringList{a.arg(1), QStringLiteral("答案　第 1 份"),
                       a.arg(2), QStringLiteral("答案　第 2 份"),
                       a.arg(3), QStringLiteral("答案　第 3 份")};
    // The second sheet's answers begin under the first's and go on over the page.
    QTest::newRow("answers at the end")
        << static_cast<int>(AnswerPlacement::AtTheEnd)
        << QStringList{a.arg(1), a.arg(2), a.arg(3), QStringLiteral("第 1 份答案"),
                       QStringLiteral("第 2 份答案")};
    QTest::newRow("no answers") << static_cast<int>(AnswerPlacement::None)
                                << QStringList{a.arg(1), a.arg(2), a.arg(3)};
}

void SheetLayoutTest::classSetsNumberEachSheet()
{
    QFETCH(int, answers);
    QFETCH(QStringList, titles);
    DefaultRandomSource source;
    // The first sheet sets the request, and its pool of problems is what MakeClassSet draws on for
    // the set of three.
    const auto first = std::get<ExerciseSheet>(
        GenerateFromFields(Operation::Addition, {"100", "100", "100"}, false, source));
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& sheet : MakeClassSet(first, 3, ProblemPool(first.request), source))
        documents.push_back(DocumentOf(sheet));
    const auto laid = LayOutSheets(
        documents, {PaperForm::Horizontal, 3, static_cast<AnswerPlacement>(answers)}, A4Area());
    QVERIFY(laid);
    QStringList firsts;
    QStringList footers;
    for (const SheetPage& page : *laid) {
        // The title has to be the first text placed on a page and the page number the last, since
        // both are read by position.
        firsts << page.texts.front().text;
        footers << page.texts.back().text;
    }
    QCOMPARE(firsts, titles);
    // One page a sheet and, after each, one of its answers, each counted on its own; the
    // answers at the end on two pages counted together.
    for (qsizetype n = 0; n < footers.size(); ++n) {
        // The three problem pages come first, so the answers begin at index 3, and n - 2 turns the
        // indices 3 and 4 into pages 1 and 2.
        const bool atTheEnd = answers == static_cast<int>(AnswerPlacement::AtTheEnd) && n >= 3;
        const QString expected = atTheEnd ? QStringLiteral("第 %1 页，共 2 页").arg(n - 2)
                                          : QStringLiteral("第 1 页，共 1 页");
        QCOMPARE(footers[n], expected);
    }
    // The heading of the second sheet comes twice, since its answers go on over the page and the
    // new page repeats it.
    if (answers == static_cast<int>(AnswerPlacement::AtTheEnd))
        QCOMPARE(TextsOf(*laid, TextStyle::Title).filter(QStringLiteral("答案")),
                 QStringList({QStringLiteral("第 1 份答案"), QStringLiteral("第 2 份答案"),
                              QStringLiteral("第 2 份答案"), QStringLiteral("第 3 份答案")}));
}

// Sixty sheets of twelve: their answers at the end follow one another, each under its heading,
// as many to a page as fit.
void SheetLayoutTest::answersAtTheEndFillTheirPages()
{
    DefaultRandomSource source;
    const auto first = std::get<ExerciseSheet>(
        GenerateFromFields(Operation::Addition, {"100", "100", "12"}, false, source));
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& sheet : MakeClassSet(first, 60, ProblemPool(first.request), source))
        documents.push_back(DocumentOf(sheet));
    // Twelve answers are far too few to fill a page, so 60 sheets show whether several share one.
    const auto laid =
        LayOutSheets(documents, {PaperForm::Horizontal, 60, AnswerPlacement::AtTheEnd}, A4Area());
    QVERIFY(laid);
    const int answerPages = Count(*laid, true);
    QCOMPARE(Count(*laid, false), 60);
    // Ten pages for 60 sheets means six or more to a page on average. A page for each sheet would
    // give 60.
    QVERIFY2(answerPages <= 10, qPrintable(QString::number(answerPages)));
    QStringList expected;
    for (int k = 1; k <= 60; ++k)
        expected << QStringLiteral("第 %1 份答案").arg(k);
    // Each heading is expected exactly once. Answers split over two pages would repeat theirs, so
    // this also shows that no sheet's answers are broken up.
    QCOMPARE(TextsOf(*laid, TextStyle::Title).filter(QStringLiteral("答案")), expected);
    // QString::arg replaces both places marked %1, so the last answer page has to carry the total
    // as its own number.
    QCOMPARE(laid->back().texts.back().text, QStringLiteral("第 %1 页，共 %1 页").arg(answerPages));
}

void SheetLayoutTest::pagesTooSmallAreRefused()
{
    const auto divisions = Generated(Operation::Division, "0", "999", "999");
    // The 10 mm margins leave 30 × 128 mm and 128 × 40 mm. The first is too narrow and the second
    // too low, so each direction is refused by itself.
    for (const QSizeF millimetres : {QSizeF(50, 148), QSizeF(148, 60)}) {
        const QSizeF area = AreaOf(QPageSize(millimetres, QPageSize::Millimeter));
        QVERIFY2(
            !LayOutSheet(divisions, area),
            qPrintable(
                QStringLiteral("%1 × %2 mm").arg(millimetres.width()).arg(millimetres.height())));
    }
}

// The notice shortens and shrinks until it fits; on paper too small for a word, nothing.
void SheetLayoutTest::tooSmallNoticeFitsAnyPaper()
{
    for (const QSizeF millimetres :
         {QSizeF(30, 190), QSizeF(17, 32), QSizeF(6, 17), QSizeF(5, 5), QSizeF(1, 1)}) {
        // These are areas to print on, taken as they are and without the margins that AreaOf would
        // take off.
        const QSizeF area = millimetres * Millimetre;
        const auto notice = PageTooSmallNotice(area);
        const QString size =
            QStringLiteral("%1 × %2 mm").arg(millimetres.width()).arg(millimetres.height());
        // From a width of 6 mm on, a notice is required. The 5 mm square may give one or none, but
        // one that is given still has to fit and stay readable.
        if (millimetres.width() >= 6) {
            QVERIFY2(notice, qPrintable(size));
            QVERIFY2(notice->text.startsWith(QStringLiteral("纸张太小")), qPrintable(size));
        }
        if (notice) {
            QVERIFY2(QRectF(QPointF(0, 0), area).contains(notice->box), qPrintable(size));
            QVERIFY(notice->font.pixelSize() >= 4);
        }
    }
    // The tall strip has room for the message in full, so there it must not be shortened.
    QCOMPARE(PageTooSmallNotice(QSizeF(30, 190) * Millimetre)->text, PageTooSmallMessage);
    QVERIFY(!PageTooSmallNotice(QSizeF(1, 1) * Millimetre));
}

// Looked at in any order, a sheet at a time, the pages are the set's pages; a step of 份数 takes
// the sheets already counted; paper too small for a later sheet is found when it comes.
void SheetLayoutTest::pagesAreLaidOutAsLookedAt()
{
    QFETCH(int, answers);
    DefaultRandomSource source;
    const auto first = std::get<ExerciseSheet>(
        GenerateFromFields(Operation::Addition, {"100", "100", "150"}, false, source));
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& sheet : MakeClassSet(first, 3, ProblemPool(first.request), source))
        documents.push_back(DocumentOf(sheet));
    const PaperSettings settings{PaperForm::Horizontal, 3, static_cast<AnswerPlacement>(answers)};
    // The whole set laid out in one go is the reference that the pages fetched one by one are
    // compared with.
    const auto whole = LayOutSheets(documents, settings, A4Area());
    QVERIFY(whole);
    const int count = static_cast<int>(whole->size());

    PageSequence sequence(documents, settings, A4Area());
    // Asked before any page has been looked at. Pages are counted from 0, so `count` + 1 lies past
    // the end and has to give null, not a wrong page.
    QVERIFY(sequence.page(count + 1) == nullptr);
    // Jumps to the end, back to the start and about the middle, so that no page can rely on the
    // one before it having been asked for. The smallest set has three pages, which gives 2, 0, 1,
    // 1, 1, all of them valid.
    for (const int index : {count - 1, 0, count / 2, 1, count - 2}) {
        const SheetPage* page = sequence.page(index);
        QVERIFY(page);
        const SheetPage& expected = (*whole)[static_cast<std::size_t>(index)];
        QCOMPARE(page->texts.size(), expected.texts.size());
        for (std::size_t t = 0; t < page->texts.size(); ++t) {
            QCOMPARE(page->texts[t].text, expected.texts[t].text);
            QCOMPARE(page->texts[t].box, expected.texts[t].box);
        }
        QCOMPARE(page->rules, expected.rules);
    }
    QCOMPARE(sequence.pageCount(), count);

    PageSequence fewer({documents[0], documents[1]}, settings, A4Area());
    // No page of `fewer` is asked for before its count is read below, so the count has to come
    // from what `sequence` already knew.
    fewer.takeCountsFrom(sequence);
    // The expected count takes the pages of the first `sheets` sheets. Answers at the end are left
    // out, because they are laid out for the set together and not sheet by sheet.
    const auto sheetPages = [&](int sheets) {
        return static_cast<int>(std::count_if(whole->begin(), whole->end(), [&](const auto& page) {
            return page.sheet < sheets &&
                   (!page.answers || settings.answers == AnswerPlacement::AfterEachSheet);
        }));
    };
    QCOMPARE(fewer.countedPages(), sheetPages(2));
    QVERIFY(!fewer.tooSmall());

    auto wide = documents; // the last sheet's title is wider than the paper
    wide[2].title = QString(100, u'题');
    PageSequence narrow(wide, settings, A4Area());
    // The first sheet fits, so its page comes out while the fault in the third is still unknown.
    QVERIFY(narrow.page(0));
    QVERIFY(!narrow.tooSmall());
    // Called only for its effect: counting the pages makes the sequence lay out the remaining
    // sheets, and so reach the one that does not fit.
    narrow.pageCount();
    QVERIFY(narrow.tooSmall());
    // Once a sheet is found not to fit, the whole set is refused, even the page that was given a
    // moment ago.
    QVERIFY(narrow.page(0) == nullptr);
}

// A composed paper in 竖式: the carrying additions as written calculations under their heading,
// the two-step problems after them in rows, half of them with a blank and no line after it.
void SheetLayoutTest::composedPapersWriteEachGroupInItsForm()
{
    // Operands from 2 to 9 whose ones carry give sums from 2+9=11 to 9+9=18, which is just the
    // range asked for as the result.
    ProblemGroup additions{
        {TwoNumbers(Operation::Addition)}, {}, 12, AnswerPlace::Result, "20以内的进位加法"};
    additions.rules.firstOperand = additions.rules.otherOperands = {2, 9};
    additions.rules.result = {11, 18};
    additions.rules.carry = CarryRule::Always;
    // The group has no name of its own, so its heading below falls back to its position, 第 2 组.
    // Half of its 8 problems have their blank inside the expression.
    ProblemGroup twoSteps{
        {TwoStepShapes.begin(), TwoStepShapes.end()}, {}, 8, AnswerPlace::Half, ""};
    DefaultRandomSource source;
    const auto paper = std::get<ComposedPaper>(
        ComposePaper({{additions, twoSteps}, GroupOrder::InTurn, false}, source));
    const SheetDocument document = DocumentOf(paper, QString());
    QCOMPARE(document.sections.size(), std::size_t(2));
    const std::vector<SheetDocument> set{document};
    // The paper stays in 竖式 although its second group cannot be written that way. The note tells
    // the user which group is set in rows.
    QCOMPARE(FormFor(set, PaperForm::Vertical), PaperForm::Vertical);
    QVERIFY(SectionsInRowsNote(set).contains(QStringLiteral("二、第 2 组（8 题）")));

    const auto pages =
        LayOutSheets(set, {PaperForm::Vertical, 1, AnswerPlacement::AfterEachSheet}, A4Area());
    QVERIFY(pages);
    const SheetPage& first = pages->front();
    // The headings of the groups share the Field style with the name fields, so they are looked
    // for in the list and the list is not compared as a whole.
    const QStringList fields = TextsOf({first}, TextStyle::Field);
    QVERIFY(fields.contains(QStringLiteral("一、20以内的进位加法（12 题）")));
    QVERIFY(fields.contains(QStringLiteral("二、第 2 组（8 题）")));
    QVERIFY(!first.strokes.empty()); // the additions, written as 竖式
    // Only the two-step problems are placed as expressions. The twelve additions are set as
    // figures, so 8 texts remain, and half of them hold a blank.
    const QStringList rows = TextsOf(*pages, TextStyle::Expression);
    QCOMPARE(rows.size(), 8);
    QCOMPARE(rows.filter(QStringLiteral("(    )")).size(), 4);
    // Below the second heading, one line to write on after each problem without a blank.
    const auto second = std::find_if(first.texts.begin(), first.texts.end(), [](const auto& text) {
        return text.text.startsWith(QStringLiteral("二、"));
    });
    // The heading's box is read next, so it has to be found first.
    QVERIFY(second != first.texts.end());
    // Going by height leaves out the lines after the name fields, which are above the heading. Of
    // the 8 problems 4 have a blank, so 4 lines remain.
    const auto lines =
        std::count_if(first.rules.begin(), first.rules.end(),
                      [&](const QLineF& rule) { return rule.y1() > second->box.bottom(); });
    QCOMPARE(lines, 4);
    QCOMPARE(TextsOf(*pages, TextStyle::Title).last(), QStringLiteral("答案"));
}

// A group of a composed paper whose answers pass 999 leaves room for four figures by hand after
// each "="; a group within 999 beside it keeps the room it always had, so that pages printed
// before are laid out again where they were.
void SheetLayoutTest::answersPastThreeFiguresGetRoomToWrite()
{
    // Four figures at 3.5 mm each are 14 mm, or about 39.7 points.
    constexpr qreal FourFiguresByHand = 4 * 3.5 * 72 / 25.4;
    // Both factors are whole tens from 10 to 90, so the products run from 100 to 8100. 40×30=1200
    // belongs in this group and 20×30=600 in the next one.
    ProblemGroup thousands{
        {TwoNumbers(Operation::Multiplication)}, {}, 10, AnswerPlace::Result, ""};
    thousands.rules.firstOperand = thousands.rules.otherOperands = {10, 90};
    thousands.rules.result = {1000, 9999};
    thousands.rules.firstWholeTens = thousands.rules.otherWholeTens = true;
    // A copy that differs only in the range of its results, so a difference in the room after the
    // "=" can come from nothing else.
    ProblemGroup hundreds = thousands;
    hundreds.rules.result = {100, 999};
    DefaultRandomSource source;
    const auto paper = std::get<ComposedPaper>(
        ComposePaper({{thousands, hundreds}, GroupOrder::InTurn, false}, source));
    const auto pages =
        LayOutSheets({DocumentOf(paper, QString())},
                     {PaperForm::Horizontal, 1, AnswerPlacement::AfterEachSheet}, A4Area());
    QVERIFY(pages);
    const std::vector<AnswerField>& fields = pages->front().answerFields;
    // All 20 problems have to be on the first page. The groups follow in turn, so the first ten
    // fields belong to the thousands and the rest to the hundreds.
    QCOMPARE(fields.size(), std::size_t(20));
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const qreal width = fields[index].area.width();
        // Both sides are checked: the second group must stay below the width, since giving it the
        // wider room as well would move its problems.
        QVERIFY2(index < 10 ? width >= FourFiguresByHand : width < FourFiguresByHand,
                 qPrintable(QString::number(width)));
    }
}

// Numbers and signs are placed glyph by glyph, without shaping: they take exactly the width
// shaping gives them, in every style, so that nothing on a page moves.
void SheetLayoutTest::numbersSetWithoutShapingMeasureAsShaped()
{
    layout_parts::TextShaper shaper;
    // Samples of what a sheet prints in numbers: a problem's number, the four signs, brackets, a
    // long decimal, a negative result and a remainder.
    const QStringList texts{QStringLiteral("999:"),
                            QStringLiteral("37+45="),
                            QStringLiteral("(25+15)÷8="),
                            QStringLiteral("12×(81-74)="),
                            QStringLiteral("0.333333333333333"),
                            QStringLiteral("-4"),
                            QStringLiteral("998÷998="),
                            QStringLiteral("7……3")};
    // Goes through the styles by value and ends at Figures. A style added after Figures would not
    // be covered until this bound is moved.
    for (int style = 0; style <= static_cast<int>(TextStyle::Figures); ++style) {
        const QFont font = FontFor(static_cast<TextStyle>(style));
        for (const QString& text : texts) {
            // The reference width comes from Qt's own text layout, as a single line that must not
            // wrap. The option has to be set before beginLayout, where the line is started.
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            QCOMPARE(shaper.shaped(static_cast<TextStyle>(style), text).width,
                     line.horizontalAdvance());
        }
    }
}

void SheetLayoutTest::noProblemsNoPages()
{
    // A count of 0 is accepted and gives a sheet without problems. The layout then returns an
    // empty list and not a refusal, which would have ended the program in PagesOf.
    QVERIFY(PagesOf(Generated(Operation::Addition, "100", "100", "0"), A4Area()).empty());
}

void SheetLayoutTest::namedSheetsCarryTheirPupilAndMoveNothing_data()
{
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nameLine"); // what the 姓名 line shows
    // Forty wide characters do not fit on the name line, so that row expects the 学号 with no part
    // of the name.
    const QString longName(40, QChar(u'长'));
    QTest::newRow("a short name on A4")
        << A4Area() << QStringLiteral("张三") << QStringLiteral("07　张三");
    QTest::newRow("a name of 40 characters: its 学号 alone")
        << A4Area() << longName << QStringLiteral("07");
    QTest::newRow("on A5") << AreaOf(QPageSize(QPageSize::A5)) << QStringLiteral("欧阳小明")
                           << QStringLiteral("07　欧阳小明");
}

// A page graded from its code is laid out without the name, so the name may add text on its
// line and change nothing else.
void SheetLayoutTest::namedSheetsCarryTheirPupilAndMoveNothing()
{
    QFETCH(QSizeF, area);
    QFETCH(QString, name);
    QFETCH(QString, nameLine);
    const SheetDocument plain = Generated(Operation::Addition, "100", "100", "100");
    // A copy of the same sheet, because a second random draw would have other problems and nothing
    // could be compared.
    SheetDocument named = plain;
    named.printedFor = PrintedFor{QStringLiteral("07"), name, QStringLiteral("三(2)班")};
    const auto plainPages = LayOutSheet(plain, area);
    const auto namedPages = LayOutSheet(named, area);
    QVERIFY(plainPages && namedPages);
    QCOMPARE(namedPages->size(), plainPages->size());
    const SheetPage& first = namedPages->front();
    // The lines, the name field and the areas for the answers are where a scanned page is read, so
    // they have to be the same with and without a name.
    QCOMPARE(first.rules, plainPages->front().rules);
    QCOMPARE(first.nameField, plainPages->front().nameField);
    // Checked before the loop, which reads both lists at the same index.
    QCOMPARE(first.answerFields.size(), plainPages->front().answerFields.size());
    for (std::size_t i = 0; i < first.answerFields.size(); ++i)
        QCOMPARE(first.answerFields[i].area, plainPages->front().answerFields[i].area);
    QStringList added;
    for (const PlacedText& text : first.texts) {
        // A text counts as unchanged only if both its words and its box are found on the plain
        // page. One that was merely moved would therefore turn up in `added` and fail the
        // comparison at the end.
        const bool inPlain =
            std::any_of(plainPages->front().texts.begin(), plainPages->front().texts.end(),
                        [&](const PlacedText& other) {
                            return other.text == text.text && other.box == text.box;
                        });
        if (!inPlain)
            added << text.text;
        // The middle of the name has to lie in the field set aside for it, so that it cannot land
        // on a neighbouring field.
        if (text.text == nameLine)
            QVERIFY(first.nameField.contains(text.box.center()));
    }
    // Exactly two texts are new, in the order they were placed: the name line and the class.
    QCOMPARE(added, QStringList({nameLine, QStringLiteral("三(2)班")}));
}

// Fonts are measured here, which needs a GUI application object and not just a QCoreApplication.
QTEST_MAIN(SheetLayoutTest)
#include "sheet_layout_test.moc"
