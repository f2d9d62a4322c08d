#include "exercise_sheet.h"
#include "random_source.h"
#include "sheet_document.h"
#include "sheet_layout.h"
#include "sheet_printing.h"

#include <QTest>

using namespace mivora;

Q_DECLARE_METATYPE(mivora::SheetDocument)

namespace {

constexpr qreal Millimetre = 72 / 25.4; // in points

SheetDocument Generated(Operation operation, const char* limit, const char* range,
                        const char* count, bool allowNegative = false)
{
    DefaultRandomSource source;
    const auto outcome = Run(operation, {limit, range, count}, allowNegative, source);
    return DocumentOf(std::get<ExerciseSheet>(outcome));
}

// Every problem as long as a problem gets, each with the longest answer there is.
SheetDocument Longest()
{
    SheetDocument document;
    document.operation = Operation::Division;
    document.sign = QStringLiteral("÷");
    document.title = QStringLiteral("除法练习");
    document.parameters = QStringLiteral("运算范围 999　题数 999");
    for (int n = 1; n <= 999; ++n)
        document.problems.push_back({QString::number(n), QStringLiteral("998÷998="),
                                     QStringLiteral("0.00100200400801603"), 998, 998,
                                     QStringLiteral("998÷998=(    )"),
                                     QStringLiteral("0.00100200400801603")});
    return document;
}

QSizeF A4Area()
{
    return SheetPageLayout().paintRect(QPageLayout::Point).size();
}

// The printable area of a page with the sheet's 10 mm margins.
QSizeF AreaOf(const QPageSize& size, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    return QPageLayout(size, orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
        .paintRect(QPageLayout::Point)
        .size();
}

// The pages of a layout that must fit.
std::vector<SheetPage> PagesOf(const SheetDocument& document, const QSizeF& area)
{
    auto pages = LayOutSheet(document, area);
    if (!pages)
        qFatal("the layout refused a page it should take");
    return *pages;
}

int Count(const std::vector<SheetPage>& pages, bool answers)
{
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [=](const SheetPage& page) {
        return page.answers == answers;
    }));
}

// The texts of one style on the pages, in order.
QStringList TextsOf(const std::vector<SheetPage>& pages, TextStyle style)
{
    QStringList texts;
    for (const SheetPage& page : pages)
        for (const PlacedText& text : page.texts)
            if (text.style == style)
                texts << text.text;
    return texts;
}

} // namespace

class SheetLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryFitsItsPage_data();
    void everyEntryFitsItsPage();
    void columnsFollowThePageWidth();
    void pagesTooSmallAreRefused();
    void noProblemsNoPages();
};

void SheetLayoutTest::everyEntryFitsItsPage_data()
{
    QTest::addColumn<SheetDocument>("document");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<int>("problemPages"); // 0: no more than ten on A4, any elsewhere
    QTest::addColumn<int>("answerPages");  // 0: any

    const QSizeF a4 = A4Area();
    QTest::newRow("default addition")
        << Generated(Operation::Addition, "100", "100", "100") << a4 << 1 << 1;
    QTest::newRow("one multiplication")
        << Generated(Operation::Multiplication, "999", "999", "1") << a4 << 1 << 1;
    QTest::newRow("five subtractions below zero")
        << Generated(Operation::Subtraction, "100", "10", "5", true) << a4 << 1 << 1;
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
    const std::pair<const char*, SheetDocument> sheets[] = {
        {"999 divisions", Generated(Operation::Division, "0", "999", "999")},
        {"999 subtractions below zero",
         Generated(Operation::Subtraction, "999", "999", "999", true)},
        {"999 of the longest", Longest()},
    };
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

    const QRectF printable(QPointF(0, 0), area);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const auto& texts = pages[n].texts;
        QCOMPARE(texts.back().text,
                 QStringLiteral("第 %1 页，共 %2 页").arg(n + 1).arg(pages.size()));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QVERIFY2(printable.contains(texts[i].box), qPrintable(texts[i].text));
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!texts[i].box.intersects(texts[j].box),
                         qPrintable(texts[i].text + QStringLiteral(" overlaps ") + texts[j].text));
        }
        for (const QLineF& rule : pages[n].rules) {
            QVERIFY(printable.contains(rule.p1()) && printable.contains(rule.p2()));
            // The lines to write on: after every "=", and after the four name fields.
            QVERIFY2(rule.length() >= 8 * Millimetre,
                     qPrintable(QString::number(rule.length() / Millimetre)));
        }
        // Rows over 9 mm apart, operands of a readable size.
        qreal previousRow = -1;
        for (const PlacedText& text : texts) {
            if (text.style != TextStyle::Expression)
                continue;
            QVERIFY(text.font.pixelSize() >= SmallestExpressionSize);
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
        numbers << problem.number + QStringLiteral(":");
        expressions << problem.expression;
        answers << problem.answer;
    }
    QCOMPARE(TextsOf(pages, TextStyle::Expression), expressions);
    QCOMPARE(TextsOf(pages, TextStyle::Answer), answers);
    QCOMPARE(TextsOf(pages, TextStyle::Number), numbers + numbers);
}

void SheetLayoutTest::columnsFollowThePageWidth()
{
    // The number of problems on the first row.
    const auto firstRow = [](const std::vector<SheetPage>& pages) {
        const auto& texts = pages.front().texts;
        const auto first = std::find_if(texts.begin(), texts.end(), [](const PlacedText& text) {
            return text.style == TextStyle::Expression;
        });
        return std::count_if(first, texts.end(), [&](const PlacedText& text) {
            return text.style == TextStyle::Expression && text.box.top() == first->box.top();
        });
    };
    const auto defaultSheet = Generated(Operation::Addition, "100", "100", "100");
    QCOMPARE(firstRow(PagesOf(defaultSheet, A4Area())), 5);
    QCOMPARE(firstRow(PagesOf(defaultSheet, AreaOf(QPageSize(QPageSize::Letter)))), 5);
    QCOMPARE(
        firstRow(PagesOf(defaultSheet, AreaOf(QPageSize(QPageSize::A4), QPageLayout::Landscape))),
        7);
    const auto divisions = Generated(Operation::Division, "0", "999", "999");
    QCOMPARE(firstRow(PagesOf(divisions, A4Area())), 5);
    QVERIFY(firstRow(PagesOf(divisions, AreaOf(QPageSize(QPageSize::A5)))) < 5);
}

void SheetLayoutTest::pagesTooSmallAreRefused()
{
    const auto divisions = Generated(Operation::Division, "0", "999", "999");
    for (const QSizeF millimetres : {QSizeF(50, 148), QSizeF(148, 60)}) {
        const QSizeF area = AreaOf(QPageSize(millimetres, QPageSize::Millimeter));
        QVERIFY2(
            !LayOutSheet(divisions, area),
            qPrintable(
                QStringLiteral("%1 × %2 mm").arg(millimetres.width()).arg(millimetres.height())));
    }
}

void SheetLayoutTest::noProblemsNoPages()
{
    QVERIFY(PagesOf(Generated(Operation::Addition, "100", "100", "0"), A4Area()).empty());
}

QTEST_MAIN(SheetLayoutTest)
#include "sheet_layout_test.moc"
