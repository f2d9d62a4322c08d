// What kind of problem each answer field of a laid-out page asks, against an oracle that reads
// the printed problem, and the answer each field expects, against the printed answer.
#include "generation/answer.h"
#include "grading/class_report.h"
#include "grading/page_rebuild.h"
#include "marks/printed_paper.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QTest>

using namespace mivora;

Q_DECLARE_METATYPE(mivora::PageIdentity)

namespace {

PageIdentity PrintedSheet(SheetRequest request, PaperForm form)
{
    PageIdentity identity;
    identity.origin = request;
    identity.settings.form = form;
    identity.paper = PaperOf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    identity.streamPosition = 31337;
    return identity;
}

// Column by column, as a pupil works it: a + b carries where a column's digits and the carry
// into it reach 10; the larger less the smaller borrows where a column's top digit, less what
// was borrowed from it, is under its bottom one.
bool CarriesByColumns(int a, int b)
{
    for (int carry = 0; a > 0 || b > 0; a /= 10, b /= 10) {
        carry = (a % 10 + b % 10 + carry) >= 10;
        if (carry)
            return true;
    }
    return false;
}

bool BorrowsByColumns(int a, int b)
{
    int top = std::max(a, b);
    int bottom = std::min(a, b);
    for (int borrow = 0; top > 0 || bottom > 0; top /= 10, bottom /= 10) {
        borrow = top % 10 - borrow < bottom % 10;
        if (borrow)
            return true;
    }
    return false;
}

QString KindByOracle(const QString& problem)
{
    static const QRegularExpression twoNumbers(QStringLiteral("^(\\d+)([+\\-×÷])(\\d+)=$"));
    const QRegularExpressionMatch match = twoNumbers.match(problem);
    if (!match.hasMatch())
        return QStringLiteral("填空");
    const int a = match.captured(1).toInt();
    const int b = match.captured(3).toInt();
    const QString sign = match.captured(2);
    if (sign == u"+")
        return CarriesByColumns(a, b) ? QStringLiteral("进位加法") : QStringLiteral("不进位加法");
    if (sign == u"-")
        return BorrowsByColumns(a, b) ? QStringLiteral("退位减法") : QStringLiteral("不退位减法");
    if (sign == u"×")
        return QStringLiteral("乘法");
    return a % b != 0 ? QStringLiteral("有余数的除法") : QStringLiteral("除法");
}

} // namespace

class ClassReportTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsKnowTheirKindAndAnswer_data();
    void fieldsKnowTheirKindAndAnswer();
};

void ClassReportTest::fieldsKnowTheirKindAndAnswer_data()
{
    QTest::addColumn<PageIdentity>("identity");
    QTest::newRow("addition, carrying or not")
        << PrintedSheet({Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal);
    QTest::newRow("subtraction below zero")
        << PrintedSheet({Operation::Subtraction, {100, 100, 100}, true, {}}, PaperForm::Horizontal);
    QTest::newRow("multiplication, 竖式")
        << PrintedSheet({Operation::Multiplication, {999, 30, 60}, false, {}}, PaperForm::Vertical);
    QTest::newRow("division with remainders, 竖式") << PrintedSheet(
        {Operation::Division, {9, 100, 60}, false, {{}, {}, DivisionForm::Remainder, false}},
        PaperForm::Vertical);
    QTest::newRow("填空 subtraction")
        << PrintedSheet({Operation::Subtraction, {100, 100, 100}, false, {}}, PaperForm::FillIn);
}

void ClassReportTest::fieldsKnowTheirKindAndAnswer()
{
    QFETCH(PageIdentity, identity);
    const auto page = RebuildPage(identity);
    QVERIFY(page);
    QVERIFY(!page->sheet.answerFields.empty());
    QVERIFY(!page->sheet.nameField.isEmpty());
    for (const AnswerField& field : page->sheet.answerFields) {
        QCOMPARE(KindOf(field), KindByOracle(field.problem));
        QCOMPARE(QString::fromStdString(SpelledAnswer(field.expected)), field.answer);
    }
}

QTEST_MAIN(ClassReportTest)
#include "class_report_test.moc"
