// The problem options: which problems the next runs draw, kept between runs. They reach the user
// through a shortcut (Ctrl+O) and the panel's context menu only.
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/problem_options_dialog.h"
#include "ui/settings_store.h"
#include "ui/window_action.h"

#include <QAction>

namespace mivora {

void MainWindow::setupOptions()
{
    optionsAction_ =
        WindowAction(tr("出题选项…"), "optionsAction", QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(optionsAction_, &QAction::triggered, this, &MainWindow::editOptions);
}

void MainWindow::editOptions()
{
    ProblemOptionsDialog dialog(options_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    options_ = dialog.options();
    if (const auto failure = settings_ ? settings_->saveProblemOptions(options_) : std::nullopt)
        ShowMessage(this, *failure, QMessageBox::Warning);
}

} // namespace mivora
