#pragma once

#include <QLabel>

namespace mivora {

// A picture that reports a click of the left mouse button.
class ClickablePicture : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace mivora
