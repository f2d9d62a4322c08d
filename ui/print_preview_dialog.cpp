#include "print_preview_dialog.h"

#include "message_box.h"
#include "sheet_printing.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mivora {
namespace {

template <std::size_t Count>
QComboBox* Choice(const std::array<const char*, Count>& names, int current, const char* objectName,
                  const QString& accessibleName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const char* name : names)
        box->addItem(QString::fromUtf8(name));
    box->setCurrentIndex(current);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAccessibleName(accessibleName);
    return box;
}

QPushButton* Button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(
    std::function<std::vector<SheetDocument>(int copies)> sheetsFor,
    std::function<void(const PaperSettings&)> exportPdf, const PaperSettings& settings,
    QWidget* parent)
    : QDialog(parent), sheetsFor_(std::move(sheetsFor)), exportPdf_(std::move(exportPdf))
{
    setWindowTitle(QStringLiteral("打印预览"));
    printer_.setPageLayout(SheetPageLayout());
    sheets_ = sheetsFor_(settings.copies);
    printer_.setDocName(sheets_.front().fileTitle);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setAccessibleName(QStringLiteral("打印出来的页面"));
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::paint);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addWidget(makeFormatPanel(settings));
    resize(1000, 720);
}

QWidget* PrintPreviewDialog::makeFormatPanel(const PaperSettings& settings)
{
    auto* panel = new QGroupBox(QStringLiteral("版式"), this);
    form_ = Choice(PaperFormNames, static_cast<int>(settings.form), "paperForm",
                   QStringLiteral("题型"), panel);
    copies_ = new QSpinBox(panel);
    copies_->setRange(1, MostCopies);
    copies_->setValue(settings.copies);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setAccessibleName(QStringLiteral("份数"));
    copies_->setAccessibleDescription(
        QStringLiteral("第 1 份是窗口里的题目，其余各份是接着再点生成题目会得到的题目"));
    answers_ = Choice(AnswerPlacementNames, static_cast<int>(settings.answers), "answerPlacement",
                      QStringLiteral("答案"), panel);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("题型(&X)："), form_);
    form->addRow(QStringLiteral("份数(&N)："), copies_);
    form->addRow(QStringLiteral("答案(&A)："), answers_);

    auto* pageSetup = Button(QStringLiteral("页面设置(&S)…"), "pageSetup", panel);
    auto* print = Button(QStringLiteral("打印(&P)…"), "print", panel);
    auto* exportPdf = Button(QStringLiteral("导出PDF(&E)…"), "exportPdf", panel);
    auto* close = Button(QStringLiteral("关闭"), "close", panel);
    auto* column = new QVBoxLayout(panel);
    column->addLayout(form);
    column->addSpacing(12);
    for (QPushButton* button : {pageSetup, print, exportPdf})
        column->addWidget(button);
    column->addStretch(1);
    column->addWidget(close);

    const auto update = [this] { preview_->updatePreview(); };
    connect(form_, &QComboBox::currentIndexChanged, this, update);
    connect(copies_, &QSpinBox::valueChanged, this, update);
    connect(answers_, &QComboBox::currentIndexChanged, this, update);
    connect(pageSetup, &QPushButton::clicked, this, [this] {
        QPageSetupDialog dialog(&printer_, this);
        if (dialog.exec() == QDialog::Accepted)
            preview_->updatePreview();
    });
    connect(print, &QPushButton::clicked, this, &PrintPreviewDialog::print);
    connect(exportPdf, &QPushButton::clicked, this, [this] { exportPdf_(this->settings()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

PaperSettings PrintPreviewDialog::settings() const
{
    return {static_cast<PaperForm>(form_->currentIndex()), copies_->value(),
            static_cast<AnswerPlacement>(answers_->currentIndex())};
}

void PrintPreviewDialog::paint(QPrinter* target)
{
    const PaperSettings chosen = settings();
    // A set of fewer sheets is the start of a larger one: sheets are made only when more are asked.
    const auto copies = static_cast<std::size_t>(chosen.copies);
    if (sheets_.size() < copies)
        sheets_ = sheetsFor_(chosen.copies);
    painted_ = PrintSheets({sheets_.begin(), sheets_.begin() + static_cast<std::ptrdiff_t>(copies)},
                           chosen, *target);
}

void PrintPreviewDialog::print()
{
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    paint(&printer_);
    if (!painted_)
        ShowMessage(this, QStringLiteral("打印失败：打印机无法接收这份练习"), QMessageBox::Warning);
    else
        accept();
}

} // namespace mivora
