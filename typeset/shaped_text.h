#pragma once

#include <QPointF>

class QPainter;

namespace mivora {

// A text as it was shaped to be measured, painted as it is without shaping it again.
class ShapedText
{
public:
    virtual ~ShapedText() = default;
    // With the top-left corner of its line at `topLeft`.
    virtual void draw(QPainter& painter, const QPointF& topLeft) const = 0;
};

} // namespace mivora
