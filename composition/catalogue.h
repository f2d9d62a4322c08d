#pragma once

#include "generation/paper_request.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The ready groups ("presets") a teacher picks by term: the program's own, from presets.json
// built into it, and the teacher's, from a file of the same format beside the settings.
namespace mivora {

struct Preset
{
    QString term;       // "一年级上", one of Terms()
    QString name;       // "一年级上 · 20以内的进位加法"
    ProblemGroup group; // its title the name without the term, unless the file gives one
};

struct CatalogueReading
{
    std::vector<Preset> presets;
    QStringList problems; // each preset or file that was skipped, and why
};

// The teacher's own file, in the folder of the program's settings.
inline constexpr QStringView TeacherCatalogueName = u"组卷预设.json";

// The presets of a catalogue file: {"说明": …, "预设": [{"年级": "一年级上", "名称": "…",
// and the keys of a group (paper_json.h)}, …]}. A preset that is wrong, or whose name comes
// again, is skipped and said; one with no 题目 or no 题数 too, as it would make nothing.
CatalogueReading ReadCatalogue(const QByteArray& json);

// The program's own presets, read once.
std::vector<Preset> BuiltInCatalogue();

// The program's presets and then those of the teacher's file where it exists: one of a name
// already there replaces it in its place, the others follow. What the file gets wrong is said
// with its path, and the rest of it is still read.
CatalogueReading CatalogueWith(const QString& teacherFile);

// 一年级上, 一年级下 … 四年级下, in order.
QStringList Terms();

} // namespace mivora
