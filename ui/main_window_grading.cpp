// 批改: the marks printed for grading, and the window that grades filled pages, loaded with its
// module when first asked for. It is reached through a shortcut and the panel's context menu;
// the window's strip stays as it is.
#include "marks/grading_marks.h"
#include "ui/grading_module.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/window_action.h"

namespace mivora {

void MainWindow::setupGrading()
{
    gradeAction_ =
        WindowAction(tr("批改…"), "gradeAction", QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(gradeAction_, &QAction::triggered, this, [this] {
        QString problem;
        if (GradingModule* module = LoadGradingModule(problem))
            module->openWindow(this);
        else
            ShowMessage(this, GradingUnavailableMessage(problem), QMessageBox::Warning);
    });
}

std::shared_ptr<const PageDecoration> MainWindow::gradingMarks(const PaperSettings& paper) const
{
    if (!setStart_)
        return nullptr;
    if (const auto* composed = std::get_if<ComposedPaper>(&current_))
        return GradingMarks::For(ComposedOrigin{composed->request, paperName_}, *setStart_, paper);
    return GradingMarks::For(std::get<ExerciseSheet>(current_).request, *setStart_, paper);
}

std::optional<QByteArray> MainWindow::printedSetKey(const PaperSettings& paper,
                                                    const QPageLayout& page) const
{
    const auto marks = std::dynamic_pointer_cast<const GradingMarks>(gradingMarks(paper));
    if (!marks)
        return std::nullopt;
    return marks->setKey(page);
}

} // namespace mivora
