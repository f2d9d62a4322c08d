#pragma once

#include "ui/sheet_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QTimer>

// Answers every modal dialog that opens while it lives, and keeps what each one showed: a
// message box is confirmed, a file dialog given `chosenFile` (or cancelled when there is none),
// a print preview (any dialog that shows one) looked at and closed.
class ModalAnswerer : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        const char* kind = ""; // the dialog's class
        int previewPages = 0;  // the pages a print preview showed
        QString suggestedFile; // what a file dialog offered
    };

    explicit ModalAnswerer(QString chosenFile = {}) : chosenFile_(std::move(chosenFile))
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer_.start(5);
    }

    const QList<Box>& boxes() const { return boxes_; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        Box box;
        box.title = modal->windowTitle();
        box.icon = QMessageBox::NoIcon;
        box.kind = modal->metaObject()->className();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            box.text = message->text();
            box.icon = message->icon();
            for (const QAbstractButton* button : message->buttons())
                box.buttons << button->text();
            boxes_.append(box);
            QAbstractButton* yes = message->button(QMessageBox::Yes);
            (yes ? yes : message->buttons().constFirst())->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            box.suggestedFile = files->selectedFiles().value(0);
            boxes_.append(box);
            if (chosenFile_.isEmpty()) {
                files->reject();
            } else {
                files->selectFile(chosenFile_);
                // Queued: accepting may ask about overwriting, which this timer then answers.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        } else if (auto* pages = modal->findChild<mivora::SheetPreview*>()) {
            box.previewPages = pages->pageCount();
            boxes_.append(box);
            qobject_cast<QDialog*>(modal)->reject();
        }
    }

    QString chosenFile_;
    QTimer timer_;
    QList<Box> boxes_;
};
