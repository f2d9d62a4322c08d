/*
 * Checks what Save leaves on disk for a sheet of problems and its answers: the exact bytes of both
 * files, the report of where they went, and the error when a file cannot be written. Save takes
 * the two texts and a folder, and returns either a QString for success or a SaveError naming the
 * file that failed. Each test works in a temporary folder of its own, so the tests share no files
 * and need no order.
 */
#include "sheet_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mivora::AnswerFileName;
using mivora::ProblemFileName;
using mivora::Save;
using mivora::SaveError;

namespace {

// The marker makes a missing or locked file fail a comparison visibly, where an empty result could
// pass for an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Returns nothing because QVERIFY and QCOMPARE leave the function with a plain return when they
// fail.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class SheetFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void writesExactGbkBytes_data();
    void writesExactGbkBytes();
    void reportsWhereTheFilesWent();
    void replacesALongerFileWhole();
    void failsWhenTheFolderIsAFile();
    void failsWhenTheAnswerFileIsAFolder();
    void refusesTextGbkCannotHoldAndKeepsTheOldFile();
};

void SheetFilesTest::writesExactGbkBytes_data()
{
    QTest::addColumn<QString>("js");
    QTest::addColumn<QString>("jg");
    QTest::addColumn<QByteArray>("problemBytes");
    QTest::addColumn<QByteArray>("answerBytes");

    QTest::newRow("one addition problem")
        << QStringLiteral("1：3+5=     ") << QStringLiteral("1：(8)    ")
        << QByteArray::fromHex("31A3BA332B353D20202020200D0A")
        << QByteArray::fromHex("31A3BA283829202020200D0A");
    // Empty texts still produce both files, each holding only the line break that Save adds.
    QTest::newRow("before any run")
        << QString() << QString() << QByteArray("\r\n") << QByteArray("\r\n");
    // The text already ends in two line breaks and Save adds its own without trimming, which makes
    // three. The literal is split after \xBA because a hex escape takes in the hex digits that
    // follow, and the 1 would become part of it.
    QTest::newRow("full last row ends in three line breaks")
        << QStringLiteral("5：1+1=     \r\n\r\n") << QStringLiteral("5：(2)    \r\n\r\n")
        << QByteArray("5\xA3\xBA"
                      "1+1=     \r\n\r\n\r\n")
        << QByteArray("5\xA3\xBA(2)    \r\n\r\n\r\n");
    QTest::newRow("negative difference and division sign")
        << QStringLiteral("1：1-5=     2：7÷2=     ") << QStringLiteral("1：(-4)    2：(3.5)    ")
        << QByteArray("1\xA3\xBA"
                      "1-5=     2\xA3\xBA"
                      "7\xA1\xC2"
                      "2=     \r\n")
        << QByteArray("1\xA3\xBA(-4)    2\xA3\xBA(3.5)    \r\n");
}

void SheetFilesTest::writesExactGbkBytes()
{
    QFETCH(QString, js);
    QFETCH(QString, jg);
    QFETCH(QByteArray, problemBytes);
    QFETCH(QByteArray, answerBytes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The second round saves over the first, so appending to an existing file would fail.
    for (int save = 1; save <= 2; ++save) {
        QVERIFY(std::holds_alternative<QString>(Save(js, jg, folder.path())));
        QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), problemBytes);
        QCOMPARE(ReadAll(folder.filePath(AnswerFileName)), answerBytes);
    }
}

void SheetFilesTest::reportsWhereTheFilesWent()
{
    QTemporaryDir folder;
    const auto result = Save(QString(), QString(), folder.path());
    // The report gives the full path of the problem file but only the name of the answer file, as
    // both are in one folder.
    QCOMPARE(std::get<QString>(result),
             QStringLiteral("已保存到") +
                 QDir::toNativeSeparators(folder.filePath(ProblemFileName)) +
                 QStringLiteral("，Mivora答案.txt"));
}

void SheetFilesTest::replacesALongerFileWhole()
{
    QTemporaryDir folder;
    // Far longer than the three bytes saved next, so any old content left behind the new text
    // would show.
    WriteAll(folder.filePath(ProblemFileName), QByteArray(5000, 'x'));
    QVERIFY(std::holds_alternative<QString>(Save(QStringLiteral("1"), QString(), folder.path())));
    QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), QByteArray("1\r\n"));
}

void SheetFilesTest::failsWhenTheFolderIsAFile()
{
    // Permissions stop nothing when the tests run as root; a path under a plain file always fails.
    QTemporaryDir folder;
    const QString notAFolder = folder.filePath(QStringLiteral("plain"));
    WriteAll(notAFolder, "x");
    const auto result = Save(QStringLiteral("1"), QStringLiteral("2"), notAFolder);
    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY(error);
    // Neither file can be written under a plain file, and the error must name the problem file.
    QCOMPARE(error->file, QDir::toNativeSeparators(QDir(notAFolder).filePath(ProblemFileName)));
    // The wording of the reason is left open; it only has to be there.
    QVERIFY(!error->reason.isEmpty());
    QVERIFY(error->message().startsWith(QStringLiteral("保存失败")));
    QVERIFY(error->message().contains(error->file));
}

void SheetFilesTest::failsWhenTheAnswerFileIsAFolder()
{
    QTemporaryDir folder;
    // A folder under the answer file's name blocks that file alone, so the error must name it and
    // not the problem file.
    QVERIFY(QDir(folder.path()).mkdir(AnswerFileName));
    const auto result = Save(QStringLiteral("1"), QStringLiteral("2"), folder.path());
    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY(error);
    QCOMPARE(error->file, QDir::toNativeSeparators(folder.filePath(AnswerFileName)));
    // The failed save must not remove or replace what stood in the way.
    QVERIFY(QFileInfo(folder.filePath(AnswerFileName)).isDir());
}

void SheetFilesTest::refusesTextGbkCannotHoldAndKeepsTheOldFile()
{
    QTemporaryDir folder;
    WriteAll(folder.filePath(ProblemFileName), "old sheet");
    // GBK has no code for the emoji. The save must fail without touching the old sheet, not put a
    // substitute character in its place.
    const auto result = Save(QStringLiteral("1：😀"), QString(), folder.path());
    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY(error);
    QCOMPARE(error->file, QDir::toNativeSeparators(folder.filePath(ProblemFileName)));
    QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), QByteArray("old sheet"));
    // The answer text could be encoded, yet no answer file may appear beside a sheet that was
    // refused.
    QVERIFY(!QFile::exists(folder.filePath(AnswerFileName)));
}

// This suite is a program of its own, with a main that starts a QCoreApplication and so needs no
// display.
QTEST_GUILESS_MAIN(SheetFilesTest)
#include "sheet_files_test.moc"
