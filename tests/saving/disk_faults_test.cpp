// Saves onto a real small file system that is full or read-only. Mounting needs root; where it
// is refused the cases report "SKIP" with the reason, which CTest shows as skipped.
#include "saving/file_set.h"
#include "saving/sheet_files.h"
#include "tests/saving/file_helpers.h"
#include "tests/saving/small_file_system.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using mivora::AnswerFileName;
using mivora::ProblemFileName;
using mivora::SaveError;
using mivora::SaveSheetFiles;
using namespace fixtures;

namespace {

// Fills the file system until `room` bytes or less are left.
void FillLeaving(const QString& folder, qint64 room)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    // Unbuffered writes reach the file system at once. Bytes held back in QFile's own buffer would
    // not yet show in the free space that the loop reads.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'f');
    // QStorageInfo keeps the numbers it read when it was made, so a new one is built on each pass.
    // A short write also ends the loop, which matters when `room` is 0 and the last page no longer
    // fits.
    while (QStorageInfo(folder).bytesAvailable() > room && filler.write(page) == page.size()) {
    }
}

} // namespace

class DiskFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheOldPair_data();
    void fullDiskKeepsTheOldPair();
    void readOnlyFileSystemIsNamed();
    void replacedFileSurvivesAFullDisk();
};

void DiskFaultsTest::fullDiskKeepsTheOldPair_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("failingFile");

    // The problem text takes about 14 KiB and the save's lock file a block of 4 KiB: with 20 KiB
    // left both fit, and the answers do not.
    QTest::newRow("no room at all") << qint64(0) << ProblemFileName;
    QTest::newRow("room for the problems only") << qint64(20 * 1024) << AnswerFileName;
}

void DiskFaultsTest::fullDiskKeepsTheOldPair()
{
    QFETCH(qint64, room);
    QFETCH(QString, failingFile);

    SmallFileSystem disk(128);
    // Without the mount the path is just a folder on the host's own disk. The case has to stop
    // before FillLeaving, which would go on filling that disk.
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
    const QString problems = QDir(disk.path()).filePath(ProblemFileName);
    const QString answers = QDir(disk.path()).filePath(AnswerFileName);
    // The old pair is written before the disk is filled, as there may be no block left for it
    // afterwards.
    WriteAll(problems, "old problems\r\n");
    WriteAll(answers, "old answers\r\n");
    FillLeaving(disk.path(), room);
    // Taken after filling, so that the filler is in both lists and only a file left behind by the
    // save makes them differ.
    const QStringList names = Names(disk.path());

    const auto result = SaveSheetFiles(LongSheet(999), LongSheet(999), disk.path());

    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY2(error, "the save reported success on a full disk");
    QCOMPARE(error->file, QDir(disk.path()).filePath(failingFile));
    // Only the start of the reason is fixed here; what follows the opening bracket is left free.
    QVERIFY2(error->reason.startsWith(QStringLiteral("磁盘空间不足（")), qPrintable(error->reason));
    QCOMPARE(error->state, QStringLiteral("两个文件都没有改动。"));
    QCOMPARE(ReadAll(problems), QByteArray("old problems\r\n"));
    QCOMPARE(ReadAll(answers), QByteArray("old answers\r\n"));
    QCOMPARE(Names(disk.path()), names);
}

void DiskFaultsTest::readOnlyFileSystemIsNamed()
{
    SmallFileSystem disk(64);
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
    const QString problems = QDir(disk.path()).filePath(ProblemFileName);
    WriteAll(problems, "old problems\r\n");
    // The remount has to follow the write above, which a read-only file system would refuse.
    QVERIFY(disk.makeReadOnly());

    const auto result = SaveSheetFiles(LongSheet(5), LongSheet(5), disk.path());

    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY(error);
    QVERIFY2(error->reason.startsWith(QStringLiteral("文件系统是只读的（")),
             qPrintable(error->reason));
    QCOMPARE(ReadAll(problems), QByteArray("old problems\r\n"));
}

void DiskFaultsTest::replacedFileSurvivesAFullDisk()
{
    SmallFileSystem disk(64);
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
    const QString pdf = QDir(disk.path()).filePath(QStringLiteral("sheet.pdf"));
    WriteAll(pdf, "old pdf");
    // Two blocks of 4 KiB stay free, so a file can be begun beside the old one but 64 KiB of new
    // content cannot be finished.
    FillLeaving(disk.path(), 8192);
    const QStringList names = Names(disk.path());

    const auto fault = mivora::ReplaceFile(pdf, QByteArray(64 * 1024, 'n'));

    QVERIFY(fault);
    QCOMPARE(fault->error, ENOSPC);
    QCOMPARE(ReadAll(pdf), QByteArray("old pdf"));
    QCOMPARE(Names(disk.path()), names);
}

// No widgets or fonts are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(DiskFaultsTest)
#include "disk_faults_test.moc"
