#pragma once

#include "grading/class_report.h"

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QThread;
class QVBoxLayout;

namespace mivora {

class PageFiling;
class PhoneUploadPanel;

// "批改": filled pages given by file dialog or dropped (photos, scans, PDFs), graded in the
// background. The class view lists every page with its name picture, score, time and the
// problems got wrong, and sums up what was missed most; the page chosen is shown marked ✓ ✗ ?,
// its "?" answers listed to be decided with one key or click each. The class exports as a CSV
// and the marked pages as a PDF. Photos may also come from the teacher's phone (手机上传),
// straight over the local network; nothing leaves the computer.
class GradingWindow : public QDialog
{
    Q_OBJECT

public:
    // Graded pages are filed in the gradebook at `bookPath` (the user's own where none is given)
    // where there is one.
    explicit GradingWindow(QWidget* parent = nullptr, const QString& bookPath = {});
    ~GradingWindow() override;

    // Grades the files' pages, after those given before.
    void grade(const QStringList& files);
    const std::vector<PageResult>& results() const { return results_; }
    // Closed, the window stops what it was doing for the phone.
    void done(int result) override;

signals:
    void gradingFinished();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void addFiles();
    void startNext();
    void take(PageResult result);
    void showPage(int row);
    void decide(Verdict verdict);
    void updateSummary();
    void exportCsv();
    void exportMarkedPdf();
    QString rowText(std::size_t row) const;
    // 班级: pages filed under their pupils in the gradebook, where the build has it.
    void setupFiling(const QString& bookPath, QVBoxLayout* pageColumn);
    void fileTaken(std::size_t row); // under the pupil it was printed for, where it was
    void fileUnder(std::size_t row, std::optional<std::int64_t> pupil);
    void showFiling(int row);
    QString filedText(std::size_t row) const; // "记在 三(2)班　07 张三"

    std::vector<PageResult> results_;
    QStringList waiting_; // files still to grade
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic_bool> stopping_ = std::make_shared<std::atomic_bool>(false);
    QListWidget* pages_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* score_ = nullptr;
    QListWidget* unsure_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* exportCsv_ = nullptr;
    QPushButton* exportPdf_ = nullptr;
    PhoneUploadPanel* phoneUpload_ = nullptr; // where the build has it
    std::map<QString, int> fromPhone_;        // a photo's file → its number on the phone
    // Where there is a gradebook; deleted where the build knows what it is.
    struct FilingDeleter
    {
        void operator()(PageFiling* filing) const;
    };
    std::unique_ptr<PageFiling, FilingDeleter> filing_;
    QComboBox* pupilChooser_ = nullptr; // whose the page shown is
    // For each page: the pupil it is filed under, and the answers the teacher decided.
    std::vector<std::optional<std::int64_t>> filedUnder_;
    std::vector<std::set<std::size_t>> decided_;
};

} // namespace mivora
