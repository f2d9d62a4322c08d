#include "composition/shape_pattern.h"

#include <array>
#include <utility>
#include <vector>

namespace mivora {
namespace {

// By the order of Operation.
constexpr std::array<char16_t, 4> SchoolSigns{u'+', u'−', u'×', u'÷'};

// What else a teacher may type for a sign or a bracket, and what it stands for.
constexpr std::array<std::pair<char16_t, char16_t>, 9> WrittenAlike{{
    {u'-', u'−'},
    {u'*', u'×'},
    {u'/', u'÷'},
    {u'＋', u'+'},
    {u'－', u'−'},
    {u'＊', u'×'},
    {u'／', u'÷'},
    {u'（', u'('},
    {u'）', u')'},
}};

QString SignOf(Operation operation)
{
    return QString(QChar(SchoolSigns[static_cast<std::size_t>(operation)]));
}

// Every shape the core makes: each operation of two numbers, and each pair of operations of
// three worked in either order.
std::vector<ProblemShape> EveryShape()
{
    constexpr std::array<Operation, 4> operations{Operation::Addition, Operation::Subtraction,
                                                  Operation::Multiplication, Operation::Division};
    std::vector<ProblemShape> shapes;
    for (const Operation first : operations)
        shapes.push_back(TwoNumbers(first));
    for (const Operation first : operations) {
        for (const Operation second : operations) {
            for (const StepOrder order : {StepOrder::LeftFirst, StepOrder::RightFirst})
                shapes.push_back({first, second, order});
        }
    }
    return shapes;
}

// The pattern with what a teacher may type instead put back to the signs ShapePattern writes.
QString Standardized(QStringView pattern)
{
    QString written;
    for (const QChar character : pattern) {
        if (character.isSpace())
            continue;
        QChar standard = character;
        for (const auto& [alike, meant] : WrittenAlike) {
            if (character == QChar(alike))
                standard = QChar(meant);
        }
        written += standard;
    }
    return written;
}

} // namespace

QString ShapePattern(const ProblemShape& shape)
{
    const QString first = SignOf(shape.first);
    if (!shape.second)
        return QStringLiteral("a%1b").arg(first);
    const QString second = SignOf(*shape.second);
    const bool bracketed = Bracketed(shape);
    const QString open = bracketed ? QStringLiteral("(") : QString();
    const QString close = bracketed ? QStringLiteral(")") : QString();
    if (shape.order == StepOrder::LeftFirst)
        return QStringLiteral("%1a%2b%3%4c").arg(open, first, close, second);
    return QStringLiteral("a%1%2b%3c%4").arg(first, open, second, close);
}

// There are few shapes: the one whose pattern this is is found among them, which refuses every
// other writing at once.
std::optional<ProblemShape> ShapeFromPattern(QStringView pattern)
{
    const QString written = Standardized(pattern);
    for (const ProblemShape& shape : EveryShape()) {
        if (ShapePattern(shape) == written)
            return shape;
    }
    return std::nullopt;
}

} // namespace mivora
