/*
 * Checks both directions between a problem's shape and its written pattern: ShapePattern writes a
 * shape out, and ShapeFromPattern reads one back or gives nothing for text it refuses. The listed
 * shapes make the round trip, a table of hand-written spellings is read, malformed text is
 * refused, and pairs of operations are read under each bracketing, with the expected shapes worked
 * out here from the usual order of operations. RunShapePatternTests hands the slots to Qt Test;
 * they share no state.
 */
#include "composition/shape_pattern.h"
#include "tests/composition/composition_suites.h"

#include <QSet>
#include <QTest>
#include <array>
#include <utility>
#include <vector>

using namespace mivora;

// Lets an optional shape travel through the test table as a column type. The macro specialises a
// Qt template, so it stands at global scope, ahead of addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<mivora::ProblemShape>)

namespace {

constexpr ProblemShape Shape(Operation first, Operation second, StepOrder order)
{
    return ThreeNumbers(first, second, order);
}

constexpr auto Add = Operation::Addition;
constexpr auto Subtract = Operation::Subtraction;
constexpr auto Multiply = Operation::Multiplication;
constexpr auto Divide = Operation::Division;
constexpr auto Left = StepOrder::LeftFirst;
constexpr auto Right = StepOrder::RightFirst;

// Failure messages need text even when the pattern was refused and there is no shape to write out.
QString Described(const std::optional<ProblemShape>& shape)
{
    return shape ? ShapePattern(*shape) : QStringLiteral("nothing");
}

} // namespace

class ShapePatternTest : public QObject
{
    Q_OBJECT

private slots:
    void everyListedShapeReadsBackFromItsPattern();
    // Qt Test pairs this with patterns() by the _data suffix, so the two must be renamed together.
    void patterns_data();
    void patterns();
    void othersAreRefused();
    void bracketsDecideTheOrder();
};

void ShapePatternTest::everyListedShapeReadsBackFromItsPattern()
{
    std::vector<ProblemShape> listed(TwoNumberShapes.begin(), TwoNumberShapes.end());
    listed.push_back(ChainedAdditionShape);
    listed.push_back(ChainedSubtractionShape);
    listed.insert(listed.end(), ThreeNumberAddSubtractShapes.begin(),
                  ThreeNumberAddSubtractShapes.end());
    listed.insert(listed.end(), TwoStepShapes.begin(), TwoStepShapes.end());
    listed.insert(listed.end(), BracketShapes.begin(), BracketShapes.end());
    listed.insert(listed.end(), FourNumberShapes.begin(), FourNumberShapes.end());
    QSet<QString> patterns;
    for (const ProblemShape& shape : listed) {
        const QString pattern = ShapePattern(shape);
        patterns.insert(pattern);
        // A refused pattern gives an empty optional, which never equals a shape, so refusal fails
        // here as well as a wrong reading.
        QVERIFY2(ShapeFromPattern(pattern) == shape, qPrintable(pattern));
    }
    // Equal sizes mean no two entries share a pattern; a shape listed twice would also fail here.
    QCOMPARE(patterns.size(), qsizetype(listed.size()));
}

void ShapePatternTest::patterns_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<std::optional<ProblemShape>>("shape");
    const auto row = [](const char* name, const char* written, std::optional<ProblemShape> shape) {
        QTest::newRow(name) << QString::fromUtf8(written) << shape;
    };
    row("two numbers, the minus sign", "a−b", TwoNumbers(Subtract));
    row("× before +", "a×b+c", Shape(Multiply, Add, Left));
    // Operations stay in written order, and only the step order tells which is worked first: here
    // × is second but done first, hence Right.
    row("× before + on the right", "a+b×c", Shape(Add, Multiply, Right));
    row("same level left to right", "a−b+c", Shape(Subtract, Add, Left));
    row("brackets first", "(a+b)×c", Shape(Add, Multiply, Left));
    row("brackets last", "a÷(b−c)", Shape(Divide, Subtract, Right));
    row("brackets on the same level", "a−(b+c)", Shape(Subtract, Add, Right));
    row("ASCII signs and spaces", " ( a + b ) / c ", Shape(Add, Divide, Left));
    row("ASCII star and hyphen", "a*b-c", Shape(Multiply, Subtract, Left));
    row("ASCII two numbers", "a/b", TwoNumbers(Divide));
    row("full-width, as an input method types", "（a＋b）×c", Shape(Add, Multiply, Left));
    // The four-number rows pick their shapes by index, so they depend on the order of
    // FourNumberShapes.
    row("four numbers, × and ÷ on both sides", "a×b+c÷d", FourNumberShapes[0]);
    row("four numbers, two brackets side by side", "(a+b)×(c−d)", FourNumberShapes[8]);
    row("square brackets around round ones", "a÷[(b+c)×d]", FourNumberShapes[14]);
    row("square brackets as an input method types", "a÷【b－（c＋d）】", FourNumberShapes[15]);
    row("round brackets where square ones are written", "a÷((b+c)×d)", std::nullopt);
}

void ShapePatternTest::patterns()
{
    QFETCH(QString, written);
    QFETCH(std::optional<ProblemShape>, shape);
    const auto read = ShapeFromPattern(written);
    QVERIFY2(read == shape, qPrintable(Described(read)));
    // The written text may use ASCII or full-width signs, so it is not compared with
    // ShapePattern's output directly; the rewritten pattern must read as the same shape instead.
    if (shape)
        QCOMPARE(ShapeFromPattern(ShapePattern(*shape)), read);
}

// Nothing, one number, five; numbers out of order or as digits; a sign twice, an equals sign;
// brackets unclosed or unopened; brackets that change nothing: around a step worked first anyway,
// around everything, around one number.
void ShapePatternTest::othersAreRefused()
{
    for (const char* written : {"", "a", "a+b+c+d+e", "b+a", "3+4", "a++b", "a+b=", "(a+b×c",
                                "a+b)×c", "(a×b)+c", "(a+b)+c", "(a+b)", "(a)+b"})
        QVERIFY2(!ShapeFromPattern(QString::fromUtf8(written)), written);
}

// Every pair of operations with no brackets, brackets on the left and on the right, against the
// rule as taught: brackets first; otherwise × and ÷ before + and −, and left to right within a
// level; brackets that change nothing are refused.
void ShapePatternTest::bracketsDecideTheOrder()
{
    // Indexed by the numeric value of Operation, so the signs must keep the order of that enum.
    const QString signs = QStringLiteral("+−×÷");
    const auto tight = [](Operation operation) {
        return operation == Multiply || operation == Divide;
    };
    for (const Operation first : {Add, Subtract, Multiply, Divide}) {
        for (const Operation second : {Add, Subtract, Multiply, Divide}) {
            const QChar one = signs[int(first)];
            const QChar two = signs[int(second)];
            // The right step goes first only when it binds tighter: a+b×c gives Right, while a×b÷c
            // and a−b+c give Left.
            const StepOrder usual = tight(second) && !tight(first) ? Right : Left;
            const auto written = [&](const char* pattern) {
                return QString::fromUtf8(pattern).arg(one).arg(two);
            };
            // One of the two bracketed forms repeats the usual order and must be refused. For +
            // then ×, a+b×c is Right, (a+b)×c is Left and a+(b×c) is nothing; for − then +,
            // (a−b)+c is the one refused.
            const std::array<std::pair<QString, std::optional<ProblemShape>>, 3> cases{{
                {written("a%1b%2c"), Shape(first, second, usual)},
                {written("(a%1b)%2c"),
                 usual == Left ? std::nullopt : std::optional(Shape(first, second, Left))},
                {written("a%1(b%2c)"),
                 usual == Right ? std::nullopt : std::optional(Shape(first, second, Right))},
            }};
            for (const auto& [pattern, shape] : cases)
                QVERIFY2(ShapeFromPattern(pattern) == shape, qPrintable(pattern));
        }
    }
}

int RunShapePatternTests(int argc, char** argv)
{
    ShapePatternTest test;
    // Returns zero when every test passes, so a caller can combine it with other suites' results.
    return QTest::qExec(&test, argc, argv);
}

#include "shape_pattern_test.moc"
