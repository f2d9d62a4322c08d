#include "app/command_line_grading.h"
#include "app/program_options.h"
#include "generation/random_source.h"
#include "identity/program_identity.h"
#include "saving/sheet_files.h"
#include "ui/main_window.h"
#include "ui/translations.h"

#include <QApplication>
#ifdef MIVORA_GRADING_LINKED
#include <QtPlugin>
Q_IMPORT_PLUGIN(GradingPlugin)
#endif
#include <QSettings>
#include <csignal>
#include <cstring>

namespace {

const char GradeOption[] = "--grade";

bool AsksToGrade(int argc, char* argv[])
{
    return argc > 1 && std::strcmp(argv[1], GradeOption) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit must make a save fail with a message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (const auto answered = mivora::AnswerProgramOptions(argc, argv))
        return *answered;
    if (AsksToGrade(argc, argv))
        return mivora::GradeFromCommandLine(argc, argv);
    QApplication application(argc, argv);
#ifdef Q_OS_WIN
    // The controls are sized to the pixel; the Windows styles' frames and margins hide the
    // fields' text in them. Fusion draws them as on Linux, on every Windows.
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    namespace identity = mivora::identity;
    const auto text = [](std::string_view value) { return QString::fromUtf8(value); };
    // Set once, so that a default QSettings is the program's store.
    QCoreApplication::setOrganizationName(text(identity::Organization));
    QCoreApplication::setApplicationName(text(identity::ApplicationName));
    QCoreApplication::setApplicationVersion(text(identity::Version));
    QGuiApplication::setDesktopFileName(text(identity::AppId));
    if (!mivora::InstallChineseTranslations(application))
        qWarning("Qt's Chinese translations are missing; its own texts stay in English.");

    mivora::DefaultRandomSource source;
    // The registry on Windows, ~/.config/<organization>/mivora.conf elsewhere.
    QSettings settings;
    mivora::MainWindow window(source, mivora::DefaultSheetDirectory(),
                              mivora::FallbackSheetDirectory(), &settings);
    window.show();
    return QApplication::exec();
}
