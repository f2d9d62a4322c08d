/*
 * Reports a left click on release, provided the pointer is still over the picture.
 */
#include "ui/clickable_picture.h"

#include <QMouseEvent>

namespace mivora {

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace mivora
