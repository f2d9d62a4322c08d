/*
 * Registers a factory through which Qt gives the main window the accessible role of a window.
 */
#include "ui/window_accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace mivora {
namespace {

QAccessibleInterface* MainWindowAsFrame(const QString& className, QObject* object)
{
    // Null leaves other objects to Qt's remaining factories.
    if (className != QLatin1String("mivora::MainWindow") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void AnnounceMainWindowAsFrame()
{
    // The initialiser runs once, however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(MainWindowAsFrame);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace mivora
