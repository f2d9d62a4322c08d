#include "saving/file_paths.h"

#include <QFile>
#include <QFileInfo>
#include <random>

namespace mivora {
namespace {

constexpr int MostLinksFollowed = 40; // as many steps as the system itself would follow

} // namespace

QString TemporaryNameBeside(const QString& target)
{
    static std::random_device entropy;
    const QFileInfo info(target);
    const QString suffix = QStringLiteral(".tmp-") + QString::number(entropy(), 36);
    // Every name the file system takes must be savable: the target's name is cut short where the
    // temporary one would pass the limit. Its bytes in the local encoding are counted; on Windows,
    // which counts UTF-16 units, that count is never smaller.
    QString stem = QStringLiteral(".") + info.fileName();
    while (QFile::encodeName(stem + suffix).size() > FileNameLimit) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return info.absolutePath() + u'/' + stem + suffix;
}

QString FinalTarget(const QString& path)
{
    // A loop of links ends here.
    QString target = path;
    for (int step = 0; step < MostLinksFollowed; ++step) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

} // namespace mivora
