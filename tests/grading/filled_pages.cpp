// Filled pages made the whole way a teacher's are: a set printed to PDF with its grading marks,
// a page drawn as a copier does, filled in with held-out handwriting, photographed.
#include "tests/grading/filled_pages.h"

#include "generation/chosen_problems.h"
#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "grading/page_rebuild.h"
#include "grading/scan_file.h"
#include "marks/grading_marks.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QFile>
#include <QImage>

namespace mivora::test {
namespace {

// Prints a set of sheets to a PDF, draws one page of it as an image, writes answers into that
// image and photographs it, keeping what was written beside the picture. FillSheet builds the
// documents, the marks and the PDF, then counts the pages ahead of the wanted sheet; FillPdfPage
// takes over from the finished PDF and can be used alone. Problems and marks both start from
// SetStart, so the page rebuilt from its identity has the answer fields of the page printed.
// Fields are in points and pictures in pixels, and this constant is the scale between them.
constexpr double PrintedPixelsPerPoint = ScanFile::ScanDotsPerInch / 72;

cv::Mat GreyOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The Mat only borrows the QImage's buffer, which is freed on return, so the clone is what the
    // caller owns. The row stride is passed because QImage pads its rows and a row may be longer
    // than its width.
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   static_cast<std::size_t>(grey.bytesPerLine()))
        .clone();
}

QString WrongBy(QString answer)
{
    // Needs an answer that ends in a digit. 82 becomes 83 and 39 becomes 30, so the length stays
    // the same; of 3……2 only the remainder changes, to 3……3.
    QChar& last = answer[answer.size() - 1];
    last = QChar(u'0' + (last.digitValue() + 1) % 10);
    return answer;
}

} // namespace

// The set as the window makes it: the first sheet where the stream stood, the others after it.
std::vector<SheetDocument> SetOf(const SheetRequest& request, int copies)
{
    DefaultRandomSource source(SetStart);
    const ProblemPool pool(request);
    // std::get throws where no sheet could be generated, so the request must be one that can be
    // met. The first sheet has to be drawn before MakeClassSet, which goes on with the same
    // source.
    const auto first = std::get<ExerciseSheet>(GenerateSheet(pool, source));
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& sheet : MakeClassSet(first, copies, pool, source))
        documents.push_back(DocumentOf(sheet));
    return documents;
}

ComposedOrigin AdditionsAndDecimals(int decimals)
{
    ProblemGroup additions;
    additions.shapes = {TwoNumbers(Operation::Addition)};
    additions.problemCount = 20;
    ProblemGroup quotients;
    quotients.shapes = {TwoNumbers(Operation::Division)};
    // A dividend of 1 to 99, a divisor of 2 to 20 and a quotient of at most 30.
    quotients.rules.firstOperand = {1, 99};
    quotients.rules.otherOperands = {2, 20};
    quotients.rules.result = {0, 30};
    quotients.rules.division = DivisionForm::Decimal;
    quotients.problemCount = decimals;
    quotients.title = "小数除法";
    return {{{additions, quotients}, GroupOrder::InTurn, true}, QStringLiteral("小数练习")};
}

ComposedOrigin FourNumberSteps(int count)
{
    ProblemGroup steps;
    // The group takes the whole list of shapes, so a shape added to FourNumberShapes is drawn from
    // here too.
    steps.shapes = {FourNumberShapes.begin(), FourNumberShapes.end()};
    steps.rules.firstOperand = {1, 999};
    steps.rules.otherOperands = {1, 99};
    steps.rules.result = {0, 999};
    steps.rules.noTrivialFactors = true;
    steps.problemCount = count;
    steps.title = "三步四则运算";
    return {{{steps}, GroupOrder::InTurn, true}, QStringLiteral("四则运算")};
}

ComposedOrigin FourDigitNumbers(int count)
{
    ProblemGroup hundreds;
    hundreds.shapes = {TwoNumbers(Operation::Addition), TwoNumbers(Operation::Subtraction)};
    // Operands go up to 9000, but the result's range keeps sums at 9999 or less and differences at
    // 100 or more.
    hundreds.rules.firstOperand = hundreds.rules.otherOperands = {100, 9000};
    hundreds.rules.result = {100, 9999};
    hundreds.rules.firstWholeHundreds = hundreds.rules.otherWholeHundreds = true;
    hundreds.problemCount = count;
    ProblemGroup tens;
    tens.shapes = {TwoNumbers(Operation::Multiplication)};
    tens.rules.firstOperand = tens.rules.otherOperands = {10, 90};
    // The largest product of the operands is 90 × 90 = 8100, so the upper limit of 9999 cuts
    // nothing off. With both groups the paper has twice `count` problems.
    tens.rules.result = {0, 9999};
    tens.rules.firstWholeTens = tens.rules.otherWholeTens = true;
    tens.problemCount = count;
    return {{{hundreds, tens}, GroupOrder::InTurn, true}, QStringLiteral("万以内的数")};
}

std::vector<SheetDocument> SetOf(const ComposedOrigin& origin, int copies)
{
    // One source runs through the whole loop, so each copy goes on in the stream where the last
    // one stopped. A refusal drops the copies already made, and FillSheet takes the empty set as
    // failure.
    DefaultRandomSource source(SetStart);
    std::vector<SheetDocument> documents;
    for (int copy = 0; copy < copies; ++copy) {
        const PaperOutcome outcome = ComposePaper(origin.request, source);
        const auto* paper = std::get_if<ComposedPaper>(&outcome);
        if (!paper)
            return {};
        documents.push_back(DocumentOf(*paper, origin.title));
    }
    return documents;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Opening for writing alone empties an existing file, so a path can be used again for the next
    // set. A short write counts as failure.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool WriteWhitePage(const QString& path)
{
    constexpr QSize Page(800, 1100);
    QImage white(Page, QImage::Format_Grayscale8);
    white.fill(Qt::white);
    // The picture's format follows from the path's suffix.
    return white.save(path);
}

Writes WhatIsWritten(std::size_t index)
{
    // Blank is tested first: index 44 is both a ninth and a fifth, and is left blank. The first
    // wrong answers are at 4, 9 and 14, the first blanks at 8 and 17.
    return index % 9 == 8 ? Writes::Nothing : index % 5 == 4 ? Writes::Wrong : Writes::Right;
}

namespace {

// Writes the answers into the printed picture; a long division's remainder goes at the foot of
// its working, under a line of working.
std::vector<QString> FillIn(PrintedPicture& printed, const std::vector<AnswerField>& fields,
                            QPointF origin, const Habits& habits)
{
    // Sized for all fields at the start, so a blank leaves an empty string and the indexes still
    // match the fields.
    std::vector<QString> written(fields.size());
    Handwriting handwriting(habits);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const AnswerField& field = fields[index];
        const Writes writes = WhatIsWritten(index);
        if (writes == Writes::Nothing)
            continue;
        const QString answer = writes == Writes::Right ? field.answer : WrongBy(field.answer);
        written[index] = answer;
        // Without a room of its own, a remainder is written in the answer's room together with its
        // dots.
        if (field.remainderArea.isEmpty()) {
            handwriting.write(printed, field.area.translated(origin), answer);
            continue;
        }
        // WrongBy changes the last digit, so here a wrong answer has the right quotient and a
        // wrong remainder.
        const QStringList parts = answer.split(QStringLiteral("……"));
        handwriting.write(printed, field.area.translated(origin), parts[0]);
        const QRectF working = field.remainderArea.translated(origin);
        // The working's rows are 8 mm high, as printed: the product in the first, the remainder
        // in the last.
        const qreal line = 8 * 72 / 25.4;
        // This row is ink that is no answer: a reader has to pass over it to find the remainder in
        // the last row. A row is 8 × 72 / 25.4, about 22.7 points.
        handwriting.write(printed, QRectF(working.topLeft(), QSizeF(working.width(), line)),
                          QStringLiteral("12"));
        handwriting.write(printed,
                          QRectF(working.left(), working.bottom() - line, working.width(), line),
                          parts.value(1));
    }
    return written;
}

} // namespace

std::optional<FilledPage> FillSecondSheet(const SetOrigin& origin, PaperForm form,
                                          const Distortion& distortion, const QString& pdfPath,
                                          const Habits& habits)
{
    // Two copies with copy 1 filled, counted from 0, so the page lies behind the first sheet's
    // pages in the PDF.
    return FillSheet({origin, form, 2, 1, SheetPageLayout()}, distortion, pdfPath, habits);
}

std::optional<FilledPage> FillSheet(const PrintedSet& set, const Distortion& distortion,
                                    const QString& pdfPath, const Habits& habits)
{
    // Marks, PDF and page count below must share these settings; a difference would move the sheet
    // to another page than the one counted.
    const PaperSettings settings{set.form, set.copies, set.answers};
    const auto marks = GradingMarks::For(set.origin, SetStart, settings);
    // The visit picks the SetOf overload for what the origin holds, a sheet's request or a
    // composed paper.
    const std::vector<SheetDocument> documents =
        std::visit([&](const auto& origin) { return SetOf(origin, set.copies); }, set.origin);
    const auto pdf = SheetsPdf(documents, settings, set.paper, marks.get());
    if (!marks || documents.empty() || !pdf || !WriteBytes(pdfPath, *pdf))
        return std::nullopt;
    // The layout is repeated within the frame the marks leave, to count pages as the PDF has them.
    // If the first sheet's part takes two pages, the second sheet starts at page 2, counted from
    // 0.
    const SheetFrame frame = marks->frame(set.paper);
    SetLayout layout(documents, settings, frame.area, frame.footerDrop);
    int before = 0; // the PDF's pages before the sheet's
    for (int part = 0; part < set.copy; ++part) {
        const auto pages = layout.part(part);
        before += pages ? static_cast<int>(pages->size()) : 0;
    }
    return FillPdfPage(pdfPath, before, marks->identityOf(set.paper, {set.copy, 0, false}),
                       set.paper, distortion, habits);
}

std::optional<FilledPage> FillPdfPage(const QString& pdfPath, int pdfPage,
                                      const PageIdentity& identity, const QPageLayout& paper,
                                      const Distortion& distortion, const Habits& habits)
{
    auto scan = ScanFile::Open(pdfPath);
    // The answer fields come from the identity alone, so `identity` must name the page at
    // `pdfPage`; otherwise answers land in the wrong places.
    const auto rebuilt = RebuildPage(identity);
    if (!std::holds_alternative<ScanFile>(scan) || !rebuilt)
        return std::nullopt;
    const QImage drawn = std::get<ScanFile>(scan).page(pdfPage);
    // Gives the corner of the printable area in pixels: a margin of 36 points would be 100 pixels
    // at 200 dpi.
    const QRectF area = paper.paintRect(QPageLayout::Point);
    PrintedPicture printed{
        GreyOf(drawn),
        PrintedPixelsPerPoint,
        {area.left() * PrintedPixelsPerPoint, area.top() * PrintedPixelsPerPoint}};
    // The count covers blank fields too, as grading gives a verdict for those as well.
    FilledPage filled{{}, {}, identity, rebuilt->sheet.answerFields.size(), {}};
    // Writes into `printed.image` itself, so it has to come before the photograph is taken.
    filled.written = FillIn(printed, rebuilt->sheet.answerFields, rebuilt->sheetOrigin, habits);
    filled.photo = Photograph(printed.image, distortion).image;
    filled.printed = printed.image;
    return filled;
}

} // namespace mivora::test
