// A build without grading prints no grading marks and offers no 批改.
#include "ui/main_window.h"

namespace mivora {

void MainWindow::setupGrading() {}

std::shared_ptr<const PageDecoration> MainWindow::gradingMarks(const PaperSettings&) const
{
    return nullptr;
}

std::optional<QByteArray> MainWindow::printedSetKey(const PaperSettings&, const QPageLayout&) const
{
    return std::nullopt;
}

} // namespace mivora
