/*
 * Files graded pages in the gradebook and keeps the pupil list that a chooser needs. Opening reads
 * every class and its pupils once, so later name lookups stay in memory, while finding whom a page
 * was printed for and filing it go to the book. Filing turns a graded page into a plain record
 * first, and the book is then given that record together with the title taken from the set's
 * origin.
 */
#include "ui/page_filing.h"

#include "generation/operation.h"
#include "grading/marked_page.h"
#include "marks/page_identity.h"

#include <QBuffer>
#include <QFileInfo>

namespace mivora {
namespace {

// Gives empty bytes when the picture cannot be encoded, as with a null image, so that a
// half-written PNG is never kept.
QByteArray PngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, "PNG") ? bytes : QByteArray();
}

// The title the set was printed under: a composed paper's own, a sheet's "加法练习".
QString TitleOf(const SetOrigin& origin)
{
    // An origin that is not composed must hold a SheetRequest, since std::get throws otherwise. An
    // untitled composed paper is filed under the general title.
    if (const auto* composed = std::get_if<ComposedOrigin>(&origin))
        return composed->title.isEmpty() ? QStringLiteral("口算练习") : composed->title;
    const auto& request = std::get<SheetRequest>(origin);
    return QString::fromUtf8(FactsOf(request.operation).name) + QStringLiteral("练习");
}

AnswerMark MarkOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right:
        return AnswerMark::Right;
    case Verdict::Wrong:
        return AnswerMark::Wrong;
    case Verdict::Unsure:
        break;
    }
    return AnswerMark::Unsure;
}

} // namespace

std::optional<PageFiling> PageFiling::Open(const GradebookPlace& place, QString& problem)
{
    // Returning here leaves `problem` untouched: an empty message means there is no book yet, a
    // filled one that it could not be read. A place on a server has no file to look for, so
    // opening it is the test.
    if (!place.onServer() && !QFileInfo::exists(place.file))
        return std::nullopt;
    auto opened = OpenGradebook(place);
    if (auto* refused = std::get_if<GradebookProblem>(&opened)) {
        problem = refused->message;
        return std::nullopt;
    }
    PageFiling filing(std::move(std::get<Gradebook>(opened)));
    auto classes = filing.book_.classes();
    if (auto* refused = std::get_if<GradebookProblem>(&classes)) {
        problem = refused->message;
        return std::nullopt;
    }
    // One class that cannot be read gives up the whole filing, so a chooser is never offered a
    // list with pupils missing.
    for (const SchoolClass& schoolClass : std::get<std::vector<SchoolClass>>(classes)) {
        auto pupils = filing.book_.pupils(schoolClass.id);
        if (auto* refused = std::get_if<GradebookProblem>(&pupils)) {
            problem = refused->message;
            return std::nullopt;
        }
        for (const Pupil& pupil : std::get<std::vector<Pupil>>(pupils))
            filing.pupils_.push_back({pupil.id, schoolClass.name + QStringLiteral("　") +
                                                    pupil.number + u' ' + pupil.name});
    }
    return filing;
}

QString PageFiling::nameOf(RecordId pupil) const
{
    for (const Choice& choice : pupils_) {
        if (choice.pupil == pupil)
            return choice.text;
    }
    return {};
}

// A failed lookup and a set the book does not know both give nothing, and the page then needs a
// pupil chosen by hand.
std::optional<RecordId> PageFiling::printedFor(const GradedPage& page)
{
    auto set = book_.printedSet(SetKeyOf(page.page.identity));
    const auto* found = std::get_if<std::optional<PrintedSet>>(&set);
    if (!found || !*found)
        return std::nullopt;
    const auto copy = static_cast<std::size_t>(page.page.identity.copy);
    const auto& pupils = (*found)->pupilByCopy;
    // Copies count from 0 here: with 30 pupils, copy 29 is the last one's and copy 30 belongs to
    // nobody.
    return copy < pupils.size() ? std::optional(pupils[copy]) : std::nullopt;
}

std::optional<GradebookProblem> PageFiling::file(const PageResult& result, RecordId pupil,
                                                 const std::set<std::size_t>& decided)
{
    // Nothing is returned here too, without touching the book. The check must stay ahead of
    // RecordOf, which dereferences `graded` unchecked.
    if (!result.graded)
        return std::nullopt;
    return book_.recordPage(RecordOf(result, pupil, decided),
                            TitleOf(result.graded->page.identity.origin));
}

PageRecord RecordOf(const PageResult& result, RecordId pupil, const std::set<std::size_t>& decided)
{
    const GradedPage& page = *result.graded;
    const PageIdentity& identity = page.page.identity;
    PageRecord record{SetKeyOf(identity),
                      identity.copy,
                      identity.page,
                      pupil,
                      QDateTime::currentDateTimeUtc(),
                      result.seconds,
                      {}};
    for (std::size_t index = 0; index < page.answers.size(); ++index) {
        const GradedAnswer& answer = page.answers[index];
        AnswerRecord kept{answer.field.number.toInt(),
                          answer.field.problem,
                          KindOf(answer.field),
                          answer.field.answer,
                          answer.written.text(),
                          MarkOf(answer.verdict),
                          std::nullopt,
                          {}};
        // `decided` holds indexes into `page.answers`, not problem numbers. The verdict already
        // carries the teacher's decision: an answer decided Wrong is kept with the mark Unsure and
        // teacherSaysRight false.
        if (decided.count(index) > 0) {
            kept.mark = AnswerMark::Unsure;
            kept.teacherSaysRight = answer.verdict == Verdict::Right;
        }
        // This tests the verdict and not the mark, so an answer the teacher decided is right gets
        // no picture although its mark is Unsure.
        if (answer.verdict != Verdict::Right)
            kept.crop = PngOf(AnswerPicture(page, answer));
        record.answers.push_back(std::move(kept));
    }
    return record;
}

} // namespace mivora
