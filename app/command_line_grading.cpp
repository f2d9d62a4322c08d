#include "app/command_line_grading.h"

#include "grading/grade_command.h"

#include <QGuiApplication>
#include <QTextStream>

namespace mivora {

int GradeFromCommandLine(int argc, char* argv[])
{
    // Pages are laid out again with the sheet's fonts, which needs the GUI library but no screen.
    // Qt for Windows has no offscreen platform, and Windows has its fonts without a window.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.remove(0, 2); // the program and --grade
    QTextStream out(stdout);
    QTextStream errors(stderr);
    return RunGradeCommand(arguments, out, errors);
}

} // namespace mivora
