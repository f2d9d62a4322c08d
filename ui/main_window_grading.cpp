// 批改: the marks printed for grading, and the window that grades filled pages. It is reached
// through a shortcut and the panel's context menu; the window's strip stays as it is.
#include "grading/grading_marks.h"
#include "ui/grading_window.h"
#include "ui/main_window.h"
#include "ui/window_action.h"

namespace mivora {

void MainWindow::setupGrading()
{
    gradeAction_ = WindowAction(QStringLiteral("批改…"), "gradeAction",
                                QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(gradeAction_, &QAction::triggered, this, [this] {
        GradingWindow window(this);
        window.exec();
    });
}

std::shared_ptr<const PageDecoration> MainWindow::gradingMarks(const PaperSettings& paper) const
{
    if (!setStart_)
        return nullptr;
    if (paper_)
        return GradingMarks::For(ComposedOrigin{paper_->request, paperName_}, *setStart_, paper);
    return GradingMarks::For(sheet_.request, *setStart_, paper);
}

} // namespace mivora
