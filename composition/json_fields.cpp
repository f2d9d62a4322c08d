/*
 * Reads hand-written JSON into typed values and words the first mistake for the person who wrote
 * it. ObjectOfText parses the text; a JsonFields made from the object checks its keys, then the
 * read overloads each fill one value. They share problem_: once refuse has set it, present returns
 * nothing, so later reads do nothing. Callers can therefore read one key after another unchecked,
 * but must ask passed at the end before using the values.
 */
#include "composition/json_fields.h"

#include "composition/json_keys.h"
#include "composition/shape_pattern.h"
#include "generation/group_rules_check.h"
#include "generation/limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace mivora {
namespace {

QString Quoted(QStringView text)
{
    return QStringLiteral("“%1”").arg(text);
}

// A whole number from 0 to `highest` as JSON writes it: 20, not 20.5 nor "20".
std::optional<int> WholeNumber(const QJsonValue& value, int highest)
{
    // Anything but a number becomes -1 and fails the tests below. The range is checked before the
    // cast to int, so a huge number cannot overflow it; 20.0 passes as 20.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number != std::floor(number) || number < 0 || number > highest)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

std::optional<QJsonObject> ObjectOfText(const QByteArray& json, QString* problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        if (problem) {
            const auto line = json.left(error.offset).count('\n') + 1;
            *problem = QStringLiteral("不是有效的 JSON：第 %1 行有错").arg(line);
        }
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (problem)
            *problem = QStringLiteral("不是一个 JSON 对象（应当以 { 开始）");
        return std::nullopt;
    }
    return document.object();
}

JsonFields::JsonFields(const QJsonObject& object, std::initializer_list<QStringView> known)
    : object_(object)
{
    // Stops at the first unknown key, since one message is all that is kept. The message lists the
    // known names, without the comment key.
    for (const QString& key : object.keys()) {
        if (key != keys::Comment && std::find(known.begin(), known.end(), key) == known.end()) {
            QStringList names;
            for (const QStringView name : known)
                names << Quoted(name);
            refuse(
                QStringLiteral("不认识的键%1（能用的有%2）").arg(Quoted(key), names.join(u'、')));
            return;
        }
    }
}

// A key written with null counts as present, so the readers refuse it as a wrong type and do not
// fall back to the default.
std::optional<QJsonValue> JsonFields::present(QStringView key) const
{
    if (problem_ || !object_.contains(key))
        return std::nullopt;
    return object_.value(key);
}

void JsonFields::refuse(const QString& message)
{
    // The first message stays; later ones are dropped.
    if (!problem_)
        problem_ = message;
}

// Leaves the caller's text untouched when nothing is wrong; `problem` may be null.
bool JsonFields::passed(QString* problem) const
{
    if (problem_ && problem)
        *problem = *problem_;
    return !problem_;
}

void JsonFields::read(QStringView key, NumberRange& range)
{
    const auto value = present(key);
    if (!value)
        return;
    // Reading the bounds before the type check is harmless: a value that is no array gives an
    // empty one, and a missing element gives an undefined value that WholeNumber rejects. So [5]
    // fails for want of a second number, [20, 5] fails the order test, and [5, 5] is accepted.
    const QJsonArray bounds = value->toArray();
    const auto low = WholeNumber(bounds.at(0), LargestNumber);
    const auto high = WholeNumber(bounds.at(1), LargestNumber);
    if (!value->isArray() || bounds.size() != 2 || !low || !high)
        return refuse(
            QStringLiteral("%1不是 0 到 %2 的两个数").arg(Quoted(key)).arg(LargestNumber));
    if (*low > *high)
        return refuse(QStringLiteral("%1的第一个数大于第二个数").arg(Quoted(key)));
    range = {*low, *high};
}

void JsonFields::read(QStringView key, bool& value)
{
    const auto given = present(key);
    if (!given)
        return;
    if (!given->isBool())
        return refuse(QStringLiteral("%1不是 true 或 false").arg(Quoted(key)));
    value = given->toBool();
}

void JsonFields::read(QStringView key, int& value, int highest)
{
    const auto given = present(key);
    if (!given)
        return;
    const auto number = WholeNumber(*given, highest);
    if (!number)
        return refuse(QStringLiteral("%1不是 0 到 %2 的整数").arg(Quoted(key)).arg(highest));
    value = *number;
}

void JsonFields::read(QStringView key, std::string& text)
{
    const auto given = present(key);
    if (!given)
        return;
    if (!given->isString())
        return refuse(QStringLiteral("%1不是文字（要加引号）").arg(Quoted(key)));
    text = given->toString().toStdString();
}

void JsonFields::read(QStringView key, std::vector<ProblemShape>& shapes)
{
    const auto given = present(key);
    if (!given)
        return;
    if (!given->isArray())
        return refuse(QStringLiteral("%1不是一列题目，应当像 [\"a+b\", \"a−b\"]").arg(Quoted(key)));
    // Collected apart and moved over at the end, so a bad item leaves the caller's shapes
    // unchanged. An empty list is accepted and replaces them with none.
    std::vector<ProblemShape> read;
    for (const QJsonValue item : given->toArray()) {
        if (!item.isString())
            return refuse(QStringLiteral("%1里的每一项都要加引号，如 \"a+b\"").arg(Quoted(key)));
        const auto shape = ShapeFromPattern(item.toString());
        if (!shape)
            return refuse(QStringLiteral("%1里的%2不是能出的题目，应当像 a+b、a×b+c、(a+b)×c")
                              .arg(Quoted(key), Quoted(item.toString())));
        read.push_back(*shape);
    }
    shapes = std::move(read);
}

// Gives the position of the matching name, which the template read casts to its enum. The names
// must therefore stand in the order of the enumerators' values: a match on the second gives 1.
std::optional<std::size_t> JsonFields::chosen(QStringView key,
                                              std::span<const std::string_view> names)
{
    const auto given = present(key);
    if (!given)
        return std::nullopt;
    QStringList choices;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (given->isString() && given->toString() == NameText(names[index]))
            return index;
        // The names passed over become the list of choices in the message; a value that is not a
        // string matches none and ends in the same refusal.
        choices << Quoted(NameText(names[index]));
    }
    refuse(QStringLiteral("%1只能是%2之一").arg(Quoted(key), choices.join(QString())));
    return std::nullopt;
}

QString NameText(std::string_view name)
{
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace mivora
