/*
 * Turns problem groups and whole papers into JSON objects and reads them back, with each enum
 * choice stored under its written name. Writing nests: PaperToJson calls GroupToJson for each
 * group, which spells shapes through ShapePattern. Reading mirrors it: PaperFromJson hands the
 * array to ReadGroups, which calls GroupFromJson on each element. Each reader fills a
 * default-built struct through one JsonFields, keeps reading after a refusal, and asks `passed`
 * only at the end, so a half-filled struct never leaves it. A key therefore has to agree in three
 * places: the writer, the list given to JsonFields and the matching read.
 */
#include "composition/paper_json.h"

#include "composition/json_fields.h"
#include "composition/json_keys.h"
#include "composition/shape_pattern.h"
#include "generation/limits.h"
#include "generation/problem_options.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>

namespace mivora {
namespace {

// The keys are views, while a QJsonObject entry needs a QString of its own, hence the copy.
QString Key(QStringView key)
{
    return key.toString();
}

// A range becomes a two-element array, low end first: 0 to 999 is written [0, 999].
QJsonArray RangeToJson(NumberRange range)
{
    return {range.low, range.high};
}

// The enumerator's number is the index into `names`, so the enumerators must count up from 0 in
// the same order as the array, and a new one needs its name added at the same position.
template <typename Choice, std::size_t Count>
QString ChoiceName(Choice choice, const std::array<std::string_view, Count>& names)
{
    return NameText(names[static_cast<std::size_t>(choice)]);
}

// The groups of the paper's "组", each read whole; the first that is wrong is refused.
void ReadGroups(JsonFields& fields, std::vector<ProblemGroup>& groups)
{
    const auto given = fields.present(keys::Groups);
    // Without the key the groups stay as they were and nothing is refused here.
    if (!given)
        return;
    if (!given->isArray())
        return fields.refuse(QStringLiteral("“%1”不是一列组，应当像 [{…}, {…}]").arg(keys::Groups));
    const QJsonArray items = given->toArray();
    for (qsizetype index = 0; index < items.size(); ++index) {
        // Teachers count from 1, so the element at index 1 is reported as "第 2 组".
        const QString place = QStringLiteral("第 %1 组").arg(index + 1);
        if (!items[index].isObject())
            return fields.refuse(place + QStringLiteral("不是用 { } 括起的一组"));
        // GroupFromJson knows nothing of its position in the paper; its message is caught here and
        // put behind the place, which gives "第 2 组：…".
        QString problem;
        const auto group = GroupFromJson(items[index].toObject(), &problem);
        if (!group)
            return fields.refuse(place + QStringLiteral("：") + problem);
        groups.push_back(*group);
    }
}

// The shares each shape gives, "份数": [2, 1, 1], one whole number from 1 up for each shape.
void ReadWeights(JsonFields& fields, ProblemGroup& group)
{
    // Needs `group.shapes` to be filled already, since the number of weights is checked against
    // it. Without the key the weights stay empty.
    const auto given = fields.present(keys::Weights);
    if (!given)
        return;
    // toArray gives an empty array for a value of another type, so the type itself is still tested
    // below.
    const QJsonArray items = given->toArray();
    const auto refusal = QStringLiteral("“%1”应当为每种题目写一个 1 到 %2 的整数，如 [2, 1, 1]")
                             .arg(keys::Weights)
                             .arg(MostShapeWeight);
    // Three shapes need exactly three weights: [2, 1] is refused, and so is a bare 2.
    if (!given->isArray() || static_cast<std::size_t>(items.size()) != group.shapes.size())
        return fields.refuse(refusal);
    for (const QJsonValue& item : items) {
        const double weight = item.toDouble();
        if (!item.isDouble() || weight != static_cast<int>(weight) || weight < 1 ||
            weight > MostShapeWeight)
            return fields.refuse(refusal);
        group.weights.push_back(static_cast<int>(weight));
    }
}

} // namespace

QJsonObject GroupToJson(const ProblemGroup& group)
{
    QJsonArray shapes;
    for (const ProblemShape& shape : group.shapes)
        shapes.append(ShapePattern(shape));
    const GroupRules& rules = group.rules;
    // QJsonObject keeps its entries sorted by key, so the order of this list does not decide the
    // order in the text.
    QJsonObject object{
        {Key(keys::Shapes), shapes},
        {Key(keys::FirstOperand), RangeToJson(rules.firstOperand)},
        {Key(keys::OtherOperands), RangeToJson(rules.otherOperands)},
        {Key(keys::Result), RangeToJson(rules.result)},
        {Key(keys::Negative), rules.allowNegative},
        {Key(keys::WholeTens), rules.firstWholeTens && rules.otherWholeTens},
        {Key(keys::Distinct), rules.distinctOperands},
        {Key(keys::TrivialFactors), rules.noTrivialFactors},
        {Key(keys::WithinTables), rules.withinTables},
        {Key(keys::Carry), ChoiceName(rules.carry, CarryNames)},
        {Key(keys::Borrow), ChoiceName(rules.borrow, BorrowNames)},
        {Key(keys::Division), ChoiceName(rules.division, DivisionNames)},
        {Key(keys::DecimalPlaces), rules.decimalPlaces},
        {Key(keys::Count), group.problemCount},
        {Key(keys::AnswerPlace), ChoiceName(group.answerPlace, AnswerPlaceNames)},
        {Key(keys::Title), QString::fromStdString(group.title)},
    };
    // Written only where one number alone is a whole ten, so that other groups read as before.
    if (rules.firstWholeTens != rules.otherWholeTens)
        object.insert(Key(rules.firstWholeTens ? keys::FirstWholeTens : keys::OtherWholeTens),
                      true);
    // Both numbers give the shared key, one alone gives its own key, and neither gives no key at
    // all. Unlike the shared key for whole tens, which is always written, this one never appears
    // as false.
    if (rules.firstWholeHundreds && rules.otherWholeHundreds)
        object.insert(Key(keys::WholeHundreds), true);
    else if (rules.firstWholeHundreds || rules.otherWholeHundreds)
        object.insert(
            Key(rules.firstWholeHundreds ? keys::FirstWholeHundreds : keys::OtherWholeHundreds),
            true);
    // This flag and those below are written only when set. A key left out reads back as the
    // field's default, so the round trip relies on that default being false.
    if (rules.eitherOrder)
        object.insert(Key(keys::EitherOrder), true);
    if (rules.timesWithoutCarry)
        object.insert(Key(keys::TimesWithoutCarry), true);
    if (rules.tensAndOnes)
        object.insert(Key(keys::TensAndOnes), true);
    if (rules.oneDigitInTheHead)
        object.insert(Key(keys::OneDigitInTheHead), true);
    if (group.kindsInEqualShares)
        object.insert(Key(keys::KindShares), true);
    // An empty list must be left out: ReadWeights would refuse [] for a group that has shapes, as
    // 0 is not their number.
    if (!group.weights.empty()) {
        QJsonArray weights;
        for (const int weight : group.weights)
            weights.append(weight);
        object.insert(Key(keys::Weights), weights);
    }
    return object;
}

namespace {

// A rule that may hold of every number, of the first alone or of the others alone, by its three
// keys in that order.
void ReadForNumbers(JsonFields& fields, const std::array<QStringView, 3>& keys, bool& first,
                    bool& others)
{
    bool every = false;
    fields.read(keys[0], every);
    fields.read(keys[1], first);
    fields.read(keys[2], others);
    // The shared key can only add to the single ones. With the shared key false and the first
    // number's key true, `first` ends true and `others` false, which is how GroupToJson writes a
    // rule for one number alone. With the shared key true, a false under a single key changes
    // nothing.
    first = first || every;
    others = others || every;
}

} // namespace

std::optional<ProblemGroup> GroupFromJson(const QJsonObject& object, QString* problem)
{
    // A key missing from this list counts as unknown and makes the whole group refused, even if it
    // is read below.
    JsonFields fields(object, {keys::Shapes,
                               keys::FirstOperand,
                               keys::OtherOperands,
                               keys::Result,
                               keys::Negative,
                               keys::WholeTens,
                               keys::FirstWholeTens,
                               keys::OtherWholeTens,
                               keys::Distinct,
                               keys::TrivialFactors,
                               keys::WithinTables,
                               keys::Carry,
                               keys::Borrow,
                               keys::Division,
                               keys::DecimalPlaces,
                               keys::Count,
                               keys::AnswerPlace,
                               keys::Title,
                               keys::Weights,
                               keys::EitherOrder,
                               keys::TimesWithoutCarry,
                               keys::TensAndOnes,
                               keys::KindShares,
                               keys::WholeHundreds,
                               keys::FirstWholeHundreds,
                               keys::OtherWholeHundreds,
                               keys::OneDigitInTheHead});
    ProblemGroup group;
    GroupRules& rules = group.rules;
    // The shapes come first because ReadWeights compares its count with theirs.
    fields.read(keys::Shapes, group.shapes);
    fields.read(keys::FirstOperand, rules.firstOperand);
    fields.read(keys::OtherOperands, rules.otherOperands);
    fields.read(keys::Result, rules.result);
    fields.read(keys::Negative, rules.allowNegative);
    ReadForNumbers(fields, {keys::WholeTens, keys::FirstWholeTens, keys::OtherWholeTens},
                   rules.firstWholeTens, rules.otherWholeTens);
    ReadForNumbers(fields,
                   {keys::WholeHundreds, keys::FirstWholeHundreds, keys::OtherWholeHundreds},
                   rules.firstWholeHundreds, rules.otherWholeHundreds);
    fields.read(keys::Distinct, rules.distinctOperands);
    fields.read(keys::TrivialFactors, rules.noTrivialFactors);
    fields.read(keys::WithinTables, rules.withinTables);
    fields.read(keys::Carry, rules.carry, CarryNames);
    fields.read(keys::Borrow, rules.borrow, BorrowNames);
    fields.read(keys::Division, rules.division, DivisionNames);
    fields.read(keys::DecimalPlaces, rules.decimalPlaces, MostDecimalPlaces);
    // The read above is given only the upper limit, so the lower one is checked here. The check
    // also runs when the key is absent, so the default in GroupRules must itself reach
    // FewestDecimalPlaces.
    if (rules.decimalPlaces < FewestDecimalPlaces)
        fields.refuse(QStringLiteral("“%1”应当是 %2 到 %3")
                          .arg(keys::DecimalPlaces)
                          .arg(FewestDecimalPlaces)
                          .arg(MostDecimalPlaces));
    fields.read(keys::Count, group.problemCount, MostGroupProblems);
    fields.read(keys::AnswerPlace, group.answerPlace, AnswerPlaceNames);
    fields.read(keys::Title, group.title);
    ReadWeights(fields, group);
    fields.read(keys::EitherOrder, rules.eitherOrder);
    fields.read(keys::TimesWithoutCarry, rules.timesWithoutCarry);
    fields.read(keys::TensAndOnes, rules.tensAndOnes);
    fields.read(keys::OneDigitInTheHead, rules.oneDigitInTheHead);
    fields.read(keys::KindShares, group.kindsInEqualShares);
    if (!fields.passed(problem))
        return std::nullopt;
    return group;
}

QByteArray PaperToJson(const PaperRequest& paper)
{
    QJsonArray groups;
    for (const ProblemGroup& group : paper.groups)
        groups.append(GroupToJson(group));
    // The key for repeats comes from NoRepeatsName rather than from `keys`; PaperFromJson builds
    // it from the same name, so the two stay in step.
    const QJsonObject object{
        {Key(keys::Order), ChoiceName(paper.order, GroupOrderNames)},
        {NameText(NoRepeatsName), paper.noRepeats},
        {Key(keys::Groups), groups},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PaperRequest> PaperFromJson(const QByteArray& json, QString* problem)
{
    // Text that yields no object ends here, before any field is looked at; `problem` is passed
    // along for the message.
    const auto object = ObjectOfText(json, problem);
    if (!object)
        return std::nullopt;
    // Declared before `fields` so that it outlives it: the other keys are views, and a view of
    // this text must not outlast the string.
    const QString noRepeatsKey = NameText(NoRepeatsName);
    JsonFields fields(*object, {keys::Order, noRepeatsKey, keys::Groups});
    PaperRequest paper;
    fields.read(keys::Order, paper.order, GroupOrderNames);
    fields.read(noRepeatsKey, paper.noRepeats);
    ReadGroups(fields, paper.groups);
    // One bad group refuses the whole paper, including the good groups that ReadGroups had already
    // added.
    if (!fields.passed(problem))
        return std::nullopt;
    return paper;
}

} // namespace mivora
