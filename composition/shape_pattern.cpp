#include "composition/shape_pattern.h"

#include "generation/problem_spelling.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace mivora {
namespace {

// By the order of Operation, UTF-8.
constexpr SignTable SchoolSigns{"+", "−", "×", "÷"};

// What else a teacher may type for a sign or a bracket, and what it stands for.
constexpr std::array<std::pair<char16_t, char16_t>, 13> WrittenAlike{{
    {u'-', u'−'},
    {u'*', u'×'},
    {u'/', u'÷'},
    {u'＋', u'+'},
    {u'－', u'−'},
    {u'＊', u'×'},
    {u'／', u'÷'},
    {u'（', u'('},
    {u'）', u')'},
    {u'［', u'['},
    {u'］', u']'},
    {u'【', u'['},
    {u'】', u']'},
}};

// Every shape the core makes: each operation of two numbers, each pair of operations of three
// worked in either order, and each three of four worked in any order.
const std::vector<ProblemShape>& EveryShape()
{
    static const std::vector<ProblemShape> shapes = [] {
        constexpr std::array<Operation, 4> operations{Operation::Addition, Operation::Subtraction,
                                                      Operation::Multiplication,
                                                      Operation::Division};
        std::vector<ProblemShape> every;
        for (const Operation first : operations)
            every.push_back(TwoNumbers(first));
        for (const Operation first : operations) {
            for (const Operation second : operations) {
                for (const StepOrder order : {StepOrder::LeftFirst, StepOrder::RightFirst})
                    every.push_back(ThreeNumbers(first, second, order));
            }
        }
        for (const Operation first : operations) {
            for (const Operation second : operations) {
                for (const Operation third : operations) {
                    std::array<int, 3> turns{0, 1, 2};
                    do {
                        const ProblemShape shape = ShapeOf(std::array{first, second, third}, turns);
                        if (std::ranges::find(every, shape) == every.end())
                            every.push_back(shape);
                    } while (std::ranges::next_permutation(turns).found);
                }
            }
        }
        return every;
    }();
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
    std::string pattern;
    AppendShape(pattern, shape, SchoolSigns,
                [](std::string& text, int place) { text += static_cast<char>('a' + place); });
    return QString::fromStdString(pattern);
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
