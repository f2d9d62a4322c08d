/*
 * Limits width and height separately: on a 1000 by 800 area, 1200 by 600 becomes 900 by 600.
 */
#include "ui/screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace mivora {
namespace {

constexpr qreal ScreenShare = 0.9; // of the available area

} // namespace

QSize FittedToScreen(const QWidget& window, QSize preferred)
{
    const QScreen* screen = window.screen();
    return screen ? preferred.boundedTo(screen->availableGeometry().size() * ScreenShare)
                  : preferred;
}

} // namespace mivora
