// Rosters read from .xlsx workbooks as spreadsheet programs save them, and a class's table
// written as .xlsx and CSV.
#include "gradebook/class_table.h"
#include "gradebook/roster_reading.h"
#include "gradebook/spreadsheet_file.h"
#include "tests/gradebook/gradebook_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mivora;
using namespace fixtures;

// Covers both directions: workbooks read into rows, and a class's results written out. Reading
// gives either the rows or a message as a QString, so each test checks which one it holds before
// taking it.
class SpreadsheetFileTest : public QObject
{
    Q_OBJECT

private slots:
    void readsARosterSavedWithInlineStrings();
    void readsBackTheTablesItWrites();
    void refusesAFileThatIsNoWorkbook();
    void exportsTheClassTable();
};

void SpreadsheetFileTest::readsARosterSavedWithInlineStrings()
{
    auto rows = ReadXlsxRows(QStringLiteral(MIVORA_FIXTURES "/gradebook/inline-strings.xlsx"));
    QVERIFY(std::holds_alternative<std::vector<QStringList>>(rows));
    // Rows from a workbook go into the same ReadRoster as pasted text, so both sources follow the
    // same rules for numbers and names.
    const RosterReading roster = ReadRoster(std::get<std::vector<QStringList>>(rows));
    QCOMPARE(roster.problems, QStringList());
    QCOMPARE(roster.pupils.size(), 2u);
    QCOMPARE(roster.pupils[0].name, QStringLiteral("张三"));
    QCOMPARE(roster.pupils[1].number, QStringLiteral("2"));
    QCOMPARE(roster.pupils[1].name, QStringLiteral("李四"));
}

void SpreadsheetFileTest::readsBackTheTablesItWrites()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("全班成绩.xlsx"));
    // The cells are chosen to be awkward: a number among texts, a name with a comma and quotes,
    // and an empty value at the end of a row.
    QVERIFY(
        !WriteXlsxTable(path, QStringLiteral("三(2)班"),
                        {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("平均")},
                        {{QStringLiteral("01"), QStringLiteral("张三"), 95},
                         {QStringLiteral("02"), QStringLiteral("李, \"小\"四"), QVariant()}}));
    auto rows = ReadXlsxRows(path);
    QVERIFY(std::holds_alternative<std::vector<QStringList>>(rows));
    // Everything is read back as text, so 95 returns as "95". The empty last cell is not returned
    // at all, which leaves the third row with two cells instead of three.
    QCOMPARE(std::get<std::vector<QStringList>>(rows),
             (std::vector<QStringList>{
                 {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("平均")},
                 {QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("95")},
                 {QStringLiteral("02"), QStringLiteral("李, \"小\"四")}}));
}

void SpreadsheetFileTest::refusesAFileThatIsNoWorkbook()
{
    QTemporaryDir folder;
    // The name ends in .xlsx but the content is plain CSV, so the refusal has to come from what is
    // in the file and not from its extension.
    const QString path = folder.filePath(QStringLiteral("名单.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("学号,姓名\n01,张三\n");
    file.close();
    auto rows = ReadXlsxRows(path);
    QVERIFY(std::holds_alternative<QString>(rows));
    QVERIFY(std::get<QString>(rows).contains(QStringLiteral("不是 Excel 或 WPS 的 .xlsx 表格")));
}

void SpreadsheetFileTest::exportsTheClassTable()
{
    QTemporaryDir folder;
    auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
    const auto pupils = Value(book->pupils(classId));
    // The title contains a comma, so the column heading must be quoted in the CSV. The page below
    // passes no title; the heading takes it from this set.
    QVERIFY(Value(book->recordPrintedSet({0,
                                          "set",
                                          classId,
                                          QStringLiteral("加法, 第一次"),
                                          QDateTime(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC),
                                          {pupils[0].id, pupils[1].id}})) > 0);
    // Two of three right is 66.7 percent, shown as 67. With a single set the average is the same.
    QVERIFY(!book->recordPage(
        Page("set", 0, 1,
             {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 9, 4, AnswerMark::Right),
              Answer(3, 7, 7, AnswerMark::Wrong)}),
        QString()));
    // The second copy is never graded, so 李四 gets empty cells, not zeros, for both the set and the
    // average.
    QVERIFY(!book->setLeft(pupils[1].id, true)); // who left is still in the table
    auto table = ClassTableOf(*book, classId);
    QVERIFY(std::holds_alternative<ClassTable>(table));
    const QByteArray csv = CsvOf(std::get<ClassTable>(table));
    // The expected day is worked out in local time from a UTC moment, so the test holds in
    // whatever time zone it runs.
    const QString day = QDateTime(QDate(2027, 1, 4), QTime(8, 1), Qt::UTC)
                            .toLocalTime()
                            .toString(QStringLiteral("yyyy-MM-dd"));
    // The file starts with the UTF-8 byte-order mark, by which spreadsheet programs recognise the
    // encoding, and its lines end in CR LF.
    QCOMPARE(csv,
             QByteArray("\xEF\xBB\xBF") + QStringLiteral("学号,姓名,\"%1 加法, 第一次\",平均\r\n"
                                                         "01,张三,67,67\r\n"
                                                         "02,李四,,\r\n")
                                              .arg(day)
                                              .toUtf8());
}

// Reading and writing these tables needs no GUI application object, so the guiless main will do.
QTEST_GUILESS_MAIN(SpreadsheetFileTest)
#include "spreadsheet_file_test.moc"
