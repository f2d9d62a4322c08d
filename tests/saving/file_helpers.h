#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// Small helpers of the sheet-file tests.
namespace fixtures {

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A sheet of `entries` problems, larger than any buffer between the program and the disk.
inline QString LongSheet(int entries)
{
    QString text;
    for (int n = 1; n <= entries; ++n)
        text += QStringLiteral("%1：%2+%3=     ").arg(n).arg(n % 97).arg(n % 89);
    return text;
}

// The names in `folder`, so that a left-behind temporary file shows.
inline QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace fixtures
