// The printed sets and the graded pages filed under them.
#include "gradebook/gradebook.h"
#include "gradebook/stored_time.h"

namespace mivora {

// The upsert keeps the row and its id when the key is already known, so pages filed under that id
// still belong to the set after a reprint. RETURNING id yields the id on the insert path and the
// update path alike, and the copies are then written under it.
GradebookOutcome<RecordId> Gradebook::recordPrintedSet(const PrintedSet& set)
{
    RecordId id = 0;
    auto problem = write([&]() -> std::optional<GradebookProblem> {
        if (auto problem = query(
                "INSERT INTO printed_sets (set_key, class_id, title, printed_at) "
                "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (set_key) DO UPDATE SET "
                "class_id = excluded.class_id, title = excluded.title, "
                "printed_at = excluded.printed_at RETURNING id",
                [&](DatabaseStatement& statement) {
                    statement.bind(1, set.setKey)
                        .bind(3, set.title)
                        .bind(4, StoredTime(set.printedAt));
                    // A set without a class stores NULL here. Parameters are bound by number, so
                    // binding 2 after 4 makes no difference.
                    set.classId ? statement.bind(2, *set.classId) : statement.bindNull(2);
                },
                [&](const DatabaseStatement& row) { id = row.integer(0); }))
            return problem;
        // The copy list is replaced rather than merged. Had the set been printed for 30 copies and
        // now for 28, copies 28 and 29 would otherwise keep naming their former pupils.
        if (auto problem = query("DELETE FROM set_copies WHERE set_id = ?1",
                                 [&](DatabaseStatement& statement) { statement.bind(1, id); }))
            return problem;
        // Copies are numbered from 0, the pupil's position in the vector; printedSet relies on
        // this to rebuild it.
        for (std::size_t copy = 0; copy < set.pupilByCopy.size(); ++copy) {
            if (auto problem =
                    query("INSERT INTO set_copies (set_id, copy, pupil_id) VALUES (?1, ?2, ?3)",
                          [&](DatabaseStatement& statement) {
                              statement.bind(1, id)
                                  .bind(2, static_cast<std::int64_t>(copy))
                                  .bind(3, set.pupilByCopy[copy]);
                          }))
                return problem;
        }
        return std::nullopt;
    });
    // The id was filled in inside the transaction, so it is handed out only once write reports no
    // problem, the commit included.
    if (problem)
        return *problem;
    return id;
}

// A key the book does not have is no failure: the outcome then holds an empty optional, and a
// GradebookProblem only where a query failed.
GradebookOutcome<std::optional<PrintedSet>> Gradebook::printedSet(const QByteArray& setKey)
{
    std::optional<PrintedSet> found;
    if (auto problem = query(
            "SELECT id, class_id, title, printed_at FROM printed_sets WHERE set_key = ?1",
            [&](DatabaseStatement& statement) { statement.bind(1, setKey); },
            [&](const DatabaseStatement& row) {
                found = PrintedSet{row.integer(0),
                                   setKey,
                                   row.isNull(1) ? std::nullopt : std::optional(row.integer(1)),
                                   row.text(2),
                                   ReadTime(row.text(3)),
                                   {}};
            }))
        return *problem;
    if (!found)
        return found;
    // Sorting by copy makes each pupil's position in the vector equal the copy number again, since
    // recordPrintedSet stores them without gaps.
    if (auto problem = query(
            "SELECT pupil_id FROM set_copies WHERE set_id = ?1 ORDER BY copy",
            [&](DatabaseStatement& statement) { statement.bind(1, found->id); },
            [&](const DatabaseStatement& row) { found->pupilByCopy.push_back(row.integer(0)); }))
        return *problem;
    return found;
}

// All steps share one transaction, and their order matters: the set must exist before its id is
// looked up, and the pupil must be read from the earlier page before that page is deleted. Grading
// the same set, copy and page again therefore replaces the old row but can keep its pupil.
std::optional<GradebookProblem> Gradebook::recordPage(const PageRecord& page,
                                                      const QString& setTitle)
{
    return write([&]() -> std::optional<GradebookProblem> {
        // The set, recorded without a class where it was printed without one.
        if (auto problem =
                query("INSERT INTO printed_sets (set_key, title, printed_at) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (set_key) DO NOTHING",
                      [&](DatabaseStatement& statement) {
                          // These values count only for a set the book lacks, whose printing time
                          // is then taken from the grading. A set already recorded keeps its own
                          // title, class and time.
                          statement.bind(1, page.setKey)
                              .bind(2, setTitle)
                              .bind(3, StoredTime(page.gradedAt));
                      }))
            return problem;
        RecordId setId = 0;
        std::optional<RecordId> pupilId = page.pupilId;
        // Whose it is: the record's word, else the copy's pupil, else whom the teacher matched
        // the same page to when it was graded before.
        if (auto problem = query(
                "SELECT s.id, COALESCE(c.pupil_id, g.pupil_id) FROM printed_sets s "
                "LEFT JOIN set_copies c ON c.set_id = s.id AND c.copy = ?2 "
                "LEFT JOIN graded_pages g ON g.set_id = s.id AND g.copy = ?2 AND g.page = ?3 "
                "WHERE s.set_key = ?1",
                [&](DatabaseStatement& statement) {
                    statement.bind(1, page.setKey)
                        .bind(2, std::int64_t{page.copy})
                        .bind(3, std::int64_t{page.page});
                },
                [&](const DatabaseStatement& row) {
                    setId = row.integer(0);
                    // Say the copy belongs to pupil 12 and the earlier page was filed for 15:
                    // COALESCE gives 12, or 15 where the copy has no pupil. A page that itself
                    // names pupil 20 stays with 20. The left joins still return the set's id when
                    // neither source exists; the column is then NULL and the page is filed without
                    // a pupil.
                    if (!pupilId && !row.isNull(1))
                        pupilId = row.integer(1);
                }))
            return problem;
        if (auto problem =
                query("DELETE FROM graded_pages WHERE set_id = ?1 AND copy = ?2 AND page = ?3",
                      [&](DatabaseStatement& statement) {
                          statement.bind(1, setId)
                              .bind(2, std::int64_t{page.copy})
                              .bind(3, std::int64_t{page.page});
                      }))
            return problem;
        RecordId pageId = 0;
        if (auto problem = query(
                "INSERT INTO graded_pages (set_id, copy, page, pupil_id, graded_at, seconds) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) RETURNING id",
                [&](DatabaseStatement& statement) {
                    statement.bind(1, setId)
                        .bind(2, std::int64_t{page.copy})
                        .bind(3, std::int64_t{page.page})
                        .bind(5, StoredTime(page.gradedAt))
                        .bind(6, page.seconds);
                    pupilId ? statement.bind(4, *pupilId) : statement.bindNull(4);
                },
                [&](const DatabaseStatement& row) { pageId = row.integer(0); }))
            return problem;
        // Still inside the transaction: if one answer fails, the deletion and the new page are
        // rolled back too, and the earlier grading stays.
        return recordAnswers(pageId, page.answers);
    });
}

// Opens no transaction of its own, so the caller must already be inside write. The statement is
// prepared once and run again for each answer; an empty list leaves a page without answers.
std::optional<GradebookProblem> Gradebook::recordAnswers(RecordId pageId,
                                                         const std::vector<AnswerRecord>& answers)
{
    auto prepared = connection_->prepare(
        "INSERT INTO answers (page_id, number, problem, kind, expected, written, mark, "
        "teacher_says_right, crop) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (auto* failure = std::get_if<DatabaseFailure>(&prepared))
        return problemOf(*failure);
    auto& statement = *std::get<std::unique_ptr<DatabaseStatement>>(prepared);
    for (const AnswerRecord& answer : answers) {
        statement.reset();
        // The mark is stored as its enumerator's number, so renumbering that enum would change
        // what rows already in the book mean.
        statement.bind(1, pageId)
            .bind(2, std::int64_t{answer.number})
            .bind(3, answer.problem)
            .bind(4, answer.kind)
            .bind(5, answer.expected)
            .bind(6, answer.written)
            .bind(7, static_cast<std::int64_t>(answer.mark));
        // An unset teacherSaysRight becomes NULL, which keeps it apart from a stored 0. Both
        // branches bind, here and for the crop, so that no value from the previous answer lingers
        // in the reused statement.
        answer.teacherSaysRight ? statement.bind(8, std::int64_t{*answer.teacherSaysRight})
                                : statement.bindNull(8);
        answer.crop.isEmpty() ? statement.bindNull(9) : statement.bind(9, answer.crop);
        if (auto failure = statement.run())
            return problemOf(*failure);
    }
    return std::nullopt;
}

} // namespace mivora
