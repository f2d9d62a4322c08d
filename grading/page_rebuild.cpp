/*
 * Draws a printed set again from a page's identity and picks out the one page asked for, so that
 * answers can be judged against it. RebuildPage starts a random source at the identity's stream
 * position, hands it to the SetOf that fits the origin, and lays the documents out in the frame
 * left by the marks. The copies share that source, so a draw added, dropped or moved changes the
 * sheets after it.
 */
#include "grading/page_rebuild.h"

#include "generation/chosen_problems.h"
#include "generation/composed_paper.h"
#include "generation/exercise_sheet.h"
#include "marks/grading_marks.h"
#include "marks/printed_paper.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_document.h"

namespace mivora {
namespace {

// As the window makes a set: the first sheet where the stream stood, the others after it.
std::vector<SheetDocument> SetOf(const SheetRequest& request, DefaultRandomSource& source,
                                 int copies)
{
    const ProblemPool pool(request);
    const SheetOutcome first = GenerateSheet(pool, source);
    const auto* sheet = std::get_if<ExerciseSheet>(&first);
    // With no documents, RebuildPage's check of the copy turns a failed first draw into no page.
    if (!sheet)
        return {};
    std::vector<SheetDocument> documents;
    for (const ExerciseSheet& each : MakeClassSet(*sheet, copies, pool, source))
        documents.push_back(DocumentOf(each));
    return documents;
}

// A set of papers ends before a copy whose draws leave a group short, as in the window.
std::vector<SheetDocument> SetOf(const ComposedOrigin& origin, DefaultRandomSource& source,
                                 int copies)
{
    std::vector<SheetDocument> documents;
    for (int copy = 0; copy < copies; ++copy) {
        const PaperOutcome outcome = ComposePaper(origin.request, source);
        const auto* paper = std::get_if<ComposedPaper>(&outcome);
        if (!paper)
            break;
        documents.push_back(DocumentOf(*paper, origin.title));
    }
    return documents;
}

} // namespace

std::optional<RebuiltPage> RebuildPage(const PageIdentity& identity)
{
    DefaultRandomSource source(identity.streamPosition);
    const std::vector<SheetDocument> documents = std::visit(
        [&](const auto& origin) { return SetOf(origin, source, identity.settings.copies); },
        identity.origin);
    // Copies count from 0: of 3 documents, copy 2 is the last and copy 3 gives nothing.
    if (identity.copy >= static_cast<int>(documents.size()))
        return std::nullopt;
    const QSizeF area = PageLayoutOf(identity.paper).paintRect(QPageLayout::Point).size();
    const SheetFrame frame = MarkedFrame(identity, area);
    SetLayout layout(documents, identity.settings, frame.area, frame.footerDrop);
    auto pages = layout.part(identity.copy);
    if (!pages || identity.page >= static_cast<int>(pages->size()) ||
        (*pages)[static_cast<std::size_t>(identity.page)].answers)
        return std::nullopt;
    return RebuiltPage{std::move((*pages)[static_cast<std::size_t>(identity.page)]), frame.origin,
                       area};
}

// Keeps the rules and strokes whose ends have exactly the same y, shifted by the sheet's origin to
// match the rooms that GradePage passes to ReadRooms with them.
std::vector<QLineF> LinesAlong(const RebuiltPage& page)
{
    std::vector<QLineF> lines;
    for (const auto* drawn : {&page.sheet.rules, &page.sheet.strokes})
        for (const QLineF& line : *drawn)
            if (line.dy() == 0)
                lines.push_back(line.translated(page.sheetOrigin));
    return lines;
}

} // namespace mivora
