/*
 * Runs the window where classes are kept: their rosters, results, exports, printing and backups.
 * openBook() opens the gradebook at place_ and leads to showClasses(), which fills the class list,
 * and then to showPupils(), which fills the roster and whichever report tab is in front. Actions
 * that change the book call back into that chain to reload what is shown. classes_ and pupils_
 * mirror the rows of their lists, so a row number serves as an index into them, and book_ is empty
 * while no gradebook is open.
 */
#include "ui/class_window.h"

#include "gradebook/class_table.h"
#include "gradebook/roster_reading.h"
#ifdef MIVORA_SPREADSHEETS
#include "gradebook/spreadsheet_file.h"
#endif
#include "saving/file_export.h"
#ifdef MIVORA_PRACTICE
#include "typeset/sheet_printing.h"
#include "ui/practice_export.h"
#endif
#include "ui/bar_table.h"
#include "ui/class_report_view.h"
#include "ui/message_box.h"
#include "ui/pupil_record_view.h"
#include "ui/screen_fit.h"
#include "ui/settings_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace mivora {
namespace {

constexpr int PreferredWidth = 960;
constexpr int PreferredHeight = 680;

// 同类练习's problems a pupil: a sheet's worth by default, at most a few pages.
constexpr int DefaultPracticeLength = 20;
constexpr int MostPracticeLength = 100;

// What a class's table exports to, and what a roster is imported from.
#ifdef MIVORA_SPREADSHEETS
const QStringList TableSuffixes{QStringLiteral("xlsx"), QStringLiteral("csv")};
const QString TableFilter = QStringLiteral("Excel 表格 (*.xlsx);;CSV 文件 (*.csv)");
const QString RosterFilter = QStringLiteral("名单 (*.xlsx *.csv *.txt)");
#else
const QStringList TableSuffixes{QStringLiteral("csv")};
const QString TableFilter = QStringLiteral("CSV 文件 (*.csv)");
const QString RosterFilter = QStringLiteral("名单 (*.csv *.txt)");
#endif

} // namespace

// The tabs and the status label are made before the class list and before openBook(), because
// filling the list ends in showPupils(), which uses all of them.
ClassWindow::ClassWindow(GradebookPlace place, SettingsStore* settings, QWidget* parent)
    : QDialog(parent), place_(std::move(place)), settings_(settings)
{
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(tr("班级"));
    tabs_ = new QTabWidget;
    tabs_->addTab(makeRosterTab(), tr("名单(&L)"));
    report_ = new ClassReportView;
    tabs_->addTab(report_, tr("全班(&C)"));
    record_ = new PupilRecordView;
    tabs_->addTab(record_, tr("学生(&P)"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("classStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role in a button box, so it arrives as rejected and not as accepted.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    backUp_ = close->addButton(tr("备份成绩册(&U)…"), QDialogButtonBox::ActionRole);
    backUp_->setObjectName(QStringLiteral("backUpButton"));
    backUp_->setToolTip(tr("把整个成绩册存成一个文件，换电脑或出问题时可以恢复"));
    connect(backUp_, &QPushButton::clicked, this, &ClassWindow::backUp);
    auto* exportTable = close->addButton(tr("导出全班成绩(&X)…"), QDialogButtonBox::ActionRole);
    exportTable->setObjectName(QStringLiteral("exportTableButton"));
    connect(exportTable, &QPushButton::clicked, this, [this] {
        // The suggested name takes the first suffix: xlsx where spreadsheets are built in, csv
        // otherwise. A cancelled dialog gives an empty name, and nothing is exported.
        const QString file = QFileDialog::getSaveFileName(
            this, tr("导出全班成绩"),
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(tr("全班成绩.%1").arg(TableSuffixes.front())),
            TableFilter);
        if (!file.isEmpty())
            exportClassTable(file);
    });
#ifdef MIVORA_PRACTICE
    auto* practice = close->addButton(tr("同类练习(&T)…"), QDialogButtonBox::ActionRole);
    practice->setObjectName(QStringLiteral("practiceButton"));
    practice->setToolTip(tr("为班里每个学生出一份：自己的错题重做，再加上同类的新题；"
                            "名字印在姓名一栏，批改时记到各人名下"));
    connect(practice, &QPushButton::clicked, this, [this] {
        bool chosen = false;
        // The number is held between 1 and 100. `chosen` tells a cancelled dialog from an accepted
        // one, since a number comes back either way.
        const int length =
            QInputDialog::getInt(this, tr("同类练习"), tr("每人几道题："), DefaultPracticeLength, 1,
                                 MostPracticeLength, 1, &chosen);
        if (!chosen)
            return;
        const QString file = QFileDialog::getSaveFileName(
            this, tr("导出同类练习"),
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath(tr("同类练习-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate))),
            tr("PDF 文件 (*.pdf)"));
        if (!file.isEmpty())
            exportPractice(file, length, FreshPracticePosition());
    });
#endif
    auto* print = close->addButton(tr("打印(&D)…"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printViewButton"));
    print->setToolTip(tr("打印现在看到的全班或学生的表"));
    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        // Cancelling the dialog is not a failure: the warning appears only when printing was
        // accepted and printView() then reports an error.
        if (dialog.exec() == QDialog::Accepted && !printView(printer))
            ShowMessage(this, tr("打印失败：打印机无法接收"), QMessageBox::Warning);
    });
    restore_ = close->addButton(tr("从备份恢复(&R)…"), QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("restoreButton"));
    connect(restore_, &QPushButton::clicked, this, &ClassWindow::restore);
#ifdef MIVORA_GRADEBOOK_SERVER
    // Offered only with a settings store, because choosePlace() uses settings_ without testing it.
    if (settings_) {
        auto* place = close->addButton(tr("成绩册放在(&W)…"), QDialogButtonBox::ActionRole);
        place->setObjectName(QStringLiteral("placeButton"));
        place->setToolTip(
            tr("放在这台电脑上，或者放在学校的 PostgreSQL 服务器上，让年级组的几台电脑共用"));
        connect(place, &QPushButton::clicked, this, &ClassWindow::choosePlace);
    }
#endif

    auto* splitter = new QSplitter;
    splitter->addWidget(makeClassColumn());
    splitter->addWidget(tabs_);
    // Extra width goes to the tabs when the window grows, and the class column keeps its own. The
    // first sizes, 180 and 720, share the space one to four.
    splitter->setStretchFactor(1, 1);
    constexpr int ClassColumnWidth = 180; // a class's name and a little more
    splitter->setSizes({ClassColumnWidth, ClassColumnWidth * 4});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);
    layout->addWidget(close);
    resize(FittedToScreen(*this, QSize(PreferredWidth, PreferredHeight)));

    // Only the tab in front is filled by showPupils(), so a change of tab has to call it to bring
    // the new one up to date.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { showPupils(); });
    openBook();
}

ClassWindow::~ClassWindow() = default;

QWidget* ClassWindow::makeClassColumn()
{
    classList_ = new QListWidget;
    classList_->setObjectName(QStringLiteral("classList"));
    classList_->setAccessibleName(tr("班级"));
    auto* add = new QPushButton(tr("新建班级(&N)…"));
    add->setObjectName(QStringLiteral("addClassButton"));
    connect(add, &QPushButton::clicked, this, &ClassWindow::addClass);
    // Choosing a class reloads everything that depends on it. showClasses() blocks this signal
    // while it rebuilds the list.
    connect(classList_, &QListWidget::currentRowChanged, this, [this] { showPupils(); });

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("班级(&K)"));
    label->setBuddy(classList_);
    layout->addWidget(label);
    layout->addWidget(classList_, 1);
    layout->addWidget(add);
    return column;
}

QWidget* ClassWindow::makeRosterTab()
{
    roster_ = new QTableWidget(0, 3);
    roster_->setObjectName(QStringLiteral("rosterTable"));
    roster_->setAccessibleName(tr("名单"));
    // The third column has no heading; showPupils() writes there whether a pupil has left.
    roster_->setHorizontalHeaderLabels({tr("学号"), tr("姓名"), tr("")});
    roster_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roster_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since toggleLeft() acts on the current row alone.
    roster_->setSelectionMode(QAbstractItemView::SingleSelection);
    roster_->verticalHeader()->hide();
    roster_->horizontalHeader()->setStretchLastSection(true);
    showLeft_ = new QCheckBox(tr("也列出离开的学生"));
    showLeft_->setObjectName(QStringLiteral("showLeftBox"));
    connect(showLeft_, &QCheckBox::toggled, this, [this] { showPupils(); });

    auto* paste = new QPushButton(tr("粘贴名单(&V)"));
    paste->setObjectName(QStringLiteral("pasteRosterButton"));
    paste->setToolTip(tr("在 Excel 或 WPS 里选中学号和姓名两列（或只有姓名一列），复制，再点这里"));
    connect(paste, &QPushButton::clicked, this,
            [this] { addRosterText(QApplication::clipboard()->text()); });
    auto* import = new QPushButton(tr("导入名单(&I)…"));
    import->setObjectName(QStringLiteral("importRosterButton"));
    connect(import, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("导入名单"), QString(), tr("名单 (*.csv *.txt)"));
        if (!file.isEmpty())
            importRoster(file);
    });
    auto* left = new QPushButton(tr("离开班级 / 回到班级(&E)"));
    left->setObjectName(QStringLiteral("leftButton"));
    left->setToolTip(tr("离开的学生不再印在全班的练习上，以前的成绩都留着"));
    connect(left, &QPushButton::clicked, this, &ClassWindow::toggleLeft);

    typedNumber_ = new QLineEdit;
    typedNumber_->setObjectName(QStringLiteral("typedNumber"));
    typedNumber_->setPlaceholderText(tr("学号"));
    typedNumber_->setAccessibleName(tr("学号"));
    typedName_ = new QLineEdit;
    typedName_->setObjectName(QStringLiteral("typedName"));
    typedName_->setPlaceholderText(tr("姓名"));
    typedName_->setAccessibleName(tr("姓名"));
    typedName_->setMaxLength(LongestPupilName);
    auto* addTyped = new QPushButton(tr("添加(&A)"));
    addTyped->setObjectName(QStringLiteral("addPupilButton"));
    connect(addTyped, &QPushButton::clicked, this, &ClassWindow::addTypedPupil);
    // Return in the name field does the same as the add button, so a class can be typed in without
    // the mouse.
    connect(typedName_, &QLineEdit::returnPressed, this, &ClassWindow::addTypedPupil);

    auto* tab = new QWidget;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(paste);
    buttons->addWidget(import);
    buttons->addStretch();
    buttons->addWidget(left);
    auto* typing = new QHBoxLayout;
    typing->addWidget(typedNumber_, 1);
    typing->addWidget(typedName_, 2);
    typing->addWidget(addTyped);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(buttons);
    layout->addWidget(roster_, 1);
    layout->addWidget(showLeft_);
    layout->addLayout(typing);
    return tab;
}

void ClassWindow::openBook()
{
    // A server keeps its own backups; the buttons are the file's.
    restore_->setEnabled(!place_.onServer());
    auto opened = OpenGradebook(place_);
    if (auto* problem = std::get_if<GradebookProblem>(&opened)) {
        // Never an empty book in place of one that could not be read: the way out is a backup.
        book_.reset();
        status_->setText(problem->message);
        // The class list is not emptied here and may still show the classes of the book open
        // before. That is why the actions test book_ as well as the chosen class.
        tabs_->setEnabled(false);
        backUp_->setEnabled(false);
        return;
    }
    book_.emplace(std::move(std::get<Gradebook>(opened)));
    // Enabled again here because an earlier failed opening may have turned it off.
    backUp_->setEnabled(!place_.onServer());
    showClasses();
}

// Turns the outcome of a book's operation into a yes or no: no problem means it went through, and
// a problem is shown to the user before false is returned. Some callers pass a problem they
// already hold just to have it shown.
bool ClassWindow::settled(const std::optional<GradebookProblem>& problem)
{
    if (!problem)
        return true;
    ShowMessage(this, problem->message, QMessageBox::Warning);
    return false;
}

std::optional<RecordId> ClassWindow::chosenClass() const
{
    const int row = classList_->currentRow();
    // The current row is -1 when nothing is selected. The upper bound keeps the index inside
    // classes_, whose order is that of the list.
    if (row < 0 || row >= int(classes_.size()))
        return std::nullopt;
    return classes_[std::size_t(row)].id;
}

// Needs an open book. Selects the class with the id `chosen`, or the first one where no id is
// given or none matches: with ids 4, 7 and 9, choosing 7 selects row 1.
void ClassWindow::showClasses(std::optional<RecordId> chosen)
{
    auto classes = book_->classes();
    if (auto* problem = std::get_if<GradebookProblem>(&classes)) {
        status_->setText(problem->message);
        return;
    }
    classes_ = std::get<std::vector<SchoolClass>>(classes);
    // Clearing, adding and selecting would each report a new current row and load pupils again.
    // With the signals held back, the single call at the end does it once.
    const QSignalBlocker quiet(classList_);
    classList_->clear();
    int row = 0;
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        classList_->addItem(classes_[i].name);
        // An empty optional equals no id, so without a choice the row stays 0.
        if (chosen == classes_[i].id)
            row = int(i);
    }
    classList_->setCurrentRow(classes_.empty() ? -1 : row);
    if (classes_.empty())
        status_->setText(tr("还没有班级：点“新建班级…”起个名字，再把名单粘贴或导入进来。"));
    showPupils();
}

// Reloads the chosen class from the book. It is called after changes to the roster and on a new
// choice of class or tab, so the roster and the front view follow the stored data.
void ClassWindow::showPupils()
{
    const std::optional<RecordId> classId = chosenClass();
    tabs_->setEnabled(book_ && classId);
    // Emptied before anything can return, so no rows of another class remain when there is no
    // class or the pupils cannot be read.
    roster_->setRowCount(0);
    if (!book_ || !classId)
        return;
    auto pupils = book_->pupils(*classId, showLeft_->isChecked());
    if (auto* problem = std::get_if<GradebookProblem>(&pupils)) {
        status_->setText(problem->message);
        return;
    }
    // Kept in the order of the roster's rows, which toggleLeft() relies on to find the pupil of a
    // row. Pupils who have left are asked for only while the box is ticked.
    pupils_ = std::get<std::vector<Pupil>>(pupils);
    roster_->setRowCount(int(pupils_.size()));
    for (int row = 0; row < int(pupils_.size()); ++row) {
        const Pupil& pupil = pupils_[std::size_t(row)];
        roster_->setItem(row, 0, new QTableWidgetItem(pupil.number));
        roster_->setItem(row, 1, new QTableWidgetItem(pupil.name));
        roster_->setItem(row, 2, new QTableWidgetItem(pupil.left ? tr("已离开") : QString()));
    }
    // The view behind is left alone; it is filled when its tab comes to the front.
    if (tabs_->currentWidget() == report_)
        report_->show(*book_, *classId);
    if (tabs_->currentWidget() == record_)
        record_->show(*book_, pupils_);
}

void ClassWindow::addClass()
{
    if (!book_)
        return;
    const QString name =
        QInputDialog::getText(this, tr("新建班级"), tr("班级的名字（如“三(2)班”）：")).trimmed();
    // A cancelled dialog and a name of nothing but spaces both end up empty here.
    if (name.isEmpty())
        return;
    auto added = book_->addClass(name);
    if (auto* problem = std::get_if<GradebookProblem>(&added)) {
        settled(*problem);
        return;
    }
    // The new class's id is passed on so that it is selected, ready for its roster. The status is
    // written afterwards because showClasses() and showPupils() may write their own.
    showClasses(std::get<RecordId>(added));
    status_->setText(tr("建好了“%1”。把名单粘贴或导入进来，也可以一个个输入。").arg(name));
}

// Pasted text and decoded text files meet here: the text is split into rows, read as a roster and
// handed to addRoster().
void ClassWindow::addRosterText(const QString& text)
{
    addRoster(ReadRoster(SplitTable(text)));
}

void ClassWindow::importRoster(const QString& file)
{
#ifdef MIVORA_SPREADSHEETS
    // The suffix decides how the file is read, whatever its case, so a name ending in XLSX counts
    // too. A workbook gives rows directly and needs no decoding or splitting.
    if (QFileInfo(file).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0) {
        auto rows = ReadXlsxRows(file);
        if (auto* problem = std::get_if<QString>(&rows))
            ShowMessage(this, *problem, QMessageBox::Warning);
        else
            addRoster(ReadRoster(std::get<std::vector<QStringList>>(rows)));
        return;
    }
#endif
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        ShowMessage(this, tr("名单“%1”打不开：%2").arg(file, input.errorString()),
                    QMessageBox::Warning);
        return;
    }
    // Read as bytes, because the encoding is not known until the decoder has tried it. No text
    // back means that no encoding fitted, and nothing is added.
    const std::optional<QString> text = DecodeRosterFile(input.readAll());
    if (!text) {
        ShowMessage(this,
                    tr("名单“%1”既不是 UTF-8 也不是 GBK 编码的文本，读不出来。请在 Excel 或 WPS 里"
                       "另存为“CSV（逗号分隔）”再导入。")
                        .arg(file),
                    QMessageBox::Warning);
        return;
    }
    addRosterText(*text);
}

// Adds a whole roster or none of it: one problem is enough to refuse every entry. The reading is
// taken by value because this method appends problems of its own before showing them together.
void ClassWindow::addRoster(RosterReading reading)
{
    const std::optional<RecordId> classId = chosenClass();
    if (!book_ || !classId)
        return;
    const auto inClass = qsizetype(pupils_.size() + reading.pupils.size());
    // Size is checked only when the reading itself had no problems, so those are reported first.
    // With 48 pupils listed and 5 read, the class would have 53, and that figure is compared with
    // the limit.
    if (reading.problems.isEmpty() && inClass > MostPupilsInAClass)
        reading.problems << tr("加上名单里的 %1 名，这个班就有 %2 名学生了，一个班最多 %3 名")
                                .arg(reading.pupils.size())
                                .arg(inClass)
                                .arg(MostPupilsInAClass);
    if (reading.pupils.empty() && reading.problems.isEmpty())
        reading.problems << tr("名单里没有学生");
    if (!reading.problems.isEmpty()) {
        ShowMessage(this, tr("名单没有加进去，请改好再试：\n") + reading.problems.join(u'\n'),
                    QMessageBox::Warning);
        return;
    }
    std::vector<Pupil> pupils;
    for (const RosterEntry& entry : reading.pupils)
        pupils.push_back({0, *classId, entry.number, entry.name, false});
    if (!settled(book_->addPupils(*classId, pupils)))
        return;
    // Reloading takes the pupils back from the book, and with them the ids that toggleLeft()
    // needs. The message comes after it, since the reload can write to the status itself.
    showPupils();
    status_->setText(
        (QStringList{tr("加进了 %1 名学生。").arg(pupils.size())} + reading.notes).join(tr("；")));
}

// Makes a roster of one from the two fields and sends it through addRoster(), so a typed pupil
// meets the same checks as an imported list.
void ClassWindow::addTypedPupil()
{
    RosterEntry typed{TidyNumber(typedNumber_->text()), TidyName(typedName_->text()), 1};
    if (typed.number.isEmpty()) // a name alone takes the next 学号
        typed.number = QString::number(pupils_.size() + 1);
    RosterReading reading{{typed}, {}, {}};
    if (typed.name.isEmpty())
        reading.problems << tr("请输入姓名");
    addRoster(reading);
    if (status_->text().startsWith(tr("加进了"))) {
        typedNumber_->clear();
        typedName_->clear();
        typedNumber_->setFocus();
    }
}

void ClassWindow::exportClassTable(const QString& file)
{
    const std::optional<RecordId> classId = chosenClass();
    if (!book_ || !classId)
        return;
    // The table is gathered before the file is touched, so a problem in the book leaves an
    // existing file as it was.
    auto table = ClassTableOf(*book_, *classId);
    if (auto* problem = std::get_if<GradebookProblem>(&table)) {
        settled(*problem);
        return;
    }
    const ClassTable& made = std::get<ClassTable>(table);
    std::optional<QString> failure;
#ifdef MIVORA_SPREADSHEETS
    // The suffix of the chosen name picks the format, and anything but xlsx is written as CSV.
    // Without spreadsheet support the CSV line stands alone and is not an else branch. The current
    // item exists here because chosenClass() found a class.
    if (QFileInfo(file).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        failure = WriteXlsxTable(file, classList_->currentItem()->text(), made.headers, made.rows);
    else
#endif
        failure = ExportFile(file, CsvOf(made));
    if (failure) {
        ShowMessage(this, *failure, QMessageBox::Warning);
        return;
    }
    status_->setText(tr("全班成绩导出到了“%1”。").arg(QDir::toNativeSeparators(file)));
}

void ClassWindow::exportPractice(const QString& file, int length, std::uint64_t firstPosition)
{
#ifdef MIVORA_PRACTICE
    const std::optional<RecordId> classId = chosenClass();
    if (!book_ || !classId)
        return;
    // The row is a valid index because chosenClass() has just tested it against classes_.
    const SchoolClass& schoolClass = classes_[std::size_t(classList_->currentRow())];
    const PracticeExport done =
        ExportClassPractice(*book_, schoolClass, length, file, firstPosition, SheetPageLayout());
    // The message goes to the status line either way; a failure gets a box as well so that it is
    // not missed.
    if (!done.written)
        ShowMessage(this, done.message, QMessageBox::Warning);
    status_->setText(done.message);
#else
    Q_UNUSED(file)
    Q_UNUSED(length)
    Q_UNUSED(firstPosition)
#endif
}

// Builds the page as HTML from the widgets in the front tab, without asking the book again, so
// paper and screen agree. The tab's shortcut is cut from the heading: “全班(&C)” prints as “全班”.
// Returns false when the printer ends in an error state.
bool ClassWindow::printView(QPrinter& printer)
{
    // The view's tables, each as it shows with every row, under the class's name; a page of
    // paper after another where they run long.
    QString html =
        QStringLiteral("<h2>%1　%2</h2>")
            .arg(classList_->currentItem() ? classList_->currentItem()->text().toHtmlEscaped()
                                           : QString(),
                 tabs_->tabText(tabs_->currentIndex())
                     .remove(QRegularExpression(QStringLiteral("\\(&.\\)"))));
    // What the view says in words (who is below the mark), not its captions, which the tables'
    // headings repeat.
    for (const QLabel* label : tabs_->currentWidget()->findChildren<QLabel*>()) {
        // Captions are told apart by having no object name, so a label must have one to be
        // printed. isHidden() is true only for a label hidden itself, not for one whose window is
        // not on the screen.
        if (!label->objectName().isEmpty() && !label->isHidden() && !label->text().isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(label->text().toHtmlEscaped());
    }
    // Finds bar tables too, as they derive from QTableWidget. The accessible name becomes the
    // printed heading, so each table needs one.
    for (const QTableWidget* table : tabs_->currentWidget()->findChildren<QTableWidget*>()) {
        html += QStringLiteral(
                    "<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>")
                    .arg(table->accessibleName().toHtmlEscaped());
        for (int column = 0; column < table->columnCount(); ++column)
            html += QStringLiteral("<th>%1</th>")
                        .arg(table->horizontalHeaderItem(column)->text().toHtmlEscaped());
        html += QStringLiteral("</tr>");
        for (int row = 0; row < table->rowCount(); ++row) {
            html += QStringLiteral("<tr>");
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* item = table->item(row, column);
                // Names and figures are escaped so that a character such as < or & prints as
                // itself and is not read as markup. A cell without an item prints empty.
                const QString text = item ? item->text().toHtmlEscaped() : QString();
                const QVariant share = item ? item->data(BarTable::ShareRole) : QVariant();
                // A chart's bar, as long on paper as on the screen.
                const int percent = qRound(std::clamp(share.toDouble(), 0.0, 1.0) * 100);
                // Items without a share, such as the roster's, print as plain cells, and so does a
                // share that rounds to 0. A share of 0.375 is 37.5, rounded to 38, and gives a
                // coloured cell 38% wide with the text in it.
                html +=
                    share.isValid() && percent > 0
                        ? QStringLiteral("<td><table width=\"100%\" cellspacing=\"0\"><tr>"
                                         "<td width=\"%1%\" bgcolor=\"#9fd3ff\">%2</td><td></td>"
                                         "</tr></table></td>")
                              .arg(percent)
                              .arg(text)
                        : QStringLiteral("<td>%1</td>").arg(text);
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

void ClassWindow::choosePlace()
{
    bool chosen = false;
    const QString server =
        QInputDialog::getText(
            this, tr("成绩册放在哪里"),
            tr("学校服务器（PostgreSQL）的连接，如 host=10.0.0.5 dbname=年级组 user=张老师；"
               "空着就放在这台电脑上："),
            QLineEdit::Normal, place_.server, &chosen)
            .trimmed();
    // An empty answer means this computer, and cancelling gives an empty text as well, so `chosen`
    // has to be tested to keep the two apart. An unchanged place needs no reopening.
    if (!chosen || server == place_.server)
        return;
    // A failure to save the setting only warns: this window still moves to the new place.
    if (const auto failure = settings_->saveGradebookServer(server))
        ShowMessage(this, *failure, QMessageBox::Warning);
    place_.server = server;
    // The old book is closed before the new place is opened.
    book_.reset();
    openBook();
    // If the opening failed, openBook() has already put the reason in the status line, and it must
    // stay there.
    if (book_)
        status_->setText(
            place_.onServer()
                ? tr("成绩册现在放在学校的服务器上：%1").arg(book_->path())
                : tr("成绩册现在放在这台电脑上：%1").arg(QDir::toNativeSeparators(place_.file)));
}

void ClassWindow::backUp()
{
    if (!book_)
        return;
    const QString suggested =
        tr("成绩册备份-%1.sqlite").arg(QDate::currentDate().toString(Qt::ISODate));
    const QString file = QFileDialog::getSaveFileName(
        this, tr("备份成绩册"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(suggested),
        tr("成绩册备份 (*.sqlite)"));
    // An empty name stops the test before backUpTo() is called. A failed backup has been shown by
    // settled(), so the status line tells only of one that was written.
    if (file.isEmpty() || !settled(book_->backUpTo(file)))
        return;
    status_->setText(tr("成绩册备份到了“%1”。").arg(QDir::toNativeSeparators(file)));
}

void ClassWindow::restore()
{
    const QString file = QFileDialog::getOpenFileName(
        this, tr("从备份恢复"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        tr("成绩册备份 (*.sqlite)"));
    if (file.isEmpty())
        return;
    // Asked only while a book is open. When it could not be opened, the restore goes ahead without
    // the question.
    if (book_ &&
        QMessageBox::question(this, tr("从备份恢复"),
                              tr("现在成绩册里的班级和成绩都会换成备份里的，备份之后记下的会没有。"
                                 "要恢复吗？")) != QMessageBox::Yes)
        return;
    book_.reset(); // the restore replaces the file this connection holds
    auto restored = Gradebook::Restore(place_.file, file);
    if (auto* problem = std::get_if<GradebookProblem>(&restored)) {
        ShowMessage(this, problem->message, QMessageBox::Warning);
        // The book was closed for the restore, so it has to be opened again after a failure too;
        // otherwise the window would be left without one.
        openBook();
        return;
    }
    openBook();
    status_->setText(tr("成绩册已从“%1”恢复。").arg(QDir::toNativeSeparators(file)));
}

void ClassWindow::toggleLeft()
{
    const int row = roster_->currentRow();
    // The row is -1 when no pupil is selected.
    if (!book_ || row < 0 || row >= int(pupils_.size()))
        return;
    const Pupil& pupil = pupils_[std::size_t(row)];
    if (!settled(book_->setLeft(pupil.id, !pupil.left)))
        return;
    // `pupil` still holds the state before the change, so a set `left` means the pupil has just
    // come back. It refers into pupils_, which showPupils() replaces, so the message has to be
    // made first.
    status_->setText(pupil.left ? tr("%1 回到了班里。").arg(pupil.name)
                                : tr("%1 离开了班级，以前的成绩都留着。").arg(pupil.name));
    showPupils();
}

} // namespace mivora
