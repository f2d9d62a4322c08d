/*
 * Writes one file through ReplaceFile and turns a fault into the message shown to the user.
 */
#include "saving/file_export.h"

#include "saving/failure_reason.h"
#include "saving/file_set.h"

#include <QFileInfo>

namespace mivora {

std::optional<QString> ExportFile(const QString& path, const QByteArray& bytes)
{
    // Asked before the attempt, for the message's last line; a link to nowhere counts as absent.
    const bool existed = QFileInfo::exists(path);
    const auto fault = ReplaceFile(path, bytes);
    if (!fault)
        return std::nullopt;
    return QStringLiteral("导出失败：无法写入 %1\n原因：%2\n%3")
        .arg(path, FailureReason(fault->error),
             existed ? QStringLiteral("原有的文件没有改动。")
                     : QStringLiteral("没有写入任何文件。"));
}

} // namespace mivora
