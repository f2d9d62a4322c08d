/*
 * Tests the identity of a printed page: the compact payload carried in its QR code, from which the
 * page can be drawn again for grading. Identities are built from a few shared helpers, passed
 * through EncodeIdentity and DecodeIdentity, and compared whole, while damaged payloads and
 * identities outside the limits must come back as an IdentityRefusal. Other tests check the size
 * of the code, the conversion of page layouts, and RebuildPage against sets drawn independently
 * from the same random stream position. The helpers feed literal payloads and byte offsets as well
 * as round trips, so a change to one of them reaches far beyond the test it was made for.
 */
#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "generation/limits.h"
#include "grading/page_rebuild.h"
#include "marks/page_identity.h"
#include "marks/page_marks.h"
#include "marks/printed_paper.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_document.h"

#include <QPageSize>
#include <QTest>

using namespace mivora;

// The data tables store these types in QVariant columns, which needs a metatype. The macro
// specialises a Qt template, so it has to stand at global scope with qualified names.
Q_DECLARE_METATYPE(mivora::PageIdentity)
Q_DECLARE_METATYPE(mivora::IdentityRefusal)

namespace {

// In points, the unit of typeset lengths: 72 points to the inch over 25.4 mm gives about 2.835.
constexpr qreal Millimetre = 72 / 25.4;

// The window's default sheet on A4 with 10 mm margins, the first page of a single copy.
PageIdentity DefaultSheet()
{
    // Copy, page and stream position keep their default values. The literal payload of "the plain
    // sheet" and the one-byte edits of the malformed rows rest on exactly this identity, so
    // changing a value here breaks them.
    PageIdentity identity;
    identity.origin = SheetRequest{Operation::Addition, {100, 100, 100}, false, {}};
    // The layout goes through PaperOf, as a real page's would, so the expected paper has the same
    // rounding as the one read back. Sizes and margins written by hand could differ slightly and
    // fail the equality.
    identity.paper = PaperOf(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    return identity;
}

PageIdentity WithSheet(SheetRequest request)
{
    PageIdentity identity = DefaultSheet();
    identity.origin = request;
    return identity;
}

// Two groups as a teacher composes them: every shape kind and rule away from its default.
ComposedOrigin TwoGroups()
{
    // The literal paper payloads further down decode to these very values, and the malformed rows
    // search for these titles and count bytes from them. A new setting is better tried on a copy,
    // as the round-trip rows do, than added here.
    ProblemGroup carrying;
    carrying.shapes = {TwoNumbers(Operation::Addition)};
    carrying.rules.result = {0, 20};
    carrying.rules.carry = CarryRule::Always;
    carrying.problemCount = 25;
    carrying.title = "20以内的进位加法";
    ProblemGroup mixed;
    mixed.shapes = {TwoStepShapes[0], BracketShapes[1], TwoNumbers(Operation::Division)};
    mixed.rules.division = DivisionForm::Remainder;
    mixed.rules.noTrivialFactors = true;
    mixed.answerPlace = AnswerPlace::Half;
    mixed.problemCount = 40;
    return {{{carrying, mixed}, GroupOrder::Shuffled, true}, QStringLiteral("第三单元 测验")};
}

// A page of TwoGroups() at stream position 4242, as the first format wrote it.
QByteArray FirstFormatPaperCode()
{
    // Kept as literal bytes because EncodeIdentity no longer writes this form: its papers carry
    // the title as plain UTF-8, which the malformed rows rely on when they search for it. Bytes
    // generated afresh would stop testing the old reader.
    return QByteArray::fromHex(
        "4d019221000100d304ca06f015f015f015f01513e7acace4b889e58d95e5858320e6b58b"
        "e9aa8c78f993594fe7abc6a30696cee08e3332c0ea3c252c69c2089424704609d4722353"
        "1db4441c5bab538d272960061cd66880996f6280623e30636843f2c0a38e49885cb01d64"
        "6d2c66f0d50200cd4390ea");
}

// The same, drawn again as the first edition drew it: as codes printed before shares read.
ComposedOrigin FirstEdition(ComposedOrigin origin)
{
    // Payloads from before shares hold no edition of their own and read back as First, so an
    // expected identity must say so or the comparison fails on this field alone.
    origin.request.edition = PaperEdition::First;
    return origin;
}

} // namespace

// QTest pairs a slot with the one of the same name ending in _data and runs it once for each row.
// Slots without such a partner run once and build their own input.
class PageIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void identitiesReadBackAsWritten_data();
    void identitiesReadBackAsWritten();
    void payloadsFitSmallCodes();
    void malformedPayloadsAreRefused_data();
    void malformedPayloadsAreRefused();
    void everyCutOfAPayloadIsRefused();
    void codesOfPagesNeverPrintedAreRefused_data();
    void codesOfPagesNeverPrintedAreRefused();
    void paperKeepsThePrintableArea_data();
    void paperKeepsThePrintableArea();
    void pagesAreRebuiltFromTheStream_data();
    void pagesAreRebuiltFromTheStream();
    void pagesBeyondTheSetAreNotRebuilt();
    void codesAlreadyPrintedStillRead_data();
    void codesAlreadyPrintedStillRead();
};

void PageIdentityTest::identitiesReadBackAsWritten_data()
{
    // Each row must be an identity the decoder accepts, since it checks limits as well as syntax.
    // Rows at a limit therefore use the last permitted value.
    QTest::addColumn<PageIdentity>("identity");
    QTest::newRow("the default addition sheet") << DefaultSheet();
    QTest::newRow("subtraction below zero, borrowing, no repeats")
        << WithSheet({Operation::Subtraction,
                      {999, 999, 999},
                      true,
                      {CarryRule::Any, BorrowRule::Always, DivisionForm::Decimal, true}});
    QTest::newRow("addition without carrying")
        << WithSheet({Operation::Addition, {0, 1, 1}, false, {CarryRule::Never, {}, {}, false}});
    QTest::newRow("multiplication")
        << WithSheet({Operation::Multiplication, {81, 10, 50}, false, {}});
    QTest::newRow("division with remainders")
        << WithSheet({Operation::Division,
                      {9, 100, 60},
                      false,
                      {CarryRule::Always, BorrowRule::Never, DivisionForm::Remainder, false}});
    PageIdentity vertical = DefaultSheet();
    vertical.settings = {PaperForm::Vertical, MostCopies, AnswerPlacement::AtTheEnd};
    // Copies count from zero, so the last of sixty is copy 59. A copy equal to the number of
    // copies would be refused.
    vertical.copy = MostCopies - 1;
    vertical.page = 7;
    vertical.streamPosition = MostStreamPosition;
    QTest::newRow("竖式, the last of sixty copies, as far along the stream as may be") << vertical;
    PageIdentity fillIn = DefaultSheet();
    fillIn.settings = {PaperForm::FillIn, 3, AnswerPlacement::None};
    fillIn.copy = 1;
    fillIn.paper = PaperOf(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                       QMarginsF(12.5, 7, 3.25, 30), QPageLayout::Millimeter));
    QTest::newRow("填空 on landscape A5 with uneven margins") << fillIn;
    // The rows below start from copies of this one and change little, so a failing row points at
    // the fields it changed.
    PageIdentity composed = DefaultSheet();
    composed.origin = TwoGroups();
    composed.settings.copies = 40;
    composed.copy = 39;
    composed.streamPosition = 987654321;
    composed.paper = PaperOf(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    QTest::newRow("a composed paper on Letter") << composed;
    PageIdentity weighted = composed;
    // The reference is taken into the copy, so composed keeps its own groups for the rows that
    // follow. The three weights answer to the group's three shapes.
    auto& mixed = std::get<ComposedOrigin>(weighted.origin).request.groups[1];
    mixed.weights = {2, 1, 1};
    mixed.rules.decimalPlaces = 3;
    mixed.rules.withinTables = true;
    QTest::newRow("shapes weighted, decimals of three places") << weighted;
    PageIdentity wholeTens = composed;
    auto& groups = std::get<ComposedOrigin>(wholeTens.origin).request.groups;
    // The groups differ on purpose: flags written to the wrong group, or shared between groups,
    // would break the equality. The second group sets whole hundreds for the first number together
    // with whole tens for the other, a pair that must be accepted.
    groups[0].rules.firstWholeTens = true;
    groups[1].rules.otherWholeTens = true;
    groups[1].rules.firstWholeHundreds = true;
    QTest::newRow("a whole first number in one group, whole divisors in the other") << wholeTens;
    PageIdentity kinds = composed;
    std::get<ComposedOrigin>(kinds.origin).request.groups[1].kindsInEqualShares = true;
    std::get<ComposedOrigin>(kinds.origin).request.groups[0].rules.eitherOrder = true;
    std::get<ComposedOrigin>(kinds.origin).request.groups[0].rules.timesWithoutCarry = true;
    std::get<ComposedOrigin>(kinds.origin).request.groups[1].rules.tensAndOnes = true;
    std::get<ComposedOrigin>(kinds.origin).request.groups[1].rules.oneDigitInTheHead = true;
    QTest::newRow("the kinds of working in equal shares, numbers either way round") << kinds;
    PageIdentity decimals = composed;
    // The same form of division is refused in a first-edition paper and in a plain sheet; here the
    // paper is of the current edition, and it must read back.
    auto& division = std::get<ComposedOrigin>(decimals.origin).request.groups[0];
    division.shapes = {TwoNumbers(Operation::Division)};
    division.rules.division = DivisionForm::Decimal;
    QTest::newRow("小数 quotients, which end") << decimals;
    PageIdentity fourNumbers = composed;
    std::get<ComposedOrigin>(fourNumbers.origin).request.groups[1].shapes = {
        FourNumberShapes.begin(), FourNumberShapes.end()};
    QTest::newRow("every shape of four numbers, square brackets among them") << fourNumbers;
    PageIdentity firstEdition = composed;
    firstEdition.origin = FirstEdition(TwoGroups());
    QTest::newRow("a paper of the first edition") << firstEdition;
    PageIdentity untitled = DefaultSheet();
    // An empty title and a single group are both valid, so neither may be taken for a missing
    // field.
    untitled.origin = ComposedOrigin{{{TwoGroups().request.groups[0]}, {}, false}, {}};
    QTest::newRow("a composed paper of one group, untitled") << untitled;
    PageIdentity emptyGroup = DefaultSheet();
    ComposedOrigin withEmptyGroup = TwoGroups();
    // One empty group is accepted because the other still has 40 problems. A paper whose groups
    // are all empty is refused.
    withEmptyGroup.request.groups[0].problemCount = 0;
    emptyGroup.origin = withEmptyGroup;
    QTest::newRow("a composed paper with a group of no problems") << emptyGroup;
}

void PageIdentityTest::identitiesReadBackAsWritten()
{
    QFETCH(PageIdentity, identity);
    const IdentityReading reading = DecodeIdentity(EncodeIdentity(identity));
    // This check comes first because QVERIFY returns from the test on failure, whereas std::get on
    // a refusal would throw std::bad_variant_access.
    QVERIFY(std::holds_alternative<PageIdentity>(reading));
    QVERIFY(std::get<PageIdentity>(reading) == identity);
}

// A plain sheet's code is of version 2 (25 modules, 20 mm); a paper of two groups with its titles
// fits a code of version 6 (41 modules, 33 mm).
void PageIdentityTest::payloadsFitSmallCodes()
{
    const QByteArray sheet = EncodeIdentity(DefaultSheet());
    PageIdentity paper = DefaultSheet();
    paper.origin = TwoGroups();
    const QByteArray composed = EncodeIdentity(paper);
    const auto sheetCode = EncodeQr(sheet);
    const auto paperCode = EncodeQr(composed);
    // Both results are dereferenced below, so a payload that fits no code has to end the test
    // here.
    QVERIFY(sheetCode && paperCode);
    qInfo("payload of the default sheet: %lld bytes, a code of %d modules; of a two-group paper: "
          "%lld bytes, %d modules",
          static_cast<long long>(sheet.size()), sheetCode->side,
          static_cast<long long>(composed.size()), paperCode->side);
    QCOMPARE_LE(sheet.size(), 26); // version 2 at level M
    QCOMPARE(sheetCode->side, 25);
    // The limit leaves room for version 6 and no more: at 0.8 mm a module, 41 modules take 32.8
    // mm, while the 45 modules of version 7 would take 36 mm.
    QCOMPARE_LE(paperCode->side * CodeModule, 35 * Millimetre);
}

void PageIdentityTest::malformedPayloadsAreRefused_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<IdentityRefusal>("refusal");
    const QByteArray sheet = EncodeIdentity(DefaultSheet());
    // Overwrites one byte in a copy, so the length stays as it was and the refusal comes from the
    // value, not from a cut. The offsets at the call sites follow the field order of the encoded
    // sheet and must move with it.
    const auto changed = [&sheet](qsizetype at, char byte) {
        QByteArray bytes = sheet;
        bytes[at] = byte;
        return bytes;
    };
    // Truncated stands for bytes that end too soon, ForeignFormat for a first byte that is not a
    // known format, and Malformed for a known format holding an impossible value.
    QTest::newRow("nothing") << QByteArray() << IdentityRefusal::Truncated;
    QTest::newRow("another program's code")
        << QByteArray("https://example.org/page") << IdentityRefusal::ForeignFormat;
    QTest::newRow("a later format")
        << changed(0, SharesFormat + 1) << IdentityRefusal::ForeignFormat;
    QTest::newRow("a byte left over") << sheet + QByteArray(1, '\0') << IdentityRefusal::Malformed;
    QTest::newRow("an unknown form") << changed(1, 3 << 1) << IdentityRefusal::Malformed;
    QTest::newRow("unknown flags") << changed(1, '\x40') << IdentityRefusal::Malformed;
    // The default set has one copy, numbered 0, so copy 1 lies outside it.
    QTest::newRow("the copy beyond the set") << changed(3, 1) << IdentityRefusal::Malformed;
    // Numbers are written seven bits to a byte with the high bit set while more follow. A 64-bit
    // value needs at most ten such bytes, so eleven bytes of 0xff are refused as malformed
    // although the input also runs out.
    QTest::newRow("a number that never ends")
        << sheet.left(2) + QByteArray(11, '\xff') << IdentityRefusal::Malformed;
    QTest::newRow("an unknown division form")
        << changed(sheet.size() - 4, 3) << IdentityRefusal::Malformed;
    // The sheet's last three bytes are its limits of 100 each. The first is replaced by a two-byte
    // number: 0xe8 gives 104 and 0x07 gives 7 × 128 = 896, together 1000, one above the highest
    // result allowed.
    QTest::newRow("a result range over 999")
        << sheet.left(sheet.size() - 3) + QByteArray("\xe8\x07\x64\x64", 4)
        << IdentityRefusal::Malformed;
    PageIdentity composed = DefaultSheet();
    composed.origin = TwoGroups();
    const QByteArray paper = EncodeIdentity(composed);
    const QByteArray firstFormatPaper = FirstFormatPaperCode();
    // Swapping the last four bytes keeps the length, so the failure has to come from inflating the
    // data.
    QTest::newRow("a first-format paper that does not inflate")
        << firstFormatPaper.left(firstFormatPaper.size() - 4) + QByteArray(4, 'x')
        << IdentityRefusal::Malformed;
    // 0xff, 0xfe and 0xfd never occur in UTF-8. They replace one three-byte character, so the
    // length written before the title still holds and the text itself is what gets refused.
    QTest::newRow("a title that is not UTF-8")
        << QByteArray(paper).replace(TwoGroups().title.toUtf8().left(3), "\xff\xfe\xfd")
        << IdentityRefusal::Malformed;
    // The same, with two ASCII digits and two three-byte characters: eight bytes out, eight bytes
    // in.
    QTest::newRow("a group's title that is not UTF-8")
        << QByteArray(paper).replace(QByteArray("20以内"), "\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8")
        << IdentityRefusal::Malformed;
    // The fields of the first group follow the paper's title, its flags and the group count.
    const qsizetype group =
        paper.indexOf(TwoGroups().title.toUtf8()) + TwoGroups().title.toUtf8().size() + 2;
    // The offsets depend on the first group having a single shape that takes one byte: the shape
    // is at group + 1, the ranges run from group + 2 to group + 7, and the rules' flags are at
    // group + 8. The shape values put in, 20 and 40 + 6 × 9 + 3 = 97, are below 128 and so still
    // take one byte, which keeps the later fields in place.
    const auto paperChanged = [&paper](qsizetype at, char byte) {
        QByteArray bytes = paper;
        bytes[at] = byte;
        return bytes;
    };
    // A shape is its first operation, then 4 × its second (0 for none), then 20 × its order.
    QTest::newRow("a two-number shape worked right first")
        << paperChanged(group + 1, 4 * 5) << IdentityRefusal::Malformed;
    // Four numbers follow from 40: 6 × their signs' number (base 4), then the order of their
    // turns among the six; (a+b)×(c−d) is written worked left first, never right first.
    QTest::newRow("four numbers' steps in an order never written")
        << paperChanged(group + 1, 40 + 6 * (0 * 16 + 2 * 4 + 1) + 3) << IdentityRefusal::Malformed;
    // The low end of the first range becomes 100, above the high end that stays in the next byte.
    QTest::newRow("a range whose low is above its high")
        << paperChanged(group + 2, 100) << IdentityRefusal::Malformed;
    // After the shape come three ranges of two one-byte numbers each, then the rules' flags.
    constexpr char EveryWholeTen = 2;
    // These repeat the bits of the written format. Together they give 34, a byte whose flags are
    // each valid alone but contradict each other.
    constexpr char FirstWholeTen = 32;
    QTest::newRow("整十数 said both for every number and for the first")
        << paperChanged(group + 8, EveryWholeTen | FirstWholeTen) << IdentityRefusal::Malformed;
    // The byte just before the first group is the group count, so the number is refused whatever
    // the groups hold.
    QTest::newRow("more groups than a paper holds")
        << paperChanged(group - 1, MostPaperGroups + 1) << IdentityRefusal::Malformed;
    QTest::newRow("a paper cut short")
        << paper.left(paper.size() - 5) << IdentityRefusal::Truncated;
}

void PageIdentityTest::malformedPayloadsAreRefused()
{
    QFETCH(QByteArray, payload);
    QFETCH(IdentityRefusal, refusal);
    const IdentityReading reading = DecodeIdentity(payload);
    QVERIFY(std::holds_alternative<IdentityRefusal>(reading));
    // The exact reason is compared here, whereas the tests of cut payloads and of pages never
    // printed accept any refusal.
    QCOMPARE(std::get<IdentityRefusal>(reading), refusal);
}

// A code read in part, or bytes lost on the way, never pass for an identity.
void PageIdentityTest::everyCutOfAPayloadIsRefused()
{
    PageIdentity composed = DefaultSheet();
    composed.origin = TwoGroups();
    for (const QByteArray& payload : {EncodeIdentity(DefaultSheet()), EncodeIdentity(composed)}) {
        // Runs from the empty payload to one byte short of the whole, leaving out the full length
        // because that one must read. The message gives the length at which a cut was wrongly
        // accepted.
        for (qsizetype length = 0; length < payload.size(); ++length)
            QVERIFY2(std::holds_alternative<IdentityRefusal>(DecodeIdentity(payload.left(length))),
                     qPrintable(QString::number(length)));
    }
}

void PageIdentityTest::codesOfPagesNeverPrintedAreRefused_data()
{
    // These identities are well formed but break a limit. EncodeIdentity must still write them, as
    // the refusal under test belongs to DecodeIdentity.
    QTest::addColumn<PageIdentity>("identity");
    QTest::newRow("a sheet of no problems")
        << WithSheet({Operation::Addition, {100, 100, 0}, false, {}});
    QTest::newRow("a sheet of 小数 quotients")
        << WithSheet({Operation::Division, {100, 100, 100}, false, {}});
    const auto paperOf = [](std::vector<ProblemGroup> groups) {
        PageIdentity identity = DefaultSheet();
        identity.origin = ComposedOrigin{{std::move(groups), {}, false}, {}};
        return identity;
    };
    const ProblemGroup addition = TwoGroups().request.groups[0];
    ProblemGroup none = addition;
    none.problemCount = 0;
    ProblemGroup most = addition;
    // This group is exactly at the limit by itself; the 25 problems of the second group take the
    // sum over it, so the total has to be checked and not just each group.
    most.problemCount = MostPaperProblems;
    ProblemGroup decimals = addition;
    decimals.shapes = {TwoNumbers(Operation::Division)};
    decimals.rules.division = DivisionForm::Decimal;
    QTest::newRow("a paper of no groups") << paperOf({});
    QTest::newRow("a paper whose groups are all empty") << paperOf({none, none});
    QTest::newRow("a paper of 2,000 groups") << paperOf(std::vector(2000, addition));
    QTest::newRow("a paper of more problems than a sheet") << paperOf({most, addition});
    PageIdentity firstEditionDecimals = paperOf({addition, decimals});
    // The edition is what makes this paper unacceptable: in the current edition such a group
    // passes the round-trip test.
    std::get<ComposedOrigin>(firstEditionDecimals.origin).request.edition = PaperEdition::First;
    QTest::newRow("a first-edition paper of 小数 quotients, which may not end")
        << firstEditionDecimals;
    PageIdentity huge = DefaultSheet();
    // In points: 14400 / 72 = 200 inches a side.
    huge.paper = {{14400, 14400}, false, {}};
    QTest::newRow("a paper 200 inches square") << huge;
    PageIdentity allMargin = DefaultSheet();
    // The side margins add up to 600 points, while A4 is about 595 points wide, so no printable
    // width is left.
    allMargin.paper.margins = {300, 10, 300, 10};
    QTest::newRow("margins wider than the paper") << allMargin;
    // 979 problems of 0+0 drawn from 0–931: each takes some 1.7 million draws to find again.
    PageIdentity slowSet = WithSheet({Operation::Addition, {0, 932, 979}, false, {}});
    // A pair is 0+0 once in 932 × 932 = 868,624 tries, at two draws a pair. The last copy is asked
    // for, so the 47 before it must be drawn too: 48 × 979 problems, some 80 billion draws in all.
    slowSet.settings.copies = 48;
    slowSet.copy = 47;
    QTest::newRow("a class set that would take minutes to draw again") << slowSet;
    PageIdentity farAlong = DefaultSheet();
    // The largest 64-bit value, beyond MostStreamPosition, which the round-trip rows show to be
    // accepted.
    farAlong.streamPosition = ~std::uint64_t{0};
    QTest::newRow("the stream's last position") << farAlong;
}

// A code is read from paper that anyone may print: one whose page this program never prints is
// refused before anything is drawn or laid out.
void PageIdentityTest::codesOfPagesNeverPrintedAreRefused()
{
    QFETCH(PageIdentity, identity);
    const IdentityReading reading = DecodeIdentity(EncodeIdentity(identity));
    QVERIFY(std::holds_alternative<IdentityRefusal>(reading));
}

void PageIdentityTest::paperKeepsThePrintableArea_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::newRow("A4, 10 mm") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                              QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QTest::newRow("Letter landscape, an inch")
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(1, 1, 1, 1),
                       QPageLayout::Inch);
    QTest::newRow("a paper of its own")
        << QPageLayout(QPageSize(QSizeF(123.4, 201), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
}

void PageIdentityTest::paperKeepsThePrintableArea()
{
    QFETCH(QPageLayout, layout);
    // Converts to the stored paper and back without encoding, so a failure here lies in the
    // conversion and not in the payload.
    const QPageLayout again = PageLayoutOf(PaperOf(layout));
    const QRectF printable = layout.paintRect(QPageLayout::Point);
    const QRectF kept = again.paintRect(QPageLayout::Point);
    QCOMPARE(again.orientation(), layout.orientation());
    // The full page size and the orientation must match, while the printable area may be off by a
    // hundredth of a point, which leaves room for rounded margins.
    QCOMPARE(again.fullRect(QPageLayout::Point), layout.fullRect(QPageLayout::Point));
    for (const qreal difference :
         {kept.left() - printable.left(), kept.top() - printable.top(),
          kept.width() - printable.width(), kept.height() - printable.height()})
        QVERIFY2(std::abs(difference) <= 0.01, qPrintable(QString::number(difference)));
}

namespace {

bool Shows(const SheetPage& page, const QString& text)
{
    // Compares whole texts, so a title with the wrong copy number, or an expression that is merely
    // part of a longer text, does not count as shown.
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [&text](const PlacedText& placed) { return placed.text == text; });
}

// The documents of a set as the window draws them, one after another from the position.
std::vector<SheetDocument> DrawnSet(const PageIdentity& identity)
{
    // One source serves the whole set, and each copy goes on where the one before stopped. A new
    // source for each copy would give the same problems every time, and a copy's problems could
    // not be told from its position in the set.
    DefaultRandomSource source(identity.streamPosition);
    std::vector<SheetDocument> documents;
    for (int copy = 0; copy < identity.settings.copies; ++copy) {
        if (const auto* sheet = std::get_if<SheetRequest>(&identity.origin)) {
            // std::get throws if the generator refuses the request, so identities given to this
            // helper must be ones that can be drawn.
            documents.push_back(DocumentOf(std::get<ExerciseSheet>(GenerateSheet(*sheet, source))));
        } else {
            const auto& origin = std::get<ComposedOrigin>(identity.origin);
            documents.push_back(DocumentOf(
                std::get<ComposedPaper>(ComposePaper(origin.request, source)), origin.title));
        }
    }
    return documents;
}

} // namespace

void PageIdentityTest::pagesAreRebuiltFromTheStream_data()
{
    QTest::addColumn<PageIdentity>("identity");
    QTest::addColumn<QString>("title");
    // Rows leave the page at its default, because the test looks for the first problem of the
    // document.
    PageIdentity third = WithSheet(
        {Operation::Subtraction, {50, 60, 30}, false, {{}, BorrowRule::Always, {}, true}});
    third.streamPosition = 5000;
    third.settings = {PaperForm::FillIn, 3, AnswerPlacement::AtTheEnd};
    // Zero-based, so the title expected on the page says copy 3.
    third.copy = 2;
    QTest::newRow("the third of three subtraction sheets, 填空")
        << third << QStringLiteral("减法练习　第 3 份");
    PageIdentity paper = DefaultSheet();
    paper.origin = TwoGroups();
    paper.streamPosition = 77;
    paper.settings = {PaperForm::Horizontal, 2, AnswerPlacement::AfterEachSheet};
    paper.copy = 1;
    QTest::newRow("the second of two papers") << paper << QStringLiteral("第三单元 测验　第 2 份");
}

// A page drawn again holds the problems of the sheet that the stream gave in its turn.
void PageIdentityTest::pagesAreRebuiltFromTheStream()
{
    QFETCH(PageIdentity, identity);
    QFETCH(QString, title);
    const auto rebuilt = RebuildPage(identity);
    QVERIFY(rebuilt);
    QVERIFY(Shows(rebuilt->sheet, title));
    const SheetDocument expected = DrawnSet(identity)[static_cast<std::size_t>(identity.copy)];
    // A composed paper keeps its problems in sections and a plain sheet in one list. With shuffled
    // groups the first problem may come from either group, so it is taken from the drawn document
    // and not from the request.
    const auto& problems =
        expected.sections.empty() ? expected.problems : expected.sections.front().problems;
    const PaperProblem& first = problems.front();
    // A fill-in page prints the problem with its blank, so the plain expression would not be found
    // there.
    const QString written =
        identity.settings.form == PaperForm::FillIn ? first.blanked : first.expression;
    QVERIFY2(Shows(rebuilt->sheet, written), qPrintable(written));
    QCOMPARE(rebuilt->area, PageLayoutOf(identity.paper).paintRect(QPageLayout::Point).size());
    // The sheet has to begin lower than the height of a corner mark, or its text could run into
    // the marks at the top.
    QCOMPARE_GT(rebuilt->sheetOrigin.y(), CornerMarkSide);
}

void PageIdentityTest::pagesBeyondTheSetAreNotRebuilt()
{
    PageIdentity identity = DefaultSheet();
    identity.page = 5; // a hundred problems take two pages beside the marks
    QVERIFY(!RebuildPage(identity));
    // Back to a page that exists, so the next refusal can come only from the request.
    identity.page = 0;
    // With results up to 0 the one possible sum is 0+0, which never carries, while the rules
    // demand a carry. The rebuild must give up instead of searching for ever.
    identity.origin =
        SheetRequest{Operation::Addition, {0, 100, 10}, false, {CarryRule::Always, {}, {}, false}};
    QVERIFY(!RebuildPage(identity)); // no acceptable problem at all
}

// Codes as pages printed by earlier builds carry them, byte for byte: whatever the format
// becomes, a page already handed out is still graded.
void PageIdentityTest::codesAlreadyPrintedStillRead_data()
{
    // Payloads are only decoded here and never compared with what EncodeIdentity writes now, so
    // the encoder may move to a newer format as long as these rows still read.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<PageIdentity>("identity");
    QTest::newRow("the plain sheet")
        << QByteArray::fromHex("4d0000000100d304ca06f015f015f015f0150000646464") << DefaultSheet();
    PageIdentity classCopy = DefaultSheet();
    classCopy.origin = SheetRequest{Operation::Subtraction,
                                    {50, 60, 80},
                                    false,
                                    {CarryRule::Any, BorrowRule::Always, {}, true}};
    classCopy.settings = {PaperForm::Horizontal, 30, AnswerPlacement::AtTheEnd};
    classCopy.copy = 12;
    classCopy.streamPosition = 123456;
    QTest::newRow("the 13th copy of a class set")
        << QByteArray::fromHex("4d08c0c4070c1e00d304ca06f015f015f015f015c100323c50") << classCopy;
    PageIdentity fillIn = DefaultSheet();
    fillIn.origin = SheetRequest{Operation::Multiplication, {81, 10, 40}, false, {}};
    fillIn.settings = {PaperForm::FillIn, 1, AnswerPlacement::None};
    QTest::newRow("填空") << QByteArray::fromHex("4d1400000100d304ca06f015f015f015f0150200510a28")
                          << fillIn;
    PageIdentity vertical = DefaultSheet();
    vertical.origin = SheetRequest{
        Operation::Division, {9, 100, 30}, false, {{}, {}, DivisionForm::Remainder, false}};
    vertical.settings = {PaperForm::Vertical, 2, AnswerPlacement::AfterEachSheet};
    vertical.copy = 1;
    vertical.page = 1;
    vertical.streamPosition = 777;
    QTest::newRow("竖式, second page of the second copy")
        << QByteArray::fromHex("4d028906010201d304ca06f015f015f015f015030209641e") << vertical;
    PageIdentity paper = DefaultSheet();
    // Two payloads share this expected identity, the compressed JSON form and the later one in
    // fields. Both must give the first edition, or the page would be drawn again by newer rules
    // than it was printed with.
    paper.origin = FirstEdition(TwoGroups());
    paper.streamPosition = 4242;
    QTest::newRow("a paper of two groups, as its catalogue JSON")
        << FirstFormatPaperCode() << paper;
    QTest::newRow("the same paper in fields, before shares")
        << QByteArray::fromHex("4e019221000100d304ca06f015f015f015f01513e7acace4b889e58d95e585"
                               "8320e6b58be9aa8c03020100006300630014000200011900173230e4bba5e5"
                               "8685e79a84e8bf9be4bd8de58aa0e6b39503060d0300630063006408000002"
                               "280200")
        << paper;
}

void PageIdentityTest::codesAlreadyPrintedStillRead()
{
    QFETCH(QByteArray, payload);
    QFETCH(PageIdentity, identity);
    const IdentityReading reading = DecodeIdentity(payload);
    QVERIFY(std::holds_alternative<PageIdentity>(reading));
    QVERIFY(std::get<PageIdentity>(reading) == identity);
}

// The class is defined in this source file, so the moc output for its Q_OBJECT macro is included
// at the end, after the full definition it needs to see.
QTEST_MAIN(PageIdentityTest)
#include "page_identity_test.moc"
