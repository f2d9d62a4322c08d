/*
 * Keeps the user's choices as single values in a QSettings, each Load function reading the keys
 * its Save counterpart writes. Choices are stored as the numbers of their enumerators, so
 * reordering an enum changes what an existing file means. Problem options and paper settings are
 * written out at once and report success; the preview geometry and export folder are only set.
 */
#include "ui/options_store.h"

#include <QSettings>

namespace mivora {
namespace {

// One of the three choices of an option, or the first where the stored value is none of them.
template <typename Choice>
Choice Read(const QSettings& settings, const char* key)
{
    // A missing or non-numeric value leaves `number` false and gives choice 0, as does a stored 7;
    // a stored 2 is kept.
    bool number = false;
    const int value = settings.value(QLatin1String(key)).toInt(&number);
    return static_cast<Choice>(number && value >= 0 && value <= 2 ? value : 0);
}

} // namespace

ProblemOptions LoadOptions(const QSettings& settings)
{
    return {Read<CarryRule>(settings, "problems/carry"),
            Read<BorrowRule>(settings, "problems/borrow"),
            Read<DivisionForm>(settings, "problems/division"),
            settings.value(QStringLiteral("problems/noRepeats")).toBool()};
}

bool SaveOptions(QSettings& settings, const ProblemOptions& options)
{
    settings.setValue(QStringLiteral("problems/carry"), static_cast<int>(options.carry));
    settings.setValue(QStringLiteral("problems/borrow"), static_cast<int>(options.borrow));
    settings.setValue(QStringLiteral("problems/division"), static_cast<int>(options.division));
    settings.setValue(QStringLiteral("problems/noRepeats"), options.noRepeats);
    // Writes the values out now, so that status() can tell of a failure to store them.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

PaperSettings LoadPaperSettings(const QSettings& settings)
{
    bool number = false;
    const int copies = settings.value(QStringLiteral("paper/copies")).toInt(&number);
    // A count outside 1 to MostCopies becomes 1 rather than the nearest limit.
    return {Read<PaperForm>(settings, "paper/form"),
            number && copies >= 1 && copies <= MostCopies ? copies : 1,
            Read<AnswerPlacement>(settings, "paper/answers")};
}

bool SavePaperSettings(QSettings& settings, const PaperSettings& paper)
{
    settings.setValue(QStringLiteral("paper/form"), static_cast<int>(paper.form));
    settings.setValue(QStringLiteral("paper/copies"), paper.copies);
    settings.setValue(QStringLiteral("paper/answers"), static_cast<int>(paper.answers));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QByteArray LoadPreviewGeometry(const QSettings& settings)
{
    return settings.value(QStringLiteral("preview/geometry")).toByteArray();
}

void SavePreviewGeometry(QSettings& settings, const QByteArray& geometry)
{
    // No sync here: QSettings writes the value out later by itself.
    settings.setValue(QStringLiteral("preview/geometry"), geometry);
}

QString LoadExportFolder(const QSettings& settings)
{
    return settings.value(QStringLiteral("export/folder")).toString();
}

void SaveExportFolder(QSettings& settings, const QString& folder)
{
    settings.setValue(QStringLiteral("export/folder"), folder);
}

} // namespace mivora
