#include "composition/paper_json.h"
#include "marks/composed_payload.h"

#include <optional>
#include <string_view>
#include <zlib.h>

namespace mivora {
namespace {

constexpr int LongestPaperJson = 1 << 16; // far beyond any paper a window composes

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

} // namespace

ComposedOrigin ReadComposedJson(PayloadReader& reader)
{
    ComposedOrigin origin;
    origin.title = reader.utf8Text();
    const auto json = Inflated(reader.rest());
    const auto request = json ? PaperFromJson(*json) : std::nullopt;
    if (!request)
        reader.fail(IdentityRefusal::Malformed);
    else
        origin.request = *request;
    origin.request.edition = PaperEdition::First;
    return origin;
}

} // namespace mivora
