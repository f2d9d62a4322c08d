/*
 * Turns an unmodified Enter or Return into a click by an event filter that the button owns.
 */
#include "ui/enter_activates.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace mivora {
namespace {

class EnterFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one alone is allowed.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers() & ~Qt::KeypadModifier)
            return false;
        static_cast<QAbstractButton*>(watched)->click();
        // The key stops here and does not also reach the dialog.
        return true;
    }
};

} // namespace

void ActivateOnEnter(QAbstractButton* button)
{
    button->installEventFilter(new EnterFilter(button));
}

} // namespace mivora
