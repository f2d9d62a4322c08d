/*
 * Defines the grading log category, silent below warnings until logging rules enable more.
 */
#include "grading/grading_log.h"

namespace mivora {

Q_LOGGING_CATEGORY(GradingLog, "mivora.grading", QtWarningMsg)

} // namespace mivora
