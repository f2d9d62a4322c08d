// The gradebook on a real small file system that fills up or turns read-only: the teacher is told
// which book and why, and every page filed before is still there, whole. Mounting needs root;
// where it is refused the cases report "SKIP" with the reason.
#include "gradebook/gradebook.h"
#include "tests/gradebook/gradebook_fixtures.h"
#include "tests/saving/small_file_system.h"

#include <QRandomGenerator>
#include <QTest>

using namespace mivora;
using namespace fixtures;

namespace {

// A page of answers whose pictures take room, as a class's wrong answers do.
PageRecord PictureLadenPage(int copy)
{
    std::vector<AnswerRecord> answers;
    QRandomGenerator random(copy);
    for (int number = 1; number <= 20; ++number) {
        AnswerRecord answer = Answer(number, number, copy, AnswerMark::Wrong);
        answer.crop.resize(2048);
        for (char& byte : answer.crop)
            byte = char(random.bounded(256)); // as a PNG does not compress further
        answers.push_back(answer);
    }
    return Page("set", copy, copy, answers);
}

std::int64_t WholePages(const QString& path)
{
    auto connection = std::get<SqliteConnection>(SqliteConnection::Open(path, false));
    auto pages = std::get<SqliteStatement>(
        connection.prepareHere("SELECT COUNT(*) FROM (SELECT page_id FROM answers GROUP BY page_id "
                               "HAVING COUNT(*) = 20)"));
    return pages.step() == SqliteStatement::Step::Row ? pages.integer(0) : -1;
}

} // namespace

class GradebookDiskFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskIsSaidAndEveryPageBeforeItKept();
    void aReadOnlyFolderIsSaidAndNothingClaimed();
};

void GradebookDiskFaultsTest::aFullDiskIsSaidAndEveryPageBeforeItKept()
{
    SmallFileSystem disk(512);
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
    const QString path = disk.path() + QStringLiteral("/成绩册.sqlite");
    auto book = OpenedBook(path);
    QVERIFY(book);
    int filed = 0;
    std::optional<GradebookProblem> problem;
    while (!problem && filed < 1000) {
        problem = book->recordPage(PictureLadenPage(filed), QStringLiteral("练习"));
        filed += problem ? 0 : 1;
    }
    QVERIFY2(problem, "the disk never filled");
    QCOMPARE(problem->kind, GradebookProblem::Kind::Unwritable);
    QVERIFY2(problem->message.contains(path) &&
                 problem->message.contains(QStringLiteral("磁盘空间不足")),
             qPrintable(problem->message));
    book.reset();
    QCOMPARE(WholePages(path), filed);
}

void GradebookDiskFaultsTest::aReadOnlyFolderIsSaidAndNothingClaimed()
{
    SmallFileSystem disk(2048);
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
    const QString path = disk.path() + QStringLiteral("/成绩册.sqlite");
    {
        auto book = OpenedBook(path);
        QVERIFY(book);
        QVERIFY(!book->recordPage(PictureLadenPage(0), QStringLiteral("练习")));
    }
    QVERIFY(disk.makeReadOnly());
    // Whether the book opens there or not, a change is refused with the book's name, never
    // taken as made.
    auto opened = Gradebook::Open(path);
    std::optional<GradebookProblem> problem;
    if (auto* refused = std::get_if<GradebookProblem>(&opened))
        problem = *refused;
    else
        problem =
            std::get<Gradebook>(opened).recordPage(PictureLadenPage(1), QStringLiteral("练习"));
    QVERIFY(problem);
    QCOMPARE(problem->kind, GradebookProblem::Kind::Unwritable);
    QVERIFY2(problem->message.contains(path), qPrintable(problem->message));
}

QTEST_GUILESS_MAIN(GradebookDiskFaultsTest)
#include "gradebook_disk_faults_test.moc"
