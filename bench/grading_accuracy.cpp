// The benchmark set of filled scans: real pages the program prints (several operations, forms,
// papers and class sets) filled in with held-out handwriting, some answers right, some wrong,
// some left blank, then scanned or photographed under each condition, and graded. Prints a row
// a condition: pages identified, answer rooms found, digits read right, decided answers judged
// right, correct answers marked wrong, wrong answers marked right, the share left as "?", and
// the time a page took; each correct answer marked wrong on the error stream. `--quick`: one page a
// condition, to see that it runs; `--only TEXT`: the conditions whose name holds TEXT; `--example
// FILE`: the first set's page photographed turned 4° in uneven light, as a JPEG, to show grading
// with; `--sweep`: every page of every condition graded again with each reading threshold moved
// either way (ReadingTuning), a row a change. With MIVORA_TELL_UNSURE set, each answer left as
// "?" goes to the error stream too, with its other readings.
#include "grading/page_grading.h"
#include "tests/grading/filled_pages.h"
#include "typeset/sheet_printing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageSize>
#include <QTemporaryDir>
#include <cstdio>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;

namespace {

// Which of the printed sets a condition fills.
enum class Pages {
    Every,      // the six sets below: operations, forms, papers, class sets
    Remainders, // divisions with remainders, 横式 and long division
    Vertical,   // 竖式 of every operation
    Composed,   // 组卷: 小数 quotients ending within two places, two-step problems
};

// One row of the result table: how the sheets are photographed, how the digits on them are
// written, and which sets are filled. The defaults give plain handwriting on every set, one sheet
// to a photo.
struct Condition
{
    // Printed as the row's label and searched by `--only`, so a changed name also changes what
    // that option selects.
    const char* name;
    Distortion distortion;
    Habits habits = {};
    Pages pages = Pages::Every;
    bool secondSheet = false; // another filled sheet lies beside it, half in the photo
};

// The last value is the scale from the 200 dpi drawing: 1.5 × 200 gives 300 dpi, as 0.75 gives 150
// in the table below.
constexpr Distortion Scan300{0.5, 0, 0.3, 0, 0, false, 1.5};
constexpr Distortion Photo15{15, 0.05, 0.8, 0.5, 70};

// Photographed pages are made from a 200 dpi drawing; `scale` gives the other resolutions.
const Condition Conditions[] = {
    {"scan 300 dpi", Scan300},
    {"scan 150 dpi, JPEG 60", {-1, 0, 0.4, 0, 60, false, 0.75}},
    {"photo 200 dpi, turned 15°, perspective, shade, JPEG 70", Photo15},
    {"photo 200 dpi, turned -15°, perspective, shade, JPEG 70", {-15, 0.05, 0.8, 0.5, 70}},
    {"scan 300 dpi, blurred (σ 2 px), JPEG 90", {3, 0, 2, 0.2, 90, false, 1.5}},
    {"photo 200 dpi, upside down, turned 8°, JPEG 50", {-8, 0.03, 0.6, 0.3, 50, true}},
    {"digits across the line, scan 300 dpi", Scan300, {.crossing = 0.35}},
    {"digits across the line, photo 15°", Photo15, {.crossing = 0.35}},
    {"flagged 1, scan 300 dpi", Scan300, {.flaggedOne = true}},
    {"touching digits, scan 300 dpi", Scan300, {.touching = true}},
    {"touching digits, photo 15°", Photo15, {.touching = true}},
    {"pencil, scan 300 dpi", Scan300, {.pencil = true}},
    {"pencil, photo 15°", Photo15, {.pencil = true}},
    {"remainders in pencil, scan 300 dpi", Scan300, {.pencil = true}, Pages::Remainders},
    {"竖式, digits past the room, scan 300 dpi", Scan300, {.crossing = 0.35}, Pages::Vertical},
    {"two sheets in the photo, 15°", Photo15, {}, Pages::Every, true},
    {"组卷 with 小数, scan 300 dpi", Scan300, {}, Pages::Composed},
    {"组卷 with 小数, photo 15°", Photo15, {}, Pages::Composed},
};

// A page of the given size with 10 mm margins on all four sides, for the sets that are not printed
// on the default layout.
QPageLayout Paper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(size), orientation, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// Two composed papers: 小数 quotients beside additions, and two-step problems within 999.
std::vector<PrintedSet> ComposedSets()
{
    ProblemGroup twoSteps;
    twoSteps.shapes.assign(TwoStepShapes.begin(), TwoStepShapes.end());
    twoSteps.rules.firstOperand = {0, 999};
    twoSteps.rules.otherOperands = {0, 99};
    twoSteps.rules.result = {0, 999};
    twoSteps.problemCount = 40;
    const ComposedOrigin twoStepPaper{{{twoSteps}, GroupOrder::Shuffled, true},
                                      QStringLiteral("两步计算")};
    return {{AdditionsAndDecimals(40), PaperForm::Horizontal, 2, 1, SheetPageLayout()},
            {twoStepPaper, PaperForm::Horizontal, 1, 0, SheetPageLayout()}};
}

// The order within a list matters: `--quick` keeps the first set, `--example` fills the first of
// Every, and in a photo of two sheets the next set in the list lies beside the one graded.
std::vector<PrintedSet> Sets(Pages pages)
{
    const ProblemOptions remainders{{}, {}, DivisionForm::Remainder, false};
    const ProblemOptions exact{{}, {}, DivisionForm::Exact, false};
    // Shared by three of the four lists, so a change here moves the figures of the Remainders,
    // Vertical and Every conditions together.
    const PrintedSet longDivision{
        SheetRequest{Operation::Division, {100, 100, 24}, false, remainders}, PaperForm::Vertical,
        2, 1, SheetPageLayout()};
    switch (pages) {
    case Pages::Remainders:
        return {longDivision,
                {SheetRequest{Operation::Division, {100, 10, 100}, false, remainders},
                 PaperForm::Horizontal, 1, 0, SheetPageLayout()}};
    case Pages::Vertical:
        return {longDivision,
                {SheetRequest{Operation::Addition, {999, 999, 40}, false, {}}, PaperForm::Vertical,
                 1, 0, SheetPageLayout()},
                {SheetRequest{Operation::Multiplication, {99, 9, 40}, false, {}},
                 PaperForm::Vertical, 1, 0, Paper(QPageSize::A5, QPageLayout::Portrait)}};
    case Pages::Composed:
        return ComposedSets();
    // Leaves the switch for the list below. A value added to Pages without a case of its own would
    // also end up there and be filled with these six sets.
    case Pages::Every:
        break;
    }
    return {
        {SheetRequest{Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal, 3, 2,
         SheetPageLayout()},
        {SheetRequest{Operation::Subtraction, {100, 100, 100}, false, {}}, PaperForm::FillIn, 2, 1,
         SheetPageLayout()},
        {SheetRequest{Operation::Multiplication, {999, 40, 60}, false, {}}, PaperForm::Horizontal,
         1, 0, Paper(QPageSize::A5, QPageLayout::Portrait)},
        {SheetRequest{Operation::Subtraction, {100, 100, 60}, true, {}}, PaperForm::Horizontal, 2,
         0, Paper(QPageSize::Letter, QPageLayout::Landscape)},
        longDivision,
        {SheetRequest{Operation::Division, {100, 100, 100}, false, exact}, PaperForm::Horizontal, 1,
         0, Paper(QPageSize::B5, QPageLayout::Portrait)},
    };
}

// The sums behind one printed row. Of the answers compared, correct + wrong and decided + unsure
// both give the full number: the first pair splits them by what was written, the second by what
// the grader made of it.
struct Tally
{
    int pages = 0, identified = 0;
    // `fields` grows for each page tried, `roomsFound` only for pages recognised as their own
    // sheet, so a refused page lowers the share of rooms found.
    long fields = 0, roomsFound = 0;
    long digits = 0, digitsRight = 0;
    long decided = 0, decidedRight = 0;
    long correct = 0, correctMarkedWrong = 0;
    long wrong = 0, wrongMarkedRight = 0;
    long unsure = 0;
    double seconds = 0, slowest = 0;
};

QString Digits(QString text)
{
    // Leaves the digits alone to be compared: "12…3" becomes "123" and "-7" becomes "7". Signs and
    // points therefore do not count in the digits read right, though they do count in whether an
    // answer is correct.
    return text.remove(u'-').remove(u'…').remove(u'.');
}

// How sure the model was of each digit read, and how sure that a piece was not one digit where
// it was at all.
QString Sureness(const WrittenAnswer& answer)
{
    constexpr double Worth = 0.05;
    QString sureness;
    // The quotient's digits come first and the remainder's follow in the same list, with nothing
    // between them.
    for (const auto* part : {&answer.number, &answer.remainder}) {
        for (const DigitGuess& digit : *part) {
            sureness += QStringLiteral(" %1").arg(digit.confidence, 0, 'f', 2);
            // Small doubts are left out to keep the line short: a digit with confidence 0.93 and a
            // doubt of 0.06 prints " 0.93/not one 0.06", with a doubt of 0.04 just " 0.93".
            if (digit.notOneDigit() >= Worth)
                sureness += QStringLiteral("/not one %1").arg(digit.notOneDigit(), 0, 'f', 2);
        }
    }
    return sureness;
}

// Compares a graded page with what was really written on it, answer by answer. The two lists are
// matched by index alone, so the caller must first make sure that the page was graded as the sheet
// that was filled.
void Count(Tally& tally, const FilledPage& filled, const GradedPage& graded, bool tellMistakes)
{
    ++tally.identified;
    tally.roomsFound += static_cast<long>(graded.answers.size());
    // Stops at the shorter list. Rooms beyond it are in `roomsFound` already but add nothing to
    // the other counts.
    for (std::size_t index = 0; index < graded.answers.size() && index < filled.written.size();
         ++index) {
        const GradedAnswer& answer = graded.answers[index];
        const QString& written = filled.written[index];
        // The truth the verdict is measured against: whether the text written in is the expected
        // answer, whatever the grader read.
        const bool right = written == answer.field.answer;
        const QString truth = Digits(written);
        const QString read = Digits(answer.written.text());
        tally.digits += truth.size();
        // Digits are compared place by place, which means something only where none was missed or
        // added. "123" read as "13" adds 3 to the digits and nothing to those read right.
        if (read.size() == truth.size()) {
            for (qsizetype digit = 0; digit < truth.size(); ++digit)
                tally.digitsRight += read[digit] == truth[digit];
        }
        (right ? tally.correct : tally.wrong) += 1;
        // An unsure answer is already in `correct` or `wrong` but stays out of `decided`. With 100
        // correct answers, 10 left as "?" and 1 marked wrong, the share marked wrong is 1 of 100,
        // not 1 of 90.
        if (answer.verdict == Verdict::Unsure) {
            if (qEnvironmentVariableIsSet("MIVORA_TELL_UNSURE")) {
                std::fprintf(stderr,
                             "unsure: [%zu] %s wrote \"%s\" for \"%s\", read \"%s\" (sure%s)\n",
                             index, qPrintable(answer.field.problem), qPrintable(written),
                             qPrintable(answer.field.answer), qPrintable(answer.written.text()),
                             qPrintable(Sureness(answer.written)));
                for (const auto& other : answer.written.otherReadings())
                    std::fprintf(stderr, "   or \"%s\" (sure%s)\n", qPrintable(other.text()),
                                 qPrintable(Sureness(other)));
            }
            ++tally.unsure;
            continue;
        }
        ++tally.decided;
        // Counts the verdicts that agree with the truth: Right for a correct answer, or anything
        // else that was decided for a wrong one. The bool adds 0 or 1.
        tally.decidedRight += (answer.verdict == Verdict::Right) == right;
        tally.correctMarkedWrong += right && answer.verdict == Verdict::Wrong;
        // The sweep passes false here; otherwise the same mistakes would be told again for each
        // change it tries.
        if (tellMistakes && right && answer.verdict == Verdict::Wrong)
            std::fprintf(stderr,
                         "correct marked wrong: [%zu] %s wrote \"%s\", read \"%s\" (sure%s)\n",
                         index, qPrintable(answer.field.problem), qPrintable(written),
                         qPrintable(answer.written.text()), qPrintable(Sureness(answer.written)));
        tally.wrongMarkedRight += !right && answer.verdict == Verdict::Right;
        if (tellMistakes && !right && answer.verdict == Verdict::Right)
            std::fprintf(stderr, "mistake marked right: %s wrote \"%s\", read \"%s\"\n",
                         qPrintable(answer.field.problem), qPrintable(written),
                         qPrintable(answer.written.text()));
    }
}

double Percent(long part, long whole)
{
    // An empty whole gives 0 instead of a division by zero, as in a row where no page was
    // identified. The casts keep the fraction: 1 of 3 is 33.3, where whole numbers would give 0.
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// Grades `pages` with `tuning` into `tally`.
void Grade(Tally& tally, const std::vector<FilledPage>& pages, DigitModel& model,
           const ReadingTuning& tuning, bool tellMistakes)
{
    for (const FilledPage& filled : pages) {
        // Pages and fields are counted before grading, so that a page that is refused still weighs
        // on the shares.
        ++tally.pages;
        tally.fields += static_cast<long>(filled.answers);
        // The clock runs around GradePage alone; printing, filling and photographing the sheet are
        // not in the time a page took. Refused pages are timed too.
        QElapsedTimer timer;
        timer.start();
        const PageGrading grading = GradePage(filled.photo, model, tuning);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        tally.seconds += seconds;
        tally.slowest = std::max(tally.slowest, seconds);
        const auto* graded = std::get_if<GradedPage>(&grading);
        // A page read as some other sheet has other problems on it, and comparing by index would
        // then fill the tally with mistakes that are not the reader's. It is reported and stays
        // unidentified.
        if (graded && graded->page.identity == filled.identity)
            Count(tally, filled, *graded, tellMistakes);
        else if (graded)
            std::fputs("a page graded as another sheet\n", stderr);
        else
            std::fprintf(stderr, "not graded: %s\n",
                         qPrintable(RefusalMessage(std::get<PageRefusal>(grading))));
    }
}

// One row of the sweep: a label and the step that moves a single threshold. The first entry moves
// nothing and is the row to compare the others with.
struct Change
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(ReadingTuning&);
};

// Each threshold moved either way from where it ships.
const Change Changes[] = {
    {"as shipped", [](ReadingTuning&) {}},
    {"ink 150", [](ReadingTuning& tuning) { tuning.ink = 150; }},
    {"ink 190", [](ReadingTuning& tuning) { tuning.ink = 190; }},
    {"speck 0.4 pt", [](ReadingTuning& tuning) { tuning.speckPoints = 0.4; }},
    {"speck 1.2 pt", [](ReadingTuning& tuning) { tuning.speckPoints = 1.2; }},
    {"marks dark 100", [](ReadingTuning& tuning) { tuning.marks.dark = 100; }},
    {"marks dark 160", [](ReadingTuning& tuning) { tuning.marks.dark = 160; }},
    {"line level 210", [](ReadingTuning& tuning) { tuning.glyphs.lineLevel = 210; }},
    {"line level 245", [](ReadingTuning& tuning) { tuning.glyphs.lineLevel = 245; }},
    {"digit width share 0.6", [](ReadingTuning& tuning) { tuning.glyphs.digitWidthShare = 0.6; }},
    {"digit width share 0.9", [](ReadingTuning& tuning) { tuning.glyphs.digitWidthShare = 0.9; }},
    {"confident digit 0.8", [](ReadingTuning& tuning) { tuning.judging.confidentDigit = 0.8; }},
    {"confident digit 0.97", [](ReadingTuning& tuning) { tuning.judging.confidentDigit = 0.97; }},
    {"rules out digit 0.0001", [](ReadingTuning& tuning) { tuning.judging.rulesOutDigit = 1e-4; }},
    {"rules out digit 0.01", [](ReadingTuning& tuning) { tuning.judging.rulesOutDigit = 0.01; }},
    {"edge reach 0 pt", [](ReadingTuning& tuning) { tuning.judging.edgeReach = 0; }},
    {"edge reach 2 pt", [](ReadingTuning& tuning) { tuning.judging.edgeReach = 2; }},
    {"faint contrast 8", [](ReadingTuning& tuning) { tuning.glyphs.faintContrast = 8; }},
    {"not one digit 0.3", [](ReadingTuning& tuning) { tuning.judging.notOneDigit = 0.3; }},
    {"not one digit 0.7", [](ReadingTuning& tuning) { tuning.judging.notOneDigit = 0.7; }},
    {"two digits from 1.1", [](ReadingTuning& tuning) { tuning.glyphs.twoFrom = 1.1; }},
    {"two digits from 1.5", [](ReadingTuning& tuning) { tuning.glyphs.twoFrom = 1.5; }},
    {"pair from 1.1", [](ReadingTuning& tuning) { tuning.glyphs.pairFrom = 1.1; }},
    {"pair from 1.5", [](ReadingTuning& tuning) { tuning.glyphs.pairFrom = 1.5; }},
    {"pair if not one from 0.8", [](ReadingTuning& tuning) { tuning.glyphs.notOnePairFrom = 0.8; }},
    {"sure pair 0.8", [](ReadingTuning& tuning) { tuning.judging.surePair = 0.8; }},
    {"sure pair 0.97", [](ReadingTuning& tuning) { tuning.judging.surePair = 0.97; }},
    {"faint contrast 30", [](ReadingTuning& tuning) { tuning.glyphs.faintContrast = 30; }},
    {"paper contrast 25", [](ReadingTuning& tuning) { tuning.glyphs.paperContrast = 25; }},
    {"paper contrast 45", [](ReadingTuning& tuning) { tuning.glyphs.paperContrast = 45; }},
    {"pencil ink 210", [](ReadingTuning& tuning) { tuning.glyphs.pencilInk = 210; }},
    {"pencil ink 230", [](ReadingTuning& tuning) { tuning.glyphs.pencilInk = 230; }},
};

// Grades the same photos once for each change, so rows differ by the threshold moved and not by
// the handwriting or the distortion. The time grows with the number of changes multiplied by the
// number of pages.
void Sweep(const std::vector<std::vector<FilledPage>>& byCondition, DigitModel& model)
{
    std::printf("| change | pages identified | correct marked wrong | wrong marked right | \"?\" "
                "|\n|---|---|---|---|---|\n");
    for (const Change& change : Changes) {
        // Made anew for each change, so that the changes do not add up: "ink 190" starts from the
        // shipped values, not from "ink 150".
        ReadingTuning tuning;
        change.apply(tuning);
        // One tally over all conditions: the row shows a change's overall effect, and a gain in
        // one condition can hide a loss in another.
        Tally tally;
        for (const std::vector<FilledPage>& pages : byCondition)
            Grade(tally, pages, model, tuning, false);
        std::printf("| %s | %d/%d | %.2f %% (%ld of %ld) | %.2f %% (%ld of %ld) | %.1f %% |\n",
                    change.name, tally.identified, tally.pages,
                    Percent(tally.correctMarkedWrong, tally.correct), tally.correctMarkedWrong,
                    tally.correct, Percent(tally.wrongMarkedRight, tally.wrong),
                    tally.wrongMarkedRight, tally.wrong, Percent(tally.unsure, tally.roomsFound));
        // Output sent to a file or a pipe is held back in a buffer; flushing shows each row as
        // soon as it is ready in a long run.
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv); // pages are laid out and painted with their fonts
    // Options are looked for in the first argument alone, so one run has one mode: `--quick
    // --sweep` is a quick run without a sweep.
    const bool quick = argc > 1 && QByteArray(argv[1]) == "--quick";
    // Only the conditions whose name holds this text.
    const QString only =
        argc > 2 && QByteArray(argv[1]) == "--only" ? QString::fromUtf8(argv[2]) : QString();
    auto model = DigitModel::Load();
    QTemporaryDir folder;
    // Checked before any sheet is made, since filling the sets is wasted work without a model to
    // grade them with.
    if (!model || !folder.isValid()) {
        std::fputs("the digit model or a temporary folder is missing\n", stderr);
        return 1;
    }
    if (!Handwriting().loaded()) {
        std::fputs("the handwriting (tests/fixtures/grading/held_out_digits.png, or the PNG that "
                   "MIVORA_HANDWRITING names) is no PNG of ten rows of 28-pixel digits\n",
                   stderr);
        return 1;
    }
    // One path serves all sheets in turn. Grading works from the photo kept in each FilledPage,
    // and the folder goes when main returns.
    const QString pdf = folder.filePath(QStringLiteral("set.pdf"));
    if (argc > 2 && QByteArray(argv[1]) == "--example") {
        const auto filled = FillSheet(Sets(Pages::Every).front(), {4, 0.03, 0.6, 0.35, 85}, pdf);
        // imwrite chooses the format by the file name's extension, so FILE has to end in .jpg or
        // .jpeg to become a JPEG. The exit code is 1 where the sheet could not be filled or the
        // picture not written.
        return filled && cv::imwrite(argv[2], filled->photo) ? 0 : 1;
    }
    std::vector<std::vector<FilledPage>> byCondition;
    for (const Condition& condition : Conditions) {
        // Added before the name is checked, so that a condition left out by `--only` still has its
        // empty place and the indexes here match those of `Conditions`. The reference holds only
        // until the next emplace_back, which comes with the next condition.
        std::vector<FilledPage>& pages = byCondition.emplace_back();
        // Without `--only` the text is empty, and an empty text is found in any name, so no
        // condition is left out.
        if (!QString::fromUtf8(condition.name).contains(only))
            continue;
        std::vector<PrintedSet> sets = Sets(condition.pages);
        if (quick)
            sets.resize(1);
        for (std::size_t index = 0; index < sets.size(); ++index) {
            auto filled = FillSheet(sets[index], condition.distortion, pdf, condition.habits);
            // The neighbour is the next set, and the last set takes the first: of six sets, number
            // 5 lies beside number 0. In a quick run the list has one set, which then lies beside
            // itself. It needs no distortion of its own, as its undistorted drawing is what gets
            // used.
            const auto beside = condition.secondSheet
                                    ? FillSheet(sets[(index + 1) % sets.size()], {}, pdf)
                                    : std::nullopt;
            // `beside` is also empty where the condition asks for no second sheet, so its absence
            // is a failure only together with `secondSheet`.
            if (!filled || (condition.secondSheet && !beside)) {
                std::fputs("a set could not be printed\n", stderr);
                return 1;
            }
            // Replaces the photo of the sheet alone with one of both drawings under the same
            // distortion. The identity and the written answers stay those of the first sheet,
            // which is the one that must be found and graded.
            if (beside)
                filled->photo = Photograph(SheetsOnTable(filled->printed, beside->printed, 0.5),
                                           condition.distortion)
                                    .image;
            pages.push_back(std::move(*filled));
        }
    }
    // Stands after the filling because the sweep grades these pages again and again; it returns
    // before the table of conditions is printed.
    if (argc > 1 && QByteArray(argv[1]) == "--sweep") {
        Sweep(byCondition, *model);
        return 0;
    }
    // A Markdown header whose columns must stay in step with the row format in the loop below.
    std::printf("| condition | pages identified | rooms found | digits read right | decided "
                "judged right | correct marked wrong | wrong marked right | \"?\" | s a page "
                "(mean / slowest) |\n|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t index = 0; index < byCondition.size(); ++index) {
        // Skips the conditions that `--only` left out. Their tally would have no pages, and the
        // mean time divides by that number.
        if (byCondition[index].empty())
            continue;
        Tally tally;
        // A default ReadingTuning holds the shipped thresholds, so this table measures the grader
        // as it is used, and the mistakes are told on the error stream.
        Grade(tally, byCondition[index], *model, ReadingTuning{}, true);
        const Condition& condition = Conditions[index];
        // The shares have different wholes: digits read right are of the digits written, judged
        // right is of the decided answers, and "?" is of the rooms found. In a quick run with one
        // page, the mean and slowest times are the same.
        std::printf("| %s | %d/%d | %ld/%ld | %.1f %% | %.2f %% | %.2f %% (%ld of %ld) | %.2f %% "
                    "(%ld of %ld) | %.1f %% | %.2f / %.2f |\n",
                    condition.name, tally.identified, tally.pages, tally.roomsFound, tally.fields,
                    Percent(tally.digitsRight, tally.digits),
                    Percent(tally.decidedRight, tally.decided),
                    Percent(tally.correctMarkedWrong, tally.correct), tally.correctMarkedWrong,
                    tally.correct, Percent(tally.wrongMarkedRight, tally.wrong),
                    tally.wrongMarkedRight, tally.wrong, Percent(tally.unsure, tally.roomsFound),
                    tally.seconds / tally.pages, tally.slowest);
        std::fflush(stdout);
    }
    // The code says that the measurement ran, not that it was good: refused pages and misread
    // answers show in the rows and on the error stream alone.
    return 0;
}
