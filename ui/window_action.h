#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <QWidget>

namespace mivora {

// An action of the window's panel menu, its object name for tests and screen readers, and its
// shortcut working wherever the focus is in `window`.
inline QAction* WindowAction(const QString& text, const char* objectName,
                             const QKeySequence& shortcut, QWidget* window)
{
    auto* action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace mivora
