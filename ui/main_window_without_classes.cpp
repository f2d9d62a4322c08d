// A build without the gradebook offers no 班级.
#include "ui/main_window.h"

namespace mivora {

void MainWindow::setupClasses() {}

void MainWindow::offerClassesTo(PrintPreviewDialog&) {}

} // namespace mivora
