// The PDF of a 999-problem sheet, beside the straightforward way (the panel's text in a
// QTextDocument printed to PDF), and the print preview of the default sheet as it opens; then a
// class set of 40 sheets of 100 problems in each form, as a PDF (its time per page is what
// counts) and as the preview that shows it.
#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/random_source.h"
#include "generation/sheet_spelling.h"
#include "typeset/sheet_document.h"
#include "typeset/sheet_printing.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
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
    const QString panel = QString::fromStdString(mivora::PanelText(Sheet("999")));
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

// What the preview dialog does before it shows: lay out and paint every page of the sheet.
void DefaultPreview(benchmark::State& state)
{
    const auto document = mivora::DocumentOf(Sheet("100"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(mivora::SheetPageLayout());
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&](QPrinter* target) { mivora::PrintSheet(document, *target); });
        preview.updatePreview();
        benchmark::DoNotOptimize(preview.pageCount());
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

// The preview of a 40-sheet 竖式 set: all its pages are laid out and painted before the first
// shows.
void ClassSetPreview(benchmark::State& state)
{
    const auto documents = ClassOf40(mivora::Operation::Multiplication);
    const mivora::PaperSettings settings{mivora::PaperForm::Vertical, 40,
                                         mivora::AnswerPlacement::AfterEachSheet};
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(mivora::SheetPageLayout());
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
            mivora::PrintSheets(documents, settings, *target);
        });
        preview.updatePreview();
        benchmark::DoNotOptimize(preview.pageCount());
    }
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
