#pragma once

#include "problem_options.h"

class QSettings;

namespace mivora {

// The problem options kept between runs of the program (the registry on Windows, the user's
// configuration folder elsewhere). Values that cannot be read are the defaults.
ProblemOptions LoadOptions(const QSettings& settings);
// False when the options could not be written.
bool SaveOptions(QSettings& settings, const ProblemOptions& options);

} // namespace mivora
