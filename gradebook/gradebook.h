#pragma once

#include "gradebook/database.h"
#include "gradebook/gradebook_problem.h"
#include "gradebook/gradebook_records.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace mivora {

// The teacher's gradebook: classes and their pupils, the sets printed for them, every graded page
// with its answers. One SQLite file in the user's data folder; every change is one transaction,
// so that a page is in the book whole or not at all.
class Gradebook
{
public:
    // Opens the book at `path`, creating it where there is none and bringing an older one up to
    // the present schema; refuses a damaged file and one of a later schema, leaving it as it is.
    static GradebookOutcome<Gradebook> Open(const QString& path);
    // The book on a school's PostgreSQL server, as libpq's `conninfo` names it ("host=… dbname=…
    // user=…"), brought up to the present schema there as a file is; refused where this build
    // has no server connection.
    static GradebookOutcome<Gradebook> OpenServer(const QString& conninfo);
    // Where the book is kept when nothing else is said: the user's data folder.
    static QString DefaultPath();

    // Puts the book back as the backup at `backup` holds it: into the book in place, or, where
    // the book is damaged, as a new file with the damaged one kept beside it. Refuses a file that
    // is not a whole backup of a book, leaving the book as it was.
    static GradebookOutcome<Gradebook> Restore(const QString& path, const QString& backup);

    const QString& path() const { return path_; }
    // The whole book as one file at `backup`, written whole or not at all.
    std::optional<GradebookProblem> backUpTo(const QString& backup);

    GradebookOutcome<std::vector<SchoolClass>> classes();
    GradebookOutcome<RecordId> addClass(const QString& name);
    // The class's pupils in roster order; those who left too where asked.
    GradebookOutcome<std::vector<Pupil>> pupils(RecordId classId, bool withThoseWhoLeft = false);
    // Adds the pupils after the class's last, all or none: a 学号 the class has is refused.
    std::optional<GradebookProblem> addPupils(RecordId classId, const std::vector<Pupil>& pupils);
    std::optional<GradebookProblem> setLeft(RecordId pupilId, bool left);

    // Records a printed set; a set of the same key printed before is replaced by it, its pages
    // kept.
    GradebookOutcome<RecordId> recordPrintedSet(const PrintedSet& set);
    // The set printed under `setKey`, if the book has it.
    GradebookOutcome<std::optional<PrintedSet>> printedSet(const QByteArray& setKey);
    // Files a graded page, replacing what grading the same page before filed. The page's pupil is
    // the record's where it names one, else the set's pupil for that copy; its set is recorded
    // (without a class) where the book does not have it yet.
    std::optional<GradebookProblem> recordPage(const PageRecord& page, const QString& setTitle);

    GradebookOutcome<std::vector<Score>> scores(RecordId pupilId);
    // Every answer the pupil missed, by kind and then date, but those of a problem answered right
    // twice since.
    GradebookOutcome<std::vector<MissedAnswer>> mistakes(RecordId pupilId);
    // The class's kinds and problems by how often they were missed, and each pupil's total; of
    // one set where `setId` is given.
    GradebookOutcome<ClassReport> classReport(RecordId classId, std::optional<RecordId> setId = {});
    // The sets the class's pages were graded from, in the order they were first graded.
    GradebookOutcome<std::vector<GradedSet>> gradedSets(RecordId classId);
    // Every score of the class's pupils, set by set, the sets in the order they were graded.
    GradebookOutcome<std::vector<ClassScore>> classScores(RecordId classId);

private:
    Gradebook(std::unique_ptr<DatabaseConnection> connection, QString path)
        : connection_(std::move(connection)), path_(std::move(path))
    {
    }
    GradebookProblem problemOf(const DatabaseFailure& failure) const
    {
        return ProblemOf(failure, path_);
    }
    // Runs `sql` with `bind`'s parameters, handing each row to `row`.
    std::optional<GradebookProblem>
    query(const char* sql, const std::function<void(DatabaseStatement&)>& bind,
          const std::function<void(const DatabaseStatement&)>& row = {});
    // Runs `work` in one transaction, which takes the write lock at once: committed where it
    // returns nothing, rolled back where it or the commit fails.
    std::optional<GradebookProblem>
    write(const std::function<std::optional<GradebookProblem>()>& work);
    std::optional<GradebookProblem> prepareForUse();
    std::optional<GradebookProblem> recordAnswers(RecordId pageId,
                                                  const std::vector<AnswerRecord>& answers);

    std::unique_ptr<DatabaseConnection> connection_;
    QString path_; // the file, or the server as the settings name it
};

// Where the book is kept: its file (the user's own by default), or a school's server, which the
// teacher chooses in the settings.
struct GradebookPlace
{
    GradebookPlace(QString file = Gradebook::DefaultPath(), QString server = {})
        : file(std::move(file)), server(std::move(server))
    {
    }

    QString file;
    QString server; // libpq's connection string; the file where empty

    bool onServer() const { return !server.isEmpty(); }
};

// The book where `place` says.
inline GradebookOutcome<Gradebook> OpenGradebook(const GradebookPlace& place)
{
    return place.onServer() ? Gradebook::OpenServer(place.server) : Gradebook::Open(place.file);
}

} // namespace mivora
