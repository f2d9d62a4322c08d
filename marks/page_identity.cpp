#include "marks/page_identity.h"

#include "composition/json_keys.h"
#include "composition/paper_json.h"
#include "generation/composed_paper.h"
#include "marks/printed_paper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <zlib.h>

namespace mivora {
namespace {

// Numbers are written in seven-bit groups, low first, the top bit saying more follow: most
// values here are below 128 and take one byte.
constexpr int LongestNumber = 10; // bytes of a 64-bit number
constexpr std::uint8_t MoreFollows = 0x80;
constexpr double HundredthsPerPoint = 100;
constexpr int MostParameter = 999;
constexpr int LongestPaperJson = 1 << 16; // far beyond any paper a window composes

// The flags byte: the origin's kind, the form, where the answers go, the orientation.
constexpr int FormShift = 1;
constexpr int AnswersShift = 3;
constexpr int LandscapeShift = 5;
// The sheet's options byte.
constexpr int NegativeShift = 2;
constexpr int CarryShift = 3;
constexpr int BorrowShift = 5;
constexpr int NoRepeatsShift = 7;
constexpr int TwoBits = 3;

class PayloadWriter
{
public:
    void byte(unsigned value) { bytes_.append(static_cast<char>(value)); }
    void number(std::uint64_t value)
    {
        while (value >= MoreFollows) {
            byte((value & (MoreFollows - 1)) | MoreFollows);
            value >>= 7;
        }
        byte(static_cast<unsigned>(value));
    }
    void text(const QByteArray& utf8)
    {
        number(static_cast<std::uint64_t>(utf8.size()));
        rest(utf8);
    }
    void rest(const QByteArray& bytes) { bytes_.append(bytes); }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Reads what PayloadWriter wrote; the first fault is kept and every later read gives 0.
class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray& bytes) : bytes_(bytes) {}

    unsigned byte()
    {
        if (at_ >= bytes_.size()) {
            fail(IdentityRefusal::Truncated);
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t number()
    {
        std::uint64_t value = 0;
        for (int index = 0; index < LongestNumber && !fault_; ++index) {
            const unsigned next = byte();
            value |= static_cast<std::uint64_t>(next & (MoreFollows - 1)) << (7 * index);
            if (!(next & MoreFollows))
                return value;
        }
        fail(IdentityRefusal::Malformed);
        return 0;
    }
    // A number from 0 to `most`.
    int upTo(int most)
    {
        const std::uint64_t value = number();
        if (value > static_cast<std::uint64_t>(most))
            fail(IdentityRefusal::Malformed);
        return fault_ ? 0 : static_cast<int>(value);
    }
    QByteArray text()
    {
        const std::uint64_t length = number();
        if (length > static_cast<std::uint64_t>(bytes_.size() - at_)) {
            fail(IdentityRefusal::Truncated);
            return {};
        }
        const QByteArray result = bytes_.mid(at_, static_cast<qsizetype>(length));
        at_ += static_cast<qsizetype>(length);
        return result;
    }
    QByteArray rest()
    {
        const QByteArray result = bytes_.mid(at_);
        at_ = bytes_.size();
        return result;
    }
    void fail(IdentityRefusal refusal)
    {
        if (!fault_)
            fault_ = refusal;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::optional<IdentityRefusal> fault() const { return fault_; }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
    std::optional<IdentityRefusal> fault_;
};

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
    request.parameters.resultLimit = reader.upTo(MostParameter);
    request.parameters.operandRange = reader.upTo(MostParameter);
    request.parameters.problemCount = reader.upTo(MostParameter);
    return request;
}

// The paper's JSON without the keys whose value is the default, which reads back the same: a
// code holds what the teacher chose, not what every group says.
QByteArray ShortPaperJson(const PaperRequest& request)
{
    const QJsonObject defaultGroup = GroupToJson({});
    const QJsonObject defaultPaper = QJsonDocument::fromJson(PaperToJson({})).object();
    QJsonObject paper = QJsonDocument::fromJson(PaperToJson(request)).object();
    QJsonArray groups;
    for (const QJsonValue& value : paper.take(keys::Groups.toString()).toArray()) {
        QJsonObject group = value.toObject();
        for (auto entry = defaultGroup.begin(); entry != defaultGroup.end(); ++entry) {
            if (group.value(entry.key()) == entry.value())
                group.remove(entry.key());
        }
        groups.append(group);
    }
    for (auto entry = defaultPaper.begin(); entry != defaultPaper.end(); ++entry) {
        if (paper.value(entry.key()) == entry.value())
            paper.remove(entry.key());
    }
    paper.insert(keys::Groups.toString(), groups);
    return QJsonDocument(paper).toJson(QJsonDocument::Compact);
}

// What a paper's JSON says again and again, given to deflate as its preset dictionary: keys and
// names then take two or three bytes each. Part of the format: another dictionary is another
// format.
constexpr std::string_view PaperDictionary =
    R"json({"顺序":"按组","不出重复的题":false,"组":[{"题目":["a+b","a-b","a×b","a÷b","a+b+c",)json"
    R"json("a-b-c","(a+b)×c","a×(b-c)"],"第一个数":[0,99],"其余的数":[0,99],"结果范围":[0,100],)json"
    R"json("允许负值":true,"整十数":true,"运算项不相同":true,"不出乘0乘1除1":true,"进位":"不限",)json"
    R"json("进位":"不进位","进位":"必须进位","退位":"不退位","退位":"必须退位","除法":"小数",)json"
    R"json("除法":"只出整除","除法":"有余数","答题":"求结果","答题":"填空","答题":"各半",)json"
    R"json("标题":"以内的进位加法退位减法乘法除法混合运算","顺序":"打乱","不出重复的题":true,"题数":)json";

const Bytef* DictionaryBytes()
{
    return reinterpret_cast<const Bytef*>(PaperDictionary.data());
}

QByteArray Deflated(const QByteArray& bytes)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    deflateSetDictionary(&stream, DictionaryBytes(), static_cast<uInt>(PaperDictionary.size()));
    QByteArray deflated(
        static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))),
        Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return deflated;
}

// Nothing where the bytes do not inflate whole, or to more than any paper takes.
std::optional<QByteArray> Inflated(const QByteArray& bytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray inflated(LongestPaperJson, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(inflated.data());
    stream.avail_out = static_cast<uInt>(inflated.size());
    int status = inflate(&stream, Z_FINISH);
    if (status == Z_NEED_DICT &&
        inflateSetDictionary(&stream, DictionaryBytes(),
                             static_cast<uInt>(PaperDictionary.size())) == Z_OK)
        status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflated.truncate(static_cast<qsizetype>(stream.total_out));
    inflateEnd(&stream);
    return whole ? std::optional(inflated) : std::nullopt;
}

ComposedOrigin ReadComposed(PayloadReader& reader)
{
    ComposedOrigin origin;
    QStringDecoder decoder(QStringDecoder::Utf8);
    origin.title = decoder.decode(reader.text());
    const auto json = Inflated(reader.rest());
    const auto request = json ? PaperFromJson(*json) : std::nullopt;
    if (decoder.hasError() || !request)
        reader.fail(IdentityRefusal::Malformed);
    else
        origin.request = *request;
    return origin;
}

std::uint64_t Hundredths(qreal points)
{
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
    paper.margins = {margins[0], margins[1], margins[2], margins[3]};
    if (width == 0 || height == 0)
        reader.fail(IdentityRefusal::Malformed);
    return paper;
}

bool TwoNumberDecimals(const ProblemGroup& group)
{
    return group.problemCount > 0 && group.rules.division == DivisionForm::Decimal &&
           std::find(group.shapes.begin(), group.shapes.end(), TwoNumbers(Operation::Division)) !=
               group.shapes.end();
}

// Whether the set is one that the program prints with marks, within the sizes it prints.
bool Printed(const PageIdentity& identity)
{
    if (identity.streamPosition > MostStreamPosition || !AnswersGradable(identity.origin) ||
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

bool AnswersGradable(const std::variant<SheetRequest, ComposedOrigin>& origin)
{
    if (const auto* sheet = std::get_if<SheetRequest>(&origin))
        return sheet->operation != Operation::Division ||
               sheet->options.division != DivisionForm::Decimal;
    const auto& groups = std::get<ComposedOrigin>(origin).request.groups;
    return std::none_of(groups.begin(), groups.end(), TwoNumberDecimals);
}

QByteArray EncodeIdentity(const PageIdentity& identity)
{
    PayloadWriter writer;
    writer.byte(IdentityFormat);
    const bool composed = std::holds_alternative<ComposedOrigin>(identity.origin);
    writer.byte(Bits(composed, 0) | Bits(identity.settings.form, FormShift) |
                Bits(identity.settings.answers, AnswersShift) |
                Bits(identity.paper.landscape, LandscapeShift));
    writer.number(identity.streamPosition);
    writer.number(static_cast<std::uint64_t>(identity.copy));
    writer.number(static_cast<std::uint64_t>(identity.settings.copies));
    writer.number(static_cast<std::uint64_t>(identity.page));
    WritePaper(identity.paper, writer);
    if (const auto* sheet = std::get_if<SheetRequest>(&identity.origin)) {
        WriteSheet(*sheet, writer);
    } else {
        const auto& origin = std::get<ComposedOrigin>(identity.origin);
        writer.text(origin.title.toUtf8());
        writer.rest(Deflated(ShortPaperJson(origin.request)));
    }
    return writer.bytes();
}

IdentityReading DecodeIdentity(const QByteArray& payload)
{
    PayloadReader reader(payload);
    if (payload.isEmpty())
        return IdentityRefusal::Truncated;
    if (reader.byte() != IdentityFormat)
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
    if (identity.copy >= identity.settings.copies)
        reader.fail(IdentityRefusal::Malformed);
    if (composed)
        identity.origin = ReadComposed(reader);
    else
        identity.origin = ReadSheet(reader);
    if (!reader.atEnd())
        reader.fail(IdentityRefusal::Malformed);
    if (const auto fault = reader.fault())
        return *fault;
    if (!Printed(identity))
        return IdentityRefusal::NotPrinted;
    return identity;
}

} // namespace mivora
