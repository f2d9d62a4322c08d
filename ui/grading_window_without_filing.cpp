// A build without the gradebook files no graded pages.
#include "ui/grading_window.h"

namespace mivora {

class PageFiling
{
};

void GradingWindow::FilingDeleter::operator()(PageFiling* filing) const
{
    delete filing;
}

void GradingWindow::setupFiling(const QString&, QVBoxLayout*) {}
void GradingWindow::fileTaken(std::size_t) {}
void GradingWindow::fileUnder(std::size_t, std::optional<std::int64_t>) {}
void GradingWindow::showFiling(int) {}

QString GradingWindow::filedText(std::size_t) const
{
    return {};
}

} // namespace mivora
