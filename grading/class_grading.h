#pragma once

#include "grading/class_report.h"
#include "grading/digit_model.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace mivora {

// Grades a class's pages with the committed model, timing each: on every core at once, a copy
// of the model for each, the pages handed back in their files' order.
class Grader
{
public:
    // Nothing where the model cannot be read.
    static std::optional<Grader> Create();

    // Every page of the files (ScanFile); a file that cannot be read gives one page that says so.
    std::vector<PageResult> gradeFiles(const QStringList& paths);
    // The same, each page handed to `take` as soon as it and the pages before it are graded,
    // until `take` says to stop; `take` is called from one thread at a time, not always the
    // caller's.
    void gradeFiles(const QStringList& paths, const std::function<bool(PageResult)>& take);
    PageResult gradePage(const QString& file, int page, const QImage& image);

    // Whether the graded pages keep their rectified picture (the window shows it); a script's
    // grading keeps only the figures.
    void setKeepPictures(bool keep) { keepPictures_ = keep; }
    // How many pages are graded at once: as many as the machine has cores unless set.
    void setWorkers(int workers) { workers_ = workers; }

private:
    explicit Grader(DigitModel model);

    PageResult grade(DigitModel& model, const QString& file, int page, const QImage& image) const;

    DigitModel model_;
    bool keepPictures_ = false;
    int workers_ = 0;
};

// What the window and the command line say about a whole run.
inline const QString ModelMissingMessage =
    QStringLiteral("批改失败：读数字的模型无法载入，程序文件可能不完整，请重新安装");

} // namespace mivora
