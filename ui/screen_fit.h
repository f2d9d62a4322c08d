#pragma once

#include <QSize>

class QWidget;

namespace mivora {

// The size a window opens at: `preferred`, within 90 % of the available area of the screen it
// opens on, which leaves room for its title bar whatever the scaling.
QSize FittedToScreen(const QWidget& window, QSize preferred);

} // namespace mivora
