#include "typeset/sheet_layout.h"

#include "typeset/page_writer.h"
#include "typeset/row_layout.h"
#include "typeset/sheet_document.h"
#include "typeset/vertical_layout.h"

#include <algorithm>
#include <optional>

namespace mivora {
namespace {

using namespace layout_parts;

// Whether every text lies inside the printable area: the headings and the footer too.
bool AllInside(const std::vector<SheetPage>& pages, const QSizeF& area)
{
    const QRectF printable(QPointF(0, 0), area);
    return std::all_of(pages.begin(), pages.end(), [&](const SheetPage& page) {
        return std::all_of(page.texts.begin(), page.texts.end(),
                           [&](const PlacedText& text) { return printable.contains(text.box); });
    });
}

} // namespace

QString VerticalRefusalOf(const std::vector<SheetDocument>& sheets)
{
    for (const SheetDocument& sheet : sheets) {
        if (!sheet.verticalRefusal.isEmpty())
            return sheet.verticalRefusal;
    }
    return {};
}

PaperForm FormFor(const std::vector<SheetDocument>& sheets, PaperForm wished)
{
    return wished == PaperForm::Vertical && !VerticalRefusalOf(sheets).isEmpty()
               ? PaperForm::Horizontal
               : wished;
}

std::optional<std::vector<SheetPage>> LayOutSheet(const SheetDocument& document, const QSizeF& area)
{
    return LayOutSheets({document}, PaperSettings{}, area);
}

std::optional<std::vector<SheetPage>> LayOutSheets(const std::vector<SheetDocument>& sheets,
                                                   const PaperSettings& settings,
                                                   const QSizeF& area)
{
    if (sheets.empty() || sheets.front().problems.empty())
        return std::vector<SheetPage>();
    PageWriter writer(area);
    const PaperForm form = FormFor(sheets, settings.form);
    const bool set = sheets.size() > 1;
    const auto numbered = [set](const QString& text, int sheet) {
        return set ? text + QStringLiteral("　第 %1 份").arg(sheet + 1) : text;
    };
    for (int sheet = 0; sheet < static_cast<int>(sheets.size()); ++sheet) {
        const SheetDocument& document = sheets[static_cast<std::size_t>(sheet)];
        writer.startNumbering();
        const QString title = numbered(document.title, sheet);
        const bool written = form == PaperForm::Vertical
                                 ? WriteVerticalProblems(writer, document, title, sheet)
                                 : WriteProblems(writer, document, form, title, sheet);
        if (!written)
            return std::nullopt;
        // A pupil's pages are counted among themselves, the answer key's apart.
        if (settings.answers == AnswerPlacement::AfterEachSheet) {
            writer.startNumbering();
            if (!WriteAnswers(writer, document, form, numbered(QStringLiteral("答案"), sheet),
                              sheet))
                return std::nullopt;
        }
    }
    if (settings.answers == AnswerPlacement::AtTheEnd) {
        writer.startNumbering();
        for (int sheet = 0; sheet < static_cast<int>(sheets.size()); ++sheet) {
            const QString heading =
                set ? QStringLiteral("第 %1 份答案").arg(sheet + 1) : QStringLiteral("答案");
            if (!WriteAnswers(writer, sheets[static_cast<std::size_t>(sheet)], form, heading, sheet,
                              sheet > 0))
                return std::nullopt;
        }
    }
    auto pages = writer.finish();
    if (!AllInside(pages, area))
        return std::nullopt;
    return pages;
}

} // namespace mivora
