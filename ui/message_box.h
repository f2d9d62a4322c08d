#pragma once

#include <QMessageBox>

class QWidget;

namespace mivora {

// A modal message with a single "确定" button, titled with the window's caption.
void ShowMessage(QWidget* window, const QString& text,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace mivora
