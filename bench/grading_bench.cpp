// Grading one filled page: the default sheet's first page with every answer written in held-out
// handwriting, photographed turned 8° with a little blur, shade and JPEG 80, at 150, 200 and
// 300 dpi; found and rectified (ReadPage), then its answers read (ReadRooms). The page and the
// photo are made once, outside the timing.
#include "grading/page_rebuild.h"
#include "grading/room_reading.h"
#include "marks/printed_paper.h"
#include "tests/grading/synthetic_scan.h"
#include "typeset/sheet_printing.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace mivora;

struct FilledPhoto
{
    cv::Mat photo;
    std::vector<ReadingRoom> rooms;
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
        filled.rooms.push_back({room.room, ReadingTuning{}.glyphs.belowRoom});
    }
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
        auto answers = ReadRooms(page, filled.rooms, *model);
        benchmark::DoNotOptimize(answers);
    }
}

BENCHMARK(FindAndRectify)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAnswers)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
