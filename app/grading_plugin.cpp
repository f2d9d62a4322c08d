/*
 * Passes the module's two entry points on: the window runs until it is closed, and grading goes to
 * RunGradeCommand.
 */
#include "app/grading_plugin.h"

#include "app/grade_command.h"
#include "ui/grading_window.h"

namespace mivora {

void GradingPlugin::openWindow(QWidget* parent)
{
    GradingWindow window(parent);
    window.exec();
}

int GradingPlugin::grade(const QStringList& arguments, QTextStream& out, QTextStream& errors)
{
    return RunGradeCommand(arguments, out, errors);
}

} // namespace mivora
