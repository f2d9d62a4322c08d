/*
 * Turns a set of sheets into placed pages, one part at a time. LayOutSheets walks the parts of a
 * SetLayout in order, and each part gets a fresh PageWriter while the text shaper is shared
 * between them. A part is one sheet, with its answers behind it where the settings ask for that,
 * or the answers of the whole set as the last part. The row and vertical writers do the setting; a
 * part that does not fit yields nothing, and then neither does the set.
 */
#include "typeset/sheet_layout.h"

#include "typeset/page_writer.h"
#include "typeset/row_layout.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_heading.h"
#include "typeset/vertical_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <iterator>
#include <optional>

namespace mivora {
namespace {

using namespace layout_parts;

// Whether every text lies inside the printable area: the headings and the footer too.
bool AllInside(const std::vector<SheetPage>& pages, const QSizeF& area, qreal footerDrop)
{
    // The footer may stand below the area the problems use, so the box reaches `footerDrop`
    // further down; without that a footer set there would fail the whole part.
    const QRectF printable(0, 0, area.width(), area.height() + footerDrop);
    return std::all_of(pages.begin(), pages.end(), [&](const SheetPage& page) {
        return std::all_of(page.texts.begin(), page.texts.end(),
                           [&](const PlacedText& text) { return printable.contains(text.box); });
    });
}

} // namespace

qreal FooterRoom()
{
    return QFontMetricsF(FontFor(TextStyle::Footer)).height() + SectionGap;
}

QString VerticalRefusalOf(const std::vector<SheetDocument>& sheets)
{
    for (const SheetDocument& sheet : sheets) {
        if (!sheet.verticalRefusal.isEmpty())
            return sheet.verticalRefusal;
    }
    return {};
}

// One form serves the whole set: a single sheet that refuses 竖式 turns every sheet to 横式. Other
// wished forms pass unchanged.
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

SetLayout::SetLayout(const std::vector<SheetDocument>& sheets, const PaperSettings& settings,
                     const QSizeF& area, qreal footerDrop)
    : sheets_(sheets), settings_(settings), area_(area), footerDrop_(footerDrop),
      form_(FormFor(sheets, settings.form)), shaper_(std::make_unique<TextShaper>())
{
}

SetLayout::~SetLayout() = default;

// Three sheets with answers at the end make four parts: 0 to 2 are the sheets, 3 the answers. With
// no parts at all, LayOutSheets returns an empty list, which is not the same as its failure value.
int SetLayout::partCount() const
{
    if (sheets_.empty() || sheets_.front().problems.empty())
        return 0;
    const int parts = static_cast<int>(sheets_.size());
    return settings_.answers == AnswerPlacement::AtTheEnd ? parts + 1 : parts;
}

// An index past the last sheet means the answers, so callers keep below partCount(). Nothing comes
// back either when a writer runs out of room or when a finished text sticks out of the printable
// area.
std::optional<std::vector<SheetPage>> SetLayout::part(int index)
{
    PageWriter writer(area_, *shaper_, footerDrop_);
    const bool written = index < static_cast<int>(sheets_.size()) ? writeSheet(writer, index)
                                                                  : writeAnswersAtTheEnd(writer);
    if (!written)
        return std::nullopt;
    auto pages = writer.finish();
    if (!AllInside(pages, area_, footerDrop_))
        return std::nullopt;
    return pages;
}

// A sheet's title is followed by "第 k 份" where the set has several.
QString SetLayout::numbered(const QString& text, int sheet) const
{
    // `sheet` counts from 0, so sheet 0 of two reads "第 1 份".
    return sheets_.size() > 1 ? text + QStringLiteral("　第 %1 份").arg(sheet + 1) : text;
}

bool SetLayout::writeSheet(PageWriter& writer, int sheet)
{
    const SheetDocument& document = sheets_[static_cast<std::size_t>(sheet)];
    writer.startNumbering();
    RunHeading heading{numbered(document.title, sheet),
                       document.parameters,
                       {},
                       false,
                       document.printedFor ? &*document.printedFor : nullptr};
    bool written = true;
    if (document.sections.empty()) {
        written = writeRun(writer, document, heading, form_, sheet);
    } else {
        // A composed paper's groups one after another, each in the form it can be written in.
        heading.composedGroup = true;
        for (const SheetDocument& section : document.sections) {
            heading.group = section.title;
            // Decided group by group: one that refuses 竖式 falls back to rows while its neighbours
            // stay vertical.
            const PaperForm form =
                form_ == PaperForm::Vertical && !section.verticalRefusal.isEmpty()
                    ? PaperForm::Horizontal
                    : form_;
            // After a failed group the `&&` skips the writing of those that follow.
            written = written && writeRun(writer, section, heading, form, sheet);
            // From the second group on, the run may continue on the page before it, and
            // WriteRunHeading leaves out the parameters and name fields.
            heading.flowing = true;
        }
    }
    if (!written || settings_.answers != AnswerPlacement::AfterEachSheet)
        return written;
    // A pupil's pages are counted among themselves, the answer key's apart.
    writer.startNumbering();
    // A composed paper's answers come from the document's own problems in a single run, not
    // section by section.
    return WriteAnswers(writer, document, form_, numbered(QStringLiteral("答案"), sheet), sheet);
}

bool SetLayout::writeRun(PageWriter& writer, const SheetDocument& document,
                         const RunHeading& heading, PaperForm form, int sheet)
{
    return form == PaperForm::Vertical ? WriteVerticalProblems(writer, document, heading, sheet)
                                       : WriteProblems(writer, document, form, heading, sheet);
}

bool SetLayout::writeAnswersAtTheEnd(PageWriter& writer)
{
    writer.startNumbering();
    const bool set = sheets_.size() > 1;
    for (int sheet = 0; sheet < static_cast<int>(sheets_.size()); ++sheet) {
        const QString heading =
            set ? QStringLiteral("第 %1 份答案").arg(sheet + 1) : QStringLiteral("答案");
        // The first sheet's answers open a page; later ones may flow on below them, under one
        // continuous page numbering.
        if (!WriteAnswers(writer, sheets_[static_cast<std::size_t>(sheet)], form_, heading, sheet,
                          sheet > 0))
            return false;
    }
    return true;
}

std::optional<std::vector<SheetPage>> LayOutSheets(const std::vector<SheetDocument>& sheets,
                                                   const PaperSettings& settings,
                                                   const QSizeF& area, qreal footerDrop)
{
    SetLayout layout(sheets, settings, area, footerDrop);
    std::vector<SheetPage> pages;
    for (int part = 0; part < layout.partCount(); ++part) {
        auto partPages = layout.part(part);
        if (!partPages)
            return std::nullopt;
        std::move(partPages->begin(), partPages->end(), std::back_inserter(pages));
    }
    return pages;
}

} // namespace mivora
