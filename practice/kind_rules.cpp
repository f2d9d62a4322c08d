/*
 * Recovers the rules a kind of problem was drawn by from the request behind its set. A sheet's
 * request is rebuilt as one group and then narrowed by the kind's name; a composed paper already
 * holds groups, so one of them is picked and returned as it stands. The caller still has to set
 * the problem count.
 */
#include "practice/kind_rules.h"

#include "generation/limits.h"

#include <algorithm>

namespace mivora {
namespace {

bool HasShape(const ProblemGroup& group, const ProblemShape& shape)
{
    return std::find(group.shapes.begin(), group.shapes.end(), shape) != group.shapes.end();
}

// A sheet's request as a group: both numbers below the 运算范围 (no 0 in a division), every
// result within the 结果范围 (a quotient's, with a remainder), the options it was drawn with.
std::optional<ProblemGroup> SheetRules(const SheetRequest& request, const QString& kind)
{
    const Operation operation = request.operation;
    const int lowest = operation == Operation::Division ? 1 : 0;
    // The operand range is exclusive: a range of 20 gives numbers up to 19. A range of 1 leaves
    // only 0, which suits an addition but leaves a division no numbers, hence the refusal below.
    const int highest = std::min(request.parameters.operandRange - 1, LargestNumber);
    if (highest < lowest)
        return std::nullopt;
    ProblemGroup group;
    group.shapes = {TwoNumbers(operation)};
    group.rules.firstOperand = {lowest, highest};
    group.rules.otherOperands = {lowest, highest};
    const bool positive = operation == Operation::Subtraction && !request.allowNegative;
    // A subtraction that may not go negative starts its results at 1, which also leaves out equal
    // numbers such as 7−7.
    group.rules.result = {positive ? 1 : 0,
                          std::min(request.parameters.resultLimit, LargestNumber)};
    group.rules.allowNegative = request.allowNegative && operation == Operation::Subtraction;
    group.rules.carry = request.options.carry;
    group.rules.borrow = request.options.borrow;
    group.rules.division = request.options.division == DivisionForm::Remainder
                               ? DivisionForm::Remainder
                               : DivisionForm::Exact;
    // The kind's name overrides the sheet's own carry or borrow option; a name not listed here
    // leaves the options as they were.
    if (kind == QStringLiteral("进位加法"))
        group.rules.carry = CarryRule::Always;
    else if (kind == QStringLiteral("不进位加法"))
        group.rules.carry = CarryRule::Never;
    else if (kind == QStringLiteral("退位减法"))
        group.rules.borrow = BorrowRule::Always;
    else if (kind == QStringLiteral("不退位减法"))
        group.rules.borrow = BorrowRule::Never;
    else if (kind == QStringLiteral("填空"))
        group.answerPlace = AnswerPlace::FillIn;
    return group;
}

std::optional<ProblemGroup> PaperRules(const PaperRequest& paper, const QString& kind,
                                       std::optional<Operation> operation)
{
    // A heading wins over a shape, so all headings are tried first. An empty kind skips this pass,
    // or it would match the first group without a heading whatever its shapes.
    for (const ProblemGroup& group : paper.groups) {
        if (!kind.isEmpty() && QString::fromStdString(group.title) == kind)
            return group;
    }
    // A group without a heading is known by what its problem was.
    for (const ProblemGroup& group : paper.groups) {
        if (!group.title.empty())
            continue;
        // Without a known operation the problem is taken to have several steps, so a group with at
        // least one such shape matches.
        const bool matches =
            operation ? HasShape(group, TwoNumbers(*operation))
                      : std::any_of(group.shapes.begin(), group.shapes.end(),
                                    [](const ProblemShape& shape) { return shape.steps > 1; });
        if (matches)
            return group;
    }
    return std::nullopt;
}

} // namespace

std::optional<ProblemGroup> RulesOfKind(const SetOrigin& origin, const QString& kind,
                                        std::optional<Operation> operation)
{
    if (const auto* sheet = std::get_if<SheetRequest>(&origin))
        return SheetRules(*sheet, kind);
    return PaperRules(std::get<ComposedOrigin>(origin).request, kind, operation);
}

} // namespace mivora
