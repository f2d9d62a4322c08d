#pragma once

#include <QDateTime>
#include <QString>

namespace mivora {

// Times are kept as UTC ISO 8601 text to the millisecond, which sorts as the times do.
inline QString StoredTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

inline QDateTime ReadTime(const QString& stored)
{
    return QDateTime::fromString(stored, Qt::ISODateWithMs);
}

} // namespace mivora
