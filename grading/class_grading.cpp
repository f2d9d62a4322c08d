#include "grading/class_grading.h"

#include "grading/scan_file.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <opencv2/core/utility.hpp>

namespace mivora {
namespace {

// One page of the files given, drawn: its picture, or why the file gave none.
struct DrawnPage
{
    QString file;
    int page = 1;
    QImage image;
    QString problem;
};

// The files' pages in their order, drawn one at a time, each file opened only when its turn
// comes, so that a class's pictures are never all in memory at once.
class PageSource
{
public:
    explicit PageSource(QStringList paths) : paths_(std::move(paths)) {}

    // The next page; nothing after the last.
    std::optional<DrawnPage> next()
    {
        for (; file_ < paths_.size(); ++file_, open_.reset()) {
            if (!open_) {
                auto opened = ScanFile::Open(paths_[file_]);
                if (const auto* problem = std::get_if<QString>(&opened))
                    return DrawnPage{paths_[file_++], 1, {}, *problem};
                open_.emplace(std::move(std::get<ScanFile>(opened)));
                page_ = 0;
            }
            if (page_ < open_->pageCount()) {
                const int index = page_++;
                return DrawnPage{paths_[file_], index + 1, open_->page(index), {}};
            }
        }
        return std::nullopt;
    }

private:
    QStringList paths_;
    qsizetype file_ = 0;
    std::optional<ScanFile> open_;
    int page_ = 0;
};

} // namespace

std::optional<Grader> Grader::Create()
{
    auto model = DigitModel::Load();
    if (!model)
        return std::nullopt;
    return Grader(std::move(*model));
}

Grader::Grader(DigitModel model) : model_(std::move(model)) {}

std::vector<PageResult> Grader::gradeFiles(const QStringList& paths)
{
    std::vector<PageResult> results;
    gradeFiles(paths, [&results](PageResult result) {
        results.push_back(std::move(result));
        return true;
    });
    return results;
}

// Each worker draws the next page (one at a time: a PDF's document is not shared between
// threads), grades it with its own model, and leaves it to be handed on in order by whichever
// worker holds the lock when its turn comes.
void Grader::gradeFiles(const QStringList& paths, const std::function<bool(PageResult)>& take)
{
    // The cores this process may run on, not all the machine's; one page at a time on Windows,
    // where several pages' OpenCV work at once still kept the program from ending now and then
    // (seen under Wine).
#ifdef Q_OS_WIN
    const int cores = 1;
#else
    const int cores = QThread::idealThreadCount();
#endif
    std::vector<DigitModel> copies;
    for (int worker = 1; worker < (workers_ > 0 ? workers_ : cores); ++worker)
        if (auto copy = DigitModel::Load())
            copies.push_back(std::move(*copy));
    // Pages graded while one before them is still being read wait with their pictures: so many
    // at most.
    const std::size_t mostWaiting = 2 * (copies.size() + 1);
    PageSource source(paths);
    std::mutex mutex;
    std::condition_variable room;
    std::map<std::size_t, PageResult> waiting;
    std::size_t drawn = 0;
    std::size_t handed = 0;
    bool stopped = false;
    const auto work = [&](DigitModel& model) {
        std::unique_lock lock(mutex);
        while (true) {
            room.wait(lock, [&] { return stopped || drawn < handed + mostWaiting; });
            std::optional<DrawnPage> page = stopped ? std::nullopt : source.next();
            if (!page)
                return;
            const std::size_t number = drawn++;
            lock.unlock();
            PageResult result;
            if (page->problem.isEmpty()) {
                result = grade(model, page->file, page->page, page->image);
            } else {
                result.file = page->file;
                result.problem = page->problem;
            }
            page.reset();
            lock.lock();
            waiting.emplace(number, std::move(result));
            for (auto next = waiting.begin();
                 !stopped && next != waiting.end() && next->first == handed;
                 next = waiting.erase(next), ++handed)
                stopped = !take(std::move(next->second));
            room.notify_all();
        }
    };
    // Pages side by side take the cores that OpenCV would take within a page; its own threads,
    // called from several at once, also keep a Windows program from ending (seen under Wine).
    const int openCvThreads = cv::getNumThreads();
    if (!copies.empty())
        cv::setNumThreads(1);
    std::vector<std::unique_ptr<QThread>> workers;
    for (DigitModel& copy : copies) {
        workers.emplace_back(QThread::create(work, std::ref(copy)));
        workers.back()->start();
    }
    work(model_);
    for (const std::unique_ptr<QThread>& worker : workers)
        worker->wait();
    cv::setNumThreads(openCvThreads);
}

PageResult Grader::gradePage(const QString& file, int page, const QImage& image)
{
    return grade(model_, file, page, image);
}

PageResult Grader::grade(DigitModel& model, const QString& file, int page,
                         const QImage& image) const
{
    PageResult result;
    result.file = file;
    result.page = page;
    QElapsedTimer timer;
    timer.start();
    if (image.isNull()) {
        result.problem = QStringLiteral("这一页无法读取");
        return result;
    }
    PageGrading grading = GradePage(image, model);
    result.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (auto* refusal = std::get_if<PageRefusal>(&grading)) {
        result.problem = RefusalMessage(*refusal);
        return result;
    }
    result.graded = std::move(std::get<GradedPage>(grading));
    if (!keepPictures_)
        result.graded->page.image.release();
    return result;
}

} // namespace mivora
