#include "typeset/sheet_document.h"

#include "generation/exercise_sheet.h"

#include <QStringList>

namespace mivora {
namespace {

// "结果范围 100　运算范围 100　题数 100": division has no use for the result range, except
// with the whole forms, whose quotients it limits.
QString ParameterLine(const ExerciseSheet& sheet)
{
    QStringList parts;
    for (const FieldFacts& field : Fields) {
        if (field.field == ParameterField::ResultLimit && sheet.operation == Operation::Division &&
            sheet.options.division == DivisionForm::Decimal)
            continue;
        parts << QString::fromUtf8(field.name) + u' ' +
                     QString::number(sheet.parameters.valueOf(field.field));
    }
    // The options that chose the problems, by their names in the options dialog.
    const ProblemOptions& options = sheet.options;
    if (sheet.operation == Operation::Addition && options.carry != CarryRule::Any)
        parts << QString::fromUtf8(CarryNames[static_cast<std::size_t>(options.carry)]);
    if (sheet.operation == Operation::Subtraction && options.borrow != BorrowRule::Any)
        parts << QString::fromUtf8(BorrowNames[static_cast<std::size_t>(options.borrow)]);
    if (sheet.operation == Operation::Division && options.division != DivisionForm::Decimal)
        parts << QString::fromUtf8(DivisionNames[static_cast<std::size_t>(options.division)]);
    if (options.noRepeats)
        parts << QString::fromUtf8(NoRepeatsName);
    return parts.join(u'\u3000');
}

// Long division is written for whole quotients, column subtraction for a smaller number taken
// from a larger one.
QString VerticalRefusal(const ExerciseSheet& sheet)
{
    if (sheet.operation == Operation::Division && sheet.options.division == DivisionForm::Decimal)
        return QStringLiteral("小数答案的除法列不成竖式：请在“出题选项”里把除法答案改为"
                              "“只出整除”或“有余数”。");
    if (sheet.operation == Operation::Subtraction && sheet.allowNegative)
        return QStringLiteral("允许负值的减法列不成竖式：请取消“允许负值”。");
    return {};
}

// Whether the rest of a problem tells its left (or right) operand, as one whole number: not
// beside a decimal quotient, not where the other factor is 0 (0 × ( ) = 0), and not a divisor
// bigger than the dividend (7 ÷ ( ) = 0……7).
bool Determined(Operation operation, const PaperProblem& problem, bool left)
{
    switch (operation) {
    case Operation::Addition:
    case Operation::Subtraction:
        return true;
    case Operation::Multiplication:
        return (left ? problem.right : problem.left) != 0;
    case Operation::Division:
        return !problem.answer.contains(u'.') && (left || problem.left >= problem.right);
    }
    return false;
}

// The blank a problem leaves for 填空, the same each time the sheet is printed: the first
// operand, the second or the result, by its own numbers; the result where the operand chosen
// would not be determined.
void FillIn(PaperProblem& problem, Operation operation, const QString& sign)
{
    const QString blank = QStringLiteral("(    )");
    const QString left = QString::number(problem.left);
    const QString right = QString::number(problem.right);
    int choice = (problem.number.toInt() + problem.left + problem.right) % 3;
    if (choice < 2 && !Determined(operation, problem, choice == 0))
        choice = 2;
    if (choice == 0) {
        problem.blanked = blank + sign + right + u'=' + problem.answer;
        problem.blankAnswer = left;
    } else if (choice == 1) {
        problem.blanked = left + sign + blank + u'=' + problem.answer;
        problem.blankAnswer = right;
    } else {
        problem.blanked = left + sign + right + u'=' + blank;
        problem.blankAnswer = problem.answer;
    }
}

} // namespace

SheetDocument DocumentOf(const ExerciseSheet& sheet)
{
    const OperationFacts& operation = FactsOf(sheet.operation);
    SheetDocument document;
    document.operationName = QString::fromUtf8(operation.name);
    document.title = document.operationName + QStringLiteral("练习");
    document.parameters = ParameterLine(sheet);
    document.fileTitle = QStringLiteral("口算练习：") + document.title;
    document.verticalRefusal = VerticalRefusal(sheet);
    const QString sign = QString::fromUtf8(operation.paperSign);
    document.operation = sheet.operation;
    document.sign = sign;
    document.problems.reserve(sheet.problems.size());
    for (const SheetProblem& problem : sheet.problems) {
        PaperProblem& paper = document.problems.emplace_back();
        paper.number = QString::number(problem.number);
        paper.expression =
            QString::number(problem.left) + sign + QString::number(problem.right) + u'=';
        paper.answer = QString::fromStdString(problem.answer);
        paper.left = problem.left;
        paper.right = problem.right;
        FillIn(paper, sheet.operation, sign);
    }
    return document;
}

} // namespace mivora
