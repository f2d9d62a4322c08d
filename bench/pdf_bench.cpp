// The PDF of a 999-problem sheet, beside the straightforward way (the panel's text in a
// QTextDocument printed to PDF), and the print preview of the default sheet as it opens.
#include "exercise_sheet.h"
#include "random_source.h"
#include "sheet_document.h"
#include "sheet_printing.h"
#include "sheet_spelling.h"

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
    return std::get<mivora::ExerciseSheet>(
        mivora::Run(mivora::Operation::Division, {"100", "100", count}, false, source));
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

BENCHMARK(ProjectPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselinePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
