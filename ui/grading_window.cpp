/*
 * Runs the grading dialog: files join a queue, a worker thread grades them batch by batch, and
 * each page comes back to the GUI thread as a queued call to take(), so the results and the
 * widgets are touched there alone. take() appends to results_, filedUnder_, decided_ and the page
 * list together; one row number therefore means the same page in all four. showPage() draws the
 * chosen page and lists its doubtful and wrong answers, and decide() writes the teacher's verdict
 * back into the result. The list text, the summary and both exports are worked out from results_
 * afresh, so they follow such a change.
 */
#include "ui/grading_window.h"

#include "grading/class_grading.h"
#include "grading/marked_page.h"
#include "saving/file_export.h"
#include "typeset/picture_pdf.h"
#include "ui/message_box.h"
#include "ui/screen_fit.h"
#ifdef MIVORA_PHONE_UPLOAD
#include "ui/phone_upload_panel.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace mivora {
namespace {

const QSize PreferredSize(1100, 760); // the class list beside a page large enough to read
constexpr qreal ShownScale = 0.5;     // of the read page's 216 dpi, before the view has a size
constexpr int NameHeight = 32;        // pixels of the name picture in the class list
constexpr int MostMissedShown = 5;    // problems and kinds in the summary

QPushButton* Button(const QString& text, const char* objectName, QWidget* parent)
{
    // A QPushButton inside a dialog is an auto-default button unless told otherwise, and Enter
    // pressed elsewhere in the window could then click it.
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

// Joins the first MostMissedShown entries in the order given, without sorting them: 7×8 with 4
// misses and 9×6 with 3 become "7×8（错 4 次）；9×6（错 3 次）". An empty list gives an empty text. Being
// outside the class it has no tr(), so it names the window's translation context itself.
QString MissedText(const std::vector<Missed>& missed)
{
    QStringList parts;
    for (std::size_t index = 0; index < missed.size() && index < MostMissedShown; ++index)
        parts << QCoreApplication::translate("mivora::GradingWindow", "%1（错 %2 次）")
                     .arg(missed[index].what)
                     .arg(missed[index].wrong);
    return parts.join(QCoreApplication::translate("mivora::GradingWindow", "；"));
}

// Where the teacher saves an export; empty where the dialog was cancelled.
QString SavePath(QWidget* parent, const QString& title, const QString& name, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, name, filter);
}

} // namespace

GradingWindow::GradingWindow(QWidget* parent, const QString& bookPath) : QDialog(parent)
{
    setWindowTitle(tr("批改"));
    setAcceptDrops(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* add = Button(tr("添加文件(&O)…"), "addFiles", this);
    exportCsv_ = Button(tr("导出CSV(&C)…"), "exportCsv", this);
    exportPdf_ = Button(tr("导出批改后的PDF(&E)…"), "exportMarkedPdf", this);
    auto* close = Button(tr("关闭"), "close", this);
    status_ = new QLabel(tr("把照片、扫描件或 PDF 拖到这里，或点“添加文件”。"), this);
    status_->setObjectName(QStringLiteral("gradingStatus"));
    status_->setWordWrap(true);

    pages_ = new QListWidget(this);
    pages_->setObjectName(QStringLiteral("gradedPages"));
    pages_->setAccessibleName(tr("批改过的页"));
    // Room for a name picture up to four times as wide as it is high, 128 by 32 pixels.
    pages_->setIconSize(QSize(NameHeight * 4, NameHeight));
    pages_->setWordWrap(true); // a long list of wrong problems shows whole
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("classSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    score_ = new QLabel(this);
    score_->setObjectName(QStringLiteral("pageScore"));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("markedPage"));
    picture_->setAccessibleName(tr("批改后的页面"));
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(picture_);
    // The label keeps the size of its picture and the area scrolls over it, which is why
    // showPage() calls adjustSize() after each new picture.
    scroll_->setWidgetResizable(false);
    unsure_ = new QListWidget(this);
    unsure_->setObjectName(QStringLiteral("unsureAnswers"));
    unsure_->setAccessibleName(tr("待定和判错的答案"));
    unsure_->setIconSize(QSize(160, 48));
    auto* right = Button(tr("判对(&R)"), "judgeRight", this);
    auto* wrong = Button(tr("判错(&W)"), "judgeWrong", this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add, exportCsv_, exportPdf_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* classColumn = new QVBoxLayout;
    auto* pagesLabel = new QLabel(tr("全班(&L)："), this);
    pagesLabel->setBuddy(pages_);
    classColumn->addWidget(pagesLabel);
    classColumn->addWidget(pages_, 1);
    classColumn->addWidget(summary_);
    auto* decisions = new QHBoxLayout;
    decisions->addWidget(right);
    decisions->addWidget(wrong);
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(score_);
    // Called between adding the score and adding the page, so that whatever it appends to the
    // column stands between the two.
    setupFiling(bookPath, pageColumn);
    pageColumn->addWidget(scroll_, 1);
    auto* unsureLabel = new QLabel(tr("待定和判错(&D)："), this);
    unsureLabel->setBuddy(unsure_);
    pageColumn->addWidget(unsureLabel);
    pageColumn->addWidget(unsure_);
    pageColumn->addLayout(decisions);
    auto* columns = new QHBoxLayout;
    columns->addLayout(classColumn, 2);
    columns->addLayout(pageColumn, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(columns, 1);
#ifdef MIVORA_PHONE_UPLOAD
    auto* phone = Button(tr("手机上传(&U)"), "phoneUpload", this);
    // Position 1 puts the button straight after the one for adding files.
    buttons->insertWidget(1, phone);
    phoneUpload_ = new PhoneUploadPanel(this);
    phoneUpload_->setObjectName(QStringLiteral("phoneUploadPanel"));
    layout->addWidget(phoneUpload_);
    connect(phone, &QPushButton::clicked, phoneUpload_, &PhoneUploadPanel::start);
    connect(phoneUpload_, &PhoneUploadPanel::photoArrived, this,
            [this](int number, const QString& path) {
                // Noted before grading starts, because take() looks the file up here to find which
                // photo to report on.
                fromPhone_[path] = number;
                grade({path});
            });
#endif
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &GradingWindow::addFiles);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportCsv_, &QPushButton::clicked, this, &GradingWindow::exportCsv);
    connect(exportPdf_, &QPushButton::clicked, this, &GradingWindow::exportMarkedPdf);
    connect(pages_, &QListWidget::currentRowChanged, this, &GradingWindow::showPage);
    connect(right, &QPushButton::clicked, this, [this] { decide(Verdict::Right); });
    connect(wrong, &QPushButton::clicked, this, [this] { decide(Verdict::Wrong); });
    // With no results yet, this leaves the summary empty and both export buttons disabled.
    updateSummary();
    resize(FittedToScreen(*this, PreferredSize));
}

GradingWindow::~GradingWindow()
{
    // The thread's code uses this window, so the window must outlive it: the flag makes the
    // callback post no further page, and wait() blocks until the thread has ended. Calls still
    // queued for the window are dropped by Qt when it is destroyed.
    if (worker_) {
        stopping_->store(true);
        worker_->wait();
    }
}

// Accepting, rejecting and closing the window all come through here. Only the phone panel is
// stopped; grading under way goes on until it ends or the window is destroyed.
void GradingWindow::done(int result)
{
#ifdef MIVORA_PHONE_UPLOAD
    phoneUpload_->stop();
#endif
    QDialog::done(result);
}

void GradingWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt would not deliver the drop. Links that are not local files pass
    // here too and are left out in dropEvent().
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void GradingWindow::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    grade(files);
}

void GradingWindow::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("选择要批改的照片、扫描件或 PDF"), QString(),
        tr("照片、扫描件或 PDF (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.pdf);;所有文件 (*)"));
    grade(files);
}

void GradingWindow::grade(const QStringList& files)
{
    // Files given while a batch is running stay in waiting_, since startNext() returns at once
    // then; the end of that batch picks them up.
    waiting_ << files;
    startNext();
}

// The files wait their turn; a thread has them graded on every core, and each page shows as
// soon as it and those before it are graded.
void GradingWindow::startNext()
{
    // One thread at a time. With no thread and no files left the work is over and the signal goes
    // out, which also happens when an empty list is given to an idle window, as after a cancelled
    // file dialog.
    if (worker_ || waiting_.isEmpty()) {
        if (!worker_)
            emit gradingFinished();
        return;
    }
    // Takes the whole queue and leaves it empty. If C is added while A and B are being graded, C
    // forms the next batch with a thread of its own.
    const QStringList files = std::exchange(waiting_, {});
    status_->setText(tr("正在批改……"));
    // The flag's shared pointer is copied into the thread, so both sides hold the same flag.
    worker_ = QThread::create([this, files, stopping = stopping_] {
        auto grader = Grader::Create();
        if (!grader) {
            // Widgets may be used only from the GUI thread, so the message is queued to it rather
            // than shown from here.
            QMetaObject::invokeMethod(
                this, [this] { ShowMessage(this, ModelMissingMessage, QMessageBox::Warning); },
                Qt::QueuedConnection);
            return;
        }
        grader->setKeepPictures(true);
        grader->gradeFiles(files, [this, &stopping](PageResult result) {
            if (stopping->load())
                return false;
            // The queued call runs once, so it can move the page out of the shared holder instead
            // of copying its pictures.
            auto shared = std::make_shared<PageResult>(std::move(result));
            QMetaObject::invokeMethod(
                this, [this, shared] { take(std::move(*shared)); }, Qt::QueuedConnection);
            return true;
        });
    });
    // The signal comes from the worker thread and is queued to the window behind the pages posted
    // before it, so the count already includes them. worker_ has to be null before startNext(),
    // which would otherwise take the batch as still running.
    connect(worker_, &QThread::finished, this, [this] {
        worker_->deleteLater();
        worker_ = nullptr;
        status_->setText(tr("批改了 %1 页。").arg(results_.size()));
        startNext();
    });
    worker_->start();
}

QString GradingWindow::rowText(std::size_t row) const
{
    const PageResult& result = results_[row];
    const QString where = tr("%1 第 %2 页").arg(QFileInfo(result.file).fileName()).arg(result.page);
    if (!result.graded)
        return where + QStringLiteral("\n") + result.problem;
    QString text =
        where + tr("　%1 秒\n").arg(result.seconds, 0, 'f', 2) + ScoreText(*result.graded);
    // Read from the current verdicts, so an answer the teacher has overruled leaves the list when
    // decide() rebuilds the text. Problems 3 and 7 wrong give "错 2 题：3、7"; doubtful answers are
    // not counted.
    QStringList wrong;
    for (const GradedAnswer& answer : result.graded->answers) {
        if (answer.verdict == Verdict::Wrong)
            wrong << answer.field.number;
    }
    if (!wrong.isEmpty())
        text += tr("\n错 %1 题：").arg(wrong.size()) + wrong.join(u'、');
    if (const QString filed = filedText(row); !filed.isEmpty())
        text += u'\n' + filed;
    return text;
}

void GradingWindow::take(PageResult result)
{
    results_.push_back(std::move(result));
    filedUnder_.emplace_back();
    decided_.emplace_back();
    // Comes after all three vectors have grown, so that the new row exists in each, and before
    // rowText(), whose text includes where the page is filed.
    fileTaken(results_.size() - 1);
    const PageResult& taken = results_.back();
#ifdef MIVORA_PHONE_UPLOAD
    // The phone that sent the photo sees what became of it.
    if (const auto sent = fromPhone_.find(taken.file); sent != fromPhone_.end())
        phoneUpload_->report(sent->second, taken.graded ? ScoreText(*taken.graded) : taken.problem);
#endif
    auto* item = new QListWidgetItem(rowText(results_.size() - 1), pages_);
    item->setToolTip(item->text());
    if (taken.graded) {
        const QImage name = NamePicture(*taken.graded);
        if (!name.isNull())
            item->setIcon(QPixmap::fromImage(name.scaledToHeight(NameHeight)));
    }
    // Only the first page selects itself, which shows it through currentRowChanged; later arrivals
    // leave the teacher on the page being read.
    if (pages_->currentRow() < 0)
        pages_->setCurrentRow(0);
    updateSummary();
}

void GradingWindow::showPage(int row)
{
    // Cleared before any early return, so a page that could not be graded, or no page at all,
    // never keeps the answers of the one shown before.
    unsure_->clear();
    showFiling(row);
    if (row < 0 || row >= static_cast<int>(results_.size())) {
        picture_->clear();
        score_->clear();
        return;
    }
    const PageResult& result = results_[static_cast<std::size_t>(row)];
    if (!result.graded) {
        picture_->clear();
        score_->setText(result.problem);
        return;
    }
    const GradedPage& page = *result.graded;
    score_->setText(ScoreText(page));
    // As wide as the view: the whole width of the page, scrolled down.
    const int width =
        scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is taken off beforehand, so its appearing does not force sideways
    // scrolling. A view 600 wide with a bar of 15 leaves 585, and a page 1170 pixels wide is then
    // drawn at 0.5.
    const qreal scale = width > 0 ? width / static_cast<qreal>(page.page.image.cols) : ShownScale;
    picture_->setPixmap(QPixmap::fromImage(MarkedPicture(page, scale)));
    picture_->adjustSize();
    // The "?" first, one key each; then what was marked wrong, for the teacher to overrule where
    // the reading was mistaken; neither once the teacher has decided.
    const std::set<std::size_t>& decided = decided_[static_cast<std::size_t>(row)];
    // Two passes over the same answers set the order: with verdicts wrong, right, unsure, the list
    // holds answer 2 and then answer 0.
    for (const Verdict listed : {Verdict::Unsure, Verdict::Wrong}) {
        for (std::size_t index = 0; index < page.answers.size(); ++index) {
            const GradedAnswer& answer = page.answers[index];
            if (answer.verdict != listed || decided.contains(index))
                continue;
            const QString problem = tr("%1：%2").arg(answer.field.number, answer.field.problem);
            const QString read = answer.written.text();
            const QString text =
                listed == Verdict::Unsure
                    ? tr("%1　应为 %2").arg(problem, answer.field.answer)
                    : tr("判错　%1　%2　应为 %3")
                          .arg(problem, read.isEmpty() ? tr("没写") : tr("读作 %1").arg(read),
                               answer.field.answer);
            auto* item = new QListWidgetItem(text, unsure_);
            item->setIcon(QPixmap::fromImage(AnswerPicture(page, answer)));
            // The list's order differs from the page's and decided answers are missing from it, so
            // each item carries its index in the page's answers for decide().
            item->setData(Qt::UserRole, static_cast<int>(index));
        }
    }
    if (unsure_->count() > 0)
        unsure_->setCurrentRow(0);
}

// The teacher's word on the answer chosen, a "?" or one marked wrong; the next one is chosen, to
// go on with one key each.
void GradingWindow::decide(Verdict verdict)
{
    const int row = pages_->currentRow();
    QListWidgetItem* item = unsure_->currentItem();
    if (row < 0 || !item || !results_[static_cast<std::size_t>(row)].graded)
        return;
    PageResult& result = results_[static_cast<std::size_t>(row)];
    const auto answer = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
    result.graded->answers[answer].verdict = verdict;
    // Recorded before showPage() rebuilds the list; otherwise an answer just judged wrong would be
    // listed again.
    decided_[static_cast<std::size_t>(row)].insert(answer);
    // The book keeps the teacher's word too.
    if (const auto pupil = filedUnder_[static_cast<std::size_t>(row)])
        fileUnder(static_cast<std::size_t>(row), pupil);
    // Read before showPage() clears the list. The decided item then drops out, so the same row
    // number is the following answer. Deciding the last of three, row 2, leaves two items and
    // picks row 1; deciding the only one gives -1, no selection.
    const int next = unsure_->currentRow();
    pages_->item(row)->setText(rowText(static_cast<std::size_t>(row)));
    pages_->item(row)->setToolTip(pages_->item(row)->text());
    showPage(row);
    unsure_->setCurrentRow(std::min(next, unsure_->count() - 1));
    updateSummary();
}

void GradingWindow::updateSummary()
{
    const ClassSummary summary = Summarise(results_);
    QString text;
    // A problem missed on one page only says nothing of the class.
    std::vector<Missed> problems;
    // Filtered before MissedText() cuts the list, so its five places go to problems missed at
    // least twice. Kinds are not filtered: a single miss counts there.
    std::copy_if(summary.problems.begin(), summary.problems.end(), std::back_inserter(problems),
                 [](const Missed& missed) { return missed.wrong > 1; });
    if (!problems.empty())
        text += tr("错得最多的题：") + MissedText(problems) + u'\n';
    if (!summary.kinds.empty())
        text += tr("错得最多的题型：") + MissedText(summary.kinds);
    summary_->setText(text);
    summary_->setAccessibleName(text);
    const bool graded = std::any_of(results_.begin(), results_.end(),
                                    [](const PageResult& result) { return result.graded; });
    // The CSV needs only a result, even a page that failed; the PDF needs at least one graded page
    // to draw.
    exportCsv_->setEnabled(!results_.empty());
    exportPdf_->setEnabled(graded);
}

void GradingWindow::exportCsv()
{
    const QString path = SavePath(this, tr("导出CSV"), tr("批改结果.csv"), tr("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    // The table is made after the dialog closes, so pages that arrived while it was open are in
    // it.
    if (const auto failure = ExportFile(path, ClassCsv(results_)))
        ShowMessage(this, *failure, QMessageBox::Warning);
}

// The marked pages, one a page of A4, to print and hand back.
void GradingWindow::exportMarkedPdf()
{
    const QString path =
        SavePath(this, tr("导出批改后的PDF"), tr("批改后的练习.pdf"), tr("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // Gathered only once the dialog has closed: while it is open, queued calls to take() can run,
    // and growing results_ may move the pages these pointers refer to.
    std::vector<const GradedPage*> graded;
    for (const PageResult& result : results_) {
        if (result.graded)
            graded.push_back(&*result.graded);
    }
    // Draws each page on request by its index among the graded ones, at scale 1, the full size of
    // the read page rather than the width of the view.
    const auto bytes = PicturesPdf(
        static_cast<int>(graded.size()),
        [&graded](int index) { return MarkedPicture(*graded[static_cast<std::size_t>(index)], 1); },
        tr("批改后的练习"));
    if (!bytes) {
        ShowMessage(this, tr("导出失败：无法生成 %1 的内容").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Warning);
        return;
    }
    if (const auto failure = ExportFile(path, *bytes))
        ShowMessage(this, *failure, QMessageBox::Warning);
}

} // namespace mivora
