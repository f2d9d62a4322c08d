// 班级: the teacher's classes, pupils and gradebook, in a window of their own reached through a
// shortcut and the panel's context menu; the window's strip stays as it is.
#include "ui/class_window.h"
#include "ui/main_window.h"
#include "ui/window_action.h"

namespace mivora {

void MainWindow::setupClasses()
{
    classesAction_ =
        WindowAction(tr("班级…"), "classesAction", QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(classesAction_, &QAction::triggered, this, [this] {
        ClassWindow window(Gradebook::DefaultPath(), this);
        window.exec();
    });
}

} // namespace mivora
