#include "practice/written_problem.h"

#include <QRegularExpression>

namespace mivora {
namespace {

std::optional<Operation> OperationOfSign(const QString& sign)
{
    for (const OperationFacts& facts : Operations) {
        if (sign == QString::fromUtf8(facts.paperSign) || sign == QString::fromUtf8(facts.sign))
            return facts.operation;
    }
    return std::nullopt;
}

} // namespace

std::optional<WrittenProblem> ReadWrittenProblem(const QString& text, const QString& expected)
{
    // a∘b=, a∘(    )=c, (    )∘b=c
    static const QRegularExpression written(
        QStringLiteral(R"(^(\d+|\(\s*\))([+\-×*÷])(\d+|\(\s*\))=(\d*)$)"));
    const QRegularExpressionMatch match = written.match(text);
    const auto operation = match.hasMatch() ? OperationOfSign(match.captured(2)) : std::nullopt;
    if (!operation)
        return std::nullopt;
    const bool leftBlank = match.captured(1).startsWith(u'(');
    const bool rightBlank = match.captured(3).startsWith(u'(');
    const bool fillIn = leftBlank || rightBlank;
    // A 填空 writes its result and leaves a number out; a problem to work writes no result.
    if ((leftBlank && rightBlank) || fillIn == match.captured(4).isEmpty())
        return std::nullopt;
    bool readLeft = true;
    bool readRight = true;
    const int left = (leftBlank ? expected : match.captured(1)).toInt(&readLeft);
    const int right = (rightBlank ? expected : match.captured(3)).toInt(&readRight);
    if (!readLeft || !readRight)
        return std::nullopt;
    return WrittenProblem{*operation, left, right, fillIn};
}

} // namespace mivora
