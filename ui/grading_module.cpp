#include "ui/grading_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace mivora {

GradingModule* LoadGradingModule(QString& problem)
{
    // A build that links the module into the program (Windows) finds it among the static ones.
    for (QObject* instance : QPluginLoader::staticInstances()) {
        if (auto* module = qobject_cast<GradingModule*>(instance))
            return module;
    }
    // Beside the program as it is laid out installed and in the build tree alike.
    static QPluginLoader loader(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral(MIVORA_GRADING_MODULE_FROM_PROGRAM)));
    if (auto* module = qobject_cast<GradingModule*>(loader.instance()))
        return module;
    problem = loader.errorString();
    return nullptr;
}

QString GradingUnavailableMessage(const QString& problem)
{
    return QCoreApplication::translate("mivora::GradingModule",
                                       "批改无法启动：%1。程序文件可能不完整，请重新安装")
        .arg(problem);
}

} // namespace mivora
