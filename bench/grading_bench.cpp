// Grading one filled page: the default sheet's first page with every answer written in held-out
// handwriting, photographed turned 8° with a little blur, shade and JPEG 80, at 150, 200 and
// 300 dpi; found and rectified (ReadPage), then its answers read (ReadRooms). The page and the
// photo are made once, outside the timing. And a class: 45 such photos, each a PNG file, graded
// by the program's grader one page at a time, then on every core.
#include "grading/class_grading.h"
#include "grading/page_rebuild.h"
#include "grading/room_reading.h"
#include "marks/printed_paper.h"
#include "tests/grading/synthetic_scan.h"
#include "typeset/sheet_printing.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>

namespace {

using namespace mivora;

struct FilledPhoto
{
    cv::Mat photo;
    std::vector<ReadingRoom> rooms;
    std::vector<QLineF> lines; // the page's printed lines
};

// Pages are painted with their fonts, which a GUI application provides.
void StartGuiApplication()
{
    static int argc = 1;
    static char name[] = "grading_bench";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication application(argc, argv);
}

FilledPhoto Filled(double dpi)
{
    StartGuiApplication();
    PageIdentity identity;
    identity.origin = SheetRequest{Operation::Addition, {100, 100, 100}, false, {}};
    identity.paper = PaperOf(SheetPageLayout());
    const auto page = RebuildPage(identity);
    test::PrintedPicture printed =
        test::Print(*page, EncodeIdentity(identity), SheetPageLayout(), dpi);
    test::Handwriting handwriting;
    FilledPhoto filled;
    for (const test::AnswerRoom& room : test::HorizontalRooms(*page)) {
        handwriting.write(printed, room.room, test::AnswerOf(room.expression, false));
        filled.rooms.push_back({room.room, ReadingTuning{}.glyphs.belowRoom, false});
    }
    filled.lines = LinesAlong(*page);
    filled.photo = test::Photograph(printed.image, {8, 0.02, 0.8, 0.3, 80}).image;
    return filled;
}

void FindAndRectify(benchmark::State& state)
{
    const FilledPhoto filled = Filled(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        auto reading = ReadPage(filled.photo);
        benchmark::DoNotOptimize(reading);
    }
}

void ReadAnswers(benchmark::State& state)
{
    const FilledPhoto filled = Filled(static_cast<double>(state.range(0)));
    const auto page = std::get<RectifiedPage>(ReadPage(filled.photo));
    auto model = DigitModel::Load();
    for (auto _ : state) {
        auto answers = ReadRooms(page, filled.rooms, filled.lines, *model);
        benchmark::DoNotOptimize(answers);
    }
}

// A class's photos, the pages' the same (their reading is what is timed), each its own file.
constexpr int ClassPages = 45;

void GradeClass(benchmark::State& state)
{
    const FilledPhoto filled = Filled(200);
    QTemporaryDir folder;
    QStringList files;
    for (int page = 0; page < ClassPages; ++page) {
        files << folder.filePath(QStringLiteral("%1.png").arg(page));
        if (!cv::imwrite(files.back().toStdString(), filled.photo)) {
            state.SkipWithError("the class's photos could not be written");
            return;
        }
    }
    auto grader = Grader::Create();
    grader->setWorkers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<PageResult> results = grader->gradeFiles(files);
        if (results.size() != ClassPages || !results.back().graded)
            state.SkipWithError("a page was not graded");
    }
    state.counters["pages/s"] = benchmark::Counter(
        static_cast<double>(ClassPages * state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(FindAndRectify)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAnswers)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);
// One worker, then as many as the machine has cores.
BENCHMARK(GradeClass)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
