// 同类练习: the missed problems read back from their texts, and a pupil's next practice, whose
// problems are checked by an evaluator of the tests' own: the missed ones exactly, the fresh
// ones each within the rules of the set its kind was asked in.
#include "generation/composed_paper.h"
#include "generation/random_source.h"
#include "marks/page_identity.h"
#include "practice/next_practice.h"
#include "practice/written_problem.h"
#include "tests/practice/worked_by_hand.h"

#include <QTest>

using namespace mivora;
using fixtures::BorrowsByHand;
using fixtures::CarriesByHand;

// QTest::addColumn and QFETCH carry column values through Qt's meta-type system, so both optionals
// are declared to it before a table can use them. The macro specialises a Qt template and
// therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<WrittenProblem>)
Q_DECLARE_METATYPE(std::optional<WrittenSteps>)

namespace {

// Packs the origin of a set into the key that a missed answer or a class kind carries. The stream
// position is the same for every key, so two keys here differ only through their origins.
QByteArray KeyOf(const SetOrigin& origin)
{
    PageIdentity identity;
    identity.origin = origin;
    identity.streamPosition = 99;
    return SetKeyOf(identity);
}

// Fills MissedAnswer by position, so the values must keep the order of its fields. The fixed "0"
// differs from every expected answer passed in this file. Misses are told apart in time by `day`
// alone, a day of January 2027, which gives "newest first" its meaning below.
MissedAnswer Missed(const QString& problem, const QString& kind, const QString& expected,
                    const QByteArray& key, int day)
{
    return {problem,
            kind,
            expected,
            QStringLiteral("0"),
            QDateTime(QDate(2027, 1, day), QTime(9, 0), Qt::UTC),
            {},
            key};
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named with `_data` first to fill the
// table for its namesake, so the two names must stay paired. Each test builds its own material,
// and nothing is shared between them.
class NextPracticeTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheProblemsPapersWrite_data();
    void readsTheProblemsPapersWrite();
    void readsProblemsOfMoreNumbers_data();
    void readsProblemsOfMoreNumbers();
    void redoesProblemsOfMoreNumbersWhereTheirRulesPinThem();
    void holdsTheMissedProblemsAndFreshOnesByTheirRules();
    void withoutMissesTheClassKindsMakeThePractice();
    void nothingToPractiseMakesNothing();
};

// The last member of WrittenProblem tells whether the text had a blank. The number missing there
// has to come from the expected answer: "(    )×4=32" with "8" gives 8 and 4.
void NextPracticeTest::readsTheProblemsPapersWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<std::optional<WrittenProblem>>("problem");
    QTest::newRow("to work") << QStringLiteral("37+45=") << QStringLiteral("82")
                             << std::optional(WrittenProblem{Operation::Addition, 37, 45, false});
    QTest::newRow("a blank on the right")
        << QStringLiteral("37+(    )=82") << QStringLiteral("45")
        << std::optional(WrittenProblem{Operation::Addition, 37, 45, true});
    QTest::newRow("a blank on the left")
        << QStringLiteral("(    )×4=32") << QStringLiteral("8")
        << std::optional(WrittenProblem{Operation::Multiplication, 8, 4, true});
    // Only the two operands are held, not the quotient or remainder: 83÷20 stays 83 and 20,
    // although the answer reads "4……3".
    QTest::newRow("with a remainder")
        << QStringLiteral("83÷20=") << QStringLiteral("4……3")
        << std::optional(WrittenProblem{Operation::Division, 83, 20, false});
    QTest::newRow("three numbers")
        << QStringLiteral("3+4+5=") << QStringLiteral("12") << std::optional<WrittenProblem>();
    // Refused although 12 and 3 would settle the problem: a blank is read only where its result is
    // printed after "=".
    QTest::newRow("a blank without its result")
        << QStringLiteral("12-(    )=") << QStringLiteral("3") << std::optional<WrittenProblem>();
}

void NextPracticeTest::readsTheProblemsPapersWrite()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(std::optional<WrittenProblem>, problem);
    // Compares whole optionals, so a row expecting none also fails when the reader returns some
    // problem.
    QCOMPARE(ReadWrittenProblem(text, expected), problem);
}

// Each accepted row pairs the order of the steps with the operands as written from left to right.
// Rows that index a shape table depend on the order of that table: its entry 0 must be the shape
// of the text beside it.
void NextPracticeTest::readsProblemsOfMoreNumbers_data()
{
    using enum Operation;
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<WrittenSteps>>("steps");
    QTest::newRow("left to right")
        << QStringLiteral("35+20-8=")
        << std::optional(WrittenSteps{ThreeNumberAddSubtractShapes[0], {35, 20, 8}});
    QTest::newRow("round brackets")
        << QStringLiteral("6×(4+2)=")
        << std::optional(WrittenSteps{ThreeNumbers(Multiplication, Addition, StepOrder::RightFirst),
                                      {6, 4, 2}});
    QTest::newRow("four numbers, × and ÷ first")
        << QStringLiteral("25×4+75÷3=")
        << std::optional(WrittenSteps{FourNumberShapes[0], {25, 4, 75, 3}});
    // The second array gives each operation, in written order, its turn. Here + goes first (0), ×
    // next (1) and ÷ last (2): 12+6=18, 18×2=36, 360÷36=10.
    QTest::newRow("square brackets")
        << QStringLiteral("360÷[(12+6)×2]=")
        << std::optional(WrittenSteps{
               ShapeOf(std::array{Division, Addition, Multiplication}, std::array{2, 0, 1}),
               {360, 12, 6, 2}});
    QTest::newRow("two numbers") << QStringLiteral("37+45=") << std::optional<WrittenSteps>();
    QTest::newRow("a blank") << QStringLiteral("3+(    )+5=12") << std::optional<WrittenSteps>();
    // These brackets change nothing, as 35+20-8 is 47 either way, yet the text is refused rather
    // than read as the plain form.
    QTest::newRow("brackets no paper writes")
        << QStringLiteral("(35+20)-8=") << std::optional<WrittenSteps>();
}

void NextPracticeTest::readsProblemsOfMoreNumbers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<WrittenSteps>, steps);
    QCOMPARE(ReadWrittenSteps(text), steps);
}

// A missed 35+20−8 or 72÷(9−5) is asked again as written; a missed 3+4+5 is not, as rules that
// take 4 and 5 also take 3+5+4, and its kind is practised afresh instead.
void NextPracticeTest::redoesProblemsOfMoreNumbersWhereTheirRulesPinThem()
{
    // One group holds the shapes of all three missed problems, so they can share a single key. The
    // chained addition is added separately for 3+4+5.
    ProblemGroup mixed;
    mixed.shapes.assign(MixedOperationShapes.begin(), MixedOperationShapes.end());
    mixed.shapes.push_back(ChainedAdditionShape);
    mixed.rules.result = {0, 100};
    mixed.problemCount = 20;
    mixed.title = "混合运算";
    const QByteArray paper =
        KeyOf(ComposedOrigin{PaperRequest{{mixed}}, QStringLiteral("单元练习")});
    PracticeMaterial material;
    // Raised before each use, so the misses fall on days 4, 5 and 6.
    int day = 3;
    for (const auto& [problem, answer] :
         {std::pair{"3+4+5=", "12"}, {"35+20-8=", "47"}, {"72÷(9-5)=", "18"}})
        material.missed.push_back(Missed(QString::fromUtf8(problem), QStringLiteral("混合运算"),
                                         QString::fromUtf8(answer), paper, ++day));
    material.length = 10;
    const auto request = NextPractice(material);
    QVERIFY(request);
    DefaultRandomSource source(4711);
    const PaperOutcome outcome = ComposePaper(*request, source);
    QVERIFY(std::holds_alternative<ComposedPaper>(outcome));
    std::vector<std::pair<ProblemShape, Operands>> redone;
    // Groups 0 and 1 are the two problems asked again; the fresh ones start at group 2.
    for (const Problem& problem : std::get<ComposedPaper>(outcome).problems)
        if (problem.group < 2)
            redone.emplace_back(problem.shape, problem.operands);
    using enum Operation;
    const std::vector<std::pair<ProblemShape, Operands>> expected{
        {ThreeNumbers(Division, Subtraction, StepOrder::RightFirst), {72, 9, 5}},
        {ThreeNumberAddSubtractShapes[0], {35, 20, 8}}};
    // Must come before the permutation check, which reads as many entries of `expected` as
    // `redone` has and would run past its end if there were more. A permutation is enough because
    // the paper mixes its problems.
    QCOMPARE(redone.size(), 2u);
    QVERIFY(std::is_permutation(redone.begin(), redone.end(), expected.begin()));
    QVERIFY(request->groups.size() > 2 && request->groups[2].problemCount > 1);
}

void NextPracticeTest::holdsTheMissedProblemsAndFreshOnesByTheirRules()
{
    const QByteArray additions =
        KeyOf(SheetRequest{Operation::Addition, {100, 100, 100}, false, {}});
    ProblemGroup borrowing;
    borrowing.shapes = {TwoNumbers(Operation::Subtraction)};
    borrowing.rules.firstOperand = {11, 19};
    borrowing.rules.otherOperands = {2, 9};
    borrowing.rules.result = {0, 20};
    borrowing.rules.borrow = BorrowRule::Always;
    borrowing.problemCount = 20;
    borrowing.title = "20以内的退位减法";
    const QByteArray paper =
        KeyOf(ComposedOrigin{PaperRequest{{borrowing}}, QStringLiteral("单元练习")});
    const QByteArray tables =
        KeyOf(SheetRequest{Operation::Multiplication, {81, 10, 100}, false, {}});
    PracticeMaterial material;
    // Two misses of borrowing against one of carrying set the 2:1 split checked at the end. The
    // blank in 13-(    )=6 stands for 7, so that problem has to return with operands 13 and 7.
    material.missed = {Missed(QStringLiteral("37+45="), QStringLiteral("进位加法"),
                              QStringLiteral("82"), additions, 4),
                       Missed(QStringLiteral("13-(    )=6"), QStringLiteral("20以内的退位减法"),
                              QStringLiteral("7"), paper, 5),
                       Missed(QStringLiteral("12-5="), QStringLiteral("20以内的退位减法"),
                              QStringLiteral("7"), paper, 6)};
    // A kind the pupil has not missed, so its problems can come only from the class's share.
    material.classKinds = {{QStringLiteral("乘法"), 12, 40, tables}};
    material.length = 20;
    const auto request = NextPractice(material);
    QVERIFY(request);
    // The request stays the same while the random source changes, so the rules and counts must
    // hold whatever is drawn.
    for (std::uint64_t position : {0ull, 1ull, 4711ull}) {
        DefaultRandomSource source(position);
        const PaperOutcome outcome = ComposePaper(*request, source);
        QVERIFY(std::holds_alternative<ComposedPaper>(outcome));
        const auto& problems = std::get<ComposedPaper>(outcome).problems;
        QCOMPARE(problems.size(), 20u);
        // The missed ones in the first groups, newest first, mixed in with the fresh ones.
        const std::vector<std::array<int, 3>> redone = {{1, 12, 5}, {1, 13, 7}, {0, 37, 45}};
        std::map<std::string, int> fresh;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const Problem& problem = problems[i];
            const int a = problem.operands[0];
            const int b = problem.operands[1];
            const Operation operation = problem.shape.operations[0];
            const auto group = std::size_t(problem.group);
            // Each redone problem has a group of its own, so the group number picks its row: the
            // operation's enum value, then both operands. Skipping the rest keeps these three out
            // of the fresh counts.
            if (group < redone.size()) {
                QCOMPARE(int(operation), redone[group][0]);
                QCOMPARE(a, redone[group][1]);
                QCOMPARE(b, redone[group][2]);
                continue;
            }
            // Fresh problems are known by their group's title; a title outside the three kinds
            // fails the test.
            const std::string& kind = request->groups[group].title;
            ++fresh[kind];
            if (kind == "进位加法")
                QVERIFY2(operation == Operation::Addition && a < 100 && b < 100 && a + b <= 100 &&
                             CarriesByHand(a, b),
                         qPrintable(QStringLiteral("%1+%2").arg(a).arg(b)));
            else if (kind == "20以内的退位减法")
                QVERIFY2(operation == Operation::Subtraction && a >= 11 && a <= 19 && b >= 2 &&
                             b <= 9 && BorrowsByHand(a, b),
                         qPrintable(QStringLiteral("%1-%2").arg(a).arg(b)));
            else if (kind == "乘法")
                QVERIFY2(operation == Operation::Multiplication && a < 10 && b < 10 && a * b <= 81,
                         qPrintable(QStringLiteral("%1×%2").arg(a).arg(b)));
            else
                QFAIL(kind.c_str());
        }
        // 17 fresh: two thirds (12) the pupil's, by misses 2:1, the rest the class's.
        QCOMPARE(fresh["20以内的退位减法"], 8);
        QCOMPARE(fresh["进位加法"], 4);
        // Two thirds of 17 is 11.33, taken up to 12, which leaves 5 here. A kind that never came
        // up would read as 0 and fail.
        QCOMPARE(fresh["乘法"], 5);
    }
}

// With no misses, the single class kind takes the whole length of 10 instead of a third of it.
void NextPracticeTest::withoutMissesTheClassKindsMakeThePractice()
{
    PracticeMaterial material;
    material.classKinds = {{QStringLiteral("进位加法"), 3, 10,
                            KeyOf(SheetRequest{Operation::Addition, {20, 20, 100}, false, {}})}};
    material.length = 10;
    const auto request = NextPractice(material);
    QVERIFY(request);
    QCOMPARE(request->groups.size(), 1u);
    QCOMPARE(request->groups[0].problemCount, 10);
    // The kind's name promises carrying, so the group must demand it of every problem, not merely
    // allow it.
    QCOMPARE(request->groups[0].rules.carry, CarryRule::Always);
}

// Neither misses nor class kinds: the result must be an empty optional, not a request without
// groups.
void NextPracticeTest::nothingToPractiseMakesNothing()
{
    QVERIFY(!NextPractice({}));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(NextPracticeTest)
#include "next_practice_test.moc"
