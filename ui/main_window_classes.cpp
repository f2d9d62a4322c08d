// 班级: the teacher's classes, pupils and gradebook, in a window of their own reached through a
// shortcut and the panel's context menu, and in the print preview's choice of a class to print
// a named set for; the window's strip stays as it is.
#include "ui/class_window.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/print_preview_dialog.h"
#include "ui/settings_store.h"
#include "ui/window_action.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace mivora {
namespace {

// The classes with pupils, each with its pupils' ids in roster order; and every class.
struct ClassesOfTheBook
{
    std::vector<PrintPreviewDialog::ClassToPrintFor> classes;
    std::vector<std::pair<RecordId, std::vector<RecordId>>> ids;
    std::vector<SchoolClass> all;
};

std::variant<ClassesOfTheBook, GradebookProblem> ReadClasses(Gradebook& book)
{
    ClassesOfTheBook read;
    auto classes = book.classes();
    if (auto* problem = std::get_if<GradebookProblem>(&classes))
        return *problem;
    read.all = std::get<std::vector<SchoolClass>>(classes);
    for (const SchoolClass& schoolClass : read.all) {
        auto pupils = book.pupils(schoolClass.id);
        if (auto* problem = std::get_if<GradebookProblem>(&pupils))
            return *problem;
        PrintPreviewDialog::ClassToPrintFor offered{schoolClass.name, {}};
        std::vector<RecordId> ids;
        for (const Pupil& pupil : std::get<std::vector<Pupil>>(pupils)) {
            offered.pupils.push_back({pupil.number, pupil.name, schoolClass.name});
            ids.push_back(pupil.id);
        }
        if (offered.pupils.empty())
            continue;
        read.classes.push_back(std::move(offered));
        read.ids.emplace_back(schoolClass.id, std::move(ids));
    }
    return read;
}

} // namespace

void MainWindow::setupClasses()
{
    classesAction_ =
        WindowAction(tr("班级…"), "classesAction", QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(classesAction_, &QAction::triggered, this, [this] {
        ClassWindow window(gradebookPlace(), settings_.get(), this);
        window.exec();
    });
}

GradebookPlace MainWindow::gradebookPlace() const
{
    return {Gradebook::DefaultPath(), settings_ ? settings_->gradebookServer() : QString()};
}

void MainWindow::offerClassesTo(PrintPreviewDialog& dialog)
{
    // Without a book there are no classes to offer, and the preview makes none.
    const GradebookPlace place = gradebookPlace();
    if (!place.onServer() && !QFileInfo::exists(place.file))
        return;
    auto opened = OpenGradebook(place);
    if (auto* problem = std::get_if<GradebookProblem>(&opened)) {
        dialog.offerClasses({}, {}, problem->message);
        return;
    }
    // One connection for the dialog's life: the choice is checked at every change of the set.
    const auto book = std::make_shared<Gradebook>(std::move(std::get<Gradebook>(opened)));
    auto read = ReadClasses(*book);
    if (auto* problem = std::get_if<GradebookProblem>(&read)) {
        dialog.offerClasses({}, {}, problem->message);
        return;
    }
    auto& classes = std::get<ClassesOfTheBook>(read);
    const auto ids = std::make_shared<std::vector<std::pair<RecordId, std::vector<RecordId>>>>(
        std::move(classes.ids));
    dialog.offerClasses(
        std::move(classes.classes),
        [this, book, ids](std::size_t index, const PaperSettings& paper, const QPageLayout& page,
                          const QString& title) {
            const auto key = printedSetKey(paper, page);
            if (!key)
                return;
            const auto& [classId, pupils] = (*ids)[index];
            auto recorded = book->recordPrintedSet(
                {0, *key, classId, title, QDateTime::currentDateTimeUtc(), pupils});
            if (auto* problem = std::get_if<GradebookProblem>(&recorded))
                ShowMessage(this,
                            tr("练习已经印好，但没有记进成绩册，批改时要为每一页选学生：") +
                                problem->message,
                            QMessageBox::Warning);
        },
        {},
        // The same set for a second class of as many pupils would carry the same codes: its pages
        // could not be told from the first class's, and are not printed.
        [this, book, ids, all = std::move(classes.all)](
            std::size_t index, const PaperSettings& paper, const QPageLayout& page) -> QString {
            const auto key = printedSetKey(paper, page);
            auto found = key ? book->printedSet(*key)
                             : GradebookOutcome<std::optional<PrintedSet>>(std::nullopt);
            const auto* set = std::get_if<std::optional<PrintedSet>>(&found);
            if (!set || !*set || !(*set)->classId || *(*set)->classId == (*ids)[index].first)
                return {};
            const auto earlier =
                std::find_if(all.begin(), all.end(), [&](const SchoolClass& other) {
                    return other.id == *(*set)->classId;
                });
            return tr("这一套题已经为%1印过了，两个班的纸批改时分不开。要为这个班印，请关上预览，"
                      "再点“生成题目”出一套新题。")
                .arg(earlier != all.end() ? earlier->name : tr("别的班"));
        });
}

} // namespace mivora
