/*
 * Checks a settings store against real ini files, each in a temporary folder of its own. The tests
 * first put bytes, or a folder, at the store's path, then build QSettings and the store on it and
 * compare what comes back. They cover values replaced by defaults, saves over content that does
 * not parse, and the message of a failed save.
 */
#include "ui/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace mivora;

namespace {

// QVERIFY and QCOMPARE leave only this helper when they fail: the test is marked failed, but its
// caller carries on. The file closes on return, so its bytes are written before QSettings opens
// it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name without it, then runs that
// test once for each row added.
class SettingsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void valuesReadBackValidated_data();
    void valuesReadBackValidated();
    void savesOverAFileQtCannotParse_data();
    void savesOverAFileQtCannotParse();
    void aRefusedSaveSaysWhatTheNextStartShows();
};

void SettingsStoreTest::valuesReadBackValidated_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("noRepeats");
    QTest::addColumn<int>("carry");
    QTest::addColumn<int>("copies");

    QTest::newRow("as written") << QByteArray("[problems]\ncarry=2\nnoRepeats=true\n"
                                              "[paper]\ncopies=60\n")
                                << true << 2 << 60;
    // QVariant's own conversion to bool takes a string other than "0", "false" or an empty one as
    // true, so it would switch on both this "maybe" and the "2" below.
    QTest::newRow("a switch that is neither true nor false")
        << QByteArray("[problems]\nnoRepeats=maybe\n") << false << 0 << 1;
    QTest::newRow("a switch given as a number")
        << QByteArray("[problems]\nnoRepeats=2\n") << false << 0 << 1;
    QTest::newRow("a choice out of range")
        << QByteArray("[problems]\ncarry=7\n") << false << 0 << 1;
    QTest::newRow("a choice not a number")
        << QByteArray("[problems]\ncarry=abc\n") << false << 0 << 1;
    QTest::newRow("too few copies") << QByteArray("[paper]\ncopies=0\n") << false << 0 << 1;
    // Out of range means the default, not the nearest limit: 61 gives 1, although 60 is accepted
    // above.
    QTest::newRow("too many copies") << QByteArray("[paper]\ncopies=61\n") << false << 0 << 1;
    QTest::newRow("nothing kept") << QByteArray() << false << 0 << 1;
}

void SettingsStoreTest::valuesReadBackValidated()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, noRepeats);
    QFETCH(int, carry);
    QFETCH(int, copies);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mivora.conf"));
    WriteFile(path, file);
    QSettings settings(path, QSettings::IniFormat);
    const SettingsStore store(settings);
    QCOMPARE(store.problemOptions().noRepeats, noRepeats);
    QCOMPARE(static_cast<int>(store.problemOptions().carry), carry);
    QCOMPARE(store.paperSettings().copies, copies);
}

void SettingsStoreTest::savesOverAFileQtCannotParse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("a byte order mark") << QByteArray("\xEF\xBB\xBF[problems]\ncarry=1\n");
    QTest::newRow("a line without =") << QByteArray("[problems]\nnothing here\n");
    // The length is given because the bytes hold nulls: without it the array would end at the
    // first one, after four bytes.
    QTest::newRow("binary junk") << QByteArray("\x01\x02\xff\xfe\x00junk\x00\x7f", 11);
}

// Such a file is written over: the save succeeds, says nothing, and the choices come back in the
// next run, with no warning after it either.
void SettingsStoreTest::savesOverAFileQtCannotParse()
{
    QFETCH(QByteArray, file);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mivora.conf"));
    WriteFile(path, file);
    // noRepeats is true here and false for an empty file, so defaults read back cannot pass for
    // the saved choices.
    const ProblemOptions chosen{CarryRule::Always, BorrowRule::Never, DivisionForm::Exact, true};
    {
        QSettings settings(path, QSettings::IniFormat);
        SettingsStore store(settings);
        const auto failure = store.saveProblemOptions(chosen);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }
    QSettings again(path, QSettings::IniFormat);
    SettingsStore store(again);
    QCOMPARE(store.problemOptions(), chosen);
    // Defaults have to replace stored choices: a save that skipped them would leave noRepeats
    // true.
    QVERIFY(!store.saveProblemOptions(ProblemOptions{}));
    QCOMPARE(store.problemOptions(), ProblemOptions{});
}

// A store that takes no writes (here a folder where its file should be) is named, with why, and
// the next start is said to show what the store still holds.
void SettingsStoreTest::aRefusedSaveSaysWhatTheNextStartShows()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mivora.conf"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("mivora.conf")));
    QSettings settings(path, QSettings::IniFormat);
    SettingsStore store(settings);
    const auto failure = store.saveProblemOptions({CarryRule::Never, {}, {}, false});
    QVERIFY(failure);
    // Nothing was ever stored at this path, so the message has to announce the default options.
    QVERIFY2(failure->contains(path) && failure->contains(QStringLiteral("文件夹")) &&
                 failure->contains(QStringLiteral("下次打开程序时会是默认的出题选项")),
             qPrintable(*failure));
}

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
