/*
 * Exercises the gradebook on real SQLite files in temporary folders. A test usually opens a book
 * through the fixtures, adds a class, records printed sets or graded pages, then asks for scores,
 * mistakes or a report and compares them with values worked out by hand. Others go beneath the
 * book: they prepare or inspect the file with raw SQL, overwrite its bytes, or fork processes that
 * write to it. Many calls return an optional problem, empty on success, hence the negated checks.
 * Inner blocks end the life of a book or connection before the next step opens the file again.
 */
#include "gradebook/gradebook.h"
#include "gradebook/gradebook_schema.h"
#include "tests/gradebook/gradebook_fixtures.h"
#include "tests/saving/child_process.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace mivora;
using namespace fixtures;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike. A caller that needs the content has to check for emptiness itself.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the pupils, which matters in a printed set: the position of an id there is
// its copy number, so the first pupil gets copy 0.
std::vector<RecordId> IdsOf(const std::vector<Pupil>& pupils)
{
    std::vector<RecordId> ids;
    for (const Pupil& pupil : pupils)
        ids.push_back(pupil.id);
    return ids;
}

// Keeps order and repeats, so comparing the result with an expected list also checks the sequence
// of the mistakes.
QStringList Problems(const std::vector<MissedAnswer>& missed)
{
    QStringList problems;
    for (const MissedAnswer& answer : missed)
        problems << answer.problem;
    return problems;
}

// Records pages with their answers until killed or `pages` are in: each page of `answers`
// answers, so that one only half written would show.
QString WritePages(const QString& path, const QByteArray& key, int pages, int answers)
{
    // Both callers run this in a forked child, so the book is opened after the fork; an SQLite
    // connection must not be carried across one.
    auto book = OpenedBook(path);
    if (!book)
        return QStringLiteral("did not open");
    for (int page = 0; page < pages; ++page) {
        std::vector<AnswerRecord> written;
        // The number is also the first addend, so the problems of one page all differ.
        for (int number = 1; number <= answers; ++number)
            written.push_back(Answer(number, number, page, AnswerMark::Right));
        // The loop counter serves as copy and as time, so no page replaces an earlier one of the
        // same key. The first problem ends the run and its text is returned in place of "done".
        if (auto problem = book->recordPage(Page(key, page, page, written), QStringLiteral("加法")))
            return problem->message;
    }
    return QStringLiteral("done");
}

} // namespace

// QTest runs each private slot as a test, except that a slot named like another plus _data only
// supplies its rows. Such a pair has to be renamed together.
class GradebookTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsClassesAndPupilsAcrossOpenings();
    void refusesADuplicateNumberWhole();
    void filesEachPageUnderThePupilItWasPrintedFor();
    void gradingAPageAgainReplacesItsRecord();
    void mistakesAgreeWithTheirDefinition();
    void classReportRanksKindsByErrorRate();
    void refusesAFileItCannotTrust_data();
    void refusesAFileItCannotTrust();
    void opensABookOfTheFirstSchemaWithItsRecords();
    void aKilledWriteLeavesOnlyWholePages();
    void twoCopiesOfTheProgramTakeTurns();
    void aBackupPutsTheBookBackAsItWas();
    void aDamagedBookIsRestoredAndKeptBeside();
};

void GradebookTest::keepsClassesAndPupilsAcrossOpenings()
{
    QTemporaryDir folder;
    // The folder book/ does not exist yet, so the first opening has to cope with that too.
    const QString path = folder.filePath(QStringLiteral("book/成绩册.sqlite"));
    {
        auto book = OpenedBook(path);
        QVERIFY(book);
        const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
        const auto pupils = Value(book->pupils(classId));
        QCOMPARE(pupils.size(), 2u);
        QVERIFY(!book->setLeft(pupils[0].id, true));
        // The fixture's class already has this name, so a second one must be turned down; the
        // count after reopening confirms that nothing was added.
        QVERIFY(
            std::holds_alternative<GradebookProblem>(book->addClass(QStringLiteral("三(2)班"))));
    }
    auto book = OpenedBook(path);
    QVERIFY(book);
    const auto classes = Value(book->classes());
    QCOMPARE(classes.size(), 1u);
    QCOMPARE(classes[0].name, QStringLiteral("三(2)班"));
    // Without the second argument, pupils who left are omitted: 张三 was marked as left, so one of
    // two remains. Passing true brings both back, still in their old order.
    QCOMPARE(Value(book->pupils(classes[0].id)).size(), 1u);
    const auto everyone = Value(book->pupils(classes[0].id, true));
    QCOMPARE(everyone.size(), 2u);
    QVERIFY(everyone[0].left);
    QCOMPARE(everyone[1].name, QStringLiteral("李四"));
}

void GradebookTest::refusesADuplicateNumberWhole()
{
    QTemporaryDir folder;
    auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三")});
    // The acceptable pupil comes first and the clashing 01 second. If rows were stored as they
    // were checked, 李四 would stay behind after the refusal.
    const auto problem = book->addPupils(
        classId, {{0, classId, QStringLiteral("02"), QStringLiteral("李四"), false},
                  {0, classId, QStringLiteral("01"), QStringLiteral("王五"), false}});
    QVERIFY(problem);
    QCOMPARE(problem->kind, GradebookProblem::Kind::Refused);
    QVERIFY(problem->message.contains(QStringLiteral("01")));
    QCOMPARE(Value(book->pupils(classId)).size(), 1u); // 李四 was not added either
}

void GradebookTest::filesEachPageUnderThePupilItWasPrintedFor()
{
    QTemporaryDir folder;
    auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
    const auto pupils = Value(book->pupils(classId));
    const QByteArray key("set-1");
    // The copies are in the reverse of roster order, so filing pages by roster position instead of
    // by pupilByCopy would give each pupil the other's score.
    const PrintedSet set{0,
                         key,
                         classId,
                         QStringLiteral("加法练习"),
                         QDateTime::currentDateTimeUtc(),
                         {pupils[1].id, pupils[0].id}};
    QVERIFY(Value(book->recordPrintedSet(set)) > 0);
    const auto stored = Value(book->printedSet(key));
    QVERIFY(stored);
    QCOMPARE(stored->pupilByCopy, set.pupilByCopy);

    // Neither page names a pupil or a title. Both have to come from the set recorded above, which
    // is found by its key.
    QVERIFY(!book->recordPage(
        Page(key, 0, 1, {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 9, 4, AnswerMark::Wrong)}),
        QString()));
    QVERIFY(!book->recordPage(Page(key, 1, 2, {Answer(1, 7, 6, AnswerMark::Right)}), QString()));
    const auto second = Value(book->scores(pupils[1].id)); // copy 0 was printed for 李四
    QCOMPARE(second.size(), 1u);
    QCOMPARE(second[0].right, 1);
    QCOMPARE(second[0].total, 2);
    QCOMPARE(second[0].title, QStringLiteral("加法练习"));
    QCOMPARE(Value(book->scores(pupils[0].id)).front().total, 1);
}

void GradebookTest::gradingAPageAgainReplacesItsRecord()
{
    QTemporaryDir folder;
    auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三")});
    const RecordId pupil = Value(book->pupils(classId)).front().id;
    // Printed without a class: the teacher says whose it is the first time.
    PageRecord first = Page("set-2", 0, 1, {Answer(1, 8, 5, AnswerMark::Unsure)});
    first.pupilId = pupil;
    QVERIFY(!book->recordPage(first, QStringLiteral("加法练习")));
    // The second grading names no pupil and has one answer more. It must stay with the pupil of
    // the first and replace its single unsure answer, giving one score of 2 out of 2 and not two
    // scores.
    PageRecord again = Page(
        "set-2", 0, 2, {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 9, 4, AnswerMark::Right)});
    QVERIFY(!book->recordPage(again, QStringLiteral("加法练习")));
    const auto scores = Value(book->scores(pupil));
    QCOMPARE(scores.size(), 1u);
    QCOMPARE(scores[0].right, 2);
    QCOMPARE(scores[0].total, 2);
}

void GradebookTest::mistakesAgreeWithTheirDefinition()
{
    // Random histories of a few problems over many pages, against the definition counted out
    // by hand: a miss stays until the problem has been answered right twice after it.
    QRandomGenerator random(7);
    // The seed is fixed, so every run sees the same 40 histories. Adding or reordering a call to
    // random changes all that follow.
    for (int history = 0; history < 40; ++history) {
        QTemporaryDir folder;
        auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
        QVERIFY(book);
        const RecordId classId = ClassOf(*book, {QStringLiteral("张三")});
        const RecordId pupil = Value(book->pupils(classId)).front().id;
        // One answer as the oracle remembers it. The page number is used as the minute, so a
        // higher minute means graded later.
        struct Given
        {
            int minute;
            int problem;
            bool right;
        };
        std::vector<Given> given;
        for (int page = 0; page < 8; ++page) {
            std::vector<AnswerRecord> answers;
            for (int problem = 0; problem < 3; ++problem) {
                // About a third of the problems are left off a page, so histories have gaps and a
                // page may even be recorded with no answers.
                if (random.bounded(3) == 0)
                    continue;
                const bool right = random.bounded(2) == 0;
                // Some verdicts are the teacher's, overruling the mark.
                const bool teacher = random.bounded(4) == 0;
                // When the teacher decides, the mark is Unsure and says nothing about the result;
                // only teacherSaysRight does. A reader of the mark alone would disagree with the
                // oracle.
                AnswerRecord answer = Answer(problem + 1, problem, 1,
                                             teacher ? AnswerMark::Unsure
                                             : right ? AnswerMark::Right
                                                     : AnswerMark::Wrong);
                if (teacher)
                    answer.teacherSaysRight = right;
                answers.push_back(answer);
                given.push_back({page, problem, right});
            }
            PageRecord record = Page("set-3", page, page, answers);
            record.pupilId = pupil;
            QVERIFY(!book->recordPage(record, QStringLiteral("加法")));
        }
        QStringList expected;
        std::map<std::pair<int, int>, QString> ordered; // by problem (one kind), then time
        for (const Given& miss : given) {
            if (miss.right)
                continue;
            // Counts right answers strictly after this miss, whatever lies between them. Wrong at
            // 0, right at 2, wrong at 3, right at 5: the miss at 0 has two and is dropped, the
            // miss at 3 has one and stays.
            int rightSince = 0;
            for (const Given& later : given)
                rightSince +=
                    later.problem == miss.problem && later.minute > miss.minute && later.right;
            // The key is minute, then problem, and a map walks its keys in ascending order, so the
            // expected list runs from the oldest miss to the newest. A problem occurs at most once
            // on a page, so no key is used twice.
            if (rightSince < 2)
                ordered[{miss.minute, miss.problem}] = QStringLiteral("%1+1=").arg(miss.problem);
        }
        for (const auto& [when, problem] : ordered)
            expected << problem;
        QCOMPARE(Problems(Value(book->mistakes(pupil))), expected);
    }
}

void GradebookTest::classReportRanksKindsByErrorRate()
{
    QTemporaryDir folder;
    auto book = OpenedBook(folder.filePath(QStringLiteral("成绩册.sqlite")));
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
    const auto pupils = Value(book->pupils(classId));
    // Copy numbers follow the roster here, so page 0 below belongs to 张三 and page 1 to 李四.
    QVERIFY(Value(book->recordPrintedSet({0, "set-4", classId, QStringLiteral("练习"),
                                          QDateTime::currentDateTimeUtc(), IdsOf(pupils)})) > 0);
    const QString borrow = QStringLiteral("退位减法");
    // The kind is passed in by hand and not derived from the problem, which is why 12+5 can count
    // as 退位减法.
    QVERIFY(!book->recordPage(
        Page("set-4", 0, 1,
             {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 12, 5, AnswerMark::Wrong, borrow)}),
        QString()));
    QVERIFY(!book->recordPage(
        Page("set-4", 1, 1,
             {Answer(1, 8, 5, AnswerMark::Wrong), Answer(2, 12, 5, AnswerMark::Wrong, borrow)}),
        QString()));
    const ClassReport report = Value(book->classReport(classId));
    QCOMPARE(report.kinds.size(), 2u);
    QCOMPARE(report.kinds[0].what, borrow); // 2 of 2 missed, before 1 of 2
    QCOMPARE(report.kinds[0].wrong, 2);
    QCOMPARE(report.kinds[1].wrong, 1);
    QCOMPARE(report.problems.front().what, QStringLiteral("12+5="));
    QCOMPARE(report.pupils.size(), 2u);
    // Pupils come in roster order: 张三 had one of two right, 李四 none of two.
    QCOMPARE(report.pupils[0].right, 1);
    QCOMPARE(report.pupils[1].right, 0);
    QCOMPARE(report.pupils[1].total, 2);
}

void GradebookTest::refusesAFileItCannotTrust_data()
{
    // The last column holds the expected kind as an int, which needs no metatype declaration of
    // its own.
    QTest::addColumn<QByteArray>("setUp"); // SQL run on a new file; raw bytes where it is not SQL
    QTest::addColumn<bool>("sql");
    QTest::addColumn<int>("kind");
    QTest::newRow("not a database")
        << QByteArray(4096, 'x') << false << int(GradebookProblem::Kind::Damaged);
    QTest::newRow("another program's database")
        << QByteArray("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');") << true
        << int(GradebookProblem::Kind::Damaged);
    QTest::newRow("a book of a later version")
        << QByteArray("PRAGMA user_version = 99;") << true << int(GradebookProblem::Kind::Newer);
}

void GradebookTest::refusesAFileItCannotTrust()
{
    QFETCH(QByteArray, setUp);
    QFETCH(bool, sql);
    QFETCH(int, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    if (sql) {
        // The connection goes out of scope with this branch, before the bytes are read for
        // comparison.
        auto connection = std::get<SqliteConnection>(SqliteConnection::Open(path, true));
        QVERIFY(!connection.execute(setUp.constData()));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(setUp), setUp.size());
    }
    // Taken before the opening attempt, so that comparing afterwards shows any byte that a refused
    // opening changed.
    const QByteArray before = ReadFile(path);
    auto opened = Gradebook::Open(path);
    auto* problem = std::get_if<GradebookProblem>(&opened);
    QVERIFY(problem);
    QCOMPARE(int(problem->kind), kind);
    QVERIFY(problem->message.contains(path));
    QCOMPARE(ReadFile(path), before); // never made an empty book of, nor migrated
}

void GradebookTest::opensABookOfTheFirstSchemaWithItsRecords()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    {
        auto connection = std::get<SqliteConnection>(SqliteConnection::Open(path, true));
        const QByteArray dump = ReadFile(QStringLiteral(MIVORA_FIXTURES "/gradebook/schema-1.sql"));
        // ReadFile gives nothing for a missing fixture, and executing an empty script would
        // succeed and leave a file without records.
        QVERIFY(!dump.isEmpty());
        QVERIFY(!connection.execute(dump.constData()));
    }
    auto book = OpenedBook(path);
    QVERIFY(book);
    const auto classes = Value(book->classes());
    QCOMPARE(classes.size(), 1u);
    const auto pupils = Value(book->pupils(classes[0].id));
    QCOMPARE(pupils.size(), 2u);
    // The values compared from here on are stored in the dump; they check that opening the older
    // schema carries over times and written answers as well as names.
    const auto missed = Value(book->mistakes(pupils[0].id));
    QCOMPARE(missed.size(), 1u);
    QCOMPARE(missed[0].problem, QStringLiteral("13-5="));
    QCOMPARE(missed[0].written, QStringLiteral("7"));
    QCOMPARE(missed[0].gradedAt, QDateTime(QDate(2027, 1, 4), QTime(8, 30), Qt::UTC));
    QCOMPARE(Value(book->scores(pupils[1].id)).front().right, 2);
}

void GradebookTest::aKilledWriteLeavesOnlyWholePages()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    QVERIFY(OpenedBook(path)); // the schema is in before the writer starts
    constexpr int AnswersAPage = 100;
    const pid_t writer = fork();
    if (writer == 0) {
        // Far more pages than the wait below should allow, so the kill is meant to land while the
        // child is still writing.
        WritePages(path, "set-5", 100000, AnswersAPage);
        // _exit leaves at once, without running exit handlers or returning into QTest, which would
        // have the child carry on with the remaining tests.
        _exit(0);
    }
    QTest::qWait(400);
    // SIGKILL cannot be caught, so the child gets no chance to finish or undo a transaction.
    // Waiting for it next makes sure it is gone before the file is examined.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);

    auto connection = std::get<SqliteConnection>(SqliteConnection::Open(path, false));
    auto check = std::get<SqliteStatement>(connection.prepareHere("PRAGMA integrity_check"));
    QCOMPARE(check.step(), SqliteStatement::Step::Row);
    QCOMPARE(check.text(0), QStringLiteral("ok"));
    // The inner query counts answers per page, the outer one the pages and those whose count is
    // not 100. The 100 in the SQL repeats AnswersAPage; change both together.
    auto pages = std::get<SqliteStatement>(
        connection.prepareHere("SELECT COUNT(*), COUNT(*) FILTER (WHERE n <> 100) FROM "
                               "(SELECT COUNT(*) AS n FROM answers GROUP BY page_id)"));
    QCOMPARE(pages.step(), SqliteStatement::Step::Row);
    QVERIFY2(pages.integer(0) > 0, "the writer was killed before it wrote a page");
    QCOMPARE(pages.integer(1), 0); // no page holds only some of its answers
}

void GradebookTest::twoCopiesOfTheProgramTakeTurns()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    constexpr int PagesEach = 60;
    int channels[2][2];
    pid_t writers[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(pipe(channels[i]) == 0);
        // Nobody has created the book beforehand, so both children may be setting up the same new
        // file at once.
        writers[i] = fork();
        if (writers[i] == 0) {
            // The keys differ, writer-a and writer-b, because both children use the same copy
            // numbers and would otherwise replace each other's pages.
            const QByteArray said =
                WritePages(path, QByteArray("writer-") + char('a' + i), PagesEach, 50).toUtf8();
            const bool sent = write(channels[i][1], said.constData(), said.size()) == said.size();
            _exit(sent ? 0 : 1);
        }
        // The parent must drop its write end, or read would wait forever on a child that died
        // without a word. Doing so before the next fork also keeps the second child from
        // inheriting it.
        close(channels[i][1]);
    }
    for (int i = 0; i < 2; ++i) {
        char said[512] = {};
        const ssize_t length = read(channels[i][0], said, sizeof said - 1);
        close(channels[i][0]);
        waitpid(writers[i], nullptr, 0);
        // A failed read gives -1, taken as length 0, so the text is empty and the comparison
        // fails. If a child reports a problem, its message shows up here.
        QCOMPARE(QString::fromUtf8(said, int(std::max<ssize_t>(length, 0))),
                 QStringLiteral("done"));
    }
    auto connection = std::get<SqliteConnection>(SqliteConnection::Open(path, false));
    auto pages =
        std::get<SqliteStatement>(connection.prepareHere("SELECT COUNT(*) FROM graded_pages"));
    QCOMPARE(pages.step(), SqliteStatement::Step::Row);
    // 60 pages from each of two writers make 120; fewer would mean that one writer's pages were
    // lost.
    QCOMPARE(pages.integer(0), 2 * PagesEach);
}

void GradebookTest::aBackupPutsTheBookBackAsItWas()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    const QString backup = folder.filePath(QStringLiteral("备份/成绩册备份.sqlite"));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("备份"))));
    {
        auto book = OpenedBook(path);
        QVERIFY(book);
        const RecordId classId = ClassOf(*book, {QStringLiteral("张三")});
        PageRecord page = Page("set", 0, 1, {Answer(1, 8, 5, AnswerMark::Wrong)});
        page.pupilId = Value(book->pupils(classId)).front().id;
        QVERIFY(!book->recordPage(page, QStringLiteral("加法练习")));
        QVERIFY(!book->backUpTo(backup));
        // Added after the backup on purpose: two classes now show that a refused restore left the
        // book alone, one class that a successful one replaced it.
        QVERIFY(Value(book->addClass(QStringLiteral("三(3)班"))) > 0);
    }
    // A file that is no backup changes nothing.
    const QString other = folder.filePath(QStringLiteral("名单.csv"));
    QFile csv(other);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("01,张三\n");
    csv.close();
    auto refused = Gradebook::Restore(path, other);
    QVERIFY(std::holds_alternative<GradebookProblem>(refused));
    QCOMPARE(Value(OpenedBook(path)->classes()).size(), 2u);

    auto restored = Gradebook::Restore(path, backup);
    QVERIFY(std::holds_alternative<Gradebook>(restored));
    auto& book = std::get<Gradebook>(restored);
    const auto classes = Value(book.classes());
    QCOMPARE(classes.size(), 1u); // 三(3)班 came after the backup
    const RecordId pupil = Value(book.pupils(classes[0].id)).front().id;
    QCOMPARE(Value(book.mistakes(pupil)).size(), 1u);
}

void GradebookTest::aDamagedBookIsRestoredAndKeptBeside()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    const QString backup = folder.filePath(QStringLiteral("备份.sqlite"));
    {
        auto book = OpenedBook(path);
        QVERIFY(book);
        ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
        QVERIFY(!book->backUpTo(backup));
    }
    QFile damaged(path);
    // ReadWrite keeps the rest of the content. WriteOnly would truncate the file, and SQLite takes
    // an empty file for a new, empty database.
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    damaged.seek(0);
    // The header of an SQLite file is its first 100 bytes; the pages after it keep their content.
    damaged.write(QByteArray(100, '\0')); // its header gone
    damaged.close();
    QVERIFY(std::holds_alternative<GradebookProblem>(Gradebook::Open(path)));

    auto restored = Gradebook::Restore(path, backup);
    QVERIFY(std::holds_alternative<Gradebook>(restored));
    const auto classes = Value(std::get<Gradebook>(restored).classes());
    QCOMPARE(classes.size(), 1u);
    QCOMPARE(Value(std::get<Gradebook>(restored).pupils(classes[0].id)).size(), 2u);
    // The damaged file is not discarded: exactly one file with this suffix must now lie beside the
    // restored book.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("成绩册.sqlite.损坏-*")}).size(), 1);
}

// Nothing here needs a window system, so the guiless main is enough. The moc file has to be
// included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(GradebookTest)
#include "gradebook_test.moc"
