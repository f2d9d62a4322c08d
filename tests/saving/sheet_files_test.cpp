/*
 * Runs the saving and exporting code against a real file system and checks the bytes, the messages
 * and the names left in the folder. The pair tests go through SaveSheetFiles, which yields either
 * a success text or a SaveError. Others call the lower steps directly, such as StageAll followed
 * by CommitAll, or ReplaceFile and ExportFile for a single file. Where a refusal depends on
 * permissions or process limits, the save runs through PlainUser::run or InChild and its result
 * comes back as text. A slot ending in _data fills the table for the slot of the same name, which
 * Qt Test then runs once per row.
 */
#include "saving/file_export.h"
#include "saving/file_paths.h"
#include "saving/file_set.h"
#include "saving/home_folder.h"
#include "saving/sheet_files.h"
#include "tests/saving/child_process.h"
#include "tests/saving/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using mivora::AnswerFileName;
using mivora::ProblemFileName;
using mivora::SaveError;
using mivora::SaveResult;
using mivora::SaveSheetFiles;
using namespace fixtures;

namespace {

// The GBK bytes of a text whose only non-ASCII character is the full-width colon.
QByteArray Gbk(const QString& text)
{
    // Digits, signs and spaces are the same single bytes in UTF-8 and GBK, so swapping the colon's
    // UTF-8 bytes for its two GBK bytes is the whole conversion. Another non-ASCII character would
    // pass through as UTF-8 and make the expected value wrong.
    return text.toUtf8().replace("：", "\xA3\xBA");
}

// What a save did, as one text that can cross a process boundary.
QString Outcome(const SaveResult& result)
{
    // get_if gives null unless the result holds a SaveError, so the failure is tried first and the
    // success text is read only after that.
    if (const auto* error = std::get_if<SaveError>(&result))
        return error->message();
    return std::get<QString>(result);
}

// The obstacle that a row of failureLeavesBothFilesAsTheyWere puts in the save's way. All but
// FileSizeLimit are built on disk before the save; that one is a process limit set just before
// saving.
enum class Fault {
    AnswerIsFolder,
    ProblemIsFolder,
    FolderMissing,
    FolderIsFile,
    AnswerReadOnly,
    FolderProtectedAndEmpty,
    FileSizeLimit,
};

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared there. A _data
// slot is not run as a test of its own; it must keep the exact name of its partner.
class SheetFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void writesExactGbkBytes_data();
    void writesExactGbkBytes();
    void reportsWhereTheFilesWent();
    void replacesALongerFileWhole();
    void savesFromTwoCopiesTakeTurns();
    void failureLeavesBothFilesAsTheyWere_data();
    void failureLeavesBothFilesAsTheyWere();
    void refusesTextGbkCannotHoldAndKeepsTheOldFile();
    void protectedFolderWithWritableFilesIsRewrittenInPlace();
    void refusedFolderSendsThePairToTheFallback_data();
    void refusedFolderSendsThePairToTheFallback();
    void commitStoppedHalfwayTellsWhichFileIsNew();
    void replaceFileIsWholeOrNothing();
    void writesThroughSymbolicLinks_data();
    void writesThroughSymbolicLinks();
    void everyNameTheSystemTakesCanBeExported();
    void exportFailureSaysWhetherAnOldFileRemains_data();
    void exportFailureSaysWhetherAnOldFileRemains();
    void homeFolderComesFromThePasswordDatabase();
    void noHomeFolderIsAFailureNotTheRoot();
};

// js is the first text given to SaveSheetFiles and must land in the problem file; jg is the second
// and must land in the answer file. The byte columns hold each file's full expected content.
void SheetFilesTest::writesExactGbkBytes_data()
{
    QTest::addColumn<QString>("js");
    QTest::addColumn<QString>("jg");
    QTest::addColumn<QByteArray>("problemBytes");
    QTest::addColumn<QByteArray>("answerBytes");

    // The problem text has 11 characters, the colon takes two bytes and the save adds one CR LF,
    // which makes 14 bytes. The answer's 9 characters become 12 bytes in the same way.
    QTest::newRow("one addition problem")
        << QStringLiteral("1：3+5=     ") << QStringLiteral("1：(8)    ")
        << QByteArray::fromHex("31A3BA332B353D20202020200D0A")
        << QByteArray::fromHex("31A3BA283829202020200D0A");
    // Empty texts are no special case: the closing CR LF is still written, so each file is two
    // bytes long and not empty.
    QTest::newRow("before any run")
        << QString() << QString() << QByteArray("\r\n") << QByteArray("\r\n");
    // Line breaks already at the end are kept and one more is added, so two become three. The
    // literal is split after \xBA because a hex escape would otherwise swallow the digit that
    // follows it.
    QTest::newRow("full last row ends in three line breaks")
        << QStringLiteral("5：1+1=     \r\n\r\n") << QStringLiteral("5：(2)    \r\n\r\n")
        << QByteArray("5\xA3\xBA"
                      "1+1=     \r\n\r\n\r\n")
        << QByteArray("5\xA3\xBA(2)    \r\n\r\n\r\n");
    // Covers the division sign, which also needs two GBK bytes, and shows that minus signs,
    // brackets and decimal points are written just as given.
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
    // The first save creates the files and the second has to replace them. Equal bytes both times
    // show that nothing is appended.
    for (int save = 1; save <= 2; ++save) {
        QVERIFY(std::holds_alternative<QString>(SaveSheetFiles(js, jg, folder.path())));
        QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), problemBytes);
        QCOMPARE(ReadAll(folder.filePath(AnswerFileName)), answerBytes);
    }
}

// The success text gives the full native path of the problem file, then only the bare name of the
// answer file, since both are in one folder. Empty texts are enough here, as only the message is
// checked.
void SheetFilesTest::reportsWhereTheFilesWent()
{
    QTemporaryDir folder;
    const auto result = SaveSheetFiles(QString(), QString(), folder.path());
    QCOMPARE(std::get<QString>(result),
             QStringLiteral("已保存到") +
                 QDir::toNativeSeparators(folder.filePath(ProblemFileName)) +
                 QStringLiteral("，Mivora答案.txt"));
}

void SheetFilesTest::replacesALongerFileWhole()
{
    QTemporaryDir folder;
    // The old file is far longer than the new content of 3 bytes. Writing over it without cutting
    // it off would leave 4997 of the old bytes at the end.
    WriteAll(folder.filePath(ProblemFileName), QByteArray(5000, 'x'));
    QVERIFY(std::holds_alternative<QString>(
        SaveSheetFiles(QStringLiteral("1"), QString(), folder.path())));
    QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), QByteArray("1\r\n"));
}

// While another copy of the program holds the folder's save lock, a save waits for it, so that
// the pair on disk is always one save's; then it goes ahead, and leaves no lock behind.
void SheetFilesTest::savesFromTwoCopiesTakeTurns()
{
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(mivora::SaveLockName);
    QLockFile other(lockPath);
    // A timeout of 0 means the lock is taken at once or not at all, so the save below is sure to
    // meet a lock that is already held.
    QVERIFY(other.tryLock(0));
    // Starting from an error means the final check passes only if the thread really stored a
    // success.
    SaveResult result = SaveError{};
    // The thread works on `result` and `folder` by reference, so both must outlive it and nothing
    // may read `result` before the join.
    std::thread saving(
        [&] { result = SaveSheetFiles(QStringLiteral("1"), QStringLiteral("2"), folder.path()); });
    // Gives the other thread time to come as far as the lock. A save that ignored the lock would
    // have written its problem file by now.
    QTest::qWait(300);
    // Kept in a variable and checked only after the join: a failing QVERIFY returns from the
    // function, and destroying a std::thread that has not been joined ends the whole program.
    const bool waited = !QFileInfo::exists(folder.filePath(ProblemFileName));
    other.unlock();
    saving.join();
    QVERIFY(waited);
    QVERIFY2(std::holds_alternative<QString>(result), qPrintable(Outcome(result)));
    QCOMPARE(ReadAll(folder.filePath(AnswerFileName)), QByteArray("2\r\n"));
    QVERIFY(!QFileInfo::exists(lockPath));
}

// Each row names the obstacle, the file that the message must blame and how the reason must begin.
// The reasons stop at the opening bracket because the test checks only that far.
void SheetFilesTest::failureLeavesBothFilesAsTheyWere_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("failingFile");
    QTest::addColumn<QString>("reason");

    QTest::newRow("answer file is a folder")
        << Fault::AnswerIsFolder << AnswerFileName << QStringLiteral("已有同名的文件夹（");
    QTest::newRow("problem file is a folder")
        << Fault::ProblemIsFolder << ProblemFileName << QStringLiteral("已有同名的文件夹（");
    // When the folder itself is the obstacle, the problem file is the one named. A plain file
    // standing where the folder should be must give the same reason as no folder.
    QTest::newRow("folder missing")
        << Fault::FolderMissing << ProblemFileName << QStringLiteral("文件夹不存在（");
    QTest::newRow("folder is a plain file")
        << Fault::FolderIsFile << ProblemFileName << QStringLiteral("文件夹不存在（");
    QTest::newRow("answer file read-only")
        << Fault::AnswerReadOnly << AnswerFileName << QStringLiteral("没有写入权限（");
    QTest::newRow("protected folder without the files")
        << Fault::FolderProtectedAndEmpty << ProblemFileName << QStringLiteral("没有写入权限（");
    QTest::newRow("file-size limit")
        << Fault::FileSizeLimit << ProblemFileName << QStringLiteral("文件超出了系统允许的大小（");
}

// Sets up one obstacle, notes the names in the folder, saves, and then checks three things: the
// message's three lines, the old contents and the unchanged list of names.
void SheetFilesTest::failureLeavesBothFilesAsTheyWere()
{
    QFETCH(Fault, fault);
    QFETCH(QString, failingFile);
    QFETCH(QString, reason);

    QTemporaryDir base;
    // QTemporaryDir makes a folder for its owner only. The execute right for others lets a
    // different user pass through to the folder inside, without being able to list or change this
    // one.
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeOther));
    QString folder = base.filePath(QStringLiteral("sheets"));
    QVERIFY(QDir().mkdir(folder));
    const QString problems = QDir(folder).filePath(ProblemFileName);
    const QString answers = QDir(folder).filePath(AnswerFileName);
    // Three of the faults need a place without sheet files. In the others old files are written
    // first, except under the name that a folder is about to take.
    const bool oldFiles = fault != Fault::FolderMissing && fault != Fault::FolderIsFile &&
                          fault != Fault::FolderProtectedAndEmpty;
    if (oldFiles) {
        if (fault != Fault::ProblemIsFolder)
            WriteAll(problems, "old problems\r\n");
        if (fault != Fault::AnswerIsFolder)
            WriteAll(answers, "old answers\r\n");
    }
    if (fault == Fault::AnswerIsFolder)
        QVERIFY(QDir().mkdir(answers));
    if (fault == Fault::ProblemIsFolder)
        QVERIFY(QDir().mkdir(problems));
    // From here `folder` points to a path that was never created, while `problems` and `answers`
    // keep their old paths; those two are not read again for this fault.
    if (fault == Fault::FolderMissing)
        folder = base.filePath(QStringLiteral("missing"));
    if (fault == Fault::FolderIsFile) {
        // rmdir takes only an empty folder, which holds here because no old files are written for
        // this fault.
        QVERIFY(QDir().rmdir(folder));
        WriteAll(folder, "a plain file");
    }
    // The folder stays writable, so a rename could still replace the read-only file. The row
    // demands a refusal all the same: a write-protected answer file must be respected, and the
    // problem file must not change either.
    if (fault == Fault::AnswerReadOnly) {
        for (const QString& path : {folder, problems, answers})
            QVERIFY(PlainUser::own(path));
        QVERIFY(QFile::setPermissions(answers, QFile::ReadOwner | QFile::ReadOther));
    }
    // No write bit is left for anyone, and there are no files to rewrite in place, so a save has
    // no way to put the pair here.
    if (fault == Fault::FolderProtectedAndEmpty)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
    // Taken after the obstacle is in place and before the save, so that a leftover temporary or
    // lock file shows as a difference.
    const QStringList namesBefore = Names(folder);

    // In GBK an entry takes at least 12 bytes, so 999 entries come to 11988 or more, well above
    // the 4096-byte limit used for the size fault.
    const auto save = [&] {
        return Outcome(SaveSheetFiles(LongSheet(999), LongSheet(999), folder));
    };
    QString outcome;
    // Root is not held back by file permissions, so these two faults only show when the save runs
    // as an ordinary user.
    if (fault == Fault::AnswerReadOnly || fault == Fault::FolderProtectedAndEmpty) {
        outcome = PlainUser::run(save);
    } else if (fault == Fault::FileSizeLimit) {
        // A lowered hard limit cannot be raised again by an ordinary process, so it is set inside
        // the child and does not reach the tests that follow.
        outcome = InChild([&] {
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error,
            // which the save can then report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            return save();
        });
    } else {
        outcome = save();
    }

    // Built from `folder` and not from `problems` or `answers`, because the missing-folder case
    // has moved `folder` elsewhere.
    const QString failingPath = QDir::toNativeSeparators(QDir(folder).filePath(failingFile));
    const QStringList lines = outcome.split('\n');
    // A failure message has a fixed shape: the file that could not be written, the reason, and the
    // state the files are in now.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("保存失败：无法写入 ") + failingPath);
    QVERIFY2(lines[1].startsWith(QStringLiteral("原因：") + reason), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("两个文件都没有改动。"));
    // The name taken by a folder has no old content to compare, so it is left out here and in the
    // next check.
    if (oldFiles && fault != Fault::ProblemIsFolder)
        QCOMPARE(ReadAll(problems), QByteArray("old problems\r\n"));
    if (oldFiles && fault != Fault::AnswerIsFolder)
        QCOMPARE(ReadAll(answers), QByteArray("old answers\r\n"));
    QCOMPARE(Names(folder), namesBefore);
}

// GBK has no code for the emoji. The save must notice this before it touches the disk: the old
// problem file keeps its content and no answer file appears, although the empty answer text could
// have been written.
void SheetFilesTest::refusesTextGbkCannotHoldAndKeepsTheOldFile()
{
    QTemporaryDir folder;
    WriteAll(folder.filePath(ProblemFileName), "old sheet");
    const auto result = SaveSheetFiles(QStringLiteral("1：😀"), QString(), folder.path());
    const auto* error = std::get_if<SaveError>(&result);
    // Must come before the pointer is used: QVERIFY returns from the test when the result holds no
    // error.
    QVERIFY(error);
    QCOMPARE(error->file, QDir::toNativeSeparators(folder.filePath(ProblemFileName)));
    QCOMPARE(ReadAll(folder.filePath(ProblemFileName)), QByteArray("old sheet"));
    QVERIFY(!QFile::exists(folder.filePath(AnswerFileName)));
}

// The folder takes no new files but both old files can be written, so the save has to succeed by
// rewriting them where they are. ReplaceFile, tested further down, must refuse in the same
// situation.
void SheetFilesTest::protectedFolderWithWritableFilesIsRewrittenInPlace()
{
    QTemporaryDir base;
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeOther));
    const QString problems = base.filePath(ProblemFileName);
    const QString answers = base.filePath(AnswerFileName);
    // LongSheet(999) needs at most 16 bytes an entry, under 16000 in all, so the new text is
    // shorter than these 30000 bytes and the rest must be cut off. The answer file is the opposite
    // case and has to grow.
    WriteAll(problems, QByteArray(30000, 'p'));
    WriteAll(answers, "a");
    for (const QString& path : {problems, answers})
        QVERIFY(PlainUser::own(path));
    // The folder is not handed over with own, so under root the rights for others, execute only,
    // already forbid new files. Otherwise the test's own user owns the folder and its write right
    // has to be taken away.
    if (!PlainUser::isRoot())
        QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::ExeOwner));

    const QString outcome = PlainUser::run(
        [&] { return Outcome(SaveSheetFiles(LongSheet(999), LongSheet(7), base.path())); });

    QVERIFY2(outcome.startsWith(QStringLiteral("已保存到")), qPrintable(outcome));
    QCOMPARE(ReadAll(problems), Gbk(LongSheet(999) + QStringLiteral("\r\n")));
    QCOMPARE(ReadAll(answers), Gbk(LongSheet(7) + QStringLiteral("\r\n")));
    QCOMPARE(Names(base.path()), QStringList({AnswerFileName, ProblemFileName}));
}

// The fallback is meant for a folder that takes no new files. The third row has a different
// obstacle in a writable folder, which must be reported and not avoided by saving elsewhere.
void SheetFilesTest::refusedFolderSendsThePairToTheFallback_data()
{
    QTest::addColumn<bool>("preferredRefuses");
    QTest::addColumn<bool>("fallbackRefuses");
    QTest::addColumn<bool>("folderInTheWay");

    QTest::newRow("preferred refuses, fallback takes the pair") << true << false << false;
    QTest::newRow("both refuse") << true << true << false;
    QTest::newRow("a folder in the way is no reason to move") << false << false << true;
}

// Saves with a preferred folder and a fallback. The pair must end up whole in one of them or
// nowhere, and the preferred folder must keep its names in all three rows.
void SheetFilesTest::refusedFolderSendsThePairToTheFallback()
{
    QFETCH(bool, preferredRefuses);
    QFETCH(bool, fallbackRefuses);
    QFETCH(bool, folderInTheWay);

    QTemporaryDir base;
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(base.path(), open));
    const QString preferred = base.filePath(QStringLiteral("root"));
    const QString documents = base.filePath(QStringLiteral("Documents"));
    for (const QString& folder : {preferred, documents}) {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(PlainUser::own(folder));
    }
    if (folderInTheWay)
        QVERIFY(QDir().mkdir(QDir(preferred).filePath(AnswerFileName)));
    // Unlike `open`, this lacks the write right, so the folder can be listed and entered but takes
    // no new file.
    const auto closed = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    if (preferredRefuses)
        QVERIFY(QFile::setPermissions(preferred, closed));
    if (fallbackRefuses)
        QVERIFY(QFile::setPermissions(documents, closed));
    const QStringList preferredBefore = Names(preferred);

    const QString outcome = PlainUser::run(
        [&] { return Outcome(SaveSheetFiles(LongSheet(12), LongSheet(3), preferred, documents)); });

    QCOMPARE(Names(preferred), preferredBefore);
    // The only row that succeeds. The message must give the path in the fallback folder, so that
    // the user can find the files.
    if (preferredRefuses && !fallbackRefuses) {
        QCOMPARE(outcome, QStringLiteral("已保存到") +
                              QDir::toNativeSeparators(QDir(documents).filePath(ProblemFileName)) +
                              QStringLiteral("，Mivora答案.txt"));
        QCOMPARE(ReadAll(QDir(documents).filePath(ProblemFileName)),
                 Gbk(LongSheet(12) + QStringLiteral("\r\n")));
        QCOMPARE(ReadAll(QDir(documents).filePath(AnswerFileName)),
                 Gbk(LongSheet(3) + QStringLiteral("\r\n")));
        return;
    }
    const QStringList lines = outcome.split('\n');
    QCOMPARE(lines.size(), 3);
    // Whether the fallback refused too or was never to be tried, no half of the pair may remain in
    // it.
    QVERIFY(Names(documents).isEmpty());
    if (folderInTheWay) {
        QCOMPARE(lines[0], QStringLiteral("保存失败：无法写入 ") +
                               QDir::toNativeSeparators(QDir(preferred).filePath(AnswerFileName)));
        QCOMPARE(lines[2], QStringLiteral("两个文件都没有改动。"));
        return;
    }
    // Both places are named: the fallback's file and the preferred folder.
    QVERIFY2(lines[0].startsWith(QStringLiteral("保存失败：无法写入 ") +
                                 QDir::toNativeSeparators(documents)),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("原因：没有写入权限（")), qPrintable(lines[1]));
    // The first line speaks only of the fallback, so the last line has to add that the preferred
    // folder refused first and that neither file was changed.
    QCOMPARE(lines[2],
             QDir::toNativeSeparators(preferred) +
                 QStringLiteral(" 不允许新建文件，改存到这里也没有成功。两个文件都没有改动。"));
}

void SheetFilesTest::commitStoppedHalfwayTellsWhichFileIsNew()
{
    // Staged, and then, before the commit, a folder takes the answer file's name.
    QTemporaryDir folder;
    const QString problems = folder.filePath(ProblemFileName);
    const QString answers = folder.filePath(AnswerFileName);
    WriteAll(problems, "old problems");
    // StageAll prepares both files without touching the targets; CommitAll then puts them in place
    // in the order given, problems first.
    auto staging = mivora::StageAll({{problems, "new problems"}, {answers, "new answers"}});
    auto* staged = std::get_if<mivora::StagedFiles>(&staging);
    QVERIFY(staged);
    // Made between the two steps, because StageAll would otherwise meet the folder itself. This
    // way the first file goes through and only the second fails.
    QVERIFY(QDir().mkdir(answers));

    const auto fault = mivora::CommitAll(*staged);
    QVERIFY(fault);
    QCOMPARE(fault->fault.path, answers);
    // One file was already replaced when the commit stopped, and the failing one was not partly
    // written. StateAfter builds its text from this fault.
    QCOMPARE(fault->replaced, std::size_t{1});
    QVERIFY(!fault->partlyWritten);
    QCOMPARE(ReadAll(problems), QByteArray("new problems"));
    // Once the staged list is cleared, no temporary file may be left. The two names that remain
    // are the new problem file and the folder that took the answer's name.
    staged->clear();
    QCOMPARE(Names(folder.path()), QStringList({AnswerFileName, ProblemFileName}));

    QCOMPARE(mivora::StateAfter(*fault, problems, answers),
             problems + QStringLiteral(" 已是新的题目；") + answers +
                 QStringLiteral(" 仍是原来的答案，与新题目不配套。"));
}

// ReplaceFile returns nothing on success and a fault carrying the system's error number otherwise,
// so `!` in front of the call means that it worked.
void SheetFilesTest::replaceFileIsWholeOrNothing()
{
    QTemporaryDir base;
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeOther));
    const QString pdf = base.filePath(QStringLiteral("sheet.pdf"));
    WriteAll(pdf, "old pdf");
    QVERIFY(!mivora::ReplaceFile(pdf, QByteArray(100000, 'n')));
    QCOMPARE(ReadAll(pdf), QByteArray(100000, 'n'));

    // A folder as target must be refused with the error for folders and not be replaced.
    const auto intoFolder = mivora::ReplaceFile(base.path(), "new");
    QVERIFY(intoFolder);
    QCOMPARE(intoFolder->error, EISDIR);

    // A folder that takes no new file: the old file stays, and nothing is left beside it.
    WriteAll(pdf, "old pdf");
    // The file itself can be written, but the folder takes no new one. Rewriting in place could
    // leave half a file after an error, so here the answer has to be EACCES and the old content.
    QVERIFY(PlainUser::own(pdf));
    if (!PlainUser::isRoot())
        QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString outcome = PlainUser::run([&] {
        const auto fault = mivora::ReplaceFile(pdf, "new pdf");
        return fault ? QString::number(fault->error) : QStringLiteral("replaced");
    });
    QCOMPARE(outcome, QString::number(EACCES));
    QCOMPARE(ReadAll(pdf), QByteArray("old pdf"));
    QCOMPARE(Names(base.path()), QStringList{QStringLiteral("sheet.pdf")});
}

void SheetFilesTest::writesThroughSymbolicLinks_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("links to existing files") << false;
    QTest::newRow("links to files not yet there") << true;
}

// Saving to a name that is a symbolic link must change the file it points to and leave the link
// standing. With `dangling`, the targets do not exist yet and must be created in the other folder.
void SheetFilesTest::writesThroughSymbolicLinks()
{
    QFETCH(bool, dangling);
    QTemporaryDir base;
    const QDir home(base.filePath(QStringLiteral("home")));
    const QDir real(base.filePath(QStringLiteral("real")));
    QVERIFY(QDir().mkdir(home.path()) && QDir().mkdir(real.path()));
    const QString problems = real.filePath(QStringLiteral("题目.txt"));
    const QString answers = real.filePath(QStringLiteral("答案.txt"));
    const QString pdf = real.filePath(QStringLiteral("sheet.pdf"));
    if (!dangling) {
        for (const QString& target : {problems, answers, pdf})
            WriteAll(target, "old");
    }
    // QFile::link takes the target first and the link's own name second.
    QVERIFY(QFile::link(problems, home.filePath(ProblemFileName)));
    QVERIFY(QFile::link(answers, home.filePath(AnswerFileName)));
    // The PDF through a chain of two links.
    QVERIFY(QFile::link(pdf, home.filePath(QStringLiteral("middle.pdf"))));
    QVERIFY(QFile::link(home.filePath(QStringLiteral("middle.pdf")),
                        home.filePath(QStringLiteral("link.pdf"))));

    QVERIFY(std::holds_alternative<QString>(
        SaveSheetFiles(QStringLiteral("1"), QStringLiteral("2"), home.path())));
    QVERIFY(!mivora::ExportFile(home.filePath(QStringLiteral("link.pdf")), "new pdf"));

    QCOMPARE(ReadAll(problems), QByteArray("1\r\n"));
    QCOMPARE(ReadAll(answers), QByteArray("2\r\n"));
    QCOMPARE(ReadAll(pdf), QByteArray("new pdf"));
    // A save that renamed its new file onto the link would turn the link into an ordinary file,
    // and this check would catch it.
    for (const QString& name : Names(home.path()))
        QVERIFY2(QFileInfo(home.filePath(name)).isSymLink(), qPrintable(name));
    // The two sheet links and the two PDF links; a larger number would mean a leftover file.
    QCOMPARE(Names(home.path()).size(), 4);
    QCOMPARE(Names(real.path()),
             QStringList({QStringLiteral("sheet.pdf"), QStringLiteral("答案.txt"),
                          QStringLiteral("题目.txt")}));
}

void SheetFilesTest::everyNameTheSystemTakesCanBeExported()
{
    // 80 Chinese characters and ".pdf": 244 bytes, within the 255 that file systems take.
    QTemporaryDir folder;
    // The character takes three bytes in UTF-8, so 80 × 3 + 4 = 244. A suffix of more than 11
    // bytes put on the name for a temporary file would pass 255.
    const QString name = QString(80, QChar(0x9898)) + QStringLiteral(".pdf");
    QCOMPARE(QFile::encodeName(name).size(), 244);
    const QString path = folder.filePath(name);
    QVERIFY(!mivora::ExportFile(path, "new pdf"));
    QCOMPARE(ReadAll(path), QByteArray("new pdf"));
    QCOMPARE(Names(folder.path()), QStringList{name});
    // Temporary names fit for every length up to the limit, and stay beside their target.
    for (int length = 1; length <= mivora::FileNameLimit; ++length) {
        const QString temporary =
            mivora::TemporaryNameBeside(folder.filePath(QString(length, 'x')));
        QVERIFY(QFile::encodeName(QFileInfo(temporary).fileName()).size() <= mivora::FileNameLimit);
        QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }
}

void SheetFilesTest::exportFailureSaysWhetherAnOldFileRemains_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("an old file") << true << QStringLiteral("原有的文件没有改动。");
    QTest::newRow("no old file") << false << QStringLiteral("没有写入任何文件。");
}

// Exports into a folder that takes no new file. The last line of the message must fit what was
// there before: an old file left alone, or no file at all.
void SheetFilesTest::exportFailureSaysWhetherAnOldFileRemains()
{
    QFETCH(bool, oldFile);
    QFETCH(QString, lastLine);
    QTemporaryDir base;
    QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeOther));
    const QString pdf = base.filePath(QStringLiteral("sheet.pdf"));
    if (oldFile)
        WriteAll(pdf, "old pdf");
    if (!PlainUser::isRoot())
        QVERIFY(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::ExeOwner));

    // ExportFile returns a message only on failure. A success would become an empty text, which
    // splits into one line and fails the count below.
    const QString message =
        PlainUser::run([&] { return mivora::ExportFile(pdf, "new pdf").value_or(QString()); });

    const QStringList lines = message.split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("导出失败：无法写入 ") + pdf);
    QVERIFY2(lines[1].startsWith(QStringLiteral("原因：没有写入权限（")), qPrintable(lines[1]));
    QCOMPARE(lines[2], lastLine);
    QCOMPARE(Names(base.path()),
             oldFile ? QStringList{QStringLiteral("sheet.pdf")} : QStringList());
}

// HOME counts only when it is an absolute path. Empty, relative or unset, it must give way to the
// user's entry in the password database.
void SheetFilesTest::homeFolderComesFromThePasswordDatabase()
{
    const QByteArray saved = qgetenv("HOME");
    const passwd* user = getpwuid(getuid());
    QVERIFY(user);
    for (const QByteArray& home : {QByteArray(), QByteArray("relative/home")}) {
        qputenv("HOME", home);
        QCOMPARE(mivora::HomeFolder(), QFile::decodeName(user->pw_dir));
    }
    qunsetenv("HOME");
    QCOMPARE(mivora::HomeFolder(), QFile::decodeName(user->pw_dir));
    // An absolute path is taken as it stands; the test does not create this folder first.
    qputenv("HOME", "/srv/teacher");
    QCOMPARE(mivora::HomeFolder(), QStringLiteral("/srv/teacher"));
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that run afterwards.
    qputenv("HOME", saved);
}

// An empty folder stands for a home folder that could not be found. The save must then fail with a
// reason that speaks of the home folder, and not build a path from the empty text.
void SheetFilesTest::noHomeFolderIsAFailureNotTheRoot()
{
    const auto result = SaveSheetFiles(QStringLiteral("1"), QStringLiteral("2"), QString());
    const auto* error = std::get_if<SaveError>(&result);
    QVERIFY(error);
    QVERIFY(error->message().startsWith(QStringLiteral("保存失败")));
    QVERIFY(error->reason.contains(QStringLiteral("主目录")));
}

// Needs no display, since the tests only use files. The moc file is included at the end because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SheetFilesTest)
#include "sheet_files_test.moc"
