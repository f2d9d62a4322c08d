#include "saving/sheet_files.h"

#include <QStandardPaths>

namespace mivora {

QString DefaultSheetDirectory()
{
    return QStringLiteral("c:\\");
}

// A standard account may not create files at the root of drive C: the user's Documents.
QString FallbackSheetDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace mivora
