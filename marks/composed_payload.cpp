/*
 * Turns a composed paper's request into a run of numbers and texts and back. The writing functions
 * and the reading ones mirror each other field by field: paper, then groups, then each group's
 * shapes, ranges, flags and choices, so a change to one side needs the same change in the other.
 * No field carries a name or a tag, which makes the order of calls the format itself. The edition
 * decides which flags a group may hold and whether share fields follow, and it travels in the
 * format byte, not among the fields. A refusal is left in the reader, whose fault the loops test
 * before they read on.
 */
#include "marks/composed_payload.h"

#include "composition/paper_json.h"
#include "generation/limits.h"

#include <algorithm>

namespace mivora {
namespace {

// A shape of two or three numbers is one number: its first operation, then its second (0 for
// none, else 1 + the operation), then the place of the step worked first, each a digit of its
// own base.
constexpr std::uint64_t OperationCount = Operations.size();
constexpr std::uint64_t SecondCount = OperationCount + 1;
// The 2 is for the place of the step worked first, left or right. Were there 4 operations,
// SecondCount would be 5 and these codes 0 to 39, with the four-number codes starting at 40.
constexpr std::uint64_t ShapeCodes = OperationCount * SecondCount * 2;
static_assert(ShapeCodes <= PayloadWriter::MoreFollows,
              "a shape of two or three numbers takes one byte");
// A four-number shape: its three signs, and the order its steps are worked in, one of the six
// of three turns, after every code of fewer numbers.
constexpr std::uint64_t FourNumberCodes =
    OperationCount * OperationCount * OperationCount * std::uint64_t{TurnOrders};
// One past the largest code, hence the - 1 where ReadShape sets its limit.
constexpr std::uint64_t EveryShapeCode = ShapeCodes + FourNumberCodes;

// The rules' yes-or-no choices, one bit each.
constexpr unsigned NegativeFlag = 1;
constexpr unsigned WholeTensFlag = 2;
constexpr unsigned DistinctFlag = 4;
constexpr unsigned TrivialFactorsFlag = 8;
// The four flags above together, 1 + 2 + 4 + 8: the limit ReadGroup sets for a first-edition
// group.
constexpr int EveryFirstEditionFlag = 15;
// Papers in shares only. A group whose numbers are all whole tens keeps the one flag it always
// had; one where only a, or only b and c, are takes a flag of its own.
constexpr unsigned WithinTablesFlag = 16;
constexpr unsigned FirstWholeTensFlag = 32;
constexpr unsigned OtherWholeTensFlag = 64;
constexpr unsigned KindSharesFlag = 128; // the group's, written among its rules'
constexpr unsigned EitherOrderFlag = 256;
constexpr unsigned TimesWithoutCarryFlag = 512;
constexpr unsigned TensAndOnesFlag = 1024;
constexpr unsigned FirstWholeHundredsFlag = 2048;
constexpr unsigned OtherWholeHundredsFlag = 4096;
constexpr unsigned OneDigitInTheHeadFlag = 8192;
// The fourteen rule flags together, 2 × 8192 - 1. A new flag takes the next power of two and must
// raise this limit too, or ReadGroup's limit shuts it out.
constexpr int EveryRuleFlag = 16383;
// The paper's.
constexpr unsigned ShuffledFlag = 1;
constexpr unsigned NoRepeatsFlag = 2;
constexpr int EveryPaperFlag = 3;

// With 4 operations, first operation 2, then operation 1, the right step worked first: second is 1
// + 1 = 2 and the code 2 + 4 × (2 + 5 × 1) = 30. ReadShape takes it apart as 30 % 4 = 2, 7 % 5 = 2
// and 7 / 5 = 1.
std::uint64_t ShapeCode(const ProblemShape& shape)
{
    if (shape.steps == MostSteps) {
        // The signs are digits in base OperationCount, the first the most significant, with the
        // turn order below them. With 4 operations, signs 1, 0, 2 give 18, and turn order 3 then
        // gives 40 + 18 × 6 + 3 = 151.
        std::uint64_t signs = 0;
        for (const Operation operation : shape.operations)
            signs = signs * OperationCount + static_cast<std::uint64_t>(operation);
        return ShapeCodes + signs * TurnOrders +
               static_cast<std::uint64_t>(TurnOrderOf(shape.turns));
    }
    const std::uint64_t second =
        shape.steps > 1 ? 1 + static_cast<std::uint64_t>(OperationAt(shape, 1)) : 0;
    const auto firstPlace = static_cast<std::uint64_t>(PlaceWorkedIn(shape, 0));
    return static_cast<std::uint64_t>(OperationAt(shape, 0)) +
           OperationCount * (second + SecondCount * firstPlace);
}

ProblemShape ReadShape(PayloadReader& reader)
{
    auto code = static_cast<std::uint64_t>(reader.upTo(static_cast<int>(EveryShapeCode) - 1));
    if (code >= ShapeCodes) {
        code -= ShapeCodes;
        const std::array<int, MostSteps> turns = TurnsInOrder(static_cast<int>(code % TurnOrders));
        std::array<Operation, MostSteps> signs{};
        // The last sign is the lowest digit, so the places are filled from the right: 18 gives 2,
        // then 0, then 1. The unsigned place wraps below 0 only in the test that ends the loop.
        for (std::uint64_t rest = code / TurnOrders, place = MostSteps; place-- > 0;
             rest /= OperationCount)
            signs[place] = static_cast<Operation>(rest % OperationCount);
        const ProblemShape shape = ShapeOf(signs, turns);
        // Two steps that do not wait for each other are written worked left first.
        if (shape.turns != turns)
            reader.fail(IdentityRefusal::Malformed);
        return shape;
    }
    const auto first = static_cast<Operation>(code % OperationCount);
    const std::uint64_t second = code / OperationCount % SecondCount;
    const auto order = static_cast<StepOrder>(code / OperationCount / SecondCount);
    if (second > 0)
        return ThreeNumbers(first, static_cast<Operation>(second - 1), order);
    // Without a second operation the order has no meaning, so only one value of it is taken;
    // otherwise two codes would stand for the same shape.
    if (order != StepOrder::LeftFirst)
        reader.fail(IdentityRefusal::Malformed); // two numbers are worked in one order only
    return TwoNumbers(first);
}

// Both ends must lie from 0 to LargestNumber for ReadRange to take them back.
void WriteRange(const NumberRange& range, PayloadWriter& writer)
{
    writer.number(static_cast<std::uint64_t>(range.low));
    writer.number(static_cast<std::uint64_t>(range.high));
}

NumberRange ReadRange(PayloadReader& reader)
{
    NumberRange range;
    range.low = reader.upTo(LargestNumber);
    range.high = reader.upTo(LargestNumber);
    // Equal ends pass: they are a range of one number.
    if (range.low > range.high)
        reader.fail(IdentityRefusal::Malformed);
    return range;
}

void WriteGroup(const ProblemGroup& group, PaperEdition edition, PayloadWriter& writer)
{
    writer.number(group.shapes.size());
    for (const ProblemShape& shape : group.shapes)
        writer.number(ShapeCode(shape));
    const GroupRules& rules = group.rules;
    for (const NumberRange& range : {rules.firstOperand, rules.otherOperands, rules.result})
        WriteRange(range, writer);
    // Whole tens in both places set the older flag alone, 2; only the first sets 32, only the
    // others 64. Whole hundreds have no joint flag, so both together are 2048 + 4096 = 6144.
    const bool everyWholeTens = rules.firstWholeTens && rules.otherWholeTens;
    writer.number((rules.allowNegative ? NegativeFlag : 0u) |
                  (everyWholeTens ? WholeTensFlag : 0u) |
                  (rules.firstWholeTens && !everyWholeTens ? FirstWholeTensFlag : 0u) |
                  (rules.otherWholeTens && !everyWholeTens ? OtherWholeTensFlag : 0u) |
                  (rules.distinctOperands ? DistinctFlag : 0u) |
                  (rules.noTrivialFactors ? TrivialFactorsFlag : 0u) |
                  (rules.withinTables ? WithinTablesFlag : 0u) |
                  (group.kindsInEqualShares ? KindSharesFlag : 0u) |
                  (rules.eitherOrder ? EitherOrderFlag : 0u) |
                  (rules.timesWithoutCarry ? TimesWithoutCarryFlag : 0u) |
                  (rules.tensAndOnes ? TensAndOnesFlag : 0u) |
                  (rules.firstWholeHundreds ? FirstWholeHundredsFlag : 0u) |
                  (rules.otherWholeHundreds ? OtherWholeHundredsFlag : 0u) |
                  (rules.oneDigitInTheHead ? OneDigitInTheHeadFlag : 0u));
    // The choices go out as their enum values, so reordering an enum changes what codes already
    // written mean. ReadGroup limits each by the size of its table of names, which must keep pace
    // with the enum.
    writer.number(static_cast<std::uint64_t>(rules.carry));
    writer.number(static_cast<std::uint64_t>(rules.borrow));
    writer.number(static_cast<std::uint64_t>(rules.division));
    writer.number(static_cast<std::uint64_t>(group.problemCount));
    writer.number(static_cast<std::uint64_t>(group.answerPlace));
    writer.text(QByteArray::fromStdString(group.title));
    // A first-edition group ends at its title. Fields added later belong below this return, so
    // that its bytes stay as they were.
    if (edition == PaperEdition::First)
        return;
    writer.number(static_cast<std::uint64_t>(rules.decimalPlaces));
    writer.number(group.weights.size());
    for (const int weight : group.weights)
        writer.number(static_cast<std::uint64_t>(weight));
}

// A group's decimal places and shape weights, where the paper is drawn in shares.
void ReadShareFields(ProblemGroup& group, PayloadReader& reader)
{
    group.rules.decimalPlaces = reader.upTo(MostDecimalPlaces);
    // The count is either 0, for a group without weights, or one for each shape. With three
    // shapes, 4 is over the limit here, and 1 or 2 is refused below, as is a weight of 0.
    const int weights = reader.upTo(static_cast<int>(group.shapes.size()));
    for (int index = 0; index < weights && !reader.fault(); ++index)
        group.weights.push_back(reader.upTo(MostShapeWeight));
    // upTo sets only the upper limit, so the lower one is tested here.
    if (group.rules.decimalPlaces < FewestDecimalPlaces ||
        (weights > 0 && static_cast<std::size_t>(weights) != group.shapes.size()) ||
        std::ranges::count(group.weights, 0) > 0)
        reader.fail(IdentityRefusal::Malformed);
}

ProblemGroup ReadGroup(PayloadReader& reader, PaperEdition edition)
{
    ProblemGroup group;
    // The shapes are read first because their number later limits the weights.
    const int shapes = reader.upTo(static_cast<int>(EveryShapeCode));
    for (int index = 0; index < shapes && !reader.fault(); ++index)
        group.shapes.push_back(ReadShape(reader));
    GroupRules& rules = group.rules;
    rules.firstOperand = ReadRange(reader);
    rules.otherOperands = ReadRange(reader);
    rules.result = ReadRange(reader);
    const unsigned flags = static_cast<unsigned>(
        reader.upTo(edition == PaperEdition::First ? EveryFirstEditionFlag : EveryRuleFlag));
    rules.allowNegative = flags & NegativeFlag;
    const bool everyWholeTens = flags & WholeTensFlag;
    const bool firstOnly = flags & FirstWholeTensFlag;
    const bool otherOnly = flags & OtherWholeTensFlag;
    rules.firstWholeTens = everyWholeTens || firstOnly;
    rules.otherWholeTens = everyWholeTens || otherOnly;
    // Each choice is written one way only, so that a code reads back to the bytes it came from.
    if (int{everyWholeTens} + int{firstOnly} + int{otherOnly} > 1)
        reader.fail(IdentityRefusal::Malformed);
    rules.distinctOperands = flags & DistinctFlag;
    rules.noTrivialFactors = flags & TrivialFactorsFlag;
    rules.withinTables = flags & WithinTablesFlag;
    group.kindsInEqualShares = flags & KindSharesFlag;
    rules.eitherOrder = flags & EitherOrderFlag;
    rules.timesWithoutCarry = flags & TimesWithoutCarryFlag;
    rules.tensAndOnes = flags & TensAndOnesFlag;
    rules.firstWholeHundreds = flags & FirstWholeHundredsFlag;
    rules.otherWholeHundreds = flags & OtherWholeHundredsFlag;
    rules.oneDigitInTheHead = flags & OneDigitInTheHeadFlag;
    rules.carry = reader.choice<CarryRule>(CarryNames.size());
    rules.borrow = reader.choice<BorrowRule>(BorrowNames.size());
    rules.division = reader.choice<DivisionForm>(DivisionNames.size());
    group.problemCount = reader.upTo(MostGroupProblems);
    group.answerPlace = reader.choice<AnswerPlace>(AnswerPlaceNames.size());
    group.title = reader.utf8Text().toStdString();
    // Must match the early return in WriteGroup: reading these fields for a first-edition group
    // would consume the start of the next group.
    if (edition == PaperEdition::Shares)
        ReadShareFields(group, reader);
    return group;
}

} // namespace

// The caller has to keep this byte with the fields, since ReadComposedFields learns the edition
// from nothing else.
std::uint8_t ComposedFormat(const PaperRequest& request)
{
    return request.edition == PaperEdition::First ? PaperFieldsFormat : SharesFormat;
}

void WriteComposedFields(const ComposedOrigin& origin, PayloadWriter& writer)
{
    writer.text(origin.title.toUtf8());
    const PaperRequest& paper = origin.request;
    writer.number((paper.order == GroupOrder::Shuffled ? ShuffledFlag : 0u) |
                  (paper.noRepeats ? NoRepeatsFlag : 0u));
    writer.number(paper.groups.size());
    for (const ProblemGroup& group : paper.groups)
        WriteGroup(group, paper.edition, writer);
}

// Any format other than PaperFieldsFormat is read as shares, so the caller must have turned away
// formats that are neither. After a fault the origin comes back partly filled; check the reader
// before using it.
ComposedOrigin ReadComposedFields(PayloadReader& reader, std::uint8_t format)
{
    ComposedOrigin origin;
    // Set before the groups are read, as ReadGroup chooses its flag limit and its last fields by
    // it.
    origin.request.edition =
        format == PaperFieldsFormat ? PaperEdition::First : PaperEdition::Shares;
    origin.title = reader.utf8Text();
    const unsigned flags = static_cast<unsigned>(reader.upTo(EveryPaperFlag));
    origin.request.order = flags & ShuffledFlag ? GroupOrder::Shuffled : GroupOrder::InTurn;
    origin.request.noRepeats = flags & NoRepeatsFlag;
    const int groups = reader.upTo(MostPaperGroups);
    for (int index = 0; index < groups && !reader.fault(); ++index)
        origin.request.groups.push_back(ReadGroup(reader, origin.request.edition));
    return origin;
}

} // namespace mivora
