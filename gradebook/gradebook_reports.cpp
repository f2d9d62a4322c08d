// What the teacher looks at: a pupil's scores and 错题本, a class's figures.
#include "gradebook/gradebook.h"
#include "gradebook/stored_time.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>

namespace mivora {
namespace {

// The mark that counts, in SQL, of the answers table as `a`: the teacher's decision where they
// gave one (AnswerMark's values: 0 right, 1 wrong, 2 unsure).
#define COUNTED_MARK "COALESCE(CASE a.teacher_says_right WHEN 1 THEN 0 WHEN 0 THEN 1 END, a.mark)"

// How many times a missed problem must be answered right after it for it to leave the 错题本.
constexpr std::int64_t RightAnswersThatClearAMistake = 2;

// The most missed problems a class report lists: a screen's worth.
constexpr std::int64_t MostMissedProblemsListed = 20;

// Hashes texts as the maps below keep them and as rows give them, without a copy to look up.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        // The standard gives a std::string and a string_view of the same text equal hashes, so a
        // key stored as a string is found by a view into a row.
        return std::hash<std::string_view>{}(text);
    }
};

} // namespace

// Gives one score per printed copy, whatever its number of pages: a copy with two pages of 10
// answers comes out as one score of 20. An unsure answer adds to the total but not to the right
// ones. The inner join leaves out a page that has no answers. graded_at is stored as text, so MAX
// and ORDER BY follow time only as long as the stored form sorts as time does.
GradebookOutcome<std::vector<Score>> Gradebook::scores(RecordId pupilId)
{
    std::vector<Score> found;
    if (auto problem = query(
            "SELECT MAX(g.graded_at), s.title, SUM(CASE WHEN " COUNTED_MARK
            " = 0 THEN 1 ELSE 0 END), "
            "  COUNT(*) "
            "FROM graded_pages g JOIN printed_sets s ON s.id = g.set_id "
            "JOIN answers a ON a.page_id = g.id WHERE g.pupil_id = ?1 "
            "GROUP BY g.set_id, g.copy, s.title ORDER BY MAX(g.graded_at)",
            [&](DatabaseStatement& statement) { statement.bind(1, pupilId); },
            [&](const DatabaseStatement& row) {
                found.push_back({ReadTime(row.text(0)), row.text(1),
                                 static_cast<int>(row.integer(2)),
                                 static_cast<int>(row.integer(3))});
            }))
        return *problem;
    return found;
}

// The result is ordered by kind and, within a kind, oldest first, although the walk goes the other
// way. A problem missed on two sheets can be listed twice, as both misses are judged on their own.
GradebookOutcome<std::vector<MissedAnswer>> Gradebook::mistakes(RecordId pupilId)
{
    // Newest first: a miss is listed unless its problem was answered right twice since, which
    // walking back through the pupil's answers counts as it goes.
    struct Listed
    {
        MissedAnswer answer;
        // Needed for the sort below, as two misses on one page share their time; it is dropped
        // from the result.
        std::int64_t number;
    };
    std::vector<Listed> listed;
    // Keyed by the problem's text, so the same problem counts together across sheets. Rights are
    // counted as seen so far in the walk, which means those given later than the row at hand.
    std::unordered_map<std::string, std::int64_t, TextHash, std::equal_to<>> rightSince;
    // The crop is selected for a counted wrong answer and is NULL otherwise, which spares reading
    // images that would not be listed. The descending order is what makes rightSince mean "since":
    // in ascending order it would count the rights before a miss.
    if (auto problem = query(
            "SELECT a.problem, " COUNTED_MARK ", a.kind, a.expected, a.written, g.graded_at, "
            "  CASE WHEN " COUNTED_MARK " = 1 THEN a.crop END, s.set_key, a.number "
            "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
            "JOIN printed_sets s ON s.id = g.set_id "
            "WHERE g.pupil_id = ?1 ORDER BY g.graded_at DESC, a.number DESC",
            [&](DatabaseStatement& statement) { statement.bind(1, pupilId); },
            [&](const DatabaseStatement& row) {
                // A view into the row; it is copied into a string just when the problem gets its
                // first entry in the map.
                const std::string_view asked = row.utf8(0);
                const auto mark = static_cast<AnswerMark>(row.integer(1));
                auto found = rightSince.find(asked);
                // An unsure answer matches neither branch: it doesn't help to clear a miss and
                // isn't listed as one. A miss doesn't reset the count either. Going back through
                // right, wrong, right, wrong, the first miss has one right since and is listed;
                // the older one has two and is left out.
                if (mark == AnswerMark::Right) {
                    if (found == rightSince.end())
                        rightSince.emplace(std::string(asked), 1);
                    else
                        ++found->second;
                } else if (mark == AnswerMark::Wrong &&
                           (found == rightSince.end() ||
                            found->second < RightAnswersThatClearAMistake)) {
                    listed.push_back({{row.text(0), row.text(2), row.text(3), row.text(4),
                                       ReadTime(row.text(5)), row.blob(6), row.blob(7)},
                                      row.integer(8)});
                }
            }))
        return *problem;
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return std::tie(a.answer.kind, a.answer.gradedAt, a.number) <
               std::tie(b.answer.kind, b.answer.gradedAt, b.number);
    });
    std::vector<MissedAnswer> found;
    found.reserve(listed.size());
    // listed is not used after this, so the texts and crops can be moved out of it.
    for (Listed& each : listed)
        found.push_back(std::move(each.answer));
    return found;
}

// Without a setId the report covers the class's graded answers in every set. The joins go by the
// class a pupil belongs to now, and a page with no pupil is left out. Kinds and problems also
// count answers of pupils who have left, since the query doesn't test for that.
GradebookOutcome<ClassReport> Gradebook::classReport(RecordId classId,
                                                     std::optional<RecordId> setId)
{
    // One pass over the class's answers, counted here: a year of a class is some 450,000
    // answers, which three grouped queries would each sort.
    struct Counts
    {
        std::int64_t wrong = 0;
        std::int64_t asked = 0;
        // The highest set id seen, which stands for the latest set.
        std::int64_t latestSet = 0;
    };
    std::unordered_map<std::string, Counts, TextHash, std::equal_to<>> kinds;
    std::unordered_map<std::string, Counts, TextHash, std::equal_to<>> problems;
    std::unordered_map<RecordId, std::pair<int, int>> pupilRights; // right, asked
    // Looks up by view first, so a string is built once per distinct text and not once per answer.
    const auto count = [](auto& counts, std::string_view what, bool wrong, std::int64_t set) {
        auto found = counts.find(what);
        if (found == counts.end())
            found = counts.emplace(std::string(what), Counts{}).first;
        // An unsure answer counts as asked but not as wrong, so it lowers the error rate.
        found->second.wrong += wrong ? 1 : 0;
        ++found->second.asked;
        found->second.latestSet = std::max(found->second.latestSet, set);
    };
    // A NULL second parameter switches the set filter off. The casts give the parameter a type:
    // PostgreSQL can't infer one from a bare IS NULL test.
    if (auto problem = query(
            "SELECT a.kind, a.problem, " COUNTED_MARK ", g.pupil_id, g.set_id "
            "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
            "JOIN pupils p ON p.id = g.pupil_id "
            "WHERE p.class_id = ?1 AND (CAST(?2 AS BIGINT) IS NULL OR g.set_id = CAST(?2 AS "
            "BIGINT))",
            [&](DatabaseStatement& statement) {
                statement.bind(1, classId);
                setId ? statement.bind(2, *setId) : statement.bindNull(2);
            },
            [&](const DatabaseStatement& row) {
                const auto mark = static_cast<AnswerMark>(row.integer(2));
                const bool wrong = mark == AnswerMark::Wrong;
                count(kinds, row.utf8(0), wrong, row.integer(4));
                count(problems, row.utf8(1), wrong, row.integer(4));
                auto& [right, asked] = pupilRights[row.integer(3)];
                right += mark == AnswerMark::Right ? 1 : 0;
                ++asked;
            }))
        return *problem;
    ClassReport report;
    for (const auto& [kind, counts] : kinds)
        report.kinds.push_back({QString::fromUtf8(kind.data(), qsizetype(kind.size())),
                                int(counts.wrong),
                                int(counts.asked),
                                {}});
    // For 3 wrong of 10 against 2 of 5, left is 3 * 5 = 15 and right is 2 * 10 = 20, so the second
    // kind comes first. The products are taken in 64 bits so that they can't overflow. Equal rates
    // fall back to the text, because the hash map they come from has no order of its own.
    std::sort(report.kinds.begin(), report.kinds.end(), [](const ErrorRate& a, const ErrorRate& b) {
        // By error rate, compared without division: a.wrong / a.asked > b.wrong / b.asked.
        const auto left = std::int64_t{a.wrong} * b.asked;
        const auto right = std::int64_t{b.wrong} * a.asked;
        return left != right ? left > right : a.what < b.what;
    });
    for (ErrorRate& kind : report.kinds) {
        // The entry exists because what was made from this map's key; valid UTF-8 comes back from
        // QString as the same bytes.
        const std::int64_t latest = kinds.find(kind.what.toStdString())->second.latestSet;
        if (auto problem = query(
                "SELECT set_key FROM printed_sets WHERE id = ?1",
                [&](DatabaseStatement& statement) { statement.bind(1, latest); },
                [&](const DatabaseStatement& row) { kind.setKey = row.blob(0); }))
            return *problem;
    }
    // Holds pointers to the map's keys to avoid copying the texts. They stay valid as long as
    // problems keeps its entries, so nothing may be erased from it before the report is filled.
    std::vector<std::pair<const std::string*, Counts>> missed;
    for (const auto& [text, counts] : problems) {
        if (counts.wrong > 0)
            missed.emplace_back(&text, counts);
    }
    const auto shown = std::min<std::size_t>(missed.size(), MostMissedProblemsListed);
    // Just the first shown entries are put in order. Problems rank by the number of misses, not by
    // rate as kinds do: 5 wrong of 50 comes before 4 wrong of 4. Ties go by text, which keeps the
    // list the same from run to run.
    std::partial_sort(missed.begin(), missed.begin() + std::ptrdiff_t(shown), missed.end(),
                      [](const auto& a, const auto& b) {
                          return a.second.wrong != b.second.wrong ? a.second.wrong > b.second.wrong
                                                                  : *a.first < *b.first;
                      });
    for (std::size_t i = 0; i < shown; ++i)
        report.problems.push_back({QString::fromStdString(*missed[i].first),
                                   int(missed[i].second.wrong),
                                   int(missed[i].second.asked),
                                   {}});
    auto pupils = this->pupils(classId, true);
    if (auto* problem = std::get_if<GradebookProblem>(&pupils))
        return *problem;
    for (const Pupil& pupil : std::get<std::vector<Pupil>>(pupils)) {
        // A pupil with no graded answers gets a fresh entry of 0 and 0 here, and so still appears
        // in the report, with a total of 0.
        const auto [right, asked] = pupilRights[pupil.id];
        report.pupils.push_back({pupil, right, asked});
    }
    return report;
}

// A set is listed once a page of it belongs to a pupil now in the class. Its time is the earliest
// among this class's pages, whereas classScores takes the earliest among all the set's pages.
GradebookOutcome<std::vector<GradedSet>> Gradebook::gradedSets(RecordId classId)
{
    std::vector<GradedSet> found;
    if (auto problem = query(
            "SELECT s.id, s.title, MIN(g.graded_at) FROM graded_pages g "
            "JOIN printed_sets s ON s.id = g.set_id JOIN pupils p ON p.id = g.pupil_id "
            "WHERE p.class_id = ?1 GROUP BY s.id, s.title ORDER BY MIN(g.graded_at), s.id",
            [&](DatabaseStatement& statement) { statement.bind(1, classId); },
            [&](const DatabaseStatement& row) {
                found.push_back({row.integer(0), row.text(1), ReadTime(row.text(2))});
            }))
        return *problem;
    return found;
}

// Gives a row for a pupil and set just where answers were graded, so a pupil who missed a set has
// none. If a pupil has two copies of one set, they are added together here, while scores lists
// them apart.
GradebookOutcome<std::vector<ClassScore>> Gradebook::classScores(RecordId classId)
{
    std::vector<ClassScore> found;
    // The subquery finds a set's first grading over all its pages, so its pupils share one time
    // and its rows stay together in the order. The title and that time are in GROUP BY because
    // PostgreSQL refuses selected columns that are neither grouped nor aggregated.
    if (auto problem = query(
            "SELECT g.pupil_id, g.set_id, s.title, first.at, "
            "  SUM(CASE WHEN " COUNTED_MARK " = 0 THEN 1 ELSE 0 END), COUNT(*) "
            "FROM answers a JOIN graded_pages g ON g.id = a.page_id "
            "JOIN pupils p ON p.id = g.pupil_id JOIN printed_sets s ON s.id = g.set_id "
            "JOIN (SELECT set_id, MIN(graded_at) AS at FROM graded_pages GROUP BY set_id) first "
            "  ON first.set_id = g.set_id "
            "WHERE p.class_id = ?1 GROUP BY g.pupil_id, g.set_id, s.title, first.at "
            "ORDER BY first.at, g.set_id",
            [&](DatabaseStatement& statement) { statement.bind(1, classId); },
            [&](const DatabaseStatement& row) {
                found.push_back({row.integer(0), row.integer(1), row.text(2), ReadTime(row.text(3)),
                                 static_cast<int>(row.integer(4)),
                                 static_cast<int>(row.integer(5))});
            }))
        return *problem;
    return found;
}

} // namespace mivora
