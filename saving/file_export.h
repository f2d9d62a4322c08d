#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mivora {

// Writes `bytes` to the file the user chose at `path`, whole and on the disk, or not at all.
// Nothing when it is written; otherwise the message for the user, which begins with "导出失败"
// and says why and whether an old file is still there.
std::optional<QString> ExportFile(const QString& path, const QByteArray& bytes);

} // namespace mivora
