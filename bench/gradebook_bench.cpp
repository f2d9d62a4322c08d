// The gradebook with a year of a class's records: 45 pupils, each graded on 100 sets of 100
// answers (450,000 answers). Opening the class (its report and score table), a pupil's record,
// making the class's 同类练习, and filing a graded page of 100 answers (seconds a page). The
// argument is the number of sets: 100 for the year, fewer to check the benchmark runs.
#include "gradebook/gradebook.h"
#include "marks/page_identity.h"
#include "practice/class_practice.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace mivora;

namespace {

constexpr int Pupils = 45;
constexpr int AnswersAPage = 100;
// One answer in this many is wrong, as a class misses some of its sums.
constexpr int WrongOneIn = 9;

struct Year
{
    QTemporaryDir folder;
    QString path;
    RecordId classId = 0;
};

QByteArray SetKey(int set)
{
    PageIdentity identity;
    identity.origin = SheetRequest{set % 2 ? Operation::Addition : Operation::Subtraction,
                                   {100, 100, AnswersAPage},
                                   false,
                                   {}};
    identity.streamPosition = std::uint64_t(set) * 1000;
    return SetKeyOf(identity);
}

// The year written straight into the book in one transaction: as grading would file it, only
// faster to make.
std::unique_ptr<Year> MakeYear(int sets)
{
    auto year = std::make_unique<Year>();
    year->path = year->folder.filePath(QStringLiteral("成绩册.sqlite"));
    auto opened = Gradebook::Open(year->path);
    auto& book = std::get<Gradebook>(opened);
    year->classId = std::get<RecordId>(book.addClass(QStringLiteral("三(2)班")));
    std::vector<Pupil> pupils;
    for (int pupil = 1; pupil <= Pupils; ++pupil)
        pupils.push_back(
            {0, year->classId, QString::number(pupil), QStringLiteral("学生%1").arg(pupil), false});
    book.addPupils(year->classId, pupils);
    auto connection = std::get<SqliteConnection>(SqliteConnection::Open(year->path, false));
    connection.execute("BEGIN");
    auto set = std::get<SqliteStatement>(connection.prepareHere(
        "INSERT INTO printed_sets (id, set_key, class_id, title, printed_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5)"));
    auto page = std::get<SqliteStatement>(connection.prepareHere(
        "INSERT INTO graded_pages (id, set_id, copy, page, pupil_id, graded_at, seconds) "
        "VALUES (?1, ?2, ?3, 0, ?4, ?5, 0.1)"));
    auto answer = std::get<SqliteStatement>(connection.prepareHere(
        "INSERT INTO answers (page_id, number, problem, kind, expected, written, mark) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    std::int64_t pageId = 0;
    for (int s = 1; s <= sets; ++s) {
        const QString day = QDate(2026, 9, 1).addDays(s).toString(Qt::ISODate);
        set.reset();
        set.bind(1, std::int64_t{s})
            .bind(2, SetKey(s))
            .bind(3, year->classId)
            .bind(4, QStringLiteral("练习"))
            .bind(5, day + QStringLiteral("T08:00:00.000Z"));
        set.run();
        for (int pupil = 1; pupil <= Pupils; ++pupil) {
            page.reset();
            page.bind(1, ++pageId)
                .bind(2, std::int64_t{s})
                .bind(3, std::int64_t{pupil - 1})
                .bind(4, std::int64_t{pupil})
                .bind(5, day + QStringLiteral("T09:%1:00.000Z").arg(pupil, 2, 10, QChar(u'0')));
            page.run();
            for (int number = 1; number <= AnswersAPage; ++number) {
                const int a = (s * 7 + number * 13 + pupil) % 90 + 10;
                const int b = (s * 3 + number * 11) % 9 + 1;
                const bool adding = s % 2;
                const int value = adding ? a + b : a - b;
                const bool wrong = (s + number + pupil) % WrongOneIn == 0;
                answer.reset();
                answer.bind(1, pageId)
                    .bind(2, std::int64_t{number})
                    .bind(3, QStringLiteral("%1%2%3=").arg(a).arg(adding ? u'+' : u'-').arg(b))
                    .bind(4, adding ? QStringLiteral("进位加法") : QStringLiteral("退位减法"))
                    .bind(5, QString::number(value))
                    .bind(6, QString::number(wrong ? value + 1 : value))
                    .bind(7, std::int64_t{wrong ? 1 : 0});
                answer.run();
            }
        }
    }
    connection.execute("COMMIT");
    return year;
}

Year& YearOf(int sets)
{
    static std::map<int, std::unique_ptr<Year>> made;
    auto& year = made[sets];
    if (!year)
        year = MakeYear(sets);
    return *year;
}

// What opening the class shows: the book opened, the class's roster and its figures.
void OpenClass(benchmark::State& state)
{
    Year& year = YearOf(int(state.range(0)));
    for (auto _ : state) {
        auto opened = Gradebook::Open(year.path);
        auto& book = std::get<Gradebook>(opened);
        benchmark::DoNotOptimize(book.pupils(year.classId));
        benchmark::DoNotOptimize(book.classReport(year.classId));
    }
}
BENCHMARK(OpenClass)->Arg(100)->Arg(2)->Unit(benchmark::kMillisecond);

// The class's table of scores, set by set, as it is exported.
void ClassTable(benchmark::State& state)
{
    Year& year = YearOf(int(state.range(0)));
    auto opened = Gradebook::Open(year.path);
    auto& book = std::get<Gradebook>(opened);
    for (auto _ : state)
        benchmark::DoNotOptimize(book.classScores(year.classId));
}
BENCHMARK(ClassTable)->Arg(100)->Arg(2)->Unit(benchmark::kMillisecond);

void PupilRecord(benchmark::State& state)
{
    Year& year = YearOf(int(state.range(0)));
    auto opened = Gradebook::Open(year.path);
    auto& book = std::get<Gradebook>(opened);
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.scores(1));
        benchmark::DoNotOptimize(book.mistakes(1));
    }
}
BENCHMARK(PupilRecord)->Arg(100)->Arg(2)->Unit(benchmark::kMillisecond);

void MakePractice(benchmark::State& state)
{
    Year& year = YearOf(int(state.range(0)));
    auto opened = Gradebook::Open(year.path);
    auto& book = std::get<Gradebook>(opened);
    for (auto _ : state) {
        auto practice = MakeClassPractice(book, year.classId, 20, 4711);
        if (std::get<mivora::ClassPractice>(practice).practices.size() != Pupils)
            state.SkipWithError("a pupil got no practice");
        benchmark::DoNotOptimize(practice);
    }
}
BENCHMARK(MakePractice)->Arg(100)->Arg(2)->Unit(benchmark::kMillisecond);

// A graded page filed, as grading a class does page after page: one transaction, on the disk
// before it returns.
void FilePage(benchmark::State& state)
{
    Year& year = YearOf(int(state.range(0)));
    auto opened = Gradebook::Open(year.path);
    auto& book = std::get<Gradebook>(opened);
    PageRecord page{SetKey(1), 0, 0, std::nullopt, QDateTime::currentDateTimeUtc(), 0.1, {}};
    for (int number = 1; number <= AnswersAPage; ++number)
        page.answers.push_back({number,
                                QStringLiteral("%1+8=").arg(number),
                                QStringLiteral("进位加法"),
                                QString::number(number + 8),
                                QString::number(number + 8),
                                AnswerMark::Right,
                                std::nullopt,
                                {}});
    for (auto _ : state) {
        if (book.recordPage(page, QStringLiteral("练习")))
            state.SkipWithError("the page was not filed");
    }
}
BENCHMARK(FilePage)->Arg(100)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
