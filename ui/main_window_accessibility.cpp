// What assistive technology is told about the window's controls. None of it changes what the
// window shows: the captions stay as they are, and the names say what the short captions mean.
#include "clickable_picture.h"
#include "enter_activates.h"
#include "main_window.h"
#include "window_accessible.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace mivora {
namespace {

void Name(QWidget* widget, const QString& name, const QString& description = {})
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
    const std::array<QLineEdit*, 3> fields{Text6, Text3, Text5};
    const std::array<QString, 3> fieldNames{QStringLiteral("题数"), QStringLiteral("结果范围"),
                                            QStringLiteral("运算范围")};
    const std::array<QString, 3> fieldDescriptions{
        QStringLiteral("0到999的整数"), QStringLiteral("加、减、乘的答案不超过这个数；除法不看它"),
        QStringLiteral("两个数都从0到这个数减1中抽取")};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Label1[i]->setBuddy(fields[i]);
        Name(fields[i], fieldNames[i], fieldDescriptions[i]);
    }

    const std::array<QString, 4> operationNames{QStringLiteral("加法"), QStringLiteral("减法"),
                                                QStringLiteral("乘法"), QStringLiteral("除法")};
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        Name(modes_[i].option, operationNames[i]);
        Name(modes_[i].generate, QStringLiteral("生成%1题目").arg(operationNames[i]));
    }
    Name(Check1, QStringLiteral("允许负值"),
         QStringLiteral("只在减法时可选；勾上后答案可以是0或负数"));
    Name(Command3, QStringLiteral("保存txt"), QStringLiteral("把题目和答案分别保存为两个文本文件"));
    Name(Command2, QStringLiteral("支持"), QStringLiteral("显示作者的联系和赞赏二维码"));
    Name(Text1, QStringLiteral("题目和答案"));
    Name(Image1, QStringLiteral("支持作者的二维码"),
         QStringLiteral("左边是加作者为好友的二维码，下面写着“扫一扫，加作者为好友”；"
                        "右边是支持作者的二维码，下面写着“扫一扫，支持作者”。"
                        "点一下图片或按 Esc 回到题目。"));
}

void MainWindow::setupKeyboard()
{
    for (const Mode& mode : modes_) {
        ActivateOnEnter(mode.option);
        ActivateOnEnter(mode.generate);
    }
    ActivateOnEnter(Command3);
    ActivateOnEnter(Command2);

    // The picture takes no focus, so Esc is the keyboard's way back to the panel.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(back, &QShortcut::activated, this, [this] {
        if (Text1->isHidden())
            Text1->show();
    });
}

} // namespace mivora
