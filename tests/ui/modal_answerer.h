#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>

// Answers every modal message box that opens while it lives, and keeps what each one showed.
class ModalAnswerer : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    ModalAnswerer()
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer_.start(5);
    }

    const QList<Box>& boxes() const { return boxes_; }

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QStringList buttons;
        for (const QAbstractButton* button : box->buttons())
            buttons << button->text();
        boxes_.append({box->windowTitle(), box->text(), box->icon(), buttons});
        box->buttons().constFirst()->click();
    }

    QTimer timer_;
    QList<Box> boxes_;
};
