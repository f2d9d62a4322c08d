#include "sheet_document.h"

#include "exercise_sheet.h"

#include <QStringList>

namespace mivora {
namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "结果范围 100　运算范围 100　题数 100": division has no use for the result range, except
// with the whole forms, whose quotients it limits.
QString ParameterLine(const ExerciseSheet& sheet)
{
    QStringList parts;
    for (const FieldFacts& field : Fields) {
        if (field.field == ParameterField::ResultLimit && sheet.operation == Operation::Division &&
            sheet.options.division == DivisionForm::Decimal)
            continue;
        parts << Text(field.name) + u' ' + QString::number(sheet.parameters.valueOf(field.field));
    }
    // The options that chose the problems, by their names in the options dialog.
    const ProblemOptions& options = sheet.options;
    if (sheet.operation == Operation::Addition && options.carry != CarryRule::Any)
        parts << Text(CarryNames[static_cast<std::size_t>(options.carry)]);
    if (sheet.operation == Operation::Subtraction && options.borrow != BorrowRule::Any)
        parts << Text(BorrowNames[static_cast<std::size_t>(options.borrow)]);
    if (sheet.operation == Operation::Division && options.division != DivisionForm::Decimal)
        parts << Text(DivisionNames[static_cast<std::size_t>(options.division)]);
    if (options.noRepeats)
        parts << Text(NoRepeatsName);
    return parts.join(u'\u3000');
}

} // namespace

SheetDocument DocumentOf(const ExerciseSheet& sheet)
{
    const OperationFacts& operation = FactsOf(sheet.operation);
    SheetDocument document;
    document.operationName = Text(operation.name);
    document.title = document.operationName + QStringLiteral("练习");
    document.parameters = ParameterLine(sheet);
    document.fileTitle = QStringLiteral("口算练习：") + document.title;
    const QString sign = Text(operation.paperSign);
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
