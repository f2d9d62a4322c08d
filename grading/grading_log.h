#pragma once

#include <QLoggingCategory>

namespace mivora {

// What grading saw and decided, step by step: QT_LOGGING_RULES="mivora.grading.debug=true" shows
// it, for the window and for `mivora --grade` alike.
Q_DECLARE_LOGGING_CATEGORY(GradingLog)

} // namespace mivora
