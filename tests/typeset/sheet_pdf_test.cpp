// The PDF of a sheet, read back with poppler's tools as a reader would see it. Without them the
// cases report "SKIP" with the reason, which CTest shows as skipped.
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/random_source.h"
#include "identity/program_identity.h"
#include "tests/fixtures/fixture_sheets.h"
#include "typeset/paper_settings.h"
#include "typeset/picture_pdf.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mivora;

namespace {

QString Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class SheetPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsBackAsTheSheet();
    void paperTooSmallSaysSo();
    void keptSheetsReadBackAsBefore();
    void exportTakesThePaperChosen();
    void classSetsReadBackSheetBySheet_data();
    void classSetsReadBackSheetBySheet();
    void picturesFillTheirPages();

private:
    QTemporaryDir folder_;
};

void SheetPdfTest::init()
{
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing (poppler-utils)").arg(tool)));
}

void SheetPdfTest::readsBackAsTheSheet()
{
    DefaultRandomSource source;
    const auto sheet = std::get<ExerciseSheet>(
        mivora::GenerateFromFields(Operation::Division, {"0", "999", "120"}, false, source));
    const SheetDocument document = DocumentOf(sheet);
    const auto bytes = SheetPdf(document);
    QVERIFY(bytes);
    const QString path = folder_.filePath(QStringLiteral("sheet.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
    file.close();

    // 120 problems: 110 on the first page; 120 long quotients: three columns, 105 a page.
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +4\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Title:           口算练习：除法练习")));
    QVERIFY(info.contains(QStringLiteral("Creator:         ") +
                          QString::fromUtf8(identity::DisplayName)));

    // Every font is in the file: the "emb" column of each font row says "yes".
    const QStringList fonts =
        Run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +(yes|no) +\\d"))),
                 qPrintable(font));

    // Every character reads back as drawn, ideographs that fonts share with radicals among them:
    // the header's words on the first page, the footer on every page.
    const QStringList pages =
        Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(u'\f');
    QCOMPARE(pages.size(), 5); // four pages, and what follows the last form feed
    for (const QString& word :
         {QStringLiteral("除法练习"), QStringLiteral("运算范围 999"), QStringLiteral("姓名："),
          QStringLiteral("班级："), QStringLiteral("日期："), QStringLiteral("用时："),
          QStringLiteral("得分：")})
        QVERIFY2(pages[0].contains(word), qPrintable(word));
    // Two pages of problems, two of answers, each counted on their own.
    for (int n = 1; n <= 4; ++n) {
        const QString footer = QStringLiteral("第 %1 页，共 2 页").arg((n - 1) % 2 + 1);
        QVERIFY2(pages[n - 1].contains(footer), qPrintable(pages[n - 1].right(40)));
    }

    // The text is text: every problem, then every answer, in order.
    QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    qsizetype at = 0;
    for (const PaperProblem& problem : document.problems) {
        at = text.indexOf(problem.number + u':' + problem.expression, at);
        QVERIFY2(at >= 0, qPrintable(problem.number));
    }
    at = text.indexOf(QStringLiteral("答案"), at);
    QVERIFY(at >= 0);
    for (const PaperProblem& problem : document.problems) {
        at = text.indexOf(problem.number + u':' + problem.answer, at);
        QVERIFY2(at >= 0, qPrintable(problem.number + u':' + problem.answer));
    }
}

void SheetPdfTest::paperTooSmallSaysSo()
{
    DefaultRandomSource source;
    const auto sheet = std::get<ExerciseSheet>(
        mivora::GenerateFromFields(Operation::Division, {"0", "999", "999"}, false, source));
    const QString path = folder_.filePath(QStringLiteral("small.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(50, 148), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QVERIFY(PrintSheet(DocumentOf(sheet), writer));
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QString text = Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(text.contains(QStringLiteral("放不下这份练习")), qPrintable(text));
}

// The PDF's text stays what it was when the sheet was first held as data.
void SheetPdfTest::keptSheetsReadBackAsBefore()
{
    for (const auto& kept : fixtures::FixtureSheets) {
        DefaultRandomSource source;
        for (int run = 0; run < kept.warmUp; ++run)
            mivora::GenerateFromFields(Operation::Multiplication, {"50", "20", "37"}, false,
                                       source);
        const auto sheet = std::get<ExerciseSheet>(mivora::GenerateFromFields(
            kept.operation, {kept.resultLimit, kept.operandRange, kept.problemCount},
            kept.allowNegative, source));
        const auto bytes = SheetPdf(DocumentOf(sheet));
        QVERIFY(bytes);
        const QString path = folder_.filePath(QString::fromLatin1(kept.name) + ".pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
        file.close();
        QFile expected(QStringLiteral(MIVORA_FIXTURES "/%1/pdf.txt").arg(kept.name));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}),
            QString::fromUtf8(expected.readAll()));
    }
}

void SheetPdfTest::exportTakesThePaperChosen()
{
    DefaultRandomSource source;
    const auto sheet = std::get<ExerciseSheet>(
        mivora::GenerateFromFields(Operation::Addition, {"100", "100", "100"}, false, source));
    const QPageLayout a5Landscape(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                  QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const auto bytes = SheetsPdf({DocumentOf(sheet)}, PaperSettings{}, a5Landscape);
    QVERIFY(bytes);
    const QString path = folder_.filePath(QStringLiteral("a5.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
    file.close();
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size: +595 x 420 pts \\(A5\\)"))),
        qPrintable(info));
}

void SheetPdfTest::classSetsReadBackSheetBySheet_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("operation");
    QTest::newRow("横式 subtraction") << int(PaperForm::Horizontal) << int(Operation::Subtraction);
    QTest::newRow("竖式 multiplication")
        << int(PaperForm::Vertical) << int(Operation::Multiplication);
    QTest::newRow("竖式 division") << int(PaperForm::Vertical) << int(Operation::Division);
    QTest::newRow("填空 addition") << int(PaperForm::FillIn) << int(Operation::Addition);
}

// Three sheets of twelve, their answers after each: every sheet on its own pages, its problems
// and answers read back in order, sheet k being what k − 1 further runs of the core give.
void SheetPdfTest::classSetsReadBackSheetBySheet()
{
    QFETCH(int, form);
    QFETCH(int, operation);
    // Long division is written for whole quotients.
    const ProblemOptions options{{}, {}, DivisionForm::Remainder, false};
    DefaultRandomSource source;
    const auto first = std::get<ExerciseSheet>(mivora::GenerateFromFields(
        Operation(operation), {"100", "50", "12"}, false, source, options));
    auto lookAhead = source.Clone();
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& sheet :
         MakeClassSet(first, 3, ProblemPool(first.request), *lookAhead))
        documents.push_back(DocumentOf(sheet));
    // The core's own next runs, from the window's stream, which the set left where it was.
    for (int k = 1; k < 3; ++k) {
        const auto next = std::get<ExerciseSheet>(mivora::GenerateFromFields(
            Operation(operation), {"100", "50", "12"}, false, source, options));
        QCOMPARE(DocumentOf(next).problems.front().expression,
                 documents[std::size_t(k)].problems.front().expression);
    }
    const PaperSettings settings{PaperForm(form), 3, AnswerPlacement::AfterEachSheet};
    const auto bytes = SheetsPdf(documents, settings);
    QVERIFY(bytes);
    const QString path = folder_.filePath(QStringLiteral("set.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
    file.close();

    const QStringList fonts =
        Run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +(yes|no) +\\d"))),
                 qPrintable(font));
    QStringList pages =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")})
            .split(u'\f');
    pages.removeLast(); // what follows the last form feed
    for (QString& page : pages)
        page.remove(QRegularExpression(QStringLiteral("\\s")));
    int at = 0;
    for (std::size_t k = 0; k < documents.size(); ++k) {
        // Its problem pages, then its answer pages, each set counting its own.
        QString problems;
        for (; at < pages.size() && !pages[at].startsWith(QStringLiteral("答案")); ++at)
            problems += pages[at];
        QString answers;
        for (; at < pages.size() && pages[at].startsWith(QStringLiteral("答案")); ++at)
            answers += pages[at];
        QVERIFY2(problems.startsWith(documents[k].title + QStringLiteral("第%1份").arg(k + 1)),
                 qPrintable(problems.left(20)));
        QVERIFY(problems.contains(QStringLiteral("第1页")));
        qsizetype inProblems = 0;
        qsizetype inAnswers = 0;
        for (const PaperProblem& problem : documents[k].problems) {
            const QString n = problem.number + u':';
            QString shown =
                PaperForm(form) == PaperForm::FillIn ? problem.blanked : problem.expression;
            // 竖式 × stands the factor with more digits on top.
            const bool swapped =
                Operation(operation) == Operation::Multiplication &&
                QString::number(problem.right).size() > QString::number(problem.left).size();
            const QString top = QString::number(swapped ? problem.right : problem.left);
            const QString bottom = QString::number(swapped ? problem.left : problem.right);
            if (PaperForm(form) == PaperForm::Vertical)
                shown = Operation(operation) == Operation::Division
                            ? QString::number(problem.right) + QString::number(problem.left)
                            : top + documents[k].sign + bottom;
            shown.remove(u' ');
            inProblems = problems.indexOf(n + shown, inProblems);
            QVERIFY2(inProblems >= 0, qPrintable(n + shown));
            const QString answer =
                PaperForm(form) == PaperForm::FillIn ? problem.blankAnswer : problem.answer;
            inAnswers = answers.indexOf(n + answer, inAnswers);
            QVERIFY2(inAnswers >= 0, qPrintable(n + answer));
        }
    }
    QCOMPARE(at, pages.size());
}

// A picture to a page, as large as the printable area holds it without changing its shape: a
// tall one fills the height, a wide one the width.
void SheetPdfTest::picturesFillTheirPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is missing (poppler-utils)");
    QImage tall(100, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const std::array<QImage, 2> pictures{tall, wide};
    const auto bytes = PicturesPdf(
        2, [&pictures](int index) { return pictures[static_cast<std::size_t>(index)]; },
        QStringLiteral("批改后的练习"));
    QVERIFY(bytes);
    const QString path = folder_.filePath(QStringLiteral("pictures.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size());
    file.close();
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    QVERIFY(info.contains(QStringLiteral("Title:           批改后的练习")));

    // At 25.4 dpi a pixel is a millimetre: the printable area runs from 10 to 200 across and
    // from 10 to 287 down.
    const QString prefix = folder_.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-png"), path, prefix});
    const QImage first(prefix + QStringLiteral("-1.png"));
    const QImage second(prefix + QStringLiteral("-2.png"));
    QVERIFY(!first.isNull() && !second.isNull());
    // Near a colour: the writer may store a picture with a little loss.
    const auto near = [](const QImage& page, int x, int y, QColor colour) {
        const QColor seen = page.pixelColor(x, y);
        return std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                   std::abs(seen.blue() - colour.blue()) <
               16;
    };
    // The tall picture: 277 mm high, so 69 mm wide.
    QVERIFY(near(first, 15, 280, Qt::red));
    QVERIFY(near(first, 75, 280, Qt::red));
    QVERIFY(near(first, 85, 100, Qt::white));
    // The wide picture: 190 mm wide, so 63 mm high.
    QVERIFY(near(second, 195, 15, Qt::blue));
    QVERIFY(near(second, 195, 70, Qt::blue));
    QVERIFY(near(second, 100, 80, Qt::white));
}

QTEST_MAIN(SheetPdfTest)
#include "sheet_pdf_test.moc"
