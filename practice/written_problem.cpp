/*
 * Reads printed problems back into numbers and operations. Two-number problems, worked or with a
 * blank, are matched by one pattern. Longer ones are read by collecting numbers and signs, then
 * spelling each possible order of steps until one gives the same text, so the printing code itself
 * decides what the brackets mean.
 */
#include "practice/written_problem.h"

#include "generation/problem_spelling.h"

#include <QRegularExpression>

namespace mivora {
namespace {

std::optional<Operation> OperationOfSign(const QString& sign)
{
    // Both the sign used on paper and the operation's other sign are accepted.
    for (const OperationFacts& facts : Operations) {
        if (sign == QString::fromUtf8(facts.paperSign) || sign == QString::fromUtf8(facts.sign))
            return facts.operation;
    }
    return std::nullopt;
}

// `shape` on `operands` as the paper writes it.
QString PaperSpelling(const ProblemShape& shape, const Operands& operands)
{
    std::string text;
    AppendShape(text, shape, PaperSigns, [&operands](std::string& written, int place) {
        written += std::to_string(operands[static_cast<std::size_t>(place)]);
    });
    return QString::fromStdString(text) + u'=';
}

} // namespace

std::optional<WrittenSteps> ReadWrittenSteps(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(\d+)"));
    static const QRegularExpression sign(QStringLiteral(R"([+\-×*÷])"));
    WrittenSteps steps;
    int count = 0;
    // Brackets are passed over here and count only in the comparison at the end. A number too
    // large for an int reads as 0, so its spelling cannot match and the text is refused.
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
        if (count == MostNumbers)
            return std::nullopt;
        steps.operands[static_cast<std::size_t>(count++)] = match.captured().toInt();
    }
    std::array<Operation, MostSteps> operations{};
    int signs = 0;
    for (const QRegularExpressionMatch& match : sign.globalMatch(text)) {
        const auto operation = OperationOfSign(match.captured());
        if (!operation || signs == MostSteps)
            return std::nullopt;
        operations[static_cast<std::size_t>(signs++)] = *operation;
    }
    // Two-number problems are left to ReadWrittenProblem, and a text with its result written after
    // the equals sign is refused.
    if (count < 3 || signs != count - 1 || !text.endsWith(u'='))
        return std::nullopt;
    // The brackets tell the order the steps are worked in: the order that writes them so.
    for (int order = 0; order < TurnOrders; ++order) {
        const std::array<int, MostSteps> turns = TurnsInOrder(order);
        // With two signs the third turn is unused; keeping only the orders that leave it last
        // avoids trying the same two-step order again.
        if (signs == 2 && turns[2] != 2)
            continue;
        steps.shape = signs == 2 ? ShapeOf(std::array{operations[0], operations[1]},
                                           std::array{turns[0], turns[1]})
                                 : ShapeOf(operations, turns);
        // For "(2+3)×4=" the order that adds first spells the brackets; multiplying first would
        // spell the text without them. The first order that matches is taken.
        if (PaperSpelling(steps.shape, steps.operands) == text)
            return steps;
    }
    return std::nullopt;
}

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
    // The expected answer stands in for the blank: "37+(    )=82" with "45" gives 37 and 45. It is
    // not read when both numbers are printed, so an answer with a remainder or a decimal does no
    // harm there.
    const int left = (leftBlank ? expected : match.captured(1)).toInt(&readLeft);
    const int right = (rightBlank ? expected : match.captured(3)).toInt(&readRight);
    if (!readLeft || !readRight)
        return std::nullopt;
    return WrittenProblem{*operation, left, right, fillIn};
}

} // namespace mivora
