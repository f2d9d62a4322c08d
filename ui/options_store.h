#pragma once

#include "generation/problem_options.h"
#include "typeset/paper_settings.h"

#include <QByteArray>
#include <QString>

class QSettings;

namespace mivora {

// The problem options and the paper settings kept between runs of the program (the registry on
// Windows, the user's configuration folder elsewhere). Values that cannot be read are the defaults.
ProblemOptions LoadOptions(const QSettings& settings);
// False when the options could not be written.
bool SaveOptions(QSettings& settings, const ProblemOptions& options);

// The preview's 版式 (form, copies, answers), kept the same way.
PaperSettings LoadPaperSettings(const QSettings& settings);
bool SavePaperSettings(QSettings& settings, const PaperSettings& paper);

// Where the user last left things: the preview's window (as QWidget::saveGeometry gives it) and
// the folder of the last PDF export; empty where nothing is kept. Losing them costs nothing but
// a default, so their saves are not checked.
QByteArray LoadPreviewGeometry(const QSettings& settings);
void SavePreviewGeometry(QSettings& settings, const QByteArray& geometry);
QString LoadExportFolder(const QSettings& settings);
void SaveExportFolder(QSettings& settings, const QString& folder);

} // namespace mivora
