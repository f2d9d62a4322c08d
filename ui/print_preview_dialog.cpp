#include "ui/print_preview_dialog.h"

#include "typeset/page_sequence.h"
#include "typeset/paper_document.h"
#include "typeset/sheet_printing.h"
#include "ui/choice_box.h"
#include "ui/message_box.h"
#include "ui/pdf_output.h"
#include "ui/screen_fit.h"
#include "ui/sheet_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mivora {
namespace {

constexpr int PreferredWidth = 1000;
constexpr int PreferredHeight = 720;

QPushButton* Button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

// What choosing a class does, for screen readers.
QString ClassChoiceHelp()
{
    return QCoreApplication::translate(
        "mivora::PrintPreviewDialog",
        "选一个班，就为班里每个学生印一份，名字印在姓名一栏，批改时按学生记进成绩册");
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(
    std::function<std::vector<SheetDocument>(int copies)> sheetsFor, Export exportPdf,
    Marks marksFor, const PaperSettings& settings, bool marks, const QPageLayout& page,
    const QSize& size, QWidget* parent)
    : QDialog(parent), sheetsFor_(std::move(sheetsFor)), exportPdf_(std::move(exportPdf)),
      marksFor_(std::move(marksFor))
{
    setWindowTitle(tr("打印预览"));
    printer_.setPageLayout(page);
    sheets_ = sheetsFor_(settings.copies);
    printer_.setDocName(sheets_.front().fileTitle);
    preview_ = new SheetPreview(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addWidget(makeFormatPanel(settings));
    marks_->setChecked(marks);
    // A page to look at wants a large window, which the user may also maximise; on a small or
    // highly scaled screen it keeps within what the screen offers.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    showPages();
    resize(FittedToScreen(*this, size.isValid() ? size : QSize(PreferredWidth, PreferredHeight)));
}

QWidget* PrintPreviewDialog::makeFormatPanel(const PaperSettings& settings)
{
    auto* panel = new QGroupBox(tr("版式"), this);
    const ChoiceName formChoice{tr("题型"), u'X', "paperForm"};
    const ChoiceName answersChoice{tr("答案"), u'A', "answerPlacement"};
    form_ = ChoiceBox(PaperFormNames, formChoice, static_cast<int>(settings.form), panel);
    copies_ = new QSpinBox(panel);
    copies_->setRange(1, MostCopies);
    copies_->setValue(settings.copies);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setAccessibleName(tr("份数"));
    copies_->setAccessibleDescription(
        tr("第 1 份是窗口里的题目，其余各份是接着再点生成题目会得到的题目"));
    answers_ =
        ChoiceBox(AnswerPlacementNames, answersChoice, static_cast<int>(settings.answers), panel);
    class_ = new QComboBox(panel);
    class_->setObjectName(QStringLiteral("classForSet"));
    class_->addItem(tr("不按班级"));
    class_->setAccessibleName(tr("为哪个班印"));
    class_->setAccessibleDescription(ClassChoiceHelp());
    classLabel_ = new QLabel(tr("班级(&B)："), panel);
    classLabel_->setBuddy(class_);
    classLabel_->hide();
    class_->hide();
    marks_ = new QCheckBox(tr("印上批改标记(&M)"), panel);
    marks_->setObjectName(QStringLiteral("gradingMarks"));
    formNote_ = new QLabel(panel);
    formNote_->setObjectName(QStringLiteral("formNote"));
    formNote_->setWordWrap(true);
    formNote_->setMaximumWidth(220); // the panel stays narrow; the note wraps
    formNote_->hide();
    auto* form = new QFormLayout;
    form->addRow(formChoice.label(), form_);
    form->addRow(formNote_);
    form->addRow(classLabel_, class_);
    classNote_ = new QLabel(panel);
    classNote_->setObjectName(QStringLiteral("classNote"));
    classNote_->setWordWrap(true);
    classNote_->setMaximumWidth(220); // the panel stays narrow; the note wraps
    classNote_->hide();
    form->addRow(classNote_);
    form->addRow(tr("份数(&N)："), copies_);
    form->addRow(answersChoice.label(), answers_);
    form->addRow(marks_);

    auto* pageSetup = Button(tr("页面设置(&S)…"), "pageSetup", panel);
    auto* print = Button(tr("打印(&P)…"), "print", panel);
    auto* exportPdf = Button(tr("导出PDF(&E)…"), "exportPdf", panel);
    printButton_ = print;
    exportButton_ = exportPdf;
    auto* close = Button(tr("关闭"), "close", panel);
    auto* column = new QVBoxLayout(panel);
    column->addLayout(form);
    column->addSpacing(12);
    for (QPushButton* button : {pageSetup, print, exportPdf})
        column->addWidget(button);
    column->addStretch(1);
    column->addWidget(close);

    const auto update = [this] { showPages(); };
    connect(form_, &QComboBox::currentIndexChanged, this, update);
    connect(copies_, &QSpinBox::valueChanged, this, update);
    connect(answers_, &QComboBox::currentIndexChanged, this, update);
    connect(marks_, &QCheckBox::toggled, this, update);
    connect(class_, &QComboBox::currentIndexChanged, this, &PrintPreviewDialog::chooseClass);
    connect(pageSetup, &QPushButton::clicked, this, [this] {
        exclusively([this] {
            QPageSetupDialog dialog(&printer_, this);
            if (dialog.exec() == QDialog::Accepted)
                showPages();
        });
    });
    connect(print, &QPushButton::clicked, this, [this] { exclusively([this] { this->print(); }); });
    connect(exportPdf, &QPushButton::clicked, this, [this] {
        exclusively([this] {
            if (exportPdf_(shownSheets(), this->settings(), pageLayout(), shownMarks().get()))
                printed();
        });
    });
    connect(close, &QPushButton::clicked, this, [this] { exclusively([this] { reject(); }); });
    return panel;
}

template <typename Action>
void PrintPreviewDialog::exclusively(Action action)
{
    if (dialogOpen_)
        return;
    dialogOpen_ = true;
    action();
    dialogOpen_ = false;
}

QPageLayout PrintPreviewDialog::pageLayout() const
{
    return printer_.pageLayout();
}

bool PrintPreviewDialog::printsMarks() const
{
    return marks_->isChecked();
}

PaperSettings PrintPreviewDialog::settings() const
{
    return {static_cast<PaperForm>(form_->currentIndex()), copies_->value(),
            static_cast<AnswerPlacement>(answers_->currentIndex())};
}

PaperSettings PrintPreviewDialog::keptSettings() const
{
    PaperSettings kept = settings();
    if (class_->currentIndex() > 0)
        kept.copies = ownCopies_;
    return kept;
}

void PrintPreviewDialog::offerClasses(std::vector<ClassToPrintFor> classes, PrintedForClass printed,
                                      const QString& problem, ClassRefusal refusal)
{
    classes_ = std::move(classes);
    printedForClass_ = std::move(printed);
    classRefusal_ = std::move(refusal);
    for (const ClassToPrintFor& offered : classes_)
        class_->addItem(tr("%1（%2 人）").arg(offered.name).arg(offered.pupils.size()));
    const bool shown = !classes_.empty() || !problem.isEmpty();
    classLabel_->setVisible(shown);
    class_->setVisible(shown);
    class_->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        class_->setToolTip(problem);
        class_->setAccessibleDescription(problem);
    }
}

// A class decides the 份数, a copy a pupil; without one they are the teacher's again.
void PrintPreviewDialog::chooseClass()
{
    const int chosen = class_->currentIndex();
    const QSignalBlocker quiet(copies_);
    if (chosen > 0) {
        if (copies_->isEnabled())
            ownCopies_ = copies_->value();
        const auto pupils = classes_[static_cast<std::size_t>(chosen - 1)].pupils.size();
        copies_->setValue(std::clamp(static_cast<int>(pupils), 1, MostCopies));
        copies_->setEnabled(false);
    } else if (!copies_->isEnabled()) {
        copies_->setValue(ownCopies_);
        copies_->setEnabled(true);
    }
    showPages();
}

void PrintPreviewDialog::printed()
{
    // Pages without marks are not graded, and so not filed under their pupils.
    const int chosen = class_->currentIndex();
    if (chosen > 0 && printedForClass_ && shownMarks())
        printedForClass_(static_cast<std::size_t>(chosen - 1), settings(), pageLayout(),
                         sheets_.front().title);
}

// The sheets of the set the panel asks for. A set of fewer sheets is the start of a larger one:
// sheets are made only when more are asked.
std::vector<SheetDocument> PrintPreviewDialog::shownSheets()
{
    const auto copies = static_cast<std::size_t>(copies_->value());
    if (sheets_.size() < copies)
        sheets_ = sheetsFor_(copies_->value());
    std::vector<SheetDocument> shown(sheets_.begin(),
                                     sheets_.begin() + static_cast<std::ptrdiff_t>(copies));
    if (const int chosen = class_->currentIndex(); chosen > 0) {
        const auto& pupils = classes_[static_cast<std::size_t>(chosen - 1)].pupils;
        for (std::size_t copy = 0; copy < shown.size() && copy < pupils.size(); ++copy)
            shown[copy].printedFor = pupils[copy];
    }
    return shown;
}

// Says, beside the choice and to screen readers, why the set is not written as chosen.
void PrintPreviewDialog::showFormNote(const std::vector<SheetDocument>& sheets)
{
    const PaperForm chosen = settings().form;
    QString note;
    const bool composed = !sheets.empty() && !sheets.front().sections.empty();
    if (FormFor(sheets, chosen) != chosen)
        note = VerticalRefusalOf(sheets) + tr("这份练习按横式印出。");
    else if (chosen == PaperForm::Vertical)
        note = SectionsInRowsNote(sheets);
    else if (chosen == PaperForm::FillIn && composed)
        // A group's 答题 decides which of its problems are 填空, whatever the form.
        note = tr("组卷的每组按它自己的“答题”出题，这里选“填空”不会改变它；"
                  "要出填空题，请在组卷里把那一组的“答题”改成填空。");
    formNote_->setText(note);
    formNote_->setAccessibleName(note);
    form_->setAccessibleDescription(note);
    formNote_->setVisible(!note.isEmpty());
}

// The pages as the panel and the paper now ask, the page in view kept in view. The pages of the
// sheets shown before are not counted again.
void PrintPreviewDialog::showPages()
{
    const std::shared_ptr<const PageDecoration> marks = shownMarks();
    const SheetFrame frame = FrameOf(printer_.pageLayout(), marks.get());
    auto pages =
        std::make_unique<PageSequence>(shownSheets(), settings(), frame.area, frame.footerDrop);
    if (const PageSequence* shown = preview_->pages())
        pages->takeCountsFrom(*shown);
    showFormNote(pages->sheets());
    showClassRefusal();
    preview_->showPages(std::move(pages), printer_.pageLayout(), marks);
}

void PrintPreviewDialog::showClassRefusal()
{
    const int chosen = class_->currentIndex();
    const QString refusal =
        chosen > 0 && classRefusal_
            ? classRefusal_(static_cast<std::size_t>(chosen - 1), settings(), pageLayout())
            : QString();
    classNote_->setText(refusal);
    classNote_->setVisible(!refusal.isEmpty());
    class_->setAccessibleDescription(refusal.isEmpty() ? ClassChoiceHelp() : refusal);
    printButton_->setEnabled(refusal.isEmpty());
    exportButton_->setEnabled(refusal.isEmpty());
}

// Marks are printed where asked for and where the set is graded; the choice says where it is not.
std::shared_ptr<const PageDecoration> PrintPreviewDialog::shownMarks()
{
    std::shared_ptr<const PageDecoration> marks = marksFor_(settings());
    QString note = tr("每页印上四角的方块和一个二维码，"
                      "填好的练习扫描或拍照后可以在“批改”里自动批改");
    if (!marks) {
        // One copy of any sheet is drawn again quickly enough; many copies of a sheet whose
        // acceptable problems are very rare may not be.
        PaperSettings one = settings();
        one.copies = 1;
        note = marksFor_(one) ? tr("符合条件的题太少，这么多份在批改时要很久才能重新排出，"
                                   "不印批改标记；减少份数就可以印上")
                              : tr("小数除法的练习不能自动批改，不印批改标记");
    }
    marks_->setEnabled(marks != nullptr);
    marks_->setToolTip(note);
    marks_->setAccessibleDescription(note);
    return marks_->isChecked() ? marks : nullptr;
}

void PrintPreviewDialog::print()
{
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printer_.outputFormat() == QPrinter::PdfFormat) {
        printToFile();
        return;
    }
    if (!PrintSheets(shownSheets(), settings(), printer_, shownMarks().get())) {
        ShowMessage(this, tr("打印失败：打印机无法接收这份练习"), QMessageBox::Warning);
        return;
    }
    printed();
    accept();
}

// "Print to file" makes the same PDF as 导出PDF, whose text reads back as drawn, and saves it
// the same careful way.
void PrintPreviewDialog::printToFile()
{
    if (WriteSheetsPdf(this, printer_.outputFileName(), shownSheets(), settings(), pageLayout(),
                       shownMarks().get())) {
        printed();
        accept();
    }
}

} // namespace mivora
