// Fuzzes a whole generation run: the operation, the check box and the three field texts come
// from the input, and every outcome is checked against rules computed here independently.
//
// Input: byte 0 the operation, byte 1 the check box (bit 0) and the problem options (bits 1-2
// carrying, 3-4 borrowing, 5-6 the division form, 7 no repeats), bytes 2-3 how many draws the
// stream has already given, then the three field texts separated by '\n'. Where byte 0 has its
// top bit set, the rest composes a paper instead (composed_paper_fuzz.h).
#include "generation/exercise_sheet.h"
#include "generation/problem_blank.h"
#include "generation/problem_spelling.h"
#include "generation/random_source.h"
#include "tests/fuzz/composed_paper_fuzz.h"
#include "tests/fuzz/oracle_require.h"
#include "tests/generation/reference_spelling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace mivora;

namespace {

// The same stream as the program's source, taken one draw at a time through the plain
// two-draws-per-attempt loop, never through the fast scan.
class PlainSource final : public RandomSource
{
public:
    // Only the single draw is forwarded. Because the real source is a member and not a base class,
    // nothing else it overrides can be reached through this class.
    std::uint32_t NextDraw() override { return inner_.NextDraw(); }

private:
    // Default-constructed like the source it is compared with, so the two streams match only while
    // both have given the same number of draws.
    DefaultRandomSource inner_;
};

// Declared ahead because AcceptsUnder builds on it and comes first.
bool Accepts(Operation operation, int limit, bool allowNegative, long a, long b);

// Column by column, as on paper, for the larger number and the smaller.
bool ColumnCarries(long a, long b, bool subtract)
{
    // A subtraction is worked with the larger number on top even where its result is negative: 3 -
    // 12 is judged as 12 - 3, which borrows because 2 < 3.
    long top = subtract ? std::max(a, b) : a;
    long bottom = subtract ? std::min(a, b) : b;
    // Runs until both numbers are used up, the shorter one reading as zeros in its missing
    // columns. For 0 and 0 no column is looked at and the answer is no.
    for (int carry = 0; top > 0 || bottom > 0; top /= 10, bottom /= 10) {
        // 47 + 38 stops at the units, since 7 + 8 reaches 10; 52 + 36 gives 8 in both columns and
        // falls through to false.
        carry =
            subtract ? (top % 10 - carry < bottom % 10) : (top % 10 + bottom % 10 + carry >= 10);
        if (carry)
            return true;
    }
    return false;
}

// The operation's basic rule comes first and the option narrows it. Only the option that belongs
// to the operation is looked at, so a borrow rule has no effect on an addition.
bool AcceptsUnder(const ProblemOptions& options, Operation operation, int limit, bool allowNegative,
                  long a, long b)
{
    // Has to stay ahead of the switch: it turns away a zero divisor, which the / and % under
    // Division rely on.
    if (!Accepts(operation, limit, allowNegative, a, b))
        return false;
    switch (operation) {
    case Operation::Addition:
        // Comparing with Always covers both remaining rules at once: 27 + 15 carries, so it passes
        // under Always and fails under the rule that is neither Any nor Always.
        return options.carry == CarryRule::Any ||
               ColumnCarries(a, b, false) == (options.carry == CarryRule::Always);
    case Operation::Subtraction:
        return options.borrow == BorrowRule::Any ||
               ColumnCarries(a, b, true) == (options.borrow == BorrowRule::Always);
    case Operation::Multiplication:
        return true;
    case Operation::Division:
        // A decimal quotient is not held to the result limit; the two whole-number forms below
        // are.
        if (options.division == DivisionForm::Decimal)
            return true;
        if (options.division == DivisionForm::Exact)
            return a / b <= limit && a % b == 0;
        // The remainder form needs a quotient of at least 1 and a remainder that is not zero: 17 ÷
        // 5 passes, while 3 ÷ 5 and 15 ÷ 5 do not.
        return a / b <= limit && a / b >= 1 && a % b != 0;
    }
    return false;
}

bool Accepts(Operation operation, int limit, bool allowNegative, long a, long b)
{
    switch (operation) {
    case Operation::Addition:
        return a + b <= limit;
    case Operation::Subtraction:
        // Without negatives a result of zero is turned away too, so 5 - 5 fails. The limit applies
        // either way.
        return a - b <= limit && (allowNegative || a - b > 0);
    case Operation::Multiplication:
        return a * b <= limit;
    case Operation::Division:
        // A zero dividend is refused as well as a zero divisor, and the limit plays no part.
        return a != 0 && b != 0;
    }
    return false;
}

// How many operand values a range gives: 0 to range - 1, and 0 alone for ranges 0 and 1.
long OperandValues(int range)
{
    return std::max(range, 1);
}

// How many of the possible pairs of operands pass: a closed form per first operand, checked
// against counting every pair where that is cheap.
long AcceptedPairs(Operation operation, int limit, int operandRange, bool allowNegative)
{
    const long range = OperandValues(operandRange);
    // The raw count can leave the range at both ends. With limit 10 and range 8, a = 0 gives 11
    // and is cut to 8, and with a larger range a = 12 gives -1, which becomes 0.
    const auto clamp = [range](long count) { return std::clamp(count, 0L, range); };
    long total = 0;
    for (long a = 0; a < range; ++a) {
        switch (operation) {
        case Operation::Addition:
            total += clamp(limit - a + 1);
            break;
        case Operation::Multiplication:
            // Zero times anything is within the limit, and taking it apart also avoids dividing by
            // zero. Otherwise b runs from 0 to limit / a: limit 20 and a = 6 allow 0 to 3, four
            // values.
            total += a == 0 ? range : clamp(limit / a + 1);
            break;
        case Operation::Subtraction: {
            const long low = std::max(0L, a - limit); // b >= a - limit
            // Stopping at a - 1 leaves out the zero result. With limit 5, range 10 and a = 8, b
            // runs from 3 to 7, five values; with a = 0 the high end is -1 and the count becomes
            // 0.
            const long high = allowNegative ? range - 1 : std::min(range - 1, a - 1);
            total += std::max(0L, high - low + 1);
            break;
        }
        case Operation::Division:
            total += a == 0 ? 0 : range - 1;
            break;
        }
    }
    // At most 1,600 pairs are counted here, so the closed form is tested against Accepts itself at
    // little cost.
    if (range <= 40) {
        long counted = 0;
        for (long a = 0; a < range; ++a)
            for (long b = 0; b < range; ++b)
                counted += Accepts(operation, limit, allowNegative, a, b);
        Require(counted == total, "closed-form pair count");
    }
    return total;
}

// What the window's fields would read as: a number, or why not.
enum class FieldState { Empty, NotANumber, Number };
FieldState StateOf(std::string_view text)
{
    // Asked first because all_of is true of an empty text, which would otherwise pass as a number.
    if (text.empty())
        return FieldState::Empty;
    // Three digits at most keeps every number within 999, so the later std::stoi calls cannot
    // overflow. Signs and spaces make a text NotANumber, while leading zeros are accepted.
    const bool digits = text.size() <= 3 && std::all_of(text.begin(), text.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    return digits ? FieldState::Number : FieldState::NotANumber;
}

void CheckRefusal(const ParameterRefusal& refusal, const std::array<std::string_view, 3>& texts)
{
    const bool anyEmpty = std::any_of(texts.begin(), texts.end(), [](std::string_view text) {
        return StateOf(text) == FieldState::Empty;
    });
    // A refusal gives one reason, and an empty field outranks a malformed one. For "", "abc", ""
    // the reason is Empty and only the first and third fields are listed.
    const FieldState offending = anyEmpty ? FieldState::Empty : FieldState::NotANumber;
    Require(refusal.reason ==
                (anyEmpty ? ParameterRefusal::Reason::Empty : ParameterRefusal::Reason::NotANumber),
            "refusal reason");
    std::vector<ParameterField> expected;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Fields are gathered in the order of the texts, and the comparison below depends on that
        // order as well as on the members.
        if (StateOf(texts[i]) == offending)
            expected.push_back(static_cast<ParameterField>(i));
    }
    Require(refusal.fields == expected, "refused fields");
}

// Reads a decimal number at the front of `text` and moves past it.
std::optional<long> TakeNumber(std::string_view& text)
{
    long value = 0;
    // from_chars takes a leading minus but skips neither spaces nor a plus, so stray padding in a
    // sheet fails the check. On failure `text` stays where it was.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{})
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool Take(std::string_view& text, std::string_view piece)
{
    // substr stops at the end of the text, so a text shorter than the piece compares unequal.
    // Nothing is consumed on a mismatch.
    if (text.substr(0, piece.size()) != piece)
        return false;
    text.remove_prefix(piece.size());
    return true;
}

void CheckAnswer(Operation operation, long a, long b, std::string_view answer,
                 const ProblemOptions& options)
{
    // The divisions here and below need b other than 0, which CheckSheet has established through
    // AcceptsUnder before it calls this. 17 ÷ 5 must read 3……2, and 15 ÷ 5 just 3.
    if (operation == Operation::Division && options.division != DivisionForm::Decimal) {
        std::string whole = std::to_string(a / b);
        if (a % b != 0)
            whole += "……" + std::to_string(a % b);
        Require(answer == whole, "whole quotient and remainder");
        return;
    }
    if (operation != Operation::Division) {
        long value = 0;
        const auto [end, error] =
            std::from_chars(answer.data(), answer.data() + answer.size(), value);
        // The number must reach the end of the answer, so anything written after it fails.
        Require(error == std::errc{} && end == answer.data() + answer.size(), "whole answer");
        const long expected = operation == Operation::Addition      ? a + b
                              : operation == Operation::Subtraction ? a - b
                                                                    : a * b;
        Require(value == expected, "answer value");
        return;
    }
    Require(answer.find_first_not_of("0123456789.") == std::string_view::npos, "plain decimal");
    // A final zero is wrong only behind a decimal point: 20 is accepted, 2.50 is not. back() needs
    // a non-empty answer, which CheckSheet requires first.
    Require(answer.back() != '0' || answer.find('.') == std::string_view::npos, "trailing zero");
    const double quotient = static_cast<double>(a) / static_cast<double>(b);
    const double written = std::strtod(std::string(answer).c_str(), nullptr);
    // The tolerance is relative, so small quotients are held to as many significant digits as
    // large ones.
    Require(std::fabs(written - quotient) <= 1e-14 * quotient, "quotient digits");
}

// Whether `a` `operation` `b` has `answer`, of the answer's own kind.
bool Gives(Operation operation, long a, long b, const AnswerValue& answer)
{
    if (const auto* whole = std::get_if<WholeAnswer>(&answer)) {
        // Division has no whole answer of this kind, so it gets a value below anything operands
        // from 0 to 999 can produce and does not match.
        const long result = operation == Operation::Addition         ? a + b
                            : operation == Operation::Subtraction    ? a - b
                            : operation == Operation::Multiplication ? a * b
                                                                     : -1000000;
        return result == whole->value;
    }
    // b is tested before dividing because the search in CheckBlanks also tries 0 as a divisor.
    if (const auto* quotient = std::get_if<QuotientAnswer>(&answer))
        return operation == Operation::Division && b != 0 && a / b == quotient->quotient &&
               a % b == quotient->remainder;
    return false; // a decimal quotient leaves no operand to find
}

// A 填空 leaves out an operand only where exactly one number from 0 to 999 fits its place.
void CheckBlanks(const ExerciseSheet& sheet)
{
    constexpr std::size_t Checked = 20; // the search is 1,000 candidates a problem
    constexpr long Candidates = 1000;
    for (std::size_t i = 0; i < std::min(Checked, sheet.problems.size()); ++i) {
        const Problem& problem = sheet.problems[i];
        const BlankSlot place = ChosenBlank(problem, problem.number);
        if (place == BlankSlot::Result)
            continue;
        const int a = problem.operands[0];
        const int b = problem.operands[1];
        // Every candidate is tried instead of solving for the operand, which also exposes
        // ambiguity: 3 + ? = 8 fits only 5, but 0 × ? = 0 would fit all 1,000.
        long fitting = 0;
        for (long x = 0; x < Candidates; ++x) {
            fitting += place == BlankSlot::FirstOperand
                           ? Gives(sheet.request.operation, x, b, problem.answer)
                           : Gives(sheet.request.operation, a, x, problem.answer);
        }
        Require(fitting == 1, "the number a 填空 leaves out is the only one that fits");
    }
}

void CheckSheet(const ExerciseSheet& sheet, Operation operation, const GenerationParameters& p,
                bool allowNegative, const ProblemOptions& options)
{
    std::vector<std::pair<long, long>> seen;
    const std::string problemText = ProblemText(sheet.problems);
    const std::string answerText = AnswerText(sheet.problems);
    // Both texts are read in step by views that shrink from the front, so the strings above must
    // outlive them.
    std::string_view problems = problemText;
    std::string_view answers = answerText;
    for (long n = 1; n <= p.problemCount; ++n) {
        // An absent number compares unequal to n, so a missing entry fails here as a wrong number
        // does.
        Require(TakeNumber(problems) == n && Take(problems, "："), "problem number");
        const auto a = TakeNumber(problems);
        Require(a && Take(problems, Sign(operation)), "left operand and sign");
        const auto b = TakeNumber(problems);
        Require(b && Take(problems, "=     "), "right operand and ending");
        const long values = OperandValues(p.operandRange);
        // Checked apart from the operation's rule, because AcceptsUnder knows nothing of the
        // operand range.
        Require(*a >= 0 && *a < values && *b >= 0 && *b < values, "operand range");
        Require(AcceptsUnder(options, operation, p.resultLimit, allowNegative, *a, *b),
                "operation's rule and the options");
        seen.emplace_back(*a, *b);

        Require(TakeNumber(answers) == n && Take(answers, "：("), "answer number");
        const auto close = answers.find(")    ");
        Require(close != std::string_view::npos && close > 0, "answer ending");
        CheckAnswer(operation, *a, *b, answers.substr(0, close), options);
        // Five characters are the closing bracket and the four spaces after it.
        answers.remove_prefix(close + 5);
        // The break follows every fifth entry, the last included: ten problems have two breaks,
        // seven have one.
        if (n % 5 == 0)
            Require(Take(problems, "\r\n\r\n") && Take(answers, "\r\n\r\n"), "row break");
    }
    Require(problems.empty() && answers.empty(), "nothing after the last entry");
    if (options.noRepeats && options.concern(operation)) {
        // Sorting brings equal pairs together. Pairs keep their order, so 3 + 5 and 5 + 3 count as
        // different problems.
        std::sort(seen.begin(), seen.end());
        Require(std::adjacent_find(seen.begin(), seen.end()) == seen.end(), "no repeats");
    }

    // The problems as data spell the same sheet.
    Require(sheet.problems.size() == static_cast<std::size_t>(p.problemCount), "problem data");
    Require(sheet.request.operation == operation, "the sheet's operation");
    Require(test::SpellSheet(sheet) ==
                std::pair(ProblemText(sheet.problems), AnswerText(sheet.problems)),
            "problem data spells the texts");
    Require(PanelText(sheet.problems) ==
                ProblemText(sheet.problems) + "\r\n" + AnswerText(sheet.problems),
            "panel text");
    CheckBlanks(sheet);
}

constexpr double MaxAttempts = 200000; // bounds the work of one input

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint8_t ComposedPaperInput = 0x80;
    if (size > 0 && (data[0] & ComposedPaperInput) != 0) {
        FuzzComposedPaper(data + 1, size - 1);
        return 0;
    }
    // Exactly four bytes still go on, with three empty fields, which exercises the refusal.
    if (size < 4)
        return 0;
    const auto operation = static_cast<Operation>(data[0] % 4);
    const bool allowNegative = (data[1] & 1) != 0;
    // Each two-bit value runs from 0 to 3 and % 3 folds 3 back to 0. For 0x1A the carry bits give
    // 1, the borrow bits give 3 and so 0, and the division bits give 0.
    const ProblemOptions options{static_cast<CarryRule>((data[1] >> 1 & 3) % 3),
                                 static_cast<BorrowRule>((data[1] >> 3 & 3) % 3),
                                 static_cast<DivisionForm>((data[1] >> 5 & 3) % 3),
                                 (data[1] & 0x80) != 0};
    const bool optioned = options.concern(operation);
    const unsigned alreadyDrawn = data[2] | (data[3] << 8);
    std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    std::array<std::string, 3> fields;
    for (std::string& field : fields) {
        // Without a separator the field takes all that is left and the later ones stay empty:
        // "10\n20" gives 10, 20 and an empty text. Whatever follows a third separator is dropped.
        const auto end = rest.find('\n');
        field = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    // Fewer problems where each takes long to find, so that one input stays quick (under
    // options each problem is one draw or a few).
    if (!optioned && StateOf(fields[0]) == FieldState::Number &&
        StateOf(fields[1]) == FieldState::Number && StateOf(fields[2]) == FieldState::Number) {
        const int limit = std::stoi(fields[0]);
        const int range = std::stoi(fields[1]);
        const long accepted = AcceptedPairs(operation, limit, range, allowNegative);
        const double pairs = double(OperandValues(range)) * double(OperandValues(range));
        // The expected number of attempts for one accepted pair. An addition with limit 0 and
        // range 100 accepts only 0 + 0 out of 10,000 pairs, so 200,000 attempts allow 20 problems.
        // With no accepted pair, 1 stands in to avoid dividing by zero.
        const double perProblem = accepted > 0 ? pairs / double(accepted) : 1;
        const int affordable = static_cast<int>(std::max(1.0, MaxAttempts / perProblem));
        if (std::stoi(fields[2]) > affordable)
            fields[2] = std::to_string(affordable);
    }
    // The views are taken only after the count may have been rewritten, since assigning to the
    // string could leave an earlier view stale.
    const std::array<std::string_view, 3> texts{fields[0], fields[1], fields[2]};
    const ParameterTexts parameterTexts{texts[0], texts[1], texts[2]};

    DefaultRandomSource fast;
    PlainSource plain;
    // Both sources advance equally, or the comparison at the end would be of different streams.
    for (unsigned i = 0; i < alreadyDrawn; ++i) {
        fast.NextDraw();
        plain.NextDraw();
    }
    const RunOutcome outcome =
        GenerateFromFields(operation, parameterTexts, allowNegative, fast, options);

    if (const auto* refusal = std::get_if<ParameterRefusal>(&outcome)) {
        CheckRefusal(*refusal, texts);
        return 0;
    }
    const GenerationParameters parameters{std::stoi(fields[0]), std::stoi(fields[1]),
                                          std::stoi(fields[2])};
    const long accepted =
        AcceptedPairs(operation, parameters.resultLimit, parameters.operandRange, allowNegative);
    // Where the parameters alone allow no pair, the outcome is judged further down as
    // NoAcceptablePair and not as a shortage under the options.
    if (optioned && accepted > 0) {
        long available = 0;
        for (long a = 0; a < OperandValues(parameters.operandRange); ++a)
            for (long b = 0; b < OperandValues(parameters.operandRange); ++b)
                available +=
                    AcceptsUnder(options, operation, parameters.resultLimit, allowNegative, a, b);
        // With repeats allowed one acceptable pair is enough for any count. With three pairs and
        // four problems asked for, only noRepeats makes it too few; asking for none is never
        // refused.
        const bool tooFew =
            parameters.problemCount > 0 &&
            (available == 0 || (options.noRepeats && available < parameters.problemCount));
        // Compared for equality, so a missing refusal fails just as an unwarranted one does.
        Require(std::holds_alternative<TooFewProblems>(outcome) == tooFew, "refused under options");
        if (tooFew) {
            Require(std::get<TooFewProblems>(outcome).available == std::size_t(available),
                    "the count of acceptable problems");
            return 0;
        }
    }
    Require(!std::holds_alternative<TooFewProblems>(outcome),
            "refused for the options where the parameters allow nothing, or without options");
    if (std::holds_alternative<NoAcceptablePair>(outcome)) {
        Require(parameters.problemCount > 0 && accepted == 0, "no acceptable pair");
        return 0;
    }
    // The converse of the check above: a sheet may come without any acceptable pair only if it was
    // asked for no problems.
    Require(parameters.problemCount == 0 || accepted > 0, "a sheet where no pair passes");
    const auto& sheet = std::get<ExerciseSheet>(outcome);
    CheckSheet(sheet, operation, parameters, allowNegative, options);

    // The same request runs again on the untouched second stream; std::get throws if this run does
    // not end in a sheet as the first did.
    const auto plainSheet = std::get<ExerciseSheet>(
        GenerateFromFields(operation, parameterTexts, allowNegative, plain, options));
    Require(ProblemText(plainSheet.problems) == ProblemText(sheet.problems) &&
                AnswerText(plainSheet.problems) == AnswerText(sheet.problems),
            "fast scan and plain loop agree");
    // Equal texts do not show that both runs used equally many draws, so one more draw from each
    // is compared.
    Require(fast.NextDraw() == plain.NextDraw(), "both streams at the same place");
    return 0;
}
