#pragma once

#include "paper_settings.h"
#include "problem_options.h"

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

} // namespace mivora
