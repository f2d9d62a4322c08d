#pragma once

#include "generation/paper_request.h"
#include "generation/sheet_request.h"
#include "typeset/paper_settings.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <variant>

namespace mivora {

// The paper a page was printed on, as Qt's page layout gives it in points.
struct PrintedPaper
{
    QSize portraitPoints{595, 842}; // the sheet of paper upright, in whole points (A4)
    bool landscape = false;
    QMarginsF margins; // in points; kept to a hundredth

    bool operator==(const PrintedPaper&) const = default;
};

// A composed paper's set: what it was composed from and the title it was printed under.
struct ComposedOrigin
{
    PaperRequest request;
    QString title;

    bool operator==(const ComposedOrigin&) const = default;
};

// What a set is drawn from: a plain sheet's request or a composed paper.
using SetOrigin = std::variant<SheetRequest, ComposedOrigin>;

// What a printed page's QR code holds: enough to lay the page out again exactly, with nothing
// kept on the computer. The set is drawn again from the stream's position, sheet after sheet up
// to `copy`, and that sheet's pages laid out on the same paper in the same form.
struct PageIdentity
{
    SetOrigin origin;
    std::uint64_t streamPosition = 0; // where the stream stood before the set's first sheet
    int copy = 0;                     // which sheet of the set, from 0
    PaperSettings settings;           // the form, how many sheets, where the answers went
    PrintedPaper paper;
    int page = 0; // among the pages of its sheet, from 0

    bool operator==(const PageIdentity&) const = default;
};

// Why a payload is not a page's identity.
enum class IdentityRefusal {
    ForeignFormat, // another QR code, or a format this program does not know
    Truncated,     // ends before the identity does
    Malformed,     // a value out of its range, bytes left over, a paper that does not read
    NotPrinted,    // well formed, but not a page this program prints and grades: no problem, a
                   // paper larger than any printed, answers that are not read back
};

using IdentityReading = std::variant<PageIdentity, IdentityRefusal>;

// The most pages a sheet's part of a set may have in an identity: more than the largest sheet
// takes on the smallest paper it fits.
inline constexpr int MostPagesOfASheet = 1000;

// The furthest a page's stream position may stand: the stream of one run of the program would
// take days of drawing without pause to reach it.
inline constexpr std::uint64_t MostStreamPosition = std::uint64_t{1} << 48;

// The longest side of a paper a page may have been printed on, in points: B0, the largest ISO
// paper. The page is rectified at several pixels a point, so a larger one would only cost memory.
inline constexpr int LargestPaperPoints = 4008;

// The most draws from the stream that grading a page may take to draw its set again: under a
// second on one core, where the scan for a plain sheet's usable draws passes some 10^10 a second.
// Only sets of sheets whose few acceptable problems take hundreds of thousands of attempts each
// come near it (979 of 0+0 from 0–931 take 1.7·10^9 draws a sheet).
inline constexpr double MostRedrawDraws = 8589934592.0; // 2^33

// Whether the answers of `copies` sheets drawn from `origin` are read back: not where a 小数
// quotient may not end (the plain sheet's, a first-edition paper's), nor where drawing the set
// again would take more than MostRedrawDraws.
bool AnswersGradable(const SetOrigin& origin, int copies);

// The first byte of every payload names its format; a change of the format takes the next one.
// The first wrote a composed paper as its catalogue's JSON, so that renaming a key there would
// have made every printed paper unreadable; the second writes it in fields of its own. A plain
// sheet is written alike in both and keeps the first, so that its codes stay as they were printed.
// The third holds a paper drawn in shares (PaperEdition::Shares), with each group's decimal
// places and shape weights; a paper of the second format is drawn again as the first edition.
inline constexpr std::uint8_t FirstIdentityFormat = 0x4D;
inline constexpr std::uint8_t PaperFieldsFormat = 0x4E;
inline constexpr std::uint8_t SharesFormat = 0x4F;

// The identity as compact bytes for a QR code's byte mode: a plain sheet's takes 20 to 30.
QByteArray EncodeIdentity(const PageIdentity& identity);

// The identity that the bytes hold, or why they hold none.
IdentityReading DecodeIdentity(const QByteArray& payload);

// What names the set a page belongs to, whichever copy and page it is: the encoded identity of
// the set's first page. The gradebook files a graded page under its set by it.
inline QByteArray SetKeyOf(PageIdentity identity)
{
    identity.copy = 0;
    identity.page = 0;
    return EncodeIdentity(identity);
}

} // namespace mivora
