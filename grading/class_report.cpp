/*
 * Turns graded pages into what a teacher reads afterwards: the problems marked wrong on one page,
 * a tally of misses across pages, and a CSV table. The label that joins a problem's number and
 * text serves both as the entry in a page's list and as the key of the tally, so answers are
 * counted together only where number and text both agree. Pages that were not graded add nothing
 * to the tallies but still get a row in the table.
 */
#include "grading/class_report.h"

#include "generation/problem_options.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace mivora {
namespace {

// A field of a CSV row: quoted where it holds a comma, a quote or a line break.
QString CsvField(QString text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

std::vector<Missed> MostFirst(const QHash<QString, Missed>& tally)
{
    std::vector<Missed> list;
    for (const Missed& missed : tally) {
        // Entries never missed are left out, however often they were asked.
        if (missed.wrong > 0)
            list.push_back(missed);
    }
    std::sort(list.begin(), list.end(), [](const Missed& a, const Missed& b) {
        // Equal counts fall back on the text, because the hash gives its entries in no fixed order
        // and the list would otherwise change from run to run.
        return a.wrong != b.wrong ? a.wrong > b.wrong : a.what < b.what;
    });
    return list;
}

QString Numbered(const AnswerField& field)
{
    return field.number + QStringLiteral("：") + field.problem;
}

} // namespace

QStringList PageResult::wrongProblems() const
{
    QStringList wrong;
    if (graded) {
        for (const GradedAnswer& answer : graded->answers) {
            if (answer.verdict == Verdict::Wrong)
                wrong << Numbered(answer.field);
        }
    }
    return wrong;
}

QString KindOf(const AnswerField& field)
{
    // The order of the tests decides the kind: a group's name wins over a blank, and a blank over
    // the operation, so a fill-in addition counts as 填空 and not as 进位加法.
    if (!field.group.isEmpty())
        return field.group;
    if (field.blank)
        return QStringLiteral("填空");
    if (!field.operation)
        return QStringLiteral("混合运算");
    switch (*field.operation) {
    case Operation::Addition:
        return Carries(field.left, field.right) ? QStringLiteral("进位加法")
                                                : QStringLiteral("不进位加法");
    case Operation::Subtraction:
        return Borrows(field.left, field.right) ? QStringLiteral("退位减法")
                                                : QStringLiteral("不退位减法");
    case Operation::Multiplication:
        return QStringLiteral("乘法");
    case Operation::Division:
        break;
    }
    // Only division reaches this point; its kind depends on the expected answer, not on the
    // operands.
    return HasRemainder(field.expected) ? QStringLiteral("有余数的除法") : QStringLiteral("除法");
}

ClassSummary Summarise(const std::vector<PageResult>& results)
{
    QHash<QString, Missed> problems;
    QHash<QString, Missed> kinds;
    for (const PageResult& result : results) {
        if (!result.graded)
            continue;
        for (const GradedAnswer& answer : result.graded->answers) {
            const bool wrong = answer.verdict == Verdict::Wrong;
            // Each answer is entered twice, once under its problem and once under its kind.
            for (auto& [tally, key] : {std::pair{&problems, Numbered(answer.field)},
                                       std::pair{&kinds, KindOf(answer.field)}}) {
                // A key met for the first time starts from zero counts. An unsure answer raises
                // `asked` but not `wrong`.
                Missed& missed = (*tally)[key];
                missed.what = key;
                ++missed.asked;
                missed.wrong += wrong;
            }
        }
    }
    return {MostFirst(problems), MostFirst(kinds)};
}

QByteArray ClassCsv(const std::vector<PageResult>& results)
{
    QStringList lines{QStringLiteral("文件,页,对,共,待定,得分,错题,用时（秒）,说明")};
    for (const PageResult& result : results) {
        // Unsure answers count in the total but not as right: 17 right and 1 unsure of 20 gives
        // 85. With no answers the field stays empty, which also avoids dividing by zero.
        const QString score = result.total() > 0
                                  ? QString::number(qRound(100.0 * result.right() / result.total()))
                                  : QString();
        // The fields must stay in the order of the header above.
        lines << QStringList{CsvField(QFileInfo(result.file).fileName()),
                             QString::number(result.page),
                             result.graded ? QString::number(result.right()) : QString(),
                             result.graded ? QString::number(result.total()) : QString(),
                             result.graded ? QString::number(result.unsure()) : QString(),
                             score,
                             CsvField(result.wrongProblems().join(QStringLiteral("；"))),
                             QString::number(result.seconds, 'f', 2),
                             CsvField(result.problem)}
                     .join(u',');
    }
    // Spreadsheet programs take a file without the mark for the local code page.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace mivora
