/*
 * Shows a modal box over the given window and returns once it is closed, its Ok button relabelled
 * "确定".
 */
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QPushButton>

namespace mivora {

void ShowMessage(QWidget* window, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, window->windowTitle(), text, QMessageBox::Ok, window);
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("mivora::MessageBox", "确定"));
    box.exec();
}

} // namespace mivora
