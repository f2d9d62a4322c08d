#pragma once

#include "grading/class_report.h"
#include "grading/digit_model.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace mivora {

// Grades the pages given to it one after another with the committed model, timing each.
class Grader
{
public:
    // Nothing where the model cannot be read.
    static std::optional<Grader> Create();

    // Every page of the file (ScanFile); a file that cannot be read gives one page that says so.
    std::vector<PageResult> gradeFile(const QString& path);
    // The same, each page handed to `take` as soon as it is graded, until `take` says to stop.
    void gradeFile(const QString& path, const std::function<bool(PageResult)>& take);
    PageResult gradePage(const QString& file, int page, const QImage& image);

    // Whether the graded pages keep their rectified picture (the window shows it); a script's
    // grading keeps only the figures.
    void setKeepPictures(bool keep) { keepPictures_ = keep; }

private:
    explicit Grader(DigitModel model) : model_(std::move(model)) {}

    DigitModel model_;
    bool keepPictures_ = false;
};

// What the window and the command line say about a whole run.
inline const QString ModelMissingMessage =
    QStringLiteral("批改失败：读数字的模型无法载入，程序文件可能不完整，请重新安装");

} // namespace mivora
