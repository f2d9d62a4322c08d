/*
 * Runs the sheet generator from field texts to finished text and checks the entries, row breaks
 * and refusals. RunWith passes the fields and a random source to GenerateFromFields, and SheetOf
 * takes the sheet out of the outcome. Scripted sources fix the operands or show that nothing was
 * drawn, while default sources give longer sheets that are checked by rebuilding their text. The
 * source keeps its position between runs, so the order of runs on one source decides what each
 * sheet holds.
 */
#include "generation/exercise_sheet.h"
#include "generation/problem_spelling.h"
#include "tests/fixtures/fixture_sheets.h"
#include "tests/generation/reference_spelling.h"
#include "tests/generation/scripted_random_source.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>

namespace mivora {
namespace {

// The texts are, in order, the result limit, the operand range and the number of problems.
RunOutcome RunWith(Operation operation, const ParameterTexts& texts, RandomSource& source,
                   bool allowNegative = false)
{
    return GenerateFromFields(operation, texts, allowNegative, source);
}

// Records a failure if the run was refused, then returns an empty sheet so that the caller can go
// on without a null pointer.
ExerciseSheet SheetOf(const RunOutcome& outcome)
{
    const auto* sheet = std::get_if<ExerciseSheet>(&outcome);
    EXPECT_NE(sheet, nullptr);
    return sheet ? *sheet : ExerciseSheet{};
}

struct EntryCase
{
    const char* name;
    Operation operation;
    bool allowNegative;
    // The numbers the source hands out, one for each operand, as fractions of the operand range.
    std::vector<double> draws;
    const char* js;
    const char* jg;
};

class OneProblemSheet : public testing::TestWithParam<EntryCase>
{
};

TEST_P(OneProblemSheet, WritesTheEntriesExactly)
{
    const auto& row = GetParam();
    test::ScriptedRandomSource source(row.draws);
    // With an operand range of 8, a draw of k/8 comes out as the operand k: 3/8 and 5/8 give 3+5.
    const auto sheet =
        SheetOf(RunWith(row.operation, {"100", "8", "1"}, source, row.allowNegative));
    EXPECT_EQ(ProblemText(sheet.problems), row.js);
    EXPECT_EQ(AnswerText(sheet.problems), row.jg);
    EXPECT_EQ(PanelText(sheet.problems), std::string(row.js) + "\r\n" + row.jg);
}

INSTANTIATE_TEST_SUITE_P(Table, OneProblemSheet,
                         testing::Values(EntryCase{"Addition",
                                                   Operation::Addition,
                                                   false,
                                                   {3.0 / 8, 5.0 / 8},
                                                   "1：3+5=     ",
                                                   "1：(8)    "},
                                         EntryCase{"NegativeDifference",
                                                   Operation::Subtraction,
                                                   true,
                                                   {1.0 / 8, 5.0 / 8},
                                                   "1：1-5=     ",
                                                   "1：(-4)    "},
                                         EntryCase{"MultiplicationAsterisk",
                                                   Operation::Multiplication,
                                                   false,
                                                   {7.0 / 8, 6.0 / 8},
                                                   "1：7*6=     ",
                                                   "1：(42)    "},
                                         EntryCase{"DivisionQuotient",
                                                   Operation::Division,
                                                   false,
                                                   {7.0 / 8, 2.0 / 8},
                                                   "1：7÷2=     ",
                                                   "1：(3.5)    "}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rebuilds an addition sheet from the operands it contains, so that every number, separator
// and row break is checked, and checks each sum against the limit.
void ExpectWellFormedAdditionSheet(const ExerciseSheet& sheet, int count, int limit)
{
    // Matches one entry with its five trailing spaces. Static, so the expression is compiled once
    // and not for every sheet.
    static const std::regex entry("(\\d+)：(\\d+)\\+(\\d+)=     ");
    std::string js;
    std::string jg;
    int n = 0;
    const std::string problems = ProblemText(sheet.problems);
    for (auto it = std::sregex_iterator(problems.begin(), problems.end(), entry);
         it != std::sregex_iterator(); ++it) {
        // Counts the entries itself instead of trusting the printed number, so a wrong or skipped
        // number differs from the rebuilt text.
        ++n;
        const int a = std::stoi((*it)[2]);
        const int b = std::stoi((*it)[3]);
        EXPECT_LE(a + b, limit);
        js += std::to_string(n) + "：" + std::to_string(a) + "+" + std::to_string(b) + "=     ";
        jg += std::to_string(n) + "：(" + std::to_string(a + b) + ")    ";
        // The break comes after each fifth entry, even when it is the last one: a sheet of 5 ends
        // with a break, a sheet of 7 has one after the fifth only.
        if (n % 5 == 0) {
            js += "\r\n\r\n";
            jg += "\r\n\r\n";
        }
    }
    EXPECT_EQ(n, count);
    // The search passes over text that is not an entry. Comparing the whole text catches anything
    // stray between or after the entries.
    EXPECT_EQ(ProblemText(sheet.problems), js);
    EXPECT_EQ(AnswerText(sheet.problems), jg);
}

TEST(Run, DefaultSheetHasAHundredAdditionsWithinTheLimit)
{
    DefaultRandomSource source;
    ExpectWellFormedAdditionSheet(
        SheetOf(RunWith(Operation::Addition, {"100", "100", "100"}, source)), 100, 100);
}

TEST(Run, RowBreaksFollowEveryFifthProblem)
{
    // Covers no problems, a single one, one short of a row, a full row, a row and a part, and a
    // large sheet whose last row is not full.
    for (const int count : {0, 1, 4, 5, 7, 999}) {
        SCOPED_TRACE(count);
        DefaultRandomSource source;
        const std::string text = std::to_string(count);
        const auto sheet = SheetOf(RunWith(Operation::Addition, {"20", "10", text}, source));
        ExpectWellFormedAdditionSheet(sheet, count, 20);
        const bool fullLastRow = count > 0 && count % 5 == 0;
        EXPECT_EQ(ProblemText(sheet.problems).ends_with("\r\n\r\n"), fullLastRow);
        EXPECT_EQ(AnswerText(sheet.problems).ends_with("\r\n\r\n"), fullLastRow);
    }
}

TEST(Run, EmptySheetShowsOnlyTheJoint)
{
    DefaultRandomSource source;
    // The same fields with a problem count above 0 would leave only 0÷0. Asking for none, the run
    // still gives a sheet.
    const auto sheet = SheetOf(RunWith(Operation::Division, {"0", "0", "0"}, source));
    EXPECT_EQ(ProblemText(sheet.problems), "");
    EXPECT_EQ(AnswerText(sheet.problems), "");
    EXPECT_EQ(PanelText(sheet.problems), "\r\n");
}

TEST(Run, SameClicksAfterAFreshStartGiveTheSameSheets)
{
    DefaultRandomSource first;
    DefaultRandomSource second;
    const ParameterTexts texts{"50", "30", "20"};
    const auto firstSheet = SheetOf(RunWith(Operation::Subtraction, texts, first, true));
    EXPECT_EQ(ProblemText(firstSheet.problems),
              ProblemText(SheetOf(RunWith(Operation::Subtraction, texts, second, true)).problems));

    // A third run with the same fields on the first source, which has already moved past the first
    // sheet.
    const auto nextSheet = SheetOf(RunWith(Operation::Subtraction, texts, first, true));
    EXPECT_NE(ProblemText(nextSheet.problems), ProblemText(firstSheet.problems))
        << "the stream goes on from one run to the next";
}

TEST(Run, FastScanAndPlainLoopGiveTheSameSheet)
{
    // The hardest sheet in miniature: only 0 + 0 passes, about one attempt in a million.
    const ParameterTexts texts{"0", "999", "3"};
    // Both sources start from the beginning of the same stream, and the runs differ only in the
    // type of source that serves them.
    DefaultRandomSource fast;
    test::PlainRandomSource plain;
    const auto fastSheet = SheetOf(RunWith(Operation::Addition, texts, fast));
    EXPECT_EQ(ProblemText(fastSheet.problems),
              ProblemText(SheetOf(RunWith(Operation::Addition, texts, plain)).problems));
    EXPECT_EQ(AnswerText(fastSheet.problems), "1：(0)    2：(0)    3：(0)    ");
}

TEST(Run, RefusesBlankOrMalformedFieldsWithoutDrawing)
{
    // An empty script: a run refused in time takes nothing from it, which the count at the end
    // confirms for both runs.
    test::ScriptedRandomSource noDraws({});
    const auto blank = RunWith(Operation::Addition, {"", "100", ""}, noDraws);
    const auto* refusal = std::get_if<ParameterRefusal>(&blank);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->reason, ParameterRefusal::Reason::Empty);
    // Both blank fields are reported together, not just the first one found.
    EXPECT_EQ(refusal->fields.size(), 2u);

    const auto malformed = RunWith(Operation::Addition, {"1.5", "100", "1"}, noDraws);
    ASSERT_TRUE(std::holds_alternative<ParameterRefusal>(malformed));
    EXPECT_EQ(noDraws.taken(), 0u);
}

TEST(Run, RefusesParametersThatCanNeverYieldAProblem)
{
    struct Case
    {
        Operation operation;
        bool allowNegative;
        ParameterTexts texts;
    };
    // A range of 1 leaves 0 as the only operand, so subtraction has only 0−0, which is not
    // accepted without negatives, and division has only 0÷0. A limit of 0 leaves differences of 0,
    // refused in the same way.
    for (const auto& [operation, allowNegative, texts] :
         {Case{Operation::Subtraction, false, {"100", "1", "5"}},
          Case{Operation::Subtraction, false, {"0", "100", "5"}},
          Case{Operation::Division, false, {"100", "0", "5"}},
          Case{Operation::Division, true, {"100", "1", "1"}}}) {
        test::ScriptedRandomSource noDraws({});
        EXPECT_TRUE(std::holds_alternative<NoAcceptablePair>(
            RunWith(operation, texts, noDraws, allowNegative)));
        EXPECT_EQ(noDraws.taken(), 0u);
    }

    test::ScriptedRandomSource noDraws({});
    const auto noProblems = RunWith(Operation::Division, {"100", "1", "0"}, noDraws);
    EXPECT_TRUE(std::holds_alternative<ExerciseSheet>(noProblems))
        << "a sheet of no problems needs no acceptable pair";
}

// Print and PDF lay the sheet out from its problems as data; they must say what the texts say.
TEST(Run, ProblemsAsDataSpellTheSameTexts)
{
    DefaultRandomSource source;
    for (const Operation operation : {Operation::Addition, Operation::Subtraction,
                                      Operation::Multiplication, Operation::Division}) {
        // All four operations draw from one source in turn, with negative results allowed for
        // each.
        const auto sheet = SheetOf(RunWith(operation, {"50", "30", "12"}, source, true));
        ASSERT_EQ(sheet.problems.size(), 12u);
        EXPECT_EQ(sheet.request.operation, operation);
        EXPECT_EQ(sheet.request.parameters.problemCount, 12);
        // Spells the sheet from its data by a separate reference, so the program's texts are not
        // compared with themselves.
        const auto [js, jg] = test::SpellSheet(sheet);
        EXPECT_EQ(ProblemText(sheet.problems), js);
        EXPECT_EQ(AnswerText(sheet.problems), jg);
    }
}

} // namespace
// The texts stay byte for byte what they were when the sheet was first held as data.
TEST(KeptSheets, SpellTheirPanelTextAsBefore)
{
    for (const auto& kept : fixtures::FixtureSheets) {
        // Each kept sheet starts from a new source, so it does not depend on the sheets before it
        // in the list.
        DefaultRandomSource source;
        // Moves the stream on by whole runs before the kept sheet is made. These fields must stay
        // as they are, because they decide how far the stream advances.
        for (int run = 0; run < kept.warmUp; ++run)
            mivora::GenerateFromFields(Operation::Multiplication, {"50", "20", "37"}, false,
                                       source);
        const auto sheet = SheetOf(mivora::GenerateFromFields(
            kept.operation, {kept.resultLimit, kept.operandRange, kept.problemCount},
            kept.allowNegative, source));
        // Binary mode keeps the carriage returns, which the comparison byte for byte needs on
        // platforms that translate line ends.
        std::ifstream file(std::string(MIVORA_FIXTURES "/") + kept.name + "/panel.txt",
                           std::ios::binary);
        ASSERT_TRUE(file) << kept.name;
        const std::string panel{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(PanelText(sheet.problems), panel) << kept.name;
    }
}

} // namespace mivora
