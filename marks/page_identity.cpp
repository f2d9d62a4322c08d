/*
 * Turns a page's identity into the bytes of its code and back, refusing bytes that describe no
 * page the program prints and grades. EncodeIdentity writes the format, flags, stream position,
 * counts, paper and then the origin; DecodeIdentity reads them in the same order, so a change to
 * one side needs the same change to the other. The smaller readers note a fault in the shared
 * PayloadReader and carry on, and DecodeIdentity looks at it once everything is read. Printed then
 * applies the limits that concern the values together.
 */
#include "marks/page_identity.h"

#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "generation/limits.h"
#include "marks/composed_payload.h"
#include "marks/payload_bytes.h"
#include "marks/printed_paper.h"

#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>

namespace mivora {
namespace {

constexpr double HundredthsPerPoint = 100;

// The flags byte: the origin's kind, the form, where the answers go, the orientation.
constexpr int FormShift = 1;
constexpr int AnswersShift = 3;
// Bit 0 holds the kind, 1 and 2 the form, 3 and 4 the answers and 5 the orientation, which leaves
// 6 and 7 at zero.
constexpr int LandscapeShift = 5;
// The sheet's options byte.
constexpr int NegativeShift = 2;
constexpr int CarryShift = 3;
constexpr int BorrowShift = 5;
constexpr int NoRepeatsShift = 7;
// A mask, 0b11, not a count of bits: a field holds 0 to 3, so a list may have up to four choices.
constexpr int TwoBits = 3;
static_assert(Operations.size() <= TwoBits + 1 && CarryNames.size() <= TwoBits + 1 &&
                  BorrowNames.size() <= TwoBits + 1,
              "the sheet's choices are two bits each");

template <typename Choice>
unsigned Bits(Choice choice, int shift)
{
    return static_cast<unsigned>(choice) << shift;
}

// A choice of `count` kept in two bits at `shift`; out of range is malformed.
template <typename Choice>
Choice ChoiceAt(unsigned bits, int shift, std::size_t count, PayloadReader& reader)
{
    const unsigned value = (bits >> shift) & TwoBits;
    if (value >= count)
        reader.fail(IdentityRefusal::Malformed);
    return static_cast<Choice>(value);
}

void WriteSheet(const SheetRequest& request, PayloadWriter& writer)
{
    const ProblemOptions& options = request.options;
    writer.byte(Bits(request.operation, 0) | Bits(request.allowNegative, NegativeShift) |
                Bits(options.carry, CarryShift) | Bits(options.borrow, BorrowShift) |
                Bits(options.noRepeats, NoRepeatsShift));
    // The options byte is full, its bit 7 taken by noRepeats, so the division form has a byte of
    // its own.
    writer.byte(Bits(options.division, 0));
    writer.number(static_cast<std::uint64_t>(request.parameters.resultLimit));
    writer.number(static_cast<std::uint64_t>(request.parameters.operandRange));
    writer.number(static_cast<std::uint64_t>(request.parameters.problemCount));
}

SheetRequest ReadSheet(PayloadReader& reader)
{
    SheetRequest request;
    const unsigned choices = reader.byte();
    request.operation = ChoiceAt<Operation>(choices, 0, Operations.size(), reader);
    request.allowNegative = (choices >> NegativeShift) & 1;
    request.options.carry = ChoiceAt<CarryRule>(choices, CarryShift, CarryNames.size(), reader);
    request.options.borrow = ChoiceAt<BorrowRule>(choices, BorrowShift, BorrowNames.size(), reader);
    request.options.noRepeats = (choices >> NoRepeatsShift) & 1;
    const unsigned division = reader.byte();
    if (division >= DivisionNames.size())
        reader.fail(IdentityRefusal::Malformed);
    request.options.division = static_cast<DivisionForm>(division);
    request.parameters.resultLimit = reader.upTo(LargestParameter);
    request.parameters.operandRange = reader.upTo(LargestParameter);
    request.parameters.problemCount = reader.upTo(LargestParameter);
    return request;
}

std::uint64_t Hundredths(qreal points)
{
    // A margin of 28.346 points becomes 2835 and reads back as 28.35. Rounding also keeps a margin
    // the same when it is written again: 0.29 × 100 comes out slightly under 29 in floating point,
    // and cutting it to 28 would give the same set another key.
    return static_cast<std::uint64_t>(
        std::llround(std::max<qreal>(points, 0) * HundredthsPerPoint));
}

void WritePaper(const PrintedPaper& paper, PayloadWriter& writer)
{
    writer.number(static_cast<std::uint64_t>(paper.portraitPoints.width()));
    writer.number(static_cast<std::uint64_t>(paper.portraitPoints.height()));
    for (const qreal margin :
         {paper.margins.left(), paper.margins.top(), paper.margins.right(), paper.margins.bottom()})
        writer.number(Hundredths(margin));
}

PrintedPaper ReadPaper(PayloadReader& reader, bool landscape)
{
    PrintedPaper paper;
    paper.landscape = landscape;
    const int width = reader.upTo(LargestPaperPoints);
    const int height = reader.upTo(LargestPaperPoints);
    paper.portraitPoints = {width, height};
    const int mostMargin = LargestPaperPoints * static_cast<int>(HundredthsPerPoint);
    std::array<qreal, 4> margins{};
    for (qreal& margin : margins)
        margin = reader.upTo(mostMargin) / HundredthsPerPoint;
    // QMarginsF takes left, top, right and bottom, the order in which WritePaper wrote them.
    paper.margins = {margins[0], margins[1], margins[2], margins[3]};
    if (width == 0 || height == 0)
        reader.fail(IdentityRefusal::Malformed);
    return paper;
}

// A 小数 quotient of a first-edition paper, which may not end.
bool TwoNumberDecimals(const ProblemGroup& group)
{
    // A group that asks for no problems draws no quotient, so it does not count.
    return group.problemCount > 0 && group.rules.division == DivisionForm::Decimal &&
           std::find(group.shapes.begin(), group.shapes.end(), TwoNumbers(Operation::Division)) !=
               group.shapes.end();
}

// Whether the set is one that the program prints with marks, within the sizes it prints.
bool Printed(const PageIdentity& identity)
{
    if (identity.streamPosition > MostStreamPosition ||
        !AnswersGradable(identity.origin, identity.settings.copies) ||
        PageLayoutOf(identity.paper).paintRect(QPageLayout::Point).isEmpty())
        return false;
    if (const auto* sheet = std::get_if<SheetRequest>(&identity.origin))
        return sheet->parameters.problemCount > 0;
    const PaperRequest& paper = std::get<ComposedOrigin>(identity.origin).request;
    const std::uint64_t problems = PaperProblemCount(paper);
    return paper.groups.size() <= static_cast<std::size_t>(MostPaperGroups) && problems > 0 &&
           problems <= MostPaperProblems &&
           std::none_of(paper.groups.begin(), paper.groups.end(),
                        [](const ProblemGroup& group) { return group.shapes.empty(); });
}

} // namespace

// GradingMarks::For asks this before printing and Printed asks it on reading, so a rule changed
// here also changes which pages already on paper are accepted.
bool AnswersGradable(const SetOrigin& origin, int copies)
{
    // At 1.7·10^9 draws a sheet, 5 copies take 8.5·10^9 and stay under the limit of about
    // 8.59·10^9, while 6 take 10.2·10^9 and are refused.
    if (const auto* sheet = std::get_if<SheetRequest>(&origin))
        return (sheet->operation != Operation::Division ||
                sheet->options.division != DivisionForm::Decimal) &&
               copies * ExpectedSheetDraws(*sheet) <= MostRedrawDraws;
    const PaperRequest& paper = std::get<ComposedOrigin>(origin).request;
    // The limit on draws is not applied to composed papers; here only the first edition's decimal
    // quotients count.
    return paper.edition != PaperEdition::First ||
           std::none_of(paper.groups.begin(), paper.groups.end(), TwoNumberDecimals);
}

QByteArray EncodeIdentity(const PageIdentity& identity)
{
    PayloadWriter writer;
    const bool composed = std::holds_alternative<ComposedOrigin>(identity.origin);
    writer.byte(composed ? ComposedFormat(std::get<ComposedOrigin>(identity.origin).request)
                         : FirstIdentityFormat);
    // A composed paper with form 1, answers 2 and landscape gives 1 + 2 + 16 + 32 = 51.
    writer.byte(Bits(composed, 0) | Bits(identity.settings.form, FormShift) |
                Bits(identity.settings.answers, AnswersShift) |
                Bits(identity.paper.landscape, LandscapeShift));
    writer.number(identity.streamPosition);
    writer.number(static_cast<std::uint64_t>(identity.copy));
    writer.number(static_cast<std::uint64_t>(identity.settings.copies));
    writer.number(static_cast<std::uint64_t>(identity.page));
    WritePaper(identity.paper, writer);
    if (const auto* sheet = std::get_if<SheetRequest>(&identity.origin))
        WriteSheet(*sheet, writer);
    else
        WriteComposedFields(std::get<ComposedOrigin>(identity.origin), writer);
    return writer.bytes();
}

IdentityReading DecodeIdentity(const QByteArray& payload)
{
    PayloadReader reader(payload);
    if (payload.isEmpty())
        return IdentityRefusal::Truncated;
    const unsigned format = reader.byte();
    // Decided before anything else is read, so that some other QR code is reported as foreign
    // rather than as a damaged page.
    if (format != FirstIdentityFormat && format != PaperFieldsFormat && format != SharesFormat)
        return IdentityRefusal::ForeignFormat;
    PageIdentity identity;
    const unsigned flags = reader.byte();
    const bool composed = flags & 1;
    if (flags >> (LandscapeShift + 1))
        reader.fail(IdentityRefusal::Malformed);
    identity.settings.form = ChoiceAt<PaperForm>(flags, FormShift, PaperFormNames.size(), reader);
    identity.settings.answers =
        ChoiceAt<AnswerPlacement>(flags, AnswersShift, AnswerPlacementNames.size(), reader);
    identity.streamPosition = reader.number();
    identity.copy = reader.upTo(MostCopies - 1);
    identity.settings.copies = reader.upTo(MostCopies);
    identity.page = reader.upTo(MostPagesOfASheet);
    identity.paper = ReadPaper(reader, (flags >> LandscapeShift) & 1);
    // This also refuses a set of 0 copies, since copy is at least 0.
    if (identity.copy >= identity.settings.copies)
        reader.fail(IdentityRefusal::Malformed);
    // The origin comes last because ReadComposedJson takes all the bytes that remain. The format
    // matters only to a composed paper; a plain sheet has one layout.
    if (composed)
        identity.origin = format == FirstIdentityFormat ? ReadComposedJson(reader)
                                                        : ReadComposedFields(reader, format);
    else
        identity.origin = ReadSheet(reader);
    if (!reader.atEnd())
        reader.fail(IdentityRefusal::Malformed);
    // This must come before Printed, which lays out the paper and estimates draws from the values,
    // and those mean nothing once a read has failed.
    if (const auto fault = reader.fault())
        return *fault;
    if (!Printed(identity))
        return IdentityRefusal::NotPrinted;
    return identity;
}

} // namespace mivora
