#include "typeset/sheet_document.h"

#include "generation/exercise_sheet.h"
#include "generation/fill_in.h"
#include "generation/paper_spelling.h"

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
    return parts.join(u'\u3000');
}

// Why a request's problems cannot be written as 竖式, and what to change.
QString VerticalRefusal(const SheetRequest& request)
{
    switch (FactsOf(request.operation).vertical) {
    case VerticalWriting::Always:
        return {};
    case VerticalWriting::WithoutNegatives:
        return request.allowNegative
                   ? QStringLiteral("允许负值的减法列不成竖式：请取消“允许负值”。")
                   : QString();
    case VerticalWriting::WithWholeQuotients:
        return request.options.division == DivisionForm::Decimal
                   ? QStringLiteral("小数答案的除法列不成竖式：请在“出题选项”里把除法答案改为"
                                    "“只出整除”或“有余数”。")
                   : QString();
    }
    return {};
}

// The problem with the number BlankFor chooses left out, for 填空, and that number.
void FillIn(PaperProblem& paper, const SheetProblem& problem, Operation operation,
            const QString& sign)
{
    const QString blank = QString::fromUtf8(BlankText);
    const QString left = QString::number(problem.left);
    const QString right = QString::number(problem.right);
    switch (BlankFor(operation, problem)) {
    case BlankPlace::Left:
        paper.blanked = blank + sign + right + u'=' + paper.answer;
        paper.blankAnswer = left;
        paper.blankValue = WholeAnswer{problem.left};
        break;
    case BlankPlace::Right:
        paper.blanked = left + sign + blank + u'=' + paper.answer;
        paper.blankAnswer = right;
        paper.blankValue = WholeAnswer{problem.right};
        break;
    case BlankPlace::Result:
        paper.blanked = left + sign + right + u'=' + blank;
        paper.blankAnswer = paper.answer;
        paper.blankValue = paper.value;
        break;
    }
}

} // namespace

SheetDocument DocumentOf(const ExerciseSheet& sheet)
{
    const OperationFacts& operation = FactsOf(sheet.request.operation);
    SheetDocument document;
    document.operationName = QString::fromUtf8(operation.name);
    document.title = document.operationName + QStringLiteral("练习");
    document.parameters = ParameterLine(sheet.request);
    document.fileTitle = QStringLiteral("口算练习：") + document.title;
    document.verticalRefusal = VerticalRefusal(sheet.request);
    const QString sign = QString::fromUtf8(operation.paperSign);
    document.operation = sheet.request.operation;
    document.sign = sign;
    document.problems.reserve(sheet.problems.size());
    for (const SheetProblem& problem : sheet.problems) {
        PaperProblem& paper = document.problems.emplace_back();
        paper.number = QString::number(problem.number);
        paper.expression =
            QString::number(problem.left) + sign + QString::number(problem.right) + u'=';
        paper.answer = QString::fromStdString(SpelledAnswer(problem.answer));
        paper.value = problem.answer;
        paper.left = problem.left;
        paper.right = problem.right;
        paper.operation = sheet.request.operation;
        FillIn(paper, problem, sheet.request.operation, sign);
    }
    return document;
}

} // namespace mivora
