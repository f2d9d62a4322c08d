#include "generation/random_source.h"
#include "saving/sheet_files.h"
#include "ui/main_window.h"
#include "ui/translations.h"

#include <QApplication>
#include <QSettings>
#include <csignal>

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit must make a save fail with a message, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
#ifdef Q_OS_WIN
    // The controls are sized to the pixel; the Windows styles' frames and margins hide the
    // fields' text in them. Fusion draws them as on Linux, on every Windows.
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    QGuiApplication::setDesktopFileName(QStringLiteral(MIVORA_APP_ID));
    if (!mivora::InstallChineseTranslations(application))
        qWarning("Qt's Chinese translations are missing; its own texts stay in English.");

    mivora::DefaultRandomSource source;
    // The registry on Windows, ~/.config/Mivora/mivora.conf elsewhere.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Mivora"),
                       QStringLiteral("mivora"));
    mivora::MainWindow window(source, mivora::DefaultSheetDirectory(),
                              mivora::FallbackSheetDirectory(), &settings);
    window.show();
    return QApplication::exec();
}
