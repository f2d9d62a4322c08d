/*
 * Tests the built-in presets by drawing problems from them and working each answer again, and
 * tests how a teacher's JSON file is merged with them. A preset's name goes through DrawnFrom to
 * Drawn, which composes a paper; CheckEveryProblem then applies one property to the problems
 * drawn. Where a unit must also show some variety, a second draw is searched for at least one
 * example. The teacher-file tests write JSON into the temporary folder the test object holds, read
 * it with CatalogueWith and compare the presets and the messages that come back.
 */
#include "composition/catalogue.h"
#include "composition/paper_json.h"
#include "composition/shape_pattern.h"
#include "generation/composed_paper.h"
#include "generation/group_rules_check.h"
#include "generation/problem_spelling.h"
#include "tests/composition/composition_suites.h"
#include "tests/saving/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <set>

using namespace mivora;

namespace {

// Enough draws that a rule broken by some of a preset's problems shows.
constexpr int ManyProblems = 300;

const auto Add = Operation::Addition;
const auto Subtract = Operation::Subtraction;
const auto Divide = Operation::Division;
const auto Multiply = Operation::Multiplication;

// Composes one paper of `count` problems from the group alone. A paper that cannot be composed
// comes back as an empty vector, so a caller that merely loops over the result would pass without
// checking a thing; test for emptiness or size as well.
std::vector<Problem> Drawn(ProblemGroup group, int count, bool noRepeats)
{
    // `group` is taken by value, so the preset it came from keeps its own count.
    group.problemCount = count;
    DefaultRandomSource source;
    const auto outcome = ComposePaper({{group}, GroupOrder::InTurn, noRepeats}, source);
    const auto* paper = std::get_if<ComposedPaper>(&outcome);
    return paper ? paper->problems : std::vector<Problem>{};
}

// Many problems of the built-in preset of that name; none where there is no such preset.
std::vector<Problem> DrawnFrom(const QString& name)
{
    const std::vector<Preset> presets = BuiltInCatalogue();
    const auto preset = std::ranges::find(presets, name, &Preset::name);
    // A name that matches no preset gives an empty vector rather than an error, which is how a
    // renamed preset shows up in CheckEveryProblem.
    return preset == presets.end() ? std::vector<Problem>{}
                                   : Drawn(preset->group, ManyProblems, false);
}

// The problem as text for a failure message. It is a QByteArray because that converts by itself to
// the `const char*` that QVERIFY2 takes.
QByteArray Spelled(const Problem& problem)
{
    return QByteArray::fromStdString(SpelledExpression(problem, PaperSigns));
}

// Both ends belong to the range: 9 is within 7 to 9.
bool Within(int value, NumberRange range)
{
    return value >= range.low && value <= range.high;
}

// Whether the problem is of the group's shapes and its numbers within the group's ranges.
bool WithinRules(const Problem& problem, const ProblemGroup& group)
{
    const GroupRules& rules = group.rules;
    // A structured binding must name all four numbers of the array, used or not. The third is
    // compared below only when a second step uses it; in a one-step problem its value is ignored.
    const auto [a, b, c, d] = problem.operands;
    std::vector<int> operands{a, b};
    if (problem.shape.steps > 1)
        operands.push_back(c);
    // Only a single addition or multiplication may trade its numbers, since a − b and a ÷ b change
    // their value when turned round.
    const bool swappable =
        rules.eitherOrder && problem.shape.steps == 1 &&
        (OperationAt(problem.shape, 0) == Add || OperationAt(problem.shape, 0) == Multiply);
    // The first number is held to its own range and the rest to the common one, or the reverse
    // where swapping is allowed. With 7 to 9 for the first and 1 to 9 for the other, 4×8 fails the
    // first half but passes the second, as 8 is within 7 to 9 and 4 within 1 to 9.
    const bool operandsWithin =
        (Within(a, rules.firstOperand) &&
         std::all_of(operands.begin() + 1, operands.end(),
                     [&](int operand) { return Within(operand, rules.otherOperands); })) ||
        (swappable && Within(b, rules.firstOperand) && Within(a, rules.otherOperands));
    // Zero also leaves no remainder by 10, so it has to be refused separately.
    const auto wholeTen = [](int operand) { return operand > 0 && operand % 10 == 0; };
    const bool tens =
        (!rules.firstWholeTens || wholeTen(a)) &&
        (!rules.otherWholeTens || std::all_of(operands.begin() + 1, operands.end(), wholeTen));
    // For a division the quotient is what the result range limits, not the remainder: 83÷20=4……3
    // is compared as 4.
    int result = 0;
    if (const auto* whole = std::get_if<WholeAnswer>(&problem.answer))
        result = whole->value;
    else if (const auto* quotient = std::get_if<QuotientAnswer>(&problem.answer))
        result = quotient->quotient;
    return std::ranges::find(group.shapes, problem.shape) != group.shapes.end() && operandsWithin &&
           tens && Within(result, rules.result);
}

// A step as the core works it; -1, which no step of the presets checked may give, for a
// quotient that is not whole.
int Step(Operation operation, int left, int right)
{
    // The divisor is compared with 0 before the remainder is taken, because `left % 0` is
    // undefined. 8÷2 goes on to Worked; 7÷2 and 7÷0 give -1 without it.
    const bool whole = operation != Operation::Division || (right != 0 && left % right == 0);
    return whole ? Worked(operation, left, right) : -1;
}

// The value of each step of a three-number problem, in the order its shape works them.
std::array<int, 2> Steps(const Problem& problem)
{
    // Meant for shapes of two steps; it reads three numbers and two operations whatever the shape
    // says.
    const auto [a, b, c, d] = problem.operands;
    const ProblemShape& shape = problem.shape;
    // The left operation comes first here, and its value becomes the left number of the second:
    // 20−5+3 gives {15, 18}. If the first step is negative the second is not worked, so 7÷2+1
    // gives {-1, -1}.
    if (PlaceWorkedIn(shape, 0) == 0) {
        const int first = Step(OperationAt(shape, 0), a, b);
        return {first, first < 0 ? -1 : Step(OperationAt(shape, 1), first, c)};
    }
    // The right operation comes first, and its value stands on the right of the other sign. The
    // order of the arguments matters: 10−(3+4) gives {7, 3}, worked as 10−7 and not 7−10.
    const int first = Step(OperationAt(shape, 1), b, c);
    return {first, first < 0 ? -1 : Step(OperationAt(shape, 0), a, first)};
}

// Every one of many problems of the built-in preset `name` has the property.
template <typename Property>
void CheckEveryProblem(const QString& name, Property holds)
{
    // A failing QVERIFY2 returns from this helper only. The calling test carries on with its next
    // line, while the failure stays recorded against it.
    const auto drawn = DrawnFrom(name);
    // Without this, a name that matches no preset would pass, as the loop below would have nothing
    // to refuse.
    QVERIFY2(!drawn.empty(), qPrintable(name));
    for (const Problem& problem : drawn)
        QVERIFY2(holds(problem), Spelled(problem));
}

} // namespace

// Qt Test calls each private slot as a test, in the order declared; a slot ending in `_data` is
// not a test itself but fills the table for the slot of the same name. The class is defined in a
// .cpp file, so the moc output has to be included after it, at the end.
class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPresetMakesWhatItsRulesSay();
    void tensAndOnesWithin20();
    void additionWithCarry();
    void subtractionWithBorrow();
    void divisionWithRemainder();
    void mixedOperationsWithin100();
    void divisionByWholeTensWithRemainder();
    void tablesOfSevenToNineBothWays();
    void twoDigitsTimesOneInTheHead();
    void tensAndOnesWithin100();
    void threeStepsOfFourNumbers();
    void oneDigitInTheHead();
    void everyOtherUnitsProblems();
    void numbersTo9999_data();
    void numbersTo9999();
    void teacherFileAddsAndReplaces();
    void teacherFileFaultsAreSaid_data();
    void teacherFileFaultsAreSaid();

private:
    // Shared by the tests and deleted with the test object. The teacher-file tests write to one
    // and the same path in it, so each writes its own content before reading.
    QTemporaryDir folder_;
};

// Checks the catalogue as a whole against itself: each preset is held to its own group's rules, so
// a preset added later is covered without a new test. Whether those rules suit the unit is left to
// the tests that follow.
void CatalogueTest::everyPresetMakesWhatItsRulesSay()
{
    const std::vector<Preset> presets = BuiltInCatalogue();
    // Nothing writes a file of this name. A teacher without a file must get the built-in presets
    // and no complaint.
    const CatalogueReading reading =
        CatalogueWith(folder_.filePath(QStringLiteral("没有这个文件.json")));
    QCOMPARE(reading.problems, QStringList());
    QCOMPARE(reading.presets.size(), presets.size());
    // Collects the distinct terms in use, for the comparison after the loop.
    QSet<QString> terms;
    for (const Preset& preset : presets) {
        const QByteArray name = preset.name.toUtf8();
        terms.insert(preset.term);
        QVERIFY2(Terms().contains(preset.term), name);
        // A name is its term, the separator and the title: “一年级上 · 20以内的进位加法” must have the title
        // “20以内的进位加法”. The prefix is verified before `sliced` cuts it off, as `sliced` needs a
        // position inside the string.
        const QString termAndSeparator = preset.term + QStringLiteral(" · ");
        QVERIFY2(preset.name.startsWith(termAndSeparator), name);
        QCOMPARE(QString::fromStdString(preset.group.title),
                 preset.name.sliced(termAndSeparator.size()));
        // Repeats are forbidden here, so the preset has to hold enough different problems to fill
        // its own paper. A paper that fails to compose has size 0 and is caught by the same
        // comparison.
        QVERIFY2(Drawn(preset.group, preset.group.problemCount, true).size() ==
                     std::size_t(preset.group.problemCount),
                 name);
        // Repeats are allowed here, since 300 draws can be more than a small preset has:
        // additionWithCarry, for one, admits only 36 different pairs.
        for (const Problem& problem : Drawn(preset.group, ManyProblems, false))
            QVERIFY2(WithinRules(problem, preset.group), name + ": " + Spelled(problem));
    }
    // Each term collected was found in Terms(), so equal counts mean that no term is left without
    // a preset.
    QCOMPARE(terms.size(), Terms().size());
}

// 11～20的认识: 10加几, 十几加几 and 十几减几 without carry or borrow, 16−10 among them.
void CatalogueTest::tensAndOnesWithin20()
{
    const QString name = QStringLiteral("一年级上 · 11～20的认识");
    CheckEveryProblem(name, [](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // Holds for both signs: the first number from 10 to 19, the other from 1 to 10.
        const bool teens = a >= 10 && a <= 19 && b >= 1 && b <= 10;
        // The ones digits must add up to less than 10. 13+4 passes with 3+4=7; 10+10 passes with
        // 0+0 and reaches the limit of 20; 15+5 fails.
        if (problem.shape == TwoNumbers(Add))
            return teens && a % 10 + b % 10 < 10 && a + b <= 20 &&
                   problem.answer == AnswerValue(WholeAnswer{a + b});
        // No borrow means that the ones digit taken away is no larger: 16−10 passes as 6 ≥ 0, 13−5
        // fails as 3 < 5. 10−10 fails because the result must be at least 1.
        return problem.shape == TwoNumbers(Subtract) && teens && a % 10 >= b % 10 && a - b >= 1 &&
               problem.answer == AnswerValue(WholeAnswer{a - b});
    });
    // A new draw, independent of the one just checked; it is only searched for an example of
    // taking away 10.
    const auto drawn = DrawnFrom(name);
    QVERIFY(std::ranges::any_of(drawn, [](const Problem& problem) {
        return problem.shape == TwoNumbers(Subtract) && problem.operands[1] == 10;
    }));
}

// 100以内数的认识: 整十数加一位数 and the subtractions it makes (30+5, 5+30, 35−5, 35−30), each
// of the four.
void CatalogueTest::tensAndOnesWithin100()
{
    const QString name = QStringLiteral("一年级下 · 100以内数的认识");
    const auto tens = [](int n) { return n >= 10 && n <= 90 && n % 10 == 0; };
    const auto ones = [](int n) { return n >= 1 && n <= 9; };
    enum Form { TensPlusOnes, OnesPlusTens, LessOnes, LessTens, Other };
    // Sorts a problem into one of the four forms, or Other when the shape, the numbers or the
    // answer do not fit. No number is both a whole ten and a single digit, so a problem fits one
    // form at most.
    const auto formOf = [&](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        if (problem.shape == TwoNumbers(Add) && problem.answer == AnswerValue(WholeAnswer{a + b}))
            return tens(a) && ones(b) ? TensPlusOnes : ones(a) && tens(b) ? OnesPlusTens : Other;
        // The difference tells the two subtractions apart: 35−5 leaves 30 and is LessOnes, 35−30
        // leaves 5 and is LessTens. 35−4 leaves 31 and is Other.
        if (problem.shape == TwoNumbers(Subtract) &&
            problem.answer == AnswerValue(WholeAnswer{a - b}))
            return ones(b) && tens(a - b) ? LessOnes : tens(b) && ones(a - b) ? LessTens : Other;
        return Other;
    };
    CheckEveryProblem(name, [&](const Problem& problem) { return formOf(problem) != Other; });
    const auto drawn = DrawnFrom(name);
    // The message is the number of the missing form, counted from 0 for TensPlusOnes to 3 for
    // LessTens.
    for (const Form form : {TensPlusOnes, OnesPlusTens, LessOnes, LessTens})
        QVERIFY2(std::ranges::any_of(drawn, [&](const Problem& p) { return formOf(p) == form; }),
                 qPrintable(QString::number(form)));
}

// 四年级下 · 三步四则运算: four numbers in three steps, each a whole number to 999 with no ×0,
// ×1 or ÷1; brackets and square brackets among them, as in 360÷[(12+6)×2].
void CatalogueTest::threeStepsOfFourNumbers()
{
    const QString name = QStringLiteral("四年级下 · 三步四则运算");
    const auto drawn = DrawnFrom(name);
    QVERIFY(!drawn.empty());
    for (const Problem& problem : drawn) {
        const QByteArray written = Spelled(problem);
        QVERIFY2(problem.shape.steps == 3, written);
        // Worked as written, brackets first: every step's value checked on the way.
        std::vector<long> values;
        // Numbers and signs wait on two stacks until precedence or a closing bracket lets a step
        // be worked. For 360÷[(12+6)×2] the steps are 12+6=18, 18×2=36 and 360÷36=10.
        std::vector<char> signs;
        bool fine = true;
        // Works the topmost sign on the two topmost numbers and leaves the value in their place,
        // so each call makes `values` one shorter.
        const auto work = [&] {
            // The right number was pushed last, so it comes off first; taking them the other way
            // round would turn 20−5 into 5−20.
            const long right = values.back();
            values.pop_back();
            const long left = values.back();
            const char sign = signs.back();
            signs.pop_back();
            long value = 0;
            // A product needs both factors above 1. A divisor of 1 or less, or a quotient that is
            // not whole, yields -1, which the range check below refuses; testing the divisor first
            // also keeps `%` away from 0.
            if (sign == '+')
                value = left + right;
            else if (sign == '-')
                value = left - right;
            else if (sign == '*')
                value = left * right, fine = fine && left > 1 && right > 1;
            else
                value = right > 1 && left % right == 0 ? left / right : -1;
            // `fine` is only ever narrowed, so one bad step condemns the problem even when later
            // steps come back into range.
            fine = fine && value >= 0 && value <= 999;
            values.back() = value;
        };
        // Multiplication and division bind tighter than addition and subtraction.
        const auto tight = [](char sign) { return sign == '*' || sign == '/'; };
        // Spelled again with signs of one character each, so that the loop can read an operator as
        // a single `char`.
        const std::string text = SpelledExpression(problem, {"+", "-", "*", "/"});
        for (std::size_t at = 0; at < text.size() && text[at] != '='; ++at) {
            const char c = text[at];
            // The cast is needed because `std::isdigit` is undefined for a negative `char`.
            if (std::isdigit(static_cast<unsigned char>(c))) {
                long number = 0;
                // This may run to the end of the text: `text[text.size()]` is a null character,
                // which is no digit and stops it.
                for (; std::isdigit(static_cast<unsigned char>(text[at])); ++at)
                    number = number * 10 + (text[at] - '0');
                // The inner loop stops one past the number and the outer loop steps on as well;
                // without going back one, the sign after the number would be skipped.
                --at;
                values.push_back(number);
            } else if (c == '(' || c == '[') {
                // An opening bracket lies among the signs as a barrier: signs beneath it wait
                // until it is closed.
                signs.push_back(c);
            } else if (c == ')' || c == ']') {
                // Relies on the brackets being balanced, as an opening one must be on the stack to
                // end the loop. It is then dropped, leaving the bracket's value as an ordinary
                // number.
                while (signs.back() != '(' && signs.back() != '[')
                    work();
                signs.pop_back();
            } else {
                // Works the waiting signs that bind at least as tightly as the new one. In 20−5+3
                // the minus is worked when the plus arrives, giving 15 and then 18; in 20−5×3 the
                // minus waits, giving 15 and then 5.
                while (!signs.empty() && signs.back() != '(' && signs.back() != '[' &&
                       (tight(signs.back()) || !tight(c)))
                    work();
                signs.push_back(c);
            }
        }
        // The end of the text closes no bracket, so the signs still waiting are worked here,
        // leaving one number: the answer.
        while (!signs.empty())
            work();
        QVERIFY2(fine && problem.answer == AnswerValue(WholeAnswer{int(values.back())}), written);
    }
    QVERIFY(std::ranges::any_of(drawn, [](const Problem& p) { return Spelled(p).contains("["); }));
    QVERIFY(std::ranges::any_of(drawn, [](const Problem& p) { return !Bracketed(p.shape); }));
}

// 三年级's 口算 by a one-digit number: 整十、整百、整千数 times it (30×4, 200×5, 3000×2, 23×3 as
// 230×3) and divided by it (60÷3, 800÷4, 4200÷7); written work such as 470×9 or 730÷4 never.
void CatalogueTest::oneDigitInTheHead()
{
    // Strips the zeros at the end: 4200 gives 42. The number must not be 0, which would never
    // leave the loop.
    const auto leading = [](int number) {
        while (number % 10 == 0)
            number /= 10;
        return number;
    };
    // Tries the digits from the ones upwards, zeros included, and stops at the first that fails.
    const auto everyDigit = [](int number, const auto& holds) {
        for (; number > 0; number /= 10)
            if (!holds(number % 10))
                return false;
        return true;
    };
    const QString times = QStringLiteral("三年级上 · 整十、整百、整千数乘一位数");
    CheckEveryProblem(times, [&](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // Either one digit is left without the zeros, or no digit's product carries. 30×4 passes
        // by the first rule; 230×3 by the second, with 0, 9 and 6; 470×9 fails both, as 47 has two
        // digits and 7×9=63.
        const bool inTheHead =
            leading(a) < 10 || everyDigit(a, [b](int digit) { return digit * b < 10; });
        return problem.shape == TwoNumbers(Multiply) && a >= 10 && a % 10 == 0 && b >= 2 &&
               b <= 9 && inTheHead && a * b < 10'000 &&
               problem.answer == AnswerValue(WholeAnswer{a * b});
    });
    const auto products = DrawnFrom(times);
    QVERIFY(std::ranges::any_of(products, [](const Problem& p) { return p.operands[0] >= 1000; }));
    QVERIFY(std::ranges::any_of(products, [](const Problem& p) {
        // Picks out the hundreds digit and then the tens digit, looking for a product that reaches
        // 10: 2×5=10 in 200×5, 3×4=12 in 30×4.
        return p.operands[0] / 100 % 10 * p.operands[1] >= 10 ||
               p.operands[0] / 10 % 10 * p.operands[1] >= 10; // 200×5, 30×4
    }));
    const QString divided = QStringLiteral("三年级下 · 整十、整百、整千数除以一位数");
    CheckEveryProblem(divided, [&](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // Either each digit divides, as in 60÷3, or the number without its zeros is a table
        // division: 4200÷7 passes since 42÷7=6. 730÷4 fails both, as 3 does not divide by 4 and 73
        // leaves 1.
        const bool inTheHead = everyDigit(a, [b](int digit) { return digit % b == 0; }) ||
                               (leading(a) % b == 0 && leading(a) / b <= 9);
        // An exact division is still answered with a QuotientAnswer, its remainder 0, and not with
        // a WholeAnswer.
        return problem.shape == TwoNumbers(Divide) && a >= 10 && a % 10 == 0 && b >= 2 && b <= 9 &&
               a % b == 0 && inTheHead && problem.answer == AnswerValue(QuotientAnswer{a / b, 0});
    });
    // At least one problem must need the second rule, where some digit alone does not divide.
    QVERIFY(std::ranges::any_of(DrawnFrom(divided), [&](const Problem& p) {
        return !everyDigit(p.operands[0], [&p](int digit) { return digit % p.operands[1] == 0; });
    })); // 4200÷7
}

// The other units, each as the curriculum gives its problems and limits.
void CatalogueTest::everyOtherUnitsProblems()
{
    const auto in = [](int value, int low, int high) { return value >= low && value <= high; };
    const auto tens = [](int value) { return value > 0 && value % 10 == 0; };
    const auto plusOrMinus = [](const Problem& problem) {
        return problem.shape == TwoNumbers(Add) || problem.shape == TwoNumbers(Subtract);
    };
    // A two-number problem's answer as a whole number; -1 for any other.
    const auto whole = [](const Problem& problem) {
        // The -1 lies outside the ranges used below, which start at 0, so a problem with the wrong
        // kind of answer fails its range check.
        const auto* value = std::get_if<WholeAnswer>(&problem.answer);
        return value ? value->value : -1;
    };
    // Every step of a three-number problem of + and − alone within 0 … high.
    const auto addedAndTakenWithin = [&](const Problem& problem, int high) {
        // The middle value is limited as well as the answer: 5−7+4 ends at 2 but is refused
        // because its first step falls below 0.
        const auto [first, answer] = Steps(problem);
        return problem.shape.steps == 2 && in(first, 0, high) && in(answer, 0, high) &&
               problem.answer == AnswerValue(WholeAnswer{answer}) &&
               std::ranges::none_of(
                   std::array{OperationAt(problem.shape, 0), OperationAt(problem.shape, 1)},
                   [](Operation operation) {
                       return operation == Multiply || operation == Divide;
                   });
    };
    const auto quotient = [](const Problem& problem, int lowDivisor, int highDivisor) {
        const auto [a, b, c, d] = problem.operands;
        // The divisor's range is tested before `a % b`; callers pass a lower limit of 2 or more,
        // so there is no division by 0.
        return problem.shape == TwoNumbers(Divide) && b >= lowDivisor && b <= highDivisor &&
               a % b == 0 && problem.answer == AnswerValue(QuotientAnswer{a / b, 0});
    };
    // One row of the table: a preset's full name in UTF-8 and the property its problems must have.
    // The properties refer to the helpers above by reference, so the table must not outlive this
    // function.
    struct Unit
    {
        const char* name;
        std::function<bool(const Problem&)> holds;
    };
    const std::vector<Unit> units{
        {"一年级上 · 5以内数的认识和加、减法",
         [&](const Problem& p) {
             return plusOrMinus(p) && in(p.operands[0], 0, 5) && in(p.operands[1], 0, 5) &&
                    in(whole(p), 0, 5);
         }},
        {"一年级上 · 6～10的认识和加、减法",
         [&](const Problem& p) {
             return plusOrMinus(p) && in(p.operands[0], 0, 10) && in(p.operands[1], 0, 10) &&
                    in(whole(p), 0, 10);
         }},
        {"一年级上 · 6～10的连加、连减和加减混合",
         [&](const Problem& p) { return addedAndTakenWithin(p, 10); }},
        {"一年级下 · 整十数加减整十数",
         [&](const Problem& p) {
             return plusOrMinus(p) && tens(p.operands[0]) && tens(p.operands[1]) &&
                    in(whole(p), 0, 100);
         }},
        {"一年级下 · 两位数加减一位数",
         [&](const Problem& p) {
             return plusOrMinus(p) && in(p.operands[0], 10, 99) && in(p.operands[1], 1, 9) &&
                    in(whole(p), 0, 100);
         }},
        {"二年级上 · 两位数加减两位数",
         [&](const Problem& p) {
             // The limit of 100 is a real one here: 99+99=198 would be refused.
             return plusOrMinus(p) && in(p.operands[0], 10, 99) && in(p.operands[1], 10, 99) &&
                    in(whole(p), 0, 100);
         }},
        {"二年级上 · 连加、连减和加减混合",
         [&](const Problem& p) { return addedAndTakenWithin(p, 100); }},
        {"二年级上 · 表内乘法（一）",
         [&](const Problem& p) {
             return p.shape == TwoNumbers(Multiply) && in(p.operands[0], 1, 6) &&
                    in(p.operands[1], 1, 6) && whole(p) == p.operands[0] * p.operands[1];
         }},
        {"二年级上 · 乘加、乘减",
         [&](const Problem& p) {
             const auto [first, answer] = Steps(p);
             // Accepts the first two entries of TwoStepShapes by position, so reordering that list
             // changes what this row checks.
             return (p.shape == TwoStepShapes[0] || p.shape == TwoStepShapes[1]) &&
                    in(p.operands[0], 1, 9) && in(p.operands[1], 1, 9) && in(answer, 0, 100) &&
                    whole(p) == answer;
         }},
        {"二年级下 · 表内除法（一）",
         [&](const Problem& p) {
             // `quotient` has to come first: it establishes a divisor of at least 2 before this
             // division by it.
             return quotient(p, 2, 6) && in(p.operands[0] / p.operands[1], 1, 9);
         }},
        {"二年级下 · 表内除法（二）",
         [&](const Problem& p) {
             return quotient(p, 7, 9) && in(p.operands[0] / p.operands[1], 1, 9);
         }},
        {"三年级上 · 两位数加减两位数",
         [&](const Problem& p) {
             return plusOrMinus(p) && in(p.operands[0], 10, 99) && in(p.operands[1], 10, 99) &&
                    in(whole(p), 0, 999);
         }},
        {"三年级上 · 几百几十加减几百几十",
         [&](const Problem& p) {
             return plusOrMinus(p) && in(p.operands[0], 100, 990) && tens(p.operands[0]) &&
                    in(p.operands[1], 100, 990) && tens(p.operands[1]) && in(whole(p), 0, 999);
         }},
        {"三年级下 · 两位数除以一位数",
         [&](const Problem& p) { return quotient(p, 2, 9) && in(p.operands[0], 10, 99); }},
        {"四年级上 · 除数是整十数的口算除法",
         [&](const Problem& p) {
             return quotient(p, 10, 90) && tens(p.operands[1]) && tens(p.operands[0]) &&
                    in(p.operands[0] / p.operands[1], 1, 9);
         }},
        {"四年级下 · 两步四则运算",
         [&](const Problem& p) {
             const auto [first, answer] = Steps(p);
             // A first step that is not whole, or falls below 0, is refused by the lower limit, so
             // 7÷2+1 cannot pass.
             return p.shape.steps == 2 && in(first, 0, 999) && in(answer, 0, 999) &&
                    whole(p) == answer;
         }},
    };
    // Since a failure only leaves CheckEveryProblem, the units after a failing one are still
    // checked.
    for (const Unit& unit : units)
        CheckEveryProblem(QString::fromUtf8(unit.name), unit.holds);
}

void CatalogueTest::numbersTo9999_data()
{
    QTest::addColumn<QString>("name");
    // Holds 2 for addition and subtraction, 1 for multiplication; the test compares it with 2.
    QTest::addColumn<int>("shapes"); // + and −, or ×
    QTest::addColumn<int>("firstLow");
    QTest::addColumn<int>("firstHigh");
    QTest::addColumn<int>("otherLow");
    QTest::addColumn<int>("otherHigh");
    QTest::addColumn<int>("multiple"); // of every number
    // 300+500, 7000−2000: whole hundreds and thousands within 10,000.
    QTest::newRow("整百、整千数加减法") << QStringLiteral("二年级下 · 整百、整千数加减法") << 2
                                        << 100 << 9000 << 100 << 9000 << 100;
    // 20×30, 40×50, 90×80.
    QTest::newRow("整十数乘整十数")
        << QStringLiteral("三年级下 · 整十数乘整十数") << 1 << 10 << 90 << 10 << 90 << 10;
    // 150×20.
    QTest::newRow("几百几十数乘整十数")
        << QStringLiteral("四年级上 · 几百几十数乘整十数") << 1 << 100 << 990 << 10 << 90 << 10;
}

// The units past 999: every number within its unit's limits and a multiple of what the unit
// names, every answer within 10,000, and answers of four digits among them (7000−2000,
// 40×50=2000, 150×20=3000).
void CatalogueTest::numbersTo9999()
{
    // Each name and type fetched must match a column declared in numbersTo9999_data.
    QFETCH(QString, name);
    QFETCH(int, shapes);
    QFETCH(int, firstLow);
    QFETCH(int, firstHigh);
    QFETCH(int, otherLow);
    QFETCH(int, otherHigh);
    QFETCH(int, multiple);
    CheckEveryProblem(name, [&](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // Any shape other than addition and subtraction is worked as a product here; `shaped`
        // below refuses the ones that are not.
        const int answer = problem.shape == TwoNumbers(Add)        ? a + b
                           : problem.shape == TwoNumbers(Subtract) ? a - b
                                                                   : a * b;
        const bool shaped = shapes == 2 ? (problem.shape == TwoNumbers(Add) ||
                                           problem.shape == TwoNumbers(Subtract))
                                        : problem.shape == TwoNumbers(Multiply);
        // The upper limit itself is excluded: 9000+1000 would be refused, 9000+900 accepted.
        return shaped && a >= firstLow && a <= firstHigh && b >= otherLow && b <= otherHigh &&
               a % multiple == 0 && b % multiple == 0 && answer >= 0 && answer < 10'000 &&
               problem.answer == AnswerValue(WholeAnswer{answer});
    });
    QVERIFY(std::ranges::any_of(DrawnFrom(name), [](const Problem& problem) {
        return std::get<WholeAnswer>(problem.answer).value >= 1000;
    }));
}

void CatalogueTest::additionWithCarry()
{
    CheckEveryProblem(QStringLiteral("一年级上 · 20以内的进位加法"), [](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // A sum of at least 11 from two single digits ensures the carry: 8+3 passes, while 9+1=10
        // is left out. The most they can reach is 9+9=18.
        return problem.shape == TwoNumbers(Add) && a >= 1 && a <= 9 && b >= 1 && b <= 9 &&
               a + b >= 11 && a + b <= 18 && problem.answer == AnswerValue(WholeAnswer{a + b});
    });
}

void CatalogueTest::subtractionWithBorrow()
{
    CheckEveryProblem(QStringLiteral("一年级下 · 20以内的退位减法"), [](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // A borrow is needed when the ones digit is smaller than the number taken away: 13−5
        // passes as 3 < 5, 15−3 fails. 18 is the highest first number, as no single digit is
        // larger than the 9 in 19.
        return problem.shape == TwoNumbers(Subtract) && a >= 11 && a <= 18 && b >= 2 && b <= 9 &&
               a % 10 < b && a - b >= 1 && a - b <= 9 &&
               problem.answer == AnswerValue(WholeAnswer{a - b});
    });
}

void CatalogueTest::divisionWithRemainder()
{
    CheckEveryProblem(QStringLiteral("二年级下 · 有余数的除法"), [](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // The first number has no limit of its own; divisor and quotient bound it at 9×9+8=89.
        // 17÷5 must be answered 3 remainder 2.
        return problem.shape == TwoNumbers(Divide) && b >= 2 && b <= 9 && a / b >= 1 &&
               a / b <= 9 && a % b != 0 &&
               problem.answer == AnswerValue(QuotientAnswer{a / b, a % b});
    });
}

// 表内乘法（二）: the 7, 8 and 9 times tables, the factor of 7–9 first or second (8×4 and 4×8).
void CatalogueTest::tablesOfSevenToNineBothWays()
{
    const QString name = QStringLiteral("二年级上 · 表内乘法（二）");
    const auto inTable = [](int factor) { return factor >= 1 && factor <= 9; };
    CheckEveryProblem(name, [&](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        return problem.shape == TwoNumbers(Multiply) && inTable(a) && inTable(b) &&
               (a >= 7 || b >= 7) && problem.answer == AnswerValue(WholeAnswer{a * b});
    });
    const auto drawn = DrawnFrom(name);
    // Asks for one problem starting with 7 or more and one starting with less; in the latter the
    // second factor has to be the one from 7 to 9.
    for (const bool sevenToNineFirst : {true, false})
        QVERIFY(std::ranges::any_of(drawn, [&](const Problem& problem) {
            return (problem.operands[0] >= 7) == sevenToNineFirst;
        }));
}

// 三年级上's 口算 of 两位数乘一位数: 整十数 or no carry (30×4, 23×3), never written work such as
// 47×9; every kind of factor the unit names appears.
void CatalogueTest::twoDigitsTimesOneInTheHead()
{
    const QString name = QStringLiteral("三年级上 · 两位数乘一位数");
    CheckEveryProblem(name, [](const Problem& problem) {
        const auto [a, b, c, d] = problem.operands;
        // The product of the tens digit and that of the ones digit must each stay below 10: 23×3
        // gives 6 and 9 and passes, 47×9 gives 36 and 63 and fails.
        const bool inTheHead = a / 10 * b < 10 && a % 10 * b < 10;
        return problem.shape == TwoNumbers(Multiply) && a >= 10 && a <= 99 && b >= 2 && b <= 9 &&
               inTheHead && problem.answer == AnswerValue(WholeAnswer{a * b});
    });
    const auto drawn = DrawnFrom(name);
    QVERIFY(std::ranges::any_of(drawn, [](const Problem& p) { return p.operands[0] % 10 == 0; }));
    QVERIFY(std::ranges::any_of(drawn, [](const Problem& p) { return p.operands[0] % 10 != 0; }));
}

// 四年级上's 口算 of division with a remainder: the divisor a whole ten (83÷20=4……3), the
// quotient one digit; a divisor such as 36 is written work.
void CatalogueTest::divisionByWholeTensWithRemainder()
{
    CheckEveryProblem(QStringLiteral("四年级上 · 除数是两位数的有余数除法"),
                      [](const Problem& problem) {
                          const auto [a, b, c, d] = problem.operands;
                          // 83÷20 passes with quotient 4 and remainder 3. 80÷20 fails for want of
                          // a remainder, and 15÷20 because its quotient is 0.
                          return problem.shape == TwoNumbers(Divide) && b >= 10 && b <= 90 &&
                                 b % 10 == 0 && a / b >= 1 && a / b <= 9 && a % b != 0 &&
                                 problem.answer == AnswerValue(QuotientAnswer{a / b, a % b});
                      });
}

// 二年级下 · 混合运算: two steps, each a whole number within 100, every × and ÷ within the
// tables; every paper of 20 has 同级 left to right, 先乘除后加减 and 小括号 in thirds (7, 7, 6).
void CatalogueTest::mixedOperationsWithin100()
{
    const std::vector<Preset> presets = BuiltInCatalogue();
    const auto preset =
        std::ranges::find(presets, QStringLiteral("二年级下 · 混合运算"), &Preset::name);
    // Must come before `preset` is used, since the end iterator may not be dereferenced.
    QVERIFY(preset != presets.end());
    const auto tight = [](Operation operation) {
        return operation == Operation::Multiplication || operation == Operation::Division;
    };
    enum Kind { SameLevel, TimesFirst, InBrackets };
    // Brackets decide first, whatever the signs. Without them, 12÷4×3 is SameLevel, as both signs
    // bind alike, and 20−3×4 is TimesFirst.
    const auto kindOf = [&](const ProblemShape& shape) {
        if (Bracketed(shape))
            return InBrackets;
        return tight(OperationAt(shape, 0)) == tight(OperationAt(shape, 1)) ? SameLevel
                                                                            : TimesFirst;
    };
    const auto inTables = [](int number) { return number >= 1 && number <= 9; };
    for (const Problem& problem : DrawnFrom(preset->name)) {
        QVERIFY2(problem.shape.steps == 2, Spelled(problem));
        const auto [a, b, c, d] = problem.operands;
        const auto [first, answer] = Steps(problem);
        const bool rightFirst = PlaceWorkedIn(problem.shape, 0) == 1;
        const Operation firstOperation = OperationAt(problem.shape, rightFirst ? 1 : 0);
        const Operation secondOperation = OperationAt(problem.shape, rightFirst ? 0 : 1);
        // Each step as operation, left number, right number, in the order worked. 20−3×4 becomes
        // {×, 3, 4} and {−, 20, 12}; 12÷4+5 becomes {÷, 12, 4} and {+, 3, 5}. The operation is
        // stored as an int so that it fits in one array with the numbers.
        const std::array<std::array<int, 3>, 2> steps{
            {{int(firstOperation), rightFirst ? b : a, rightFirst ? c : b},
             {int(secondOperation), rightFirst ? a : first, rightFirst ? first : c}}};
        for (const auto& [operation, left, right] : steps) {
            if (operation == int(Operation::Multiplication))
                QVERIFY2(inTables(left) && inTables(right), Spelled(problem));
            // The divisor is known to be from 1 to 9 before the remainder is taken. 56÷8 passes
            // with quotient 7; 60÷5 fails, as 12 is outside the tables.
            if (operation == int(Operation::Division))
                QVERIFY2(inTables(right) && left % right == 0 && inTables(left / right),
                         Spelled(problem));
        }
        QVERIFY2(std::ranges::all_of(WrittenOperands(problem),
                                     [](int n) { return n >= 0 && n <= 100; }) &&
                     first >= 0 && first <= 100 && answer >= 0 && answer <= 100 &&
                     problem.answer == AnswerValue(WholeAnswer{answer}),
                 Spelled(problem));
    }
    // The three kinds in thirds on every paper, and across papers every shape of each.
    std::set<std::string> shapesAsked;
    for (std::uint64_t position = 0; position < 30; ++position) {
        // A copy for each paper, so that setting the count leaves the preset alone.
        ProblemGroup group = preset->group;
        group.problemCount = 20;
        // Each paper gets a seed of its own: 0, 7919, 15838 and so on.
        DefaultRandomSource source(position * 7919);
        // `std::get` throws if no paper could be composed. The paper is moved out into its own
        // variable, so it outlives the temporary outcome.
        const auto paper =
            std::get<ComposedPaper>(ComposePaper({{group}, GroupOrder::InTurn, false}, source));
        std::array<int, 3> kinds{};
        for (const Problem& problem : paper.problems) {
            // The kind is used as an index, so the values of Kind must stay 0 to 2, in step with
            // the size of the array.
            ++kinds[std::size_t(kindOf(problem.shape))];
            shapesAsked.insert(ShapePattern(problem.shape).toStdString());
        }
        // Which kind gets the odd 6 may differ from paper to paper; sorting makes the comparison
        // indifferent to it.
        std::ranges::sort(kinds);
        // The extra parentheses keep the commas within the braces from being read as separate
        // macro arguments.
        QCOMPARE(kinds, (std::array<int, 3>{6, 7, 7}));
    }
    // Thirty papers give 600 problems, over which each of the preset's shapes must have turned up
    // at least once.
    QCOMPARE(shapesAsked.size(), preset->group.shapes.size());
}

void CatalogueTest::teacherFileAddsAndReplaces()
{
    const QString path = folder_.filePath(TeacherCatalogueName.toString());
    // The first preset has the term and name of a built-in one and must replace it; the second is
    // new and must be added. The “说明” key has to pass without a complaint.
    fixtures::WriteAll(path, R"({"说明": "我的预设", "预设": [
        {"年级": "一年级上", "名称": "20以内的进位加法", "题目": ["a+b"], "第一个数": [9, 9],
         "其余的数": [2, 9], "结果范围": [11, 18], "题数": 8, "标题": "9加几"},
        {"年级": "三年级上", "名称": "期中复习", "题目": ["a×b", "a÷b"], "题数": 30}]})");
    const std::vector<Preset> builtIn = BuiltInCatalogue();
    const CatalogueReading reading = CatalogueWith(path);
    QCOMPARE(reading.problems, QStringList());
    // Two presets in the file but only one more in the list, as the other took a built-in one's
    // place.
    QCOMPARE(reading.presets.size(), builtIn.size() + 1);

    // The position in the built-in list, because a replacement must stay where the original stood
    // instead of moving to the end.
    const auto replaced =
        std::ranges::find(builtIn, QStringLiteral("一年级上 · 20以内的进位加法"), &Preset::name) -
        builtIn.begin();
    const Preset& nine = reading.presets[std::size_t(replaced)];
    QCOMPARE(nine.name, builtIn[std::size_t(replaced)].name);
    QCOMPARE(nine.group.rules.firstOperand, (NumberRange{9, 9}));
    QCOMPARE(nine.group.problemCount, 8);
    // The title comes from the file's “标题”, while the name, checked above, remains that of the
    // preset replaced.
    QCOMPARE(nine.group.title, std::string("9加几"));

    const Preset& added = reading.presets.back();
    QCOMPARE(added.term, QStringLiteral("三年级上"));
    QCOMPARE(added.name, QStringLiteral("三年级上 · 期中复习"));
    // This preset gives no “标题”, so its title is its name without the term; giving no ranges, it
    // keeps the default rules.
    QCOMPARE(added.group.title, std::string("期中复习"));
    QCOMPARE(added.group.rules, GroupRules{});
    QCOMPARE(added.group.problemCount, 30);
}

void CatalogueTest::teacherFileFaultsAreSaid_data()
{
    QTest::addColumn<QByteArray>("file");
    // How many presets the file still contributes in spite of its fault: a bad preset is left out
    // alone, while the good ones beside it count.
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("{\"预设\": [\n{\"年级\": \"一年级上\",}\n]}") << 0
                              << QStringLiteral("不是有效的 JSON：第 2 行有错");
    QTest::newRow("presets not a list") << QByteArray(R"({"预设": {}})") << 0
                                        << QStringLiteral("“预设”不是一列预设，应当像 [{…}, {…}]");
    QTest::newRow("a key mistyped") << QByteArray(R"({"预设集": []})") << 0
                                    << QStringLiteral("不认识的键“预设集”（能用的有“预设”）");
    // The range 18 to 11 runs backwards, which drops the first preset only; the second is read,
    // hence 1.
    QTest::newRow("a wrong value, the next preset read")
        << QByteArray(R"({"预设": [
            {"年级": "一年级上", "名称": "坏的", "题目": ["a+b"], "题数": 5, "结果范围": [18, 11]},
            {"年级": "一年级上", "名称": "好的", "题目": ["a+b"], "题数": 5}]})")
        << 1
        << QStringLiteral("第 1 个预设“一年级上 · 坏的”没有读入：“结果范围”的第一个数大于第二个数");
    QTest::newRow("a term not offered")
        << QByteArray(
               R"({"预设": [{"年级": "五年级上", "名称": "小数", "题目": ["a+b"], "题数": 5}]})")
        << 0 << QStringLiteral("第 1 个预设没有读入：“年级”只能是“一年级上”到“四年级下”中的一个");
    // With no name to quote, the message can identify the preset only by its place in the list.
    QTest::newRow("no name") << QByteArray(R"({"预设": [{"年级": "一年级上", "题目": ["a+b"]}]})")
                             << 0 << QStringLiteral("第 1 个预设没有读入：没有“名称”");
    QTest::newRow("no problems")
        << QByteArray(R"({"预设": [{"年级": "一年级上", "名称": "空的", "题目": ["a+b"]}]})") << 0
        << QStringLiteral("第 1 个预设“一年级上 · 空的”没有读入：没有“题目”或“题数”，出不了题");
    // Within one file the first of two equal names wins and the second is reported, unlike a name
    // shared with a built-in preset, which replaces that one.
    QTest::newRow("a name twice")
        << QByteArray(R"({"预设": [{"年级": "二年级上", "名称": "同名", "题目": ["a+b"], "题数": 5},
                                   {"年级": "二年级上", "名称": "同名", "题目": ["a−b"], "题数": 5}]})")
        << 1 << QStringLiteral("第 2 个预设“二年级上 · 同名”没有读入：前面已有同名的预设");
    QTest::newRow("a preset not an object")
        << QByteArray(R"({"预设": ["一年级上"]})") << 0
        << QStringLiteral("第 1 个预设没有读入：不是用 { } 括起的一个预设");
}

void CatalogueTest::teacherFileFaultsAreSaid()
{
    QFETCH(QByteArray, file);
    QFETCH(int, added);
    QFETCH(QString, problem);
    const QString path = folder_.filePath(TeacherCatalogueName.toString());
    fixtures::WriteAll(path, file);
    const CatalogueReading reading = CatalogueWith(path);
    // The built-in presets must survive a faulty file, even one that is not JSON at all.
    QCOMPARE(reading.presets.size(), BuiltInCatalogue().size() + std::size_t(added));
    // Compares the whole list, so a second message for the same fault would fail too. The message
    // starts with the file's path in the system's notation and a full-width colon.
    QCOMPARE(reading.problems,
             QStringList{QDir::toNativeSeparators(path) + QStringLiteral("：") + problem});
}

// Runs the suite and returns what `qExec` returns: 0 when no test failed.
int RunCatalogueTests(int argc, char** argv)
{
    CatalogueTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "catalogue_test.moc"
