// What the teacher looks at: a pupil's scores and 错题本, a class's figures.
#include "gradebook/gradebook.h"
#include "gradebook/stored_time.h"

namespace mivora {
namespace {

// The mark that counts, in SQL, of the answers table as `a`: the teacher's decision where they
// gave one (AnswerMark's values: 0 right, 1 wrong, 2 unsure).
#define COUNTED_MARK "COALESCE(CASE a.teacher_says_right WHEN 1 THEN 0 WHEN 0 THEN 1 END, a.mark)"

// How many times a missed problem must be answered right after it for it to leave the 错题本.
constexpr std::int64_t RightAnswersThatClearAMistake = 2;

// The most missed problems a class report lists: a screen's worth.
constexpr std::int64_t MostMissedProblemsListed = 20;

ErrorRate RateOf(const SqliteStatement& row)
{
    return {row.text(0), static_cast<int>(row.integer(1)), static_cast<int>(row.integer(2)),
            row.blob(3)};
}

} // namespace

GradebookOutcome<std::vector<Score>> Gradebook::scores(RecordId pupilId)
{
    std::vector<Score> found;
    if (auto problem = query(
            "SELECT MAX(g.graded_at), s.title, SUM(" COUNTED_MARK " = 0), COUNT(*) "
            "FROM graded_pages g JOIN printed_sets s ON s.id = g.set_id "
            "JOIN answers a ON a.page_id = g.id WHERE g.pupil_id = ?1 "
            "GROUP BY g.set_id, g.copy ORDER BY MAX(g.graded_at)",
            [&](SqliteStatement& statement) { statement.bind(1, pupilId); },
            [&](const SqliteStatement& row) {
                found.push_back({ReadTime(row.text(0)), row.text(1),
                                 static_cast<int>(row.integer(2)),
                                 static_cast<int>(row.integer(3))});
            }))
        return *problem;
    return found;
}

GradebookOutcome<std::vector<MissedAnswer>> Gradebook::mistakes(RecordId pupilId)
{
    std::vector<MissedAnswer> found;
    if (auto problem = query(
            "SELECT a.problem, a.kind, a.expected, a.written, g.graded_at, a.crop, s.set_key "
            "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
            "JOIN printed_sets s ON s.id = g.set_id "
            "WHERE g.pupil_id = ?1 AND " COUNTED_MARK " = 1 AND ("
            "  SELECT COUNT(*) FROM answers later JOIN graded_pages h ON h.id = later.page_id"
            "  WHERE h.pupil_id = ?1 AND later.problem = a.problem AND h.graded_at > g.graded_at"
            "  AND COALESCE(CASE later.teacher_says_right WHEN 1 THEN 0 WHEN 0 THEN 1 END,"
            "               later.mark) = 0) < ?2 "
            "ORDER BY a.kind, g.graded_at, a.number",
            [&](SqliteStatement& statement) {
                statement.bind(1, pupilId).bind(2, RightAnswersThatClearAMistake);
            },
            [&](const SqliteStatement& row) {
                found.push_back({row.text(0), row.text(1), row.text(2), row.text(3),
                                 ReadTime(row.text(4)), row.blob(5), row.blob(6)});
            }))
        return *problem;
    return found;
}

GradebookOutcome<ClassReport> Gradebook::classReport(RecordId classId,
                                                     std::optional<RecordId> setId)
{
    ClassReport report;
    // ?2 is the set, or null for all of them.
    const auto bindClassAndSet = [&](SqliteStatement& statement) {
        statement.bind(1, classId);
        setId ? statement.bind(2, *setId) : statement.bindNull(2);
    };
    constexpr const char* ClassAnswers = "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
                                         "JOIN pupils p ON p.id = g.pupil_id "
                                         "WHERE p.class_id = ?1 AND (?2 IS NULL OR g.set_id = ?2) ";
    const std::string kinds =
        std::string("SELECT k.kind, k.wrong, k.asked, s.set_key FROM (SELECT a.kind, SUM(" COUNTED_MARK
                    " = 1) AS wrong, COUNT(*) AS asked, MAX(g.set_id) AS latest ") +
        ClassAnswers +
        "GROUP BY a.kind) k JOIN printed_sets s ON s.id = k.latest "
        "ORDER BY k.wrong * 1.0 / k.asked DESC, k.kind";
    if (auto problem = query(kinds.c_str(), bindClassAndSet, [&](const SqliteStatement& row) {
            report.kinds.push_back(RateOf(row));
        }))
        return *problem;
    const std::string problems =
        std::string("SELECT a.problem, SUM(" COUNTED_MARK " = 1) AS wrong, COUNT(*), NULL ") +
        ClassAnswers + "GROUP BY a.problem HAVING wrong > 0 ORDER BY wrong DESC, a.problem LIMIT " +
        std::to_string(MostMissedProblemsListed);
    if (auto problem = query(problems.c_str(), bindClassAndSet, [&](const SqliteStatement& row) {
            report.problems.push_back(RateOf(row));
        }))
        return *problem;
    if (auto problem = query("SELECT p.id, p.number, p.name, p.left_class, "
                             "  COALESCE(SUM(" COUNTED_MARK " = 0), 0), COUNT(a.page_id) "
                             "FROM pupils p LEFT JOIN graded_pages g ON g.pupil_id = p.id "
                             "  AND (?2 IS NULL OR g.set_id = ?2) "
                             "LEFT JOIN answers a ON a.page_id = g.id "
                             "WHERE p.class_id = ?1 GROUP BY p.id ORDER BY p.position",
                             bindClassAndSet, [&](const SqliteStatement& row) {
                                 report.pupils.push_back({{row.integer(0), classId, row.text(1),
                                                           row.text(2), row.integer(3) != 0},
                                                          static_cast<int>(row.integer(4)),
                                                          static_cast<int>(row.integer(5))});
                             }))
        return *problem;
    return report;
}

GradebookOutcome<std::vector<ClassScore>> Gradebook::classScores(RecordId classId)
{
    std::vector<ClassScore> found;
    if (auto problem = query(
            "SELECT g.pupil_id, g.set_id, s.title, first.at, SUM(" COUNTED_MARK " = 0), COUNT(*) "
            "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
            "JOIN pupils p ON p.id = g.pupil_id JOIN printed_sets s ON s.id = g.set_id "
            "JOIN (SELECT set_id, MIN(graded_at) AS at FROM graded_pages GROUP BY set_id) first "
            "  ON first.set_id = g.set_id "
            "WHERE p.class_id = ?1 GROUP BY g.pupil_id, g.set_id ORDER BY first.at, g.set_id",
            [&](SqliteStatement& statement) { statement.bind(1, classId); },
            [&](const SqliteStatement& row) {
                found.push_back({row.integer(0), row.integer(1), row.text(2), ReadTime(row.text(3)),
                                 static_cast<int>(row.integer(4)),
                                 static_cast<int>(row.integer(5))});
            }))
        return *problem;
    return found;
}

} // namespace mivora
