#include "typeset/pdf_text_map.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace mivora {
namespace {

using Pair = std::pair<std::uint16_t, std::uint16_t>; // a radical or stroke, its ideograph

constexpr std::array EquivalentIdeographs = std::to_array<Pair>({
#include "typeset/equivalent_ideographs.inc"
});
static_assert(std::is_sorted(EquivalentIdeographs.begin(), EquivalentIdeographs.end()));

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The four-digit code `<XXXX>` whose digits start at `at`, set back to its ideograph where it is
// a radical or stroke. Other codes stay.
void RestoreIdeograph(QByteArray& pdf, qsizetype at)
{
    unsigned code = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = HexDigit(pdf[i]);
        if (digit < 0)
            return;
        code = code * 16 + static_cast<unsigned>(digit);
    }
    const auto found = std::lower_bound(EquivalentIdeographs.begin(), EquivalentIdeographs.end(),
                                        Pair{static_cast<std::uint16_t>(code), 0});
    if (found == EquivalentIdeographs.end() || found->first != code)
        return;
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i)
        pdf[at + 3 - i] = Digits[(found->second >> (4 * i)) & 0xF];
}

// The codes of one line of a map section: the hex strings' starts and lengths.
std::vector<std::pair<qsizetype, qsizetype>> CodesOf(const QByteArray& pdf, qsizetype from,
                                                     qsizetype to)
{
    std::vector<std::pair<qsizetype, qsizetype>> codes;
    for (qsizetype open = pdf.indexOf('<', from); open >= 0 && open < to;
         open = pdf.indexOf('<', open + 1)) {
        const qsizetype close = pdf.indexOf('>', open);
        if (close < 0 || close > to)
            break;
        codes.emplace_back(open + 1, close - open - 1);
    }
    return codes;
}

// In every section between `begin` and `end`, the characters that each line maps to: its codes
// after the first `sources`. A line "<first> <last> <character>" stands for a run of characters
// unless first and last are one glyph; those runs are left as they are.
void CorrectSections(QByteArray& pdf, const QByteArray& begin, const QByteArray& end,
                     std::size_t sources)
{
    for (qsizetype section = pdf.indexOf(begin); section >= 0;
         section = pdf.indexOf(begin, section + 1)) {
        const qsizetype sectionEnd = pdf.indexOf(end, section);
        if (sectionEnd < 0)
            return;
        for (qsizetype line = pdf.indexOf('\n', section) + 1; line > 0 && line < sectionEnd;) {
            qsizetype lineEnd = pdf.indexOf('\n', line);
            if (lineEnd < 0 || lineEnd > sectionEnd)
                lineEnd = sectionEnd;
            const auto codes = CodesOf(pdf, line, lineEnd);
            const qsizetype bracket = pdf.indexOf('[', line);
            const bool array = bracket >= 0 && bracket < lineEnd;
            const bool run = sources == 2 && !array && codes.size() == 3 &&
                             pdf.mid(codes[0].first, codes[0].second) !=
                                 pdf.mid(codes[1].first, codes[1].second);
            for (std::size_t i = sources; !run && i < codes.size(); ++i) {
                if (codes[i].second == 4)
                    RestoreIdeograph(pdf, codes[i].first);
            }
            line = lineEnd + 1;
        }
        section = sectionEnd;
    }
}

} // namespace

QByteArray WithIdeographsReadBack(QByteArray pdf)
{
    CorrectSections(pdf, "beginbfchar", "endbfchar", 1);
    CorrectSections(pdf, "beginbfrange", "endbfrange", 2);
    return pdf;
}

} // namespace mivora
