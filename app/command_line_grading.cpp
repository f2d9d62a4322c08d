#include "app/command_line_grading.h"

#include "app/parent_console.h"
#include "ui/grading_module.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace mivora {
namespace {

// The command's output is its lines and its own errors: Qt's notes about the session it runs in
// ("XDG_RUNTIME_DIR not set") would be read as part of them. Failures still show, and grading's
// own log where QT_LOGGING_RULES turns it on.
void OnlyFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool gradingLog =
        context.category && QByteArrayView(context.category).startsWith("mivora.");
    if (gradingLog || type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
}

} // namespace

int GradeFromCommandLine(int argc, char* argv[])
{
    // Pages are laid out again with the sheet's fonts, which needs the GUI library but no screen.
    // Qt for Windows has no offscreen platform, and Windows has its fonts without a window.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    UseParentConsole();
    qInstallMessageHandler(OnlyFailures);
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.remove(0, 2); // the program and --grade
    QTextStream out(stdout);
    QTextStream errors(stderr);
    QString problem;
    GradingModule* module = LoadGradingModule(problem);
    if (!module) {
        errors << GradingUnavailableMessage(problem) << Qt::endl;
        return 2;
    }
    return module->grade(arguments, out, errors);
}

} // namespace mivora
