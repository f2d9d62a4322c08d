#include "sheet_document.h"

#include "exercise_sheet.h"

namespace mivora {
namespace {

// The sheet's text files write × as "*"; on paper pupils read the signs they learn at school.
QString SchoolSign(Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return QStringLiteral("+");
    case Operation::Subtraction:
        return QStringLiteral("-");
    case Operation::Multiplication:
        return QStringLiteral("×");
    case Operation::Division:
        return QStringLiteral("÷");
    }
    return {};
}

QString OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return QStringLiteral("加法");
    case Operation::Subtraction:
        return QStringLiteral("减法");
    case Operation::Multiplication:
        return QStringLiteral("乘法");
    case Operation::Division:
        return QStringLiteral("除法");
    }
    return {};
}

} // namespace

SheetDocument DocumentOf(const ExerciseSheet& sheet)
{
    SheetDocument document;
    document.operationName = OperationName(sheet.operation);
    document.title = document.operationName + QStringLiteral("练习");
    const GenerationParameters& p = sheet.parameters;
    document.parameters =
        sheet.operation == Operation::Division
            ? QStringLiteral("运算范围 %1　题数 %2").arg(p.OperandRange).arg(p.ProblemCount)
            : QStringLiteral("结果范围 %1　运算范围 %2　题数 %3")
                  .arg(p.ResultLimit)
                  .arg(p.OperandRange)
                  .arg(p.ProblemCount);
    document.fileTitle = QStringLiteral("口算练习：") + document.title;
    const QString sign = SchoolSign(sheet.operation);
    document.problems.reserve(sheet.problems.size());
    for (const SheetProblem& problem : sheet.problems) {
        document.problems.push_back(
            {QString::number(problem.number),
             QString::number(problem.left) + sign + QString::number(problem.right) + u'=',
             QString::fromStdString(problem.answer)});
    }
    return document;
}

} // namespace mivora
