// What assistive technology is told about the window's controls. None of it changes what the
// window shows: the captions stay as they are, and the names say what the short captions mean.
#include "ui/clickable_picture.h"
#include "ui/enter_activates.h"
#include "ui/main_window.h"
#include "ui/window_accessible.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace mivora {
namespace {

void NameForScreenReaders(QWidget* widget, const QString& name, const QString& description = {})
{
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

} // namespace

void MainWindow::setupAccessibility()
{
    AnnounceMainWindowAsFrame();
    // Each label announces its field; the field's own name drops the label's colon.
    for (const FieldPlace& place : FieldPlaces) {
        const FieldFacts& facts = FactsOf(place.field);
        fieldLabels_[place.labelIndex]->setBuddy(this->*place.widget);
        NameForScreenReaders(this->*place.widget, QString::fromUtf8(facts.name),
                             QString::fromUtf8(facts.description));
    }
    for (const Mode& mode : modes_) {
        const QString name = QString::fromUtf8(FactsOf(mode.operation).name);
        NameForScreenReaders(mode.option, name);
        NameForScreenReaders(mode.generate, tr("生成%1题目").arg(name));
    }
    NameForScreenReaders(allowNegativeBox_, tr("允许负值"),
                         tr("只在减法时可选；勾上后答案可以是0或负数"));
    NameForScreenReaders(saveButton_, tr("保存txt"), tr("把题目和答案分别保存为两个文本文件"));
    NameForScreenReaders(supportButton_, tr("支持"), tr("显示作者的联系和赞赏二维码"));
    NameForScreenReaders(panel_, tr("题目和答案"));
    NameForScreenReaders(supportPicture_, tr("支持作者的二维码"),
                         tr("左边是加作者为好友的二维码，下面写着“扫一扫，加作者为好友”；"
                            "右边是支持作者的二维码，下面写着“扫一扫，支持作者”。"
                            "点一下图片或按 Esc 回到题目。"));
}

void MainWindow::setupKeyboard()
{
    for (const Mode& mode : modes_) {
        ActivateOnEnter(mode.option);
        ActivateOnEnter(mode.generate);
    }
    ActivateOnEnter(saveButton_);
    ActivateOnEnter(supportButton_);

    // The picture takes no focus, so Esc is the keyboard's way back to the panel.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(back, &QShortcut::activated, this, [this] {
        if (panel_->isHidden())
            panel_->show();
    });
}

} // namespace mivora
