/*
 * Turns a generated exercise sheet into the texts and values that the layout works from.
 * DocumentOf takes the sheet-wide texts from the request, then sends the problems one at a time
 * through PaperProblemOf, which spells each of them twice: as it stands and as a 填空. Whether the
 * sheet can be written as 竖式 is judged from the request, not from the problems, and kept as a text
 * that is empty where nothing bars it.
 */
#include "typeset/sheet_document.h"

#include "generation/exercise_sheet.h"
#include "generation/problem_blank.h"
#include "generation/problem_spelling.h"

#include <QStringList>

namespace mivora {
namespace {

// "结果范围 100　运算范围 100　题数 100": division has no use for the result range, except
// with the whole forms, whose quotients it limits.
QString ParameterLine(const SheetRequest& request)
{
    QStringList parts;
    for (const FieldFacts& field : Fields) {
        if (field.field == ParameterField::ResultLimit &&
            request.operation == Operation::Division &&
            request.options.division == DivisionForm::Decimal)
            continue;
        parts << QString::fromUtf8(field.name) + u' ' +
                     QString::number(request.parameters.valueOf(field.field));
    }
    // The options that chose the problems, by their names in the options dialog.
    const auto choice = request.options.choiceName(FactsOf(request.operation).option);
    if (!choice.empty())
        parts << QString::fromUtf8(choice);
    if (request.options.noRepeats)
        parts << QString::fromUtf8(NoRepeatsName);
    // An ordinary space stands inside a part and the wider ideographic space between parts, so
    // each name stays visibly with its number.
    return parts.join(u'\u3000');
}

// Why a request's problems cannot be written as 竖式, and what to change.
QString VerticalRefusal(const SheetRequest& request)
{
    const ProblemShape shape = TwoNumbers(request.operation);
    const VerticalBar bar =
        VerticalBarOf({&shape, 1}, false, request.allowNegative, request.options.division);
    switch (bar) {
    case VerticalBar::Negatives:
        return VerticalBarText(bar) + QStringLiteral("：请取消“允许负值”。");
    case VerticalBar::Decimals:
        return VerticalBarText(bar) + QStringLiteral("：请在“出题选项”里把除法答案改为"
                                                     "“只出整除”或“有余数”。");
    // An empty text is read as leave to write 竖式, so a further bar that a request can meet needs
    // its own case above.
    default:
        return {};
    }
}

} // namespace

PaperProblem PaperProblemOf(const Problem& problem, std::optional<BlankSlot> fillIn)
{
    PaperProblem paper;
    paper.number = QString::number(problem.number);
    paper.expression = QString::fromStdString(SpelledExpression(problem, PaperSigns));
    paper.value = SoughtAnswer(problem);
    paper.answer = QString::fromStdString(SpelledAnswer(paper.value));
    // Problems of more than two numbers have their first two copied here as well, so `operation`
    // must be checked before `left` and `right` are taken for the whole problem.
    paper.left = problem.operands[0];
    paper.right = problem.operands[1];
    if (problem.shape.steps == 1)
        paper.operation = OperationAt(problem.shape, 0);
    // A blank of the problem's own wins over `fillIn`. For 37+45 with `fillIn` on the second
    // number, `blanked` reads "37+(    )=82" and `blankValue` is 45, while `value` stays 82.
    Problem blanked = problem;
    if (!blanked.blank)
        blanked.blank = fillIn;
    paper.blanked = QString::fromStdString(SpelledExpression(blanked, PaperSigns));
    paper.blankValue = SoughtAnswer(blanked);
    paper.blankAnswer = QString::fromStdString(SpelledAnswer(paper.blankValue));
    return paper;
}

QString VerticalBarText(VerticalBar bar)
{
    switch (bar) {
    case VerticalBar::None:
        return {};
    case VerticalBar::MixedShapes:
        return QStringLiteral("几种题目混在一组，列不成竖式");
    case VerticalBar::SeveralSteps:
        return QStringLiteral("三个数的题列不成竖式");
    case VerticalBar::FillIn:
        return QStringLiteral("填空题列不成竖式");
    case VerticalBar::Negatives:
        return QStringLiteral("允许负值的减法列不成竖式");
    case VerticalBar::Decimals:
        return QStringLiteral("小数答案的除法列不成竖式");
    }
    // With no default label above, a compiler can warn when an enumerator has no case.
    return {};
}

SheetDocument DocumentOf(const ExerciseSheet& sheet)
{
    const OperationFacts& operation = FactsOf(sheet.request.operation);
    // `sections` is left empty, which makes SetLayout write the problems as a single run.
    SheetDocument document;
    document.operationName = QString::fromUtf8(operation.name);
    document.title = document.operationName + QStringLiteral("练习");
    document.parameters = ParameterLine(sheet.request);
    document.fileTitle = QStringLiteral("口算练习：") + document.title;
    document.verticalRefusal = VerticalRefusal(sheet.request);
    document.operation = sheet.request.operation;
    document.sign = QString::fromUtf8(operation.paperSign);
    document.problems.reserve(sheet.problems.size());
    // A sheet's 填空 form leaves a number out of each problem, chosen by the problem and its
    // place on the sheet.
    for (const Problem& problem : sheet.problems)
        document.problems.push_back(PaperProblemOf(problem, ChosenBlank(problem, problem.number)));
    return document;
}

} // namespace mivora
