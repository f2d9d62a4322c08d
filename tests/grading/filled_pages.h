#pragma once

#include "generation/sheet_request.h"
#include "marks/page_identity.h"
#include "tests/grading/synthetic_scan.h"
#include "typeset/sheet_document.h"

#include <QPageLayout>
#include <QString>
#include <optional>
#include <vector>

// Filled pages made the whole way a teacher's are: a set printed to PDF with its grading marks,
// a page drawn as a copier does, filled in with held-out handwriting, photographed.
namespace mivora::test {

// A composed paper of two groups: 20 additions to 100, then `decimals` 小数 quotients ending
// within two places.
ComposedOrigin AdditionsAndDecimals(int decimals);

// A composed paper of `count` 三步四则运算 problems of four numbers, to 999, of every shape
// (square brackets among them).
ComposedOrigin FourNumberSteps(int count);

// A composed paper of numbers to 9,999: `count` sums and differences of whole hundreds and
// thousands, then `count` products of whole tens (40×50).
ComposedOrigin FourDigitNumbers(int count);

// Where the stream stands before the set's first sheet.
inline constexpr std::uint64_t SetStart = 4711;

// The set as the window makes it: the first sheet where the stream stood, the others after it.
std::vector<SheetDocument> SetOf(const SheetRequest& request, int copies);
// A composed paper's set: each copy drawn after the one before; empty where a copy is refused.
std::vector<SheetDocument> SetOf(const ComposedOrigin& origin, int copies);

bool WriteBytes(const QString& path, const QByteArray& bytes);
// A white page without marks, as a picture at `path`.
bool WriteWhitePage(const QString& path);

// What a pupil writes for answer `index`: mostly right, every fifth wrong by one in its last
// digit, every ninth left blank.
enum class Writes { Right, Wrong, Nothing };
Writes WhatIsWritten(std::size_t index);

struct FilledPage
{
    cv::Mat photo;
    cv::Mat printed; // the filled page before it was photographed, at 200 dpi
    PageIdentity identity;
    std::size_t answers = 0;
    std::vector<QString> written; // what each answer field holds; empty where nothing
};

// A set as printed: what it was drawn from (a sheet's request or a composed paper), the form,
// how many sheets, which one is filled, the paper.
struct PrintedSet
{
    SetOrigin origin;
    PaperForm form = PaperForm::Horizontal;
    int copies = 1;
    int copy = 0;
    QPageLayout paper;
    AnswerPlacement answers = AnswerPlacement::AfterEachSheet;
};

// The first page of the set's sheet `copy`, its PDF written at `pdfPath`, drawn at 200 dpi as a
// copier does, filled in as WhatIsWritten says with `habits` (a long division's remainder at the
// foot of its working, under a line of working) and photographed with `distortion`.
std::optional<FilledPage> FillSheet(const PrintedSet& set, const Distortion& distortion,
                                    const QString& pdfPath, const Habits& habits = {});
// Page `pdfPage` (from 0) of the PDF at `pdfPath`, printed on `paper` as the page `identity`
// names, drawn as a copier does, filled in and photographed as FillSheet's are.
std::optional<FilledPage> FillPdfPage(const QString& pdfPath, int pdfPage,
                                      const PageIdentity& identity, const QPageLayout& paper,
                                      const Distortion& distortion, const Habits& habits = {});
// The second sheet's of a set of two on A4.
std::optional<FilledPage> FillSecondSheet(const SetOrigin& origin, PaperForm form,
                                          const Distortion& distortion, const QString& pdfPath,
                                          const Habits& habits = {});

} // namespace mivora::test
