/*
 * Turns preset JSON into a list of usable presets plus messages for whatever was skipped, so one
 * bad preset does not cost the others. The text passes through ReadCatalogue, which checks the
 * outer object, then ReadPresets, which settles duplicates, then ReadPreset, which checks one
 * entry and hands its group keys to GroupFromJson. The built-in list goes through the same path
 * once and is kept in a static; CatalogueWith merges a teacher's file into a copy of it.
 */
#include "composition/catalogue.h"

#include "composition/json_fields.h"
#include "composition/json_keys.h"
#include "composition/paper_json.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <algorithm>
#include <optional>

// A static library's resources are linked in only where something calls for them, by a name
// outside any namespace.
static void LinkCompositionResources()
{
    Q_INIT_RESOURCE(composition);
}

namespace mivora {
namespace {

// The preset the object writes into `preset`, or why it is skipped; its name is known as soon
// as its term and unit are.
std::optional<QString> ReadPreset(QJsonObject object, Preset& preset)
{
    // take removes both keys from this function's own copy of the object, so GroupFromJson is
    // given just what remains.
    const QJsonValue term = object.take(keys::Term);
    const QJsonValue unit = object.take(keys::Name);
    if (!term.isString() || !Terms().contains(term.toString()))
        return QStringLiteral("“%1”只能是“%2”到“%3”中的一个")
            .arg(keys::Term, Terms().constFirst(), Terms().constLast());
    if (!unit.isString() || unit.toString().trimmed().isEmpty())
        return QStringLiteral("没有“%1”").arg(keys::Name);
    preset.term = term.toString();
    preset.name = QStringLiteral("%1 · %2").arg(preset.term, unit.toString());
    // Asks for the key, not its text, so a title given as empty is not replaced by the unit name
    // below.
    const bool titled = object.contains(keys::Title);
    QString problem;
    const auto group = GroupFromJson(object, &problem);
    if (!group)
        return problem;
    if (group->shapes.empty() || group->problemCount == 0)
        return QStringLiteral("没有“题目”或“题数”，出不了题");
    preset.group = *group;
    if (!titled)
        preset.group.title = unit.toString().toStdString();
    return std::nullopt;
}

// Each preset of the list that reads well and whose name is new; the others said.
void ReadPresets(const QJsonArray& list, CatalogueReading& reading)
{
    for (qsizetype index = 0; index < list.size(); ++index) {
        Preset preset;
        auto problem = list[index].isObject()
                           ? ReadPreset(list[index].toObject(), preset)
                           : std::optional<QString>(QStringLiteral("不是用 { } 括起的一个预设"));
        // ReadPreset fills the name before it reads the group, so a preset with a faulty group can
        // still be reported by name; one with a bad term or unit is reported by its number alone.
        const bool named = !preset.name.isEmpty();
        // Compares with accepted presets, so a skipped one does not block a later correct preset
        // of the same name. Within one list the first wins.
        if (!problem &&
            std::ranges::find(reading.presets, preset.name, &Preset::name) != reading.presets.end())
            problem = QStringLiteral("前面已有同名的预设");
        if (!problem) {
            reading.presets.push_back(std::move(preset));
            continue;
        }
        const QString label = named ? QStringLiteral("“%1”").arg(preset.name) : QString();
        // Positions are counted from 1 for the reader: index 2 is reported as 第 3 个预设.
        reading.problems << QStringLiteral("第 %1 个预设%2没有读入：%3")
                                .arg(QString::number(index + 1), label, *problem);
    }
}

// The static is filled on the first call, and a failure to open the resource is kept like any
// other result. Callers share this one object by const reference and copy what they need.
const CatalogueReading& BuiltInReading()
{
    static const CatalogueReading reading = [] {
        // Must come before the file is opened, since it registers the resource that holds it.
        LinkCompositionResources();
        QFile file(QStringLiteral(":/composition/presets.json"));
        if (!file.open(QIODevice::ReadOnly))
            return CatalogueReading{{}, {QStringLiteral("程序自带的预设不见了")}};
        return ReadCatalogue(file.readAll());
    }();
    return reading;
}

} // namespace

CatalogueReading ReadCatalogue(const QByteArray& json)
{
    CatalogueReading reading;
    QString problem;
    const auto object = ObjectOfText(json, &problem);
    if (!object) {
        reading.problems << problem;
        return reading;
    }
    JsonFields fields(*object, {keys::Presets});
    // An unknown key has already been refused in the constructor, and then present gives nothing
    // and the presets are not read. A missing list is no problem: the reading is simply empty.
    const auto list = fields.present(keys::Presets);
    if (list && !list->isArray())
        fields.refuse(QStringLiteral("“%1”不是一列预设，应当像 [{…}, {…}]").arg(keys::Presets));
    if (!fields.passed(&problem))
        reading.problems << problem;
    else if (list)
        ReadPresets(list->toArray(), reading);
    return reading;
}

std::vector<Preset> BuiltInCatalogue()
{
    return BuiltInReading().presets;
}

CatalogueReading CatalogueWith(const QString& teacherFile)
{
    // A copy, so merging a teacher's file leaves the shared built-in reading as it was.
    CatalogueReading reading = BuiltInReading();
    QFile file(teacherFile);
    // Having no file of one's own is normal and adds no message.
    if (!file.exists())
        return reading;
    const QString shownPath = QDir::toNativeSeparators(teacherFile);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.problems << QStringLiteral("%1：打不开，其中的预设没有读入（%2）")
                                .arg(shownPath, file.errorString());
        return reading;
    }
    const CatalogueReading own = ReadCatalogue(file.readAll());
    for (const QString& problem : own.problems)
        reading.problems << QStringLiteral("%1：%2").arg(shownPath, problem);
    for (const Preset& preset : own.presets) {
        // Searched anew for each preset, because push_back may invalidate earlier iterators.
        // Assigning in place keeps the order of the list.
        const auto same = std::ranges::find(reading.presets, preset.name, &Preset::name);
        if (same != reading.presets.end())
            *same = preset;
        else
            reading.presets.push_back(preset);
    }
    return reading;
}

// The order matters: ReadPreset names the first and last entries as the ends of the permitted
// range.
QStringList Terms()
{
    static const QStringList terms{QStringLiteral("一年级上"), QStringLiteral("一年级下"),
                                   QStringLiteral("二年级上"), QStringLiteral("二年级下"),
                                   QStringLiteral("三年级上"), QStringLiteral("三年级下"),
                                   QStringLiteral("四年级上"), QStringLiteral("四年级下")};
    return terms;
}

} // namespace mivora
