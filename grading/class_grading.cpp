/*
 * Grades scans one page after another: a file is opened once, its pages go through the model in
 * order, and each result is handed to a callback that can end the run. The collecting overload is
 * that same run with a callback that keeps everything. A file that won't open, an unreadable
 * picture and a refused page each come back as a result whose `problem` gives the reason.
 */
#include "grading/class_grading.h"

#include "grading/scan_file.h"

#include <QElapsedTimer>

namespace mivora {

std::optional<Grader> Grader::Create()
{
    auto model = DigitModel::Load();
    if (!model)
        return std::nullopt;
    return Grader(std::move(*model));
}

std::vector<PageResult> Grader::gradeFile(const QString& path)
{
    std::vector<PageResult> results;
    gradeFile(path, [&results](PageResult result) {
        results.push_back(std::move(result));
        return true;
    });
    return results;
}

void Grader::gradeFile(const QString& path, const std::function<bool(PageResult)>& take)
{
    auto opened = ScanFile::Open(path);
    if (const auto* problem = std::get_if<QString>(&opened)) {
        PageResult result;
        result.file = path;
        result.problem = *problem;
        take(std::move(result));
        return;
    }
    const ScanFile& file = std::get<ScanFile>(opened);
    for (int page = 0; page < file.pageCount(); ++page) {
        if (!take(gradePage(path, page + 1, file.page(page))))
            return;
    }
}

PageResult Grader::gradePage(const QString& file, int page, const QImage& image)
{
    PageResult result;
    result.file = file;
    result.page = page;
    QElapsedTimer timer;
    // The clock covers the grading alone, since the page was already decoded by the caller; an
    // unreadable page keeps its 0 seconds.
    timer.start();
    if (image.isNull()) {
        result.problem = QStringLiteral("这一页无法读取");
        return result;
    }
    PageGrading grading = GradePage(image, model_);
    result.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (auto* refusal = std::get_if<PageRefusal>(&grading)) {
        result.problem = RefusalMessage(*refusal);
        return result;
    }
    result.graded = std::move(std::get<GradedPage>(grading));
    // Dropped before the result is handed on, so a run collecting many pages does not hold a
    // picture for each.
    if (!keepPictures_)
        result.graded->page.image.release();
    return result;
}

} // namespace mivora
