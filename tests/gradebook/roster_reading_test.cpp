/*
 * Checks how a class list becomes pupils, from raw bytes to roster entries. Text goes through
 * SplitTable into rows and through ReadRoster into pupils and problems; the tests look at both
 * results, since a clean list must give no problems and a bad one must name each. Decoding a
 * file's bytes into text is tested separately, with one roster in several encodings.
 */
#include "gradebook/roster_reading.h"
#include "saving/gbk.h"

#include <QTest>

using namespace mivora;

namespace {

// The pupils as "学号 姓名" lines, for comparing a whole roster at once.
QStringList Listed(const RosterReading& reading)
{
    QStringList lines;
    for (const RosterEntry& pupil : reading.pupils)
        lines << pupil.number + u' ' + pupil.name;
    return lines;
}

} // namespace

class RosterReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatSpreadsheetsGive_data();
    void readsWhatSpreadsheetsGive();
    void saysWhatCannotBeAdded_data();
    void saysWhatCannotBeAdded();
    void decodesTheEncodingsSpreadsheetsSave_data();
    void decodesTheEncodingsSpreadsheetsSave();
};

void RosterReadingTest::readsWhatSpreadsheetsGive_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pupils");
    // Several layouts must all end in these same two pupils, so the rows below differ only in how
    // the list is written.
    const QStringList two = {QStringLiteral("01 张三"), QStringLiteral("02 李小明")};
    QTest::newRow("two columns copied from a spreadsheet")
        << QStringLiteral("01\t张三\r\n02\t李小明\r\n") << two;
    QTest::newRow("names first") << QStringLiteral("张三\t01\n李小明\t02") << two;
    QTest::newRow("a header row, blank lines and spaces")
        << QStringLiteral("学号\t姓名\n\n 01 \t 张三\n\t\n02\t李小明  \n") << two;
    QTest::newRow("full-width digits and a padded two-character name")
        << QStringLiteral("０１\t张　三\n０２\t李小明") << two;
    QTest::newRow("a CSV file with quotes")
        << QStringLiteral("学号,姓名\n\"01\",张三\n02,\"李小明\"\n") << two;
    // The numbers made up for a list without any are padded to two digits, 01 and 02, whereas a
    // number that was given, like the 7 below, stays as written.
    QTest::newRow("names alone are numbered in order") << QStringLiteral("张三\n李小明\n") << two;
    QTest::newRow("a name of Latin letters keeps its space")
        << QStringLiteral("7\tAnna Li") << QStringList{QStringLiteral("7 Anna Li")};
    QTest::newRow("a comma inside quotes stays in the name")
        << QStringLiteral("3,\"Wang, Fang\"") << QStringList{QStringLiteral("3 Wang, Fang")};
}

void RosterReadingTest::readsWhatSpreadsheetsGive()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pupils);
    // Problems are compared before pupils, so a failing row shows the complaint itself first.
    const RosterReading reading = ReadRoster(SplitTable(text));
    QCOMPARE(reading.problems, QStringList());
    QCOMPARE(Listed(reading), pupils);
}

void RosterReadingTest::saysWhatCannotBeAdded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("problems");
    // Rows are counted from 1, and the message names the later row before the one it repeats.
    QTest::newRow("a duplicate 学号 is shown, not merged")
        << QStringLiteral("01\t张三\n02\t李四\n01\t王五")
        << QStringList{QStringLiteral("第 3 行和第 1 行的学号都是 01")};
    QTest::newRow("a 学号 without a name")
        << QStringLiteral("01\t张三\n02\t") << QStringList{QStringLiteral("第 2 行没有姓名")};
    QTest::newRow("a name longer than the name line holds")
        << QStringLiteral("01\t") + QString(41, QChar(u'长'))
        << QStringList{QStringLiteral("第 1 行的姓名有 41 个字，最多 40 个字")};
    QString school;
    // Both %1 are filled by the one arg call. All numbers differ and the names are short, so the
    // size of the class is the only thing to report, once and not per row.
    for (int i = 1; i <= 3000; ++i)
        school += QStringLiteral("%1\t学生%1\n").arg(i);
    QTest::newRow("a whole school's 3,000 rows")
        << school
        << QStringList{QStringLiteral(
               "名单里有 3000 名学生，一个班最多 60 名（全班的练习一次最多印 60 份）")};
}

void RosterReadingTest::saysWhatCannotBeAdded()
{
    QFETCH(QString, text);
    QFETCH(QStringList, problems);
    QCOMPARE(ReadRoster(SplitTable(text)).problems, problems);
}

void RosterReadingTest::decodesTheEncodingsSpreadsheetsSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString roster = QStringLiteral("学号,姓名\r\n01,张三\r\n");
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + roster.toUtf8() << roster;
    QTest::newRow("UTF-8 without one") << roster.toUtf8() << roster;
    QTest::newRow("GBK, as Chinese spreadsheet programs save CSV") << *EncodeGbk(roster) << roster;
    // FF FE marks little-endian UTF-16, so the low byte goes first: 学, U+5B66, becomes 66 5B.
    // Bytes are appended singly because ASCII characters have a zero high byte, which would end a
    // C string.
    QByteArray utf16("\xFF\xFE");
    for (const QChar character : roster)
        utf16.append(static_cast<char>(character.unicode() & 0xFF))
            .append(static_cast<char>(character.unicode() >> 8));
    QTest::newRow("UTF-16, a spreadsheet's Unicode text") << utf16 << roster;
}

void RosterReadingTest::decodesTheEncodingsSpreadsheetsSave()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The result is an optional, so undecodable bytes fail here too. The text must come back
    // without its byte-order mark and with its line ends intact.
    QCOMPARE(DecodeRosterFile(bytes), std::optional(text));
}

QTEST_GUILESS_MAIN(RosterReadingTest)
#include "roster_reading_test.moc"
