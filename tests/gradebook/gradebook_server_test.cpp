// The gradebook on a PostgreSQL server (started for the test by with_postgres.sh, which says
// "SKIP" where there is none): the same book as in a file, brought to the same schema, filing
// pages under their pupils, taking two writers in turn, refusing a book of a later schema.
#include "gradebook/gradebook.h"
#include "gradebook/postgres_connection.h"
#include "tests/gradebook/gradebook_fixtures.h"

#include <QTest>
#include <thread>

using namespace mivora;
using namespace fixtures;

namespace {

// Opens the book on the server afresh with each call, so two calls give two separate books on one
// database. A refusal is logged and comes back empty, which leaves the caller to fail the test, as
// QVERIFY cannot return from a function with a result.
std::optional<Gradebook> ServerBook()
{
    auto opened = Gradebook::OpenServer(qEnvironmentVariable("MIVORA_TEST_POSTGRES"));
    if (auto* problem = std::get_if<GradebookProblem>(&opened)) {
        qWarning() << problem->message;
        return std::nullopt;
    }
    return std::move(std::get<Gradebook>(opened));
}

} // namespace

// Qt runs the slots in the order declared, all on one database. The first case ends by counting
// exactly one class, its own, so the database must hold none beforehand.
class GradebookServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsTheBookAsAFileDoes();
    void twoWritersTakeTurns();
    void refusesABookOfALaterSchema();
};

void GradebookServerTest::initTestCase()
{
    // A skip in initTestCase skips every case after it.
    if (qEnvironmentVariableIsEmpty("MIVORA_TEST_POSTGRES"))
        QSKIP("no PostgreSQL server: run through with_postgres.sh");
}

void GradebookServerTest::keepsTheBookAsAFileDoes()
{
    auto book = ServerBook();
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
    QVERIFY(classId > 0);
    // A returned problem is what passes here: ClassOf has already given 01 to the first pupil, and
    // the count of two shows that the third name was not added.
    QVERIFY(book->addPupils(classId,
                            {{0, classId, QStringLiteral("01"), QStringLiteral("王五"), false}}));
    const auto pupils = Value(book->pupils(classId));
    QCOMPARE(pupils.size(), 2u);
    QVERIFY(!book->setLeft(pupils[0].id, true));
    QCOMPARE(Value(book->pupils(classId, true)).size(), 2u);
    QVERIFY(!book->setLeft(pupils[0].id, false));

    // The length is given because the second byte is zero: without it the key would end after one
    // byte.
    const QByteArray key("\x4D\x00\xFF set", 7); // bytes, not text
    // The pupils' order assigns the copies, counted from 0: copy 1 belongs to pupils[1], whose
    // scores and mistakes are read below.
    QVERIFY(Value(book->recordPrintedSet({0,
                                          key,
                                          classId,
                                          QStringLiteral("加法练习"),
                                          QDateTime::currentDateTimeUtc(),
                                          {pupils[0].id, pupils[1].id}})) > 0);
    QCOMPARE(Value(book->printedSet(key))->pupilByCopy.size(), 2u);
    AnswerRecord written = Answer(2, 9, 4, AnswerMark::Wrong);
    written.crop = QByteArray("\x89PNG\0\x01", 6);
    QVERIFY(!book->recordPage(Page(key, 1, 1, {Answer(1, 8, 5, AnswerMark::Right), written}),
                              QString()));
    // The same key and copy, one minute later. Were it added beside the first, there would be two
    // scores and two mistakes.
    QVERIFY(!book->recordPage(Page(key, 1, 2, {Answer(1, 8, 5, AnswerMark::Right), written}),
                              QString()));
    const auto scores = Value(book->scores(pupils[1].id));
    QCOMPARE(scores.size(), 1u); // graded again, replaced
    QCOMPARE(scores[0].right, 1);
    const auto missed = Value(book->mistakes(pupils[1].id));
    QCOMPARE(missed.size(), 1u);
    QCOMPARE(missed[0].problem, QStringLiteral("9+4="));
    QCOMPARE(missed[0].crop, written.crop);
    QCOMPARE(missed[0].setKey, key);
    // Both answers have the fixture's default kind, so one kind is reported, with one wrong out of
    // a total of two.
    const ClassReport report = Value(book->classReport(classId));
    QCOMPARE(report.kinds.size(), 1u);
    QCOMPARE(report.kinds[0].wrong, 1);
    QCOMPARE(report.kinds[0].setKey, key);
    QCOMPARE(report.pupils[1].total, 2);
    QCOMPARE(Value(book->classReport(classId, Value(book->printedSet(key))->id)).pupils[1].right,
             1);
    QCOMPARE(Value(book->gradedSets(classId)).size(), 1u);
    QCOMPARE(Value(book->classScores(classId)).size(), 1u);
    // Opened again, by the next start of the program, nothing is migrated twice.
    QVERIFY(ServerBook());
    QCOMPARE(Value(ServerBook()->classes()).size(), 1u);
}

void GradebookServerTest::twoWritersTakeTurns()
{
    constexpr int PagesEach = 30;
    // Each thread writes only its own element, and they are read after the joins, so no lock is
    // needed. The outcome is carried out as text and compared on the test's own thread.
    std::array<QString, 2> said;
    std::array<std::thread, 2> writers;
    for (int i = 0; i < 2; ++i) {
        writers[std::size_t(i)] = std::thread([i, &said] {
            auto book = ServerBook();
            if (!book) {
                said[std::size_t(i)] = QStringLiteral("did not open");
                return;
            }
            for (int page = 0; page < PagesEach; ++page) {
                // Each writer has its own key and numbers its copies 0 to 29, so no page replaces
                // another.
                const QByteArray key = QByteArray("writer-") + char('a' + i);
                if (auto problem = book->recordPage(
                        Page(key, page, page, {Answer(1, page, i, AnswerMark::Right)}),
                        QStringLiteral("练习"))) {
                    said[std::size_t(i)] = problem->message;
                    return;
                }
            }
            said[std::size_t(i)] = QStringLiteral("done");
        });
    }
    // Both are joined before any QCOMPARE can return early: destroying a thread still joinable
    // would end the program.
    for (std::thread& writer : writers)
        writer.join();
    QCOMPARE(said[0], QStringLiteral("done"));
    QCOMPARE(said[1], QStringLiteral("done"));
}

void GradebookServerTest::refusesABookOfALaterSchema()
{
    auto connection = std::get<PostgresConnection>(
        PostgresConnection::Open(qEnvironmentVariable("MIVORA_TEST_POSTGRES")));
    // The version is changed over a plain connection, beside the book, so that the next opening
    // meets a number above its own.
    QVERIFY(!connection.execute("UPDATE gradebook_schema SET version = 99"));
    auto opened = Gradebook::OpenServer(qEnvironmentVariable("MIVORA_TEST_POSTGRES"));
    QVERIFY(std::holds_alternative<GradebookProblem>(opened));
    QCOMPARE(std::get<GradebookProblem>(opened).kind, GradebookProblem::Kind::Newer);
    QVERIFY(
        std::get<GradebookProblem>(opened).message.contains(QStringLiteral("学校服务器 host=")));
    // Puts the version back, so the database can be opened as a book again.
    QVERIFY(!connection.execute("UPDATE gradebook_schema SET version = 1"));
}

QTEST_GUILESS_MAIN(GradebookServerTest)
#include "gradebook_server_test.moc"
