/*
 * Holds a line edit to at most three ASCII digits with two guards: an event filter that swallows
 * unwanted key presses, and a validator for text that arrives without them.
 */
#include "ui/digit_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace mivora {
namespace {

bool IsDiscardedKey(const QKeyEvent& key)
{
    // Enter carries no printable text, so the test below would let it through to the field.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return true;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // a shortcut such as copy or paste
    const QString text = key.text();
    if (text.isEmpty() || !text.front().isPrint())
        return false; // cursor keys, Backspace, Delete, Tab
    // "5" passes; "a" and the full-width "５" are discarded.
    return !(text.size() == 1 && text.front() >= u'0' && text.front() <= u'9');
}

class DigitKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && IsDiscardedKey(*static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MakeDigitField(QLineEdit* field)
{
    field->setMaxLength(3);
    // The field owns both guards and deletes them with itself.
    field->installEventFilter(new DigitKeyFilter(field));
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
}

} // namespace mivora
