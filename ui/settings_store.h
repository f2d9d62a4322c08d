#pragma once

#include "generation/paper_request.h"
#include "generation/problem_options.h"
#include "typeset/paper_settings.h"

#include <QMap>
#include <QSize>
#include <QString>
#include <optional>

class QSettings;

namespace mivora {

// What the program keeps between runs (the registry on Windows, the user's configuration folder
// elsewhere), by type; it alone knows the keys. A value that is missing, of another type or out
// of range reads as its default.
class SettingsStore
{
public:
    explicit SettingsStore(QSettings& settings) : settings_(settings) {}

    ProblemOptions problemOptions() const;
    PaperSettings paperSettings() const;
    bool printsGradingMarks() const; // "印上批改标记": on unless turned off
    QSize previewSize() const;       // as the user left it; invalid where none is kept
    QString exportFolder() const;    // of the last PDF export
    // 组卷: the paper last composed (none: an empty paper) and those kept under a name; a paper
    // the store holds in a form no longer read is left out.
    PaperRequest lastPaper() const;
    QMap<QString, PaperRequest> savedPapers() const;
    // Where a teacher's own presets are read from: beside the store.
    QString teacherPresetsFile() const;
    // 班级: the school server the gradebook is kept on, as libpq's connection string names it;
    // empty, the default, for the file on this computer.
    QString gradebookServer() const;

    // Each save is judged by its write: nothing where the values reached the store; otherwise
    // the message for the user, which names the store and why, and says what the next start
    // will show.
    std::optional<QString> saveProblemOptions(const ProblemOptions& options);
    std::optional<QString> savePaperSettings(const PaperSettings& paper);
    // Losing these costs nothing but a default: their saves are not reported.
    void savePrintsGradingMarks(bool marks);
    void savePreviewSize(const QSize& size);
    void saveExportFolder(const QString& folder);
    void saveLastPaper(const PaperRequest& paper);
    std::optional<QString> saveSavedPapers(const QMap<QString, PaperRequest>& papers);
    std::optional<QString> saveGradebookServer(const QString& server);

private:
    // `what` names the values saved ("出题选项"); `keptIsDefault`: the store held the defaults.
    std::optional<QString> written(const QString& what, bool keptIsDefault);

    QSettings& settings_;
};

} // namespace mivora
