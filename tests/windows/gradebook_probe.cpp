// Run under Windows (or Wine) with the program's folder on the path, by tests/e2e/windows_e2e.sh:
// 班级's gradebook as the Windows build links it (SQLite compiled from Debian's source): a GBK
// roster decoded through code page 936 into a class, a set printed for it, a graded page filed
// under the pupil its copy was for, the 错题本 and 同类练习 made from it, the book backed up
// and restored through the Windows file operations, and, where the build has them, a roster as
// an .xlsx of a Chinese name written and read back (minizip and libxlsxwriter compiled from
// Debian's sources).
// With --name-set BOOK KEY_FILE it records, in the book at BOOK, the set whose key (base64) is
// in KEY_FILE as printed for 三(2)班 (01 张三, 02 李四); with --check-filed BOOK it checks that
// the program filed 李四's graded page there, its 错题本 with it.
// Prints one line per check and exits with the number of failed checks.
#include "gradebook/gradebook.h"
#include "gradebook/roster_reading.h"
#include "marks/page_identity.h"
#include "practice/class_practice.h"
#include "saving/gbk.h"
#ifdef MIVORA_SPREADSHEETS
#include "gradebook/spreadsheet_file.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace mivora;

namespace {

// Returns 1 for a failed check, so that callers can add the results up into the exit code.
int Check(const char* what, bool holds)
{
    std::printf("%s: %s\n", holds ? "PASS" : "FAIL", what);
    return holds ? 0 : 1;
}

// Tells whether a call on the book gave its value. If it gave a problem instead, the message is
// printed above the FAIL line that the caller then writes.
template <typename T>
bool Holds(const GradebookOutcome<T>& outcome)
{
    if (const auto* problem = std::get_if<GradebookProblem>(&outcome))
        std::printf("  the book said: %s\n", problem->message.toUtf8().constData());
    return std::holds_alternative<T>(outcome);
}

// The pointer leads into the caller's outcome, so that outcome must outlive every use of the book.
// It is null when the book did not open.
Gradebook* Opened(GradebookOutcome<Gradebook>& opened)
{
    return Holds(opened) ? &std::get<Gradebook>(opened) : nullptr;
}

// Each step needs the one before it, so the first failure ends the run with 1; otherwise the last
// check decides.
int NameSet(const QString& path, const QString& keyFile)
{
    QFile file(keyFile);
    auto opened = Gradebook::Open(path);
    Gradebook* book = Opened(opened);
    if (!file.open(QIODevice::ReadOnly) || !book)
        return Check("the book and the set's key open", false);
    const auto classId = book->addClass(QStringLiteral("三(2)班"));
    if (!Holds(classId))
        return Check("a class is added", false);
    const RecordId id = std::get<RecordId>(classId);
    // addPupils returns something that tests true when it fails, hence the negation. The pupils go
    // in with id 0 and are read back below, because the set has to name them by the ids the book
    // gave them.
    const bool added =
        !book->addPupils(id, {{0, id, QStringLiteral("01"), QStringLiteral("张三"), false},
                              {0, id, QStringLiteral("02"), QStringLiteral("李四"), false}});
    const auto pupils = book->pupils(id);
    if (!added || !Holds(pupils) || std::get<std::vector<Pupil>>(pupils).size() != 2)
        return Check("its pupils are added", false);
    const auto& inClass = std::get<std::vector<Pupil>>(pupils);
    // The order of the pupil ids matters: the first copy of the set is for 张三 and the second for
    // 李四. Decoding base64 skips characters outside its alphabet, so a newline at the end of the
    // key file does no harm.
    return Check("the set is recorded as printed for the class",
                 Holds(book->recordPrintedSet({0,
                                               QByteArray::fromBase64(file.readAll()),
                                               id,
                                               QStringLiteral("加法练习"),
                                               QDateTime::currentDateTimeUtc(),
                                               {inClass[0].id, inClass[1].id}})));
}

int CheckFiled(const QString& path)
{
    auto opened = Gradebook::Open(path);
    Gradebook* book = Opened(opened);
    // Without a book an outcome is made up only to give classes a value; the condition below tests
    // book first and never looks at it.
    const auto classes = book ? book->classes() : GradebookOutcome<std::vector<SchoolClass>>{};
    if (!book || !Holds(classes) || std::get<std::vector<SchoolClass>>(classes).empty())
        return Check("the book holds the class", false);
    const auto pupils = book->pupils(std::get<std::vector<SchoolClass>>(classes).front().id);
    if (!Holds(pupils) || std::get<std::vector<Pupil>>(pupils).size() != 2)
        return Check("the class holds its pupils", false);
    // 李四 is second because NameSet added him as 02, after 张三. The check relies on the book giving
    // pupils back in that order.
    const RecordId second = std::get<std::vector<Pupil>>(pupils)[1].id;
    const auto scores = book->scores(second);
    const auto missed = book->mistakes(second);
    // Exactly one score is expected, so a page filed twice fails as well as one not filed. A total
    // above 0 shows that answers were counted.
    int failed = Check("李四's page is filed under 李四, graded",
                       Holds(scores) && std::get<std::vector<Score>>(scores).size() == 1 &&
                           std::get<std::vector<Score>>(scores)[0].total > 0);
    failed += Check("with its answers marked wrong in the 错题本",
                    Holds(missed) && !std::get<std::vector<MissedAnswer>>(missed).empty());
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    // Under Windows, Qt takes the arguments from the system's Unicode command line, so Chinese
    // characters in a path survive where argv could lose them.
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--name-set"))
        return NameSet(arguments[2], arguments[3]);
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--check-filed"))
        return CheckFiled(arguments[2]);
    QTemporaryDir folder;
    // The subfolder does not exist yet in the new temporary folder, so opening the book has to
    // create it, and under a Chinese name.
    const QString path = folder.filePath(QStringLiteral("班级/成绩册.sqlite"));
    auto opened = Gradebook::Open(path);
    int failed = Check("the book opens in a folder of its own", Holds(opened));
    // Everything below works on the open book, so there is nothing more to check without it.
    if (failed)
        return failed;
    Gradebook& book = std::get<Gradebook>(opened);

    // The text is encoded to GBK here and decoded again, so both directions go through the
    // system's code page. If decoding fails, value_or leaves an empty roster and the check for two
    // pupils fails. The heading line must not be counted as a pupil.
    const auto roster =
        DecodeRosterFile(*EncodeGbk(QStringLiteral("学号,姓名\r\n01,张三\r\n02,李四\r\n")));
    const RosterReading reading = ReadRoster(SplitTable(roster.value_or(QString())));
    failed += Check("a GBK roster reads as two pupils",
                    reading.problems.isEmpty() && reading.pupils.size() == 2);
    auto classId = book.addClass(QStringLiteral("三(2)班"));
    failed += Check("a class is added", Holds(classId));
    std::vector<Pupil> pupils;
    for (const RosterEntry& entry : reading.pupils)
        pupils.push_back({0, std::get<RecordId>(classId), entry.number, entry.name, false});
    failed += Check("its pupils are added", !book.addPupils(std::get<RecordId>(classId), pupils));
    const auto added = book.pupils(std::get<RecordId>(classId));
    // A reference into added, which therefore has to stay alive to the end of main.
    const auto& inClass = std::get<std::vector<Pupil>>(added);
    failed += Check("the pupils read back by name",
                    inClass.size() == 2 && inClass[1].name == QStringLiteral("李四"));

    PageIdentity identity;
    identity.origin = SheetRequest{Operation::Addition, {100, 100, 100}, false, {}};
    identity.settings.copies = 2;
    // The key is worked out from the sheet's origin and settings. The printed set and the graded
    // page below both carry it, and that is how the page finds its set.
    const QByteArray key = SetKeyOf(identity);
    failed += Check("a set is printed for the class",
                    Holds(book.recordPrintedSet({0,
                                                 key,
                                                 std::get<RecordId>(classId),
                                                 QStringLiteral("加法练习"),
                                                 QDateTime::currentDateTimeUtc(),
                                                 {inClass[0].id, inClass[1].id}})));
    // The 1 after the key is the copy, counted from 0, so the page belongs to the second pupil,
    // 李四. Of its two answers 37+45 was given as 72 instead of 82 and 8+5 correctly as 13, so
    // exactly one miss is expected.
    PageRecord page{key,
                    1,
                    0,
                    std::nullopt,
                    QDateTime::currentDateTimeUtc(),
                    0.2,
                    {{1,
                      QStringLiteral("37+45="),
                      QStringLiteral("进位加法"),
                      QStringLiteral("82"),
                      QStringLiteral("72"),
                      AnswerMark::Wrong,
                      std::nullopt,
                      {}},
                     {2,
                      QStringLiteral("8+5="),
                      QStringLiteral("进位加法"),
                      QStringLiteral("13"),
                      QStringLiteral("13"),
                      AnswerMark::Right,
                      std::nullopt,
                      {}}}};
    failed += Check("a graded page is filed", !book.recordPage(page, QStringLiteral("加法练习")));
    const auto missed = book.mistakes(inClass[1].id);
    failed += Check("it is filed under the pupil its copy was for, its miss in the 错题本",
                    Holds(missed) && std::get<std::vector<MissedAnswer>>(missed).size() == 1);
    // Two practices are expected although only 李四 has a miss on file: 张三 gets one too.
    const auto practice = MakeClassPractice(book, std::get<RecordId>(classId), 10, 4711);
    failed += Check("同类练习 is made for each pupil",
                    Holds(practice) && std::get<ClassPractice>(practice).practices.size() == 2);

    const QString backup = folder.filePath(QStringLiteral("成绩册备份.sqlite"));
    failed += Check("the book is backed up", !book.backUpTo(backup));
    // The book is still open at path when the backup is put back there. Nothing below uses book
    // again.
    failed += Check("and restored in place", Holds(Gradebook::Restore(path, backup)));
#ifdef MIVORA_SPREADSHEETS
    const QString workbook = folder.filePath(QStringLiteral("三(2)班名单.xlsx"));
    // The pupil numbers are written as the numbers 1 and 2, not as the text 01 and 02 of the GBK
    // roster, so reading back also covers numeric cells.
    failed += Check("a roster is written as .xlsx",
                    !WriteXlsxTable(workbook, QStringLiteral("名单"),
                                    {QStringLiteral("学号"), QStringLiteral("姓名")},
                                    {{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}}));
    const auto rows = ReadXlsxRows(workbook);
    const auto* cells = std::get_if<std::vector<QStringList>>(&rows);
    if (const auto* problem = std::get_if<QString>(&rows))
        std::printf("  reading it said: %s\n", problem->toUtf8().constData());
    // If the workbook could not be read, an empty table goes in, so the check below fails instead
    // of the program stopping.
    const RosterReading fromWorkbook = ReadRoster(cells ? *cells : std::vector<QStringList>{});
    failed += Check("and read back as the same two pupils",
                    fromWorkbook.problems.isEmpty() && fromWorkbook.pupils.size() == 2 &&
                        fromWorkbook.pupils[1].name == QStringLiteral("李四"));
#endif
    return failed;
}
