// The PDF of a 999-problem sheet, beside the straightforward way (the panel's text in a
// QTextDocument printed to PDF), and the print preview of the default sheet as it opens; then a
// class set of 40 sheets of 100 problems in each form, as a PDF (its time per page is what
// counts) and as the preview that shows it; and the preview of the largest set there is, 60 sheets
// of 999 divisions in 竖式: its first page, a step of 份数, and counting all its pages.
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/problem_spelling.h"
#include "generation/random_source.h"
#include "typeset/page_sequence.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

mivora::ExerciseSheet Sheet(const char* count)
{
    mivora::DefaultRandomSource source;
    return std::get<mivora::ExerciseSheet>(mivora::GenerateFromFields(
        mivora::Operation::Division, {"100", "100", count}, false, source));
}

void ProjectPdf(benchmark::State& state)
{
    const auto sheet = Sheet("999");
    for (auto _ : state) {
        auto pdf = mivora::SheetPdf(mivora::DocumentOf(sheet));
        benchmark::DoNotOptimize(pdf);
    }
}

void BaselinePdf(benchmark::State& state)
{
    const QString panel = QString::fromStdString(mivora::PanelText(Sheet("999").problems));
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(mivora::SheetPageLayout());
        QTextDocument document;
        document.setPlainText(panel);
        document.print(&writer);
        benchmark::DoNotOptimize(bytes);
    }
}

// Made when first asked for, once the application exists.
QSizeF A4Area()
{
    static const QSizeF area = mivora::SheetPageLayout().paintRect(QPageLayout::Point).size();
    return area;
}

// What the preview shows a page with: paint it on the screen.
void ShowPage(mivora::PageSequence& pages, int index)
{
    QImage screen(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi
    QPainter painter(&screen);
    mivora::PaintPage(painter, *pages.page(index));
}

// What the preview dialog does before it shows: lay out the sheet and paint its first page.
void DefaultPreview(benchmark::State& state)
{
    const auto document = mivora::DocumentOf(Sheet("100"));
    for (auto _ : state) {
        mivora::PageSequence pages({document}, mivora::PaperSettings{}, A4Area());
        ShowPage(pages, 0);
    }
}

// A class set of 40 default-sized sheets, as the window's set would be.
std::vector<mivora::SheetDocument> ClassOf40(mivora::Operation operation)
{
    mivora::DefaultRandomSource source;
    const auto first = std::get<mivora::ExerciseSheet>(
        mivora::GenerateFromFields(operation, {"100", "100", "100"}, false, source));
    std::vector<mivora::SheetDocument> documents;
    for (const auto& sheet :
         mivora::MakeClassSet(first, 40, mivora::ProblemPool(first.request), source))
        documents.push_back(mivora::DocumentOf(sheet));
    return documents;
}

void ClassSetPdf(benchmark::State& state, mivora::PaperForm form)
{
    const auto documents = ClassOf40(mivora::Operation::Multiplication);
    const mivora::PaperSettings settings{form, 40, mivora::AnswerPlacement::AfterEachSheet};
    QPdfWriter probe(new QBuffer);
    probe.setPageLayout(mivora::SheetPageLayout());
    const auto pages = mivora::LayOutFor(documents, settings, probe)->size();
    for (auto _ : state) {
        auto pdf = mivora::SheetsPdf(documents, settings);
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["per page"] = benchmark::Counter(static_cast<double>(pages),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// The preview of a 40-sheet 竖式 set as it opens: its first page.
void ClassSetPreview(benchmark::State& state)
{
    const auto documents = ClassOf40(mivora::Operation::Multiplication);
    const mivora::PaperSettings settings{mivora::PaperForm::Vertical, 40,
                                         mivora::AnswerPlacement::AfterEachSheet};
    for (auto _ : state) {
        mivora::PageSequence pages(documents, settings, A4Area());
        ShowPage(pages, 0);
    }
}

// The window's class set: the first sheet, then the next clicks' from the request's pool, made
// into the documents the preview shows.
std::vector<mivora::SheetDocument> LargestSet(const mivora::ExerciseSheet& first,
                                              const mivora::ProblemPool& pool, int copies)
{
    mivora::DefaultRandomSource source;
    std::vector<mivora::SheetDocument> documents;
    for (const auto& sheet : mivora::MakeClassSet(first, copies, pool, source))
        documents.push_back(mivora::DocumentOf(sheet));
    return documents;
}

struct LargestSetPreview
{
    const mivora::ProblemOptions options{{}, {}, mivora::DivisionForm::Remainder, false};
    const mivora::SheetRequest request{
        mivora::Operation::Division, {999, 999, 999}, false, options};
    const mivora::ProblemPool pool{request};
    const mivora::ExerciseSheet first;
    const mivora::PaperSettings settings{mivora::PaperForm::Vertical, 60,
                                         mivora::AnswerPlacement::AfterEachSheet};
    LargestSetPreview() : first(FirstSheet()) {}

    mivora::ExerciseSheet FirstSheet() const
    {
        mivora::DefaultRandomSource source;
        return std::get<mivora::ExerciseSheet>(mivora::GenerateSheet(pool, source));
    }
};

void LargestSetFirstPage(benchmark::State& state)
{
    const LargestSetPreview set;
    for (auto _ : state) {
        mivora::PageSequence pages(LargestSet(set.first, set.pool, 60), set.settings, A4Area());
        ShowPage(pages, 0);
    }
}

// From 59 sheets to 60, with the page in view the 3000th.
void LargestSetCopiesStep(benchmark::State& state)
{
    const LargestSetPreview set;
    mivora::PageSequence before(LargestSet(set.first, set.pool, 59), set.settings, A4Area());
    ShowPage(before, 3000);
    for (auto _ : state) {
        mivora::PageSequence after(LargestSet(set.first, set.pool, 60), set.settings, A4Area());
        after.takeCountsFrom(before);
        ShowPage(after, 3000);
    }
}

void LargestSetAllPages(benchmark::State& state)
{
    const LargestSetPreview set;
    int count = 0;
    for (auto _ : state) {
        mivora::PageSequence pages(LargestSet(set.first, set.pool, 60), set.settings, A4Area());
        count = pages.pageCount();
    }
    state.counters["pages"] = count;
}

BENCHMARK(ProjectPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselinePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultPreview)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClassSetPdf, Horizontal, mivora::PaperForm::Horizontal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClassSetPdf, Vertical, mivora::PaperForm::Vertical)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClassSetPdf, FillIn, mivora::PaperForm::FillIn)->Unit(benchmark::kMillisecond);
BENCHMARK(ClassSetPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(LargestSetFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(LargestSetCopiesStep)->Unit(benchmark::kMillisecond);
BENCHMARK(LargestSetAllPages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
