#include "app/command_line_grading.h"

#include "grading/grade_command.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mivora {
namespace {

#ifdef Q_OS_WIN
// A windowed program has no console: where its output goes nowhere (not redirected to a file or
// a pipe), it writes to the console it was started from, in UTF-8 as the lines are written.
void UseParentConsole()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool redirected =
        out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!std::freopen("CONOUT$", "w", stdout) || !std::freopen("CONOUT$", "w", stderr))
        return;
    SetConsoleOutputCP(CP_UTF8);
}
#else
void UseParentConsole() {}
#endif

// The command's output is its lines and its own errors: Qt's notes about the session it runs in
// ("XDG_RUNTIME_DIR not set") would be read as part of them. Failures still show.
void OnlyFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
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
    return RunGradeCommand(arguments, out, errors);
}

} // namespace mivora
