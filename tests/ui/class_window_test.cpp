// 班级: a roster pasted, imported and typed into a class of the book; what cannot be added said
// and nothing added; a pupil who leaves kept; the class's and a pupil's figures from the book.
#include "saving/gbk.h"
#include "tests/gradebook/gradebook_fixtures.h"
#include "tests/ui/modal_answerer.h"
#include "ui/bar_table.h"
#include "ui/class_window.h"
#include "ui/print_preview_dialog.h"
#include "ui/settings_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace mivora;
using namespace fixtures;

namespace {

// A cell without an item reads as an empty string, so the list has one entry for each row of the
// table. Comparing it with an expected list therefore checks the number of rows and their order as
// well as the text.
QStringList Column(const QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

// A book with one class, and a window on it.
struct OpenClass
{
    // The class goes into the book before the window is made, so the window finds it when it first
    // reads the file. If the book does not open, classId stays 0 and the window is made all the
    // same.
    OpenClass()
    {
        auto book = OpenedBook(path());
        if (book)
            classId = Value(book->addClass(QStringLiteral("三(2)班")));
        window = std::make_unique<ClassWindow>(path());
    }
    // Built afresh from the folder, so a test can open the same file beside the window, to write
    // records or to check what was saved.
    QString path() const { return folder.filePath(QStringLiteral("成绩册.sqlite")); }
    template <typename T>
    T* child(const char* name) const
    {
        // The name is the widget's objectName in the window, and findChild gives null when no
        // child has both that name and type T. A widget renamed in the window has to be renamed in
        // these tests too.
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // Declared before the window on purpose: members are destroyed in reverse, so the window is
    // gone before its folder is deleted.
    QTemporaryDir folder;
    RecordId classId = 0;
    // Held by pointer so that a test can write to the book directly and then put a new window in
    // place of this one.
    std::unique_ptr<ClassWindow> window;
};

// Marks that take no room and print nothing: the set is one that is graded.
class NoMarks : public PageDecoration
{
public:
    SheetFrame frame(const QPageLayout& page) const override { return FrameOf(page, nullptr); }
    void paint(QPainter&, const QPageLayout&, const PagePlace&) const override {}
};

// Five problems, 1+1= to 5+1=, with the answers 2 to 6. No pupil is set here, so a name found on
// an exported copy was put there by the dialog.
SheetDocument ShortSheet()
{
    SheetDocument sheet;
    sheet.title = QStringLiteral("加法练习");
    sheet.operationName = QStringLiteral("加法");
    sheet.fileTitle = sheet.title;
    for (int n = 1; n <= 5; ++n) {
        PaperProblem problem;
        problem.number = QString::number(n);
        problem.expression = QStringLiteral("%1+1=").arg(n);
        problem.answer = QString::number(n + 1);
        sheet.problems.push_back(problem);
    }
    return sheet;
}

} // namespace

// The cases share no state: each makes its own folder and book, or a dialog fed by lambdas, so
// they can run alone or in any order.
class ClassWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void pastedImportedAndTypedRostersFillTheClass();
    void aRosterWithADuplicateAddsNothingAndSaysWhy();
    void aPupilWhoLeavesKeepsTheirPlace();
    void showsTheClassAndEachPupilFromTheBook();
    void aDamagedBookIsSaidNotShownEmptyAndRestored();
    void aClassSetHasACopyForEachPupilWithTheirName();
    void theBookMovesToAServerAndBack();
    void aClassTheSetWasNotForIsRefused();
};

// The three ways in add to one class in turn: two pupils pasted, two from the file, one typed. The
// later checks count on the earlier rows being there.
void ClassWindowTest::pastedImportedAndTypedRostersFillTheClass()
{
    OpenClass open;
    QCOMPARE(open.child<QListWidget>("classList")->count(), 1);
    // The first line holds column titles. It must not become a pupil, and the status line must
    // mention it.
    open.window->addRosterText(QStringLiteral("学号\t姓名\n01\t张三\n02\t李四\n"));
    auto* roster = open.child<QTableWidget>("rosterTable");
    QCOMPARE(Column(roster, 1), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
    QVERIFY(open.child<QLabel>("classStatus")->text().contains(QStringLiteral("表头")));

    const QString file = open.folder.filePath(QStringLiteral("名单.csv"));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // GBK bytes, commas, CRLF and no header row, unlike the pasted text: the import has to work
    // out the encoding and the separator itself.
    csv.write(*EncodeGbk(QStringLiteral("03,王五\r\n04,赵六\r\n")));
    // QFile buffers what is written, so the file is closed before the window reads it.
    csv.close();
    open.window->importRoster(file);

    // Full-width digits, and a name with a space inside: they are expected in the table as 05 and
    // 钱七.
    open.child<QLineEdit>("typedNumber")->setText(QStringLiteral("０５"));
    open.child<QLineEdit>("typedName")->setText(QStringLiteral("钱 七"));
    open.child<QPushButton>("addPupilButton")->click();
    QCOMPARE(Column(roster, 0),
             QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                          QStringLiteral("04"), QStringLiteral("05")}));
    QCOMPARE(Column(roster, 1).last(), QStringLiteral("钱七"));
    QVERIFY(open.child<QLineEdit>("typedName")->text().isEmpty());
    // In the book, not only on the screen.
    QCOMPARE(Value(OpenedBook(open.path())->pupils(open.classId)).size(), 5u);
#ifdef MIVORA_SPREADSHEETS
    {
        ModalAnswerer answerer; // the workbook's 学号 1 and 2 are new, its names too
        open.window->importRoster(QStringLiteral(MIVORA_FIXTURES "/gradebook/inline-strings.xlsx"));
        QCOMPARE(answerer.boxes().size(), 0);
    }
    // mid(5) passes over the five pupils already there. 张三 and 李四 now stand in the class twice, so
    // a repeated name is no clash; the 学号 decides.
    QCOMPARE(Column(roster, 1).mid(5),
             QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
#endif
}

// A roster goes in whole or not at all. Both refused pastes hold a row that would be fine alone,
// 02 李四, and it must not be added either.
void ClassWindowTest::aRosterWithADuplicateAddsNothingAndSaysWhy()
{
    OpenClass open;
    open.window->addRosterText(QStringLiteral("01\t张三\n"));
    // Made after the good paste and kept for both bad ones, so its count of boxes runs on from 1
    // to 2.
    ModalAnswerer answerer;
    open.window->addRosterText(QStringLiteral("02\t李四\n01\t王五\n"));
    QCOMPARE(answerer.boxes().size(), 1);
    QVERIFY2(answerer.boxes()[0].text.contains(QStringLiteral("学号 01")),
             qPrintable(answerer.boxes()[0].text));
    // Here the clash is inside the pasted text, not with the book, and the message has to name
    // both lines.
    open.window->addRosterText(QStringLiteral("02\t李四\n02\t王五\n"));
    QCOMPARE(answerer.boxes().size(), 2);
    QVERIFY(answerer.boxes()[1].text.contains(QStringLiteral("第 2 行和第 1 行的学号都是 02")));
    QCOMPARE(Column(open.child<QTableWidget>("rosterTable"), 1),
             QStringList{QStringLiteral("张三")});
}

void ClassWindowTest::aPupilWhoLeavesKeepsTheirPlace()
{
    OpenClass open;
    open.window->addRosterText(QStringLiteral("01\t张三\n02\t李四\n"));
    auto* roster = open.child<QTableWidget>("rosterTable");
    // The button acts on the selected row, so the selection comes first.
    roster->selectRow(0);
    open.child<QPushButton>("leftButton")->click();
    QCOMPARE(Column(roster, 1), QStringList{QStringLiteral("李四")});
    open.child<QCheckBox>("showLeftBox")->setChecked(true);
    // The pupil returns to the first row, not the end: leaving changes the pupil's state, not the
    // place in the roster.
    QCOMPARE(Column(roster, 1), QStringList({QStringLiteral("张三"), QStringLiteral("李四")}));
    QCOMPARE(Column(roster, 2).first(), QStringLiteral("已离开"));
}

void ClassWindowTest::showsTheClassAndEachPupilFromTheBook()
{
    OpenClass open;
    {
        auto book = OpenedBook(open.path());
        // The ids are given as 0 and read back below, since the records that follow need the ones
        // the book assigned. The call returns something only on failure, hence the negation here
        // and on recordPage.
        QVERIFY(!book->addPupils(
            open.classId,
            {{0, open.classId, QStringLiteral("01"), QStringLiteral("张三"), false},
             {0, open.classId, QStringLiteral("02"), QStringLiteral("李四"), false}}));
        const auto pupils = Value(book->pupils(open.classId));
        // The order of the pupils matters: sheet 0 is 张三's and sheet 1 is 李四's, and the pages
        // recorded below give just the sheet's index.
        QVERIFY(Value(book->recordPrintedSet({0,
                                              "set",
                                              open.classId,
                                              QStringLiteral("加法练习"),
                                              QDateTime::currentDateTimeUtc(),
                                              {pupils[0].id, pupils[1].id}})));
        QVERIFY(!book->recordPage(
            Page("set", 0, 1,
                 {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 9, 4, AnswerMark::Right)}),
            QString()));
        QVERIFY(!book->recordPage(
            Page("set", 1, 1,
                 {Answer(1, 8, 5, AnswerMark::Right), Answer(2, 9, 4, AnswerMark::Wrong)}),
            QString()));
        // A later set for 李四 alone, all right.
        PageRecord later =
            Page("later", 0, 2,
                 {Answer(1, 9, 4, AnswerMark::Right), Answer(2, 7, 7, AnswerMark::Right)});
        // No printed set was recorded for "later", so the page itself has to say whose it is.
        later.pupilId = pupils[1].id;
        QVERIFY(!book->recordPage(later, QStringLiteral("加法练习")));
    }
    // The first window was opened before these records were written; a new one reads them from the
    // file.
    open.window = std::make_unique<ClassWindow>(open.path());
    auto* tabs = open.window->findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    // 李四 has 1 of 2 right in the first set and 2 of 2 in the later one. That is 75 both as the
    // mean of 50 and 100 and as 3 right of 4.
    QCOMPARE(Column(open.child<QTableWidget>("pupilScores"), 3),
             QStringList({QStringLiteral("100"), QStringLiteral("75")}));
    QCOMPARE(open.child<QLabel>("belowMarkLabel")->text(),
             QStringLiteral("低于 80 分：李四（75）"));
    // The same for one set.
    auto* sets = open.child<QComboBox>("setBox");
    QCOMPARE(sets->count(), 3); // 全部练习, then the two sets
    sets->setCurrentIndex(1);
    QCOMPARE(Column(open.child<QTableWidget>("pupilScores"), 3),
             QStringList({QStringLiteral("100"), QStringLiteral("50")}));
    QCOMPARE(Column(open.child<QTableWidget>("missedProblems"), 0),
             QStringList{QStringLiteral("9+4=")});
    sets->setCurrentIndex(2);
    // 张三 has no page in this set, which must be said in words and not shown as a score of 0.
    QCOMPARE(Column(open.child<QTableWidget>("pupilScores"), 3),
             QStringList({QStringLiteral("还没有批改过"), QStringLiteral("100")}));
    // On paper as on the screen, its text the tables' own.
    sets->setCurrentIndex(0);
    // Back on all the sets first, since the printed text is checked for the 75 that they give
    // together.
    const QString pdf = open.folder.filePath(QStringLiteral("全班.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(open.window->printView(printer));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // False when pdftotext cannot be started, so without the tool the text goes unchecked and
    // printView's own result still counts.
    if (text.waitForFinished()) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("三(2)班")) &&
                     printed.contains(QStringLiteral("李四")) &&
                     printed.contains(QStringLiteral("低于 80 分：李四（75）")),
                 qPrintable(printed));
    }

    tabs->setCurrentIndex(2);
    // This box has no entry for everyone, so index 1 is the second pupil, 李四.
    open.child<QComboBox>("pupilBox")->setCurrentIndex(1);
    auto* mistakes = open.child<QTableWidget>("mistakeBook");
    // 李四 missed 9+4= as problem 2 of the first set and had it right as problem 1 of the later one.
    // It stays listed, matched by the sum and not by its number.
    QCOMPARE(Column(mistakes, 1), QStringList{QStringLiteral("9+4=")});
    QCOMPARE(Column(mistakes, 3), QStringList{QStringLiteral("0")});
    // Oldest set first: 50, then 100.
    QCOMPARE(Column(open.child<QTableWidget>("scoresOverTime"), 3),
             QStringList({QStringLiteral("50"), QStringLiteral("100")}));
}

void ClassWindowTest::aDamagedBookIsSaidNotShownEmptyAndRestored()
{
    {
        // A new book says where to begin.
        QTemporaryDir empty;
        ClassWindow first(empty.filePath(QStringLiteral("成绩册.sqlite")));
        QVERIFY(first.findChild<QLabel*>(QStringLiteral("classStatus"))
                    ->text()
                    .contains(QStringLiteral("新建班级")));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩册.sqlite"));
    const QString backup = folder.filePath(QStringLiteral("成绩册备份.sqlite"));
    {
        auto book = OpenedBook(path);
        QVERIFY(book);
        ClassOf(*book, {QStringLiteral("张三")});
        // The copy is taken while the book is whole, and the block then ends so that the book is
        // let go before its file is overwritten.
        QVERIFY(!book->backUpTo(backup));
    }
    QFile file(path);
    // ReadWrite does not truncate: the 100 bytes replace the SQLite header and the rest of the
    // file stays. It is a damaged book, not an empty or missing one.
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(100, '\x5A'));
    file.close();
    ClassWindow window(path);
    auto* status = window.findChild<QLabel*>(QStringLiteral("classStatus"));
    QVERIFY(status->text().contains(QStringLiteral("已损坏")));
    QVERIFY(!window.findChild<QTabWidget*>()->isEnabled());
    QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("backUpButton"))->isEnabled());

    // Made before the click, because click() does not return while a modal dialog is open. It is
    // given the backup's path to answer with.
    ModalAnswerer answerer(backup);
    window.findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
    QVERIFY2(status->text().contains(QStringLiteral("恢复")), qPrintable(status->text()));
    // The one class comes from the backup, read into the same window without opening it again.
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("classList"))->count(), 1);
    QVERIFY(window.findChild<QTabWidget*>()->isEnabled());
}

void ClassWindowTest::aClassSetHasACopyForEachPupilWithTheirName()
{
    std::vector<SheetDocument> exported;
    // Optional, so that "never called" differs from "called for class 0".
    std::optional<std::size_t> printedFor;
    // The lambdas stand in for the main window: one makes the sheets for a number of copies, one
    // takes what is printed or exported and reports success, one gives the marks. The settings
    // start at 3 copies, unlike the class's 2 pupils, so the two numbers cannot be confused.
    PrintPreviewDialog dialog(
        [](int copies) { return std::vector<SheetDocument>(std::size_t(copies), ShortSheet()); },
        [&](const std::vector<SheetDocument>& sheets, const PaperSettings&, const QPageLayout&,
            const PageDecoration*) {
            exported = sheets;
            return true;
        },
        [](const PaperSettings&) { return std::make_shared<NoMarks>(); },
        {PaperForm::Horizontal, 3, AnswerPlacement::AfterEachSheet}, true,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), {}, nullptr);
    auto* chooser = dialog.findChild<QComboBox*>(QStringLiteral("classForSet"));
    QVERIFY(chooser->isHidden()); // nothing to choose without classes
    dialog.offerClasses(
        {{QStringLiteral("三(2)班"),
          {{QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("三(2)班")},
           {QStringLiteral("02"), QStringLiteral("李四"), QStringLiteral("三(2)班")}}}},
        [&](std::size_t index, const PaperSettings&, const QPageLayout&, const QString&) {
            printedFor = index;
        });
    QVERIFY(!chooser->isHidden());
    // Row 0 stands for no class, so row 1 is the first class offered, which the callback reports
    // as index 0.
    chooser->setCurrentIndex(1);
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    // One copy for each of the two pupils, and the number is locked while a class is chosen.
    QCOMPARE(copies->value(), 2);
    QVERIFY(!copies->isEnabled());
    QCOMPARE(dialog.keptSettings().copies, 3); // the teacher's own 份数 is what is kept

    dialog.findChild<QPushButton*>(QStringLiteral("exportPdf"))->click();
    QCOMPARE(exported.size(), 2u);
    // The copies follow the roster, so the second is 李四's.
    QCOMPARE(exported[1].printedFor->name, QStringLiteral("李四"));
    QCOMPARE(printedFor, std::optional<std::size_t>(0));

    chooser->setCurrentIndex(0);
    QCOMPARE(copies->value(), 3);
    QVERIFY(copies->isEnabled());
}

// A class the set cannot be printed for (its codes were printed for another class) is said, and
// the set is not printed or exported for it.
void ClassWindowTest::aClassTheSetWasNotForIsRefused()
{
    PrintPreviewDialog dialog(
        [](int copies) { return std::vector<SheetDocument>(std::size_t(copies), ShortSheet()); },
        [](const std::vector<SheetDocument>&, const PaperSettings&, const QPageLayout&,
           const PageDecoration*) { return true; },
        [](const PaperSettings&) { return std::make_shared<NoMarks>(); }, {}, true,
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), {}, nullptr);
    const PrintedFor pupil{QStringLiteral("01"), QStringLiteral("张三"), QStringLiteral("三(3)班")};
    // The last function is asked whether the set may be printed for a class. An empty string means
    // yes; other text is the reason for refusing, shown as it is. Index 1 there is row 2 of the
    // chooser.
    dialog.offerClasses(
        {{QStringLiteral("三(2)班"), {pupil}}, {QStringLiteral("三(3)班"), {pupil}}}, {}, {},
        [](std::size_t index, const PaperSettings&, const QPageLayout&) {
            return index == 1 ? QStringLiteral("这一套题已经为三(2)班印过了") : QString();
        });
    auto* chooser = dialog.findChild<QComboBox*>(QStringLiteral("classForSet"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("classNote"));
    auto* exportPdf = dialog.findChild<QPushButton*>(QStringLiteral("exportPdf"));
    chooser->setCurrentIndex(1);
    QVERIFY(note->isHidden());
    QVERIFY(exportPdf->isEnabled());
    chooser->setCurrentIndex(2);
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("这一套题已经为三(2)班印过了"));
    QVERIFY(!exportPdf->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("print"))->isEnabled());
    // With no class chosen the refusal no longer applies, so the buttons must not stay disabled.
    chooser->setCurrentIndex(0);
    QVERIFY(exportPdf->isEnabled());
}

// The place chosen is kept in the settings; a server that cannot be reached is said, with the
// file's book left as it was for the way back.
void ClassWindowTest::theBookMovesToAServerAndBack()
{
#ifndef MIVORA_GRADEBOOK_SERVER
    QSKIP("this build has no server connection");
#else
    OpenClass open;
    // An ini file in the test's folder, so the user's own settings are neither read nor changed.
    QSettings kept(open.folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SettingsStore settings(kept);
    ClassWindow window(open.path(), &settings);
    // Has to be called before the click that opens the dialog: the click blocks in the dialog's
    // event loop, and the timer fires inside it. The text is captured by copy because the timer
    // runs after this call has returned. If no input dialog is open by then, nothing happens.
    const auto answer = [](const QString& server) {
        QTimer::singleShot(50, [server] {
            if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                input->setTextValue(server);
                input->accept();
            }
        });
    };
    // The host does not exist, so connecting fails. The password is there to show that the message
    // leaves it out.
    const QString unreachable =
        QStringLiteral("host=/nonexistent dbname=grade user=teacher password=secret");
    answer(unreachable);
    window.findChild<QPushButton*>(QStringLiteral("placeButton"))->click();
    // The choice is kept even though the connection failed.
    QCOMPARE(settings.gradebookServer(), unreachable);
    const QString said = window.findChild<QLabel*>(QStringLiteral("classStatus"))->text();
    QVERIFY2(said.contains(QStringLiteral("连不上学校的服务器")) &&
                 !said.contains(QStringLiteral("secret")),
             qPrintable(said));
    // The tabs are off: the window does not quietly go on with the file's book while a server is
    // chosen.
    QVERIFY(!window.findChild<QTabWidget*>()->isEnabled());

    // An empty answer means the file again, and its one class must still be there.
    answer(QString());
    window.findChild<QPushButton*>(QStringLiteral("placeButton"))->click();
    QCOMPARE(settings.gradebookServer(), QString());
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("classList"))->count(), 1);
#endif
}

// Makes the QApplication that the widgets need. The class with Q_OBJECT is defined in this .cpp,
// so moc's output is included after it.
QTEST_MAIN(ClassWindowTest)
#include "class_window_test.moc"
