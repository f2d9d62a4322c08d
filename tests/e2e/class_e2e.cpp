// 班级 end to end on a real X server (run by class_e2e.sh): a class made and its roster pasted
// from the X clipboard, a named class set exported as PDF from the print preview, its pages
// filled in handwriting and photographed, graded, each page filed under its pupil with exactly
// its wrong answers in the 错题本, then 同类练习: each pupil's paper holds their missed problems
// and fresh ones within the rules of the sheet they were asked on, checked here by hand.
#include "gradebook/gradebook.h"
#include "marks/page_identity.h"
#include "marks/printed_paper.h"
#include "practice/class_practice.h"
#include "tests/grading/filled_pages.h"
#include "tests/practice/worked_by_hand.h"
#include "ui/class_window.h"
#include "ui/grading_window.h"
#include "ui/main_window.h"
#include "ui/print_preview_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using fixtures::CarriesByHand;
using namespace mivora::test;

namespace {

// Answers the dialogs the teacher would: the class's name, the preview (the class chosen, then
// exported), the file dialog (the path given).
class Teacher : public QObject
{
public:
    Teacher(QString className, QString pdf) : className_(std::move(className)), pdf_(std::move(pdf))
    {
        connect(&timer_, &QTimer::timeout, this, &Teacher::answer);
        timer_.start(20);
    }

    void stop() { timer_.stop(); }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            input->setTextValue(className_);
            input->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name field, as the teacher would: the dialog takes the whole path.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(pdf_);
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        } else if (auto* preview = qobject_cast<PrintPreviewDialog*>(modal)) {
            if (exported_) {
                preview->reject();
                return;
            }
            exported_ = true;
            preview->findChild<QComboBox*>(QStringLiteral("classForSet"))->setCurrentIndex(1);
            QMetaObject::invokeMethod(preview->findChild<QPushButton*>(QStringLiteral("exportPdf")),
                                      "click", Qt::QueuedConnection);
        }
    }

    QString className_;
    QString pdf_;
    bool exported_ = false;
    QTimer timer_;
};

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class ClassEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void fromAPastedRosterToEachPupilsNextPractice();
};

void ClassEndToEnd::fromAPastedRosterToEachPupilsNextPractice()
{
    QTemporaryDir folder;
    const QString bookPath = Gradebook::DefaultPath();
    QVERIFY2(bookPath.startsWith(qEnvironmentVariable("HOME")), qPrintable(bookPath));
    const QString setPdf = folder.filePath(QStringLiteral("三(2)班.pdf"));
    Teacher teacher(QStringLiteral("三(2)班"), setPdf);

    {
        ClassWindow classes(bookPath);
        classes.show();
        classes.findChild<QPushButton*>(QStringLiteral("addClassButton"))->click();
        classes.findChild<QPushButton*>(QStringLiteral("pasteRosterButton"))->click();
        QCOMPARE(classes.findChild<QTableWidget*>(QStringLiteral("rosterTable"))->rowCount(), 3);
    }

    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    DefaultRandomSource source;
    MainWindow window(source, folder.path(), QString(), &settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    window.findChild<QAction*>(QStringLiteral("printPreviewAction"))->trigger();
    QVERIFY2(QFile::exists(setPdf), "the class set was not exported");

    // The set as the book has it, its copies in roster order.
    auto opened = Gradebook::Open(bookPath);
    auto& book = std::get<Gradebook>(opened);
    const RecordId classId = std::get<std::vector<SchoolClass>>(book.classes()).front().id;
    const auto pupils = std::get<std::vector<Pupil>>(book.pupils(classId));
    QCOMPARE(pupils.size(), 3u);
    QByteArray key;
    {
        auto connection = std::get<SqliteConnection>(SqliteConnection::Open(bookPath, false));
        auto statement =
            std::get<SqliteStatement>(connection.prepareHere("SELECT set_key FROM printed_sets"));
        QCOMPARE(statement.step(), SqliteStatement::Step::Row);
        key = statement.blob(0);
    }
    auto identity = std::get<PageIdentity>(DecodeIdentity(key));
    QCOMPARE(identity.settings.copies, 3);

    // Each copy filled in and photographed: the problems page of each, the answers after it.
    QStringList photos;
    constexpr int PagesACopy = 2;
    for (int copy = 0; copy < 3; ++copy) {
        identity.copy = copy;
        const auto filled =
            FillPdfPage(setPdf, copy * PagesACopy, identity, PageLayoutOf(identity.paper),
                        Distortion{5.0 - 4 * copy, 0.02, 0.6, 0.2, 80});
        QVERIFY(filled);
        photos << folder.filePath(QStringLiteral("photo-%1.jpg").arg(copy));
        QVERIFY(cv::imwrite(photos.back().toStdString(), filled->photo));
    }
    GradingWindow grading(nullptr, bookPath);
    QSignalSpy finished(&grading, &GradingWindow::gradingFinished);
    grading.grade(photos);
    QVERIFY(finished.wait(90000));
    auto* pages = grading.findChild<QListWidget*>(QStringLiteral("gradedPages"));
    for (int copy = 0; copy < 3; ++copy) {
        const PageResult& result = grading.results()[std::size_t(copy)];
        QVERIFY2(result.graded, qPrintable(result.problem));
        QVERIFY2(pages->item(copy)->text().contains(pupils[std::size_t(copy)].name),
                 qPrintable(pages->item(copy)->text()));
        QStringList marked;
        for (const GradedAnswer& answer : result.graded->answers) {
            if (answer.verdict == Verdict::Wrong)
                marked << answer.field.problem;
        }
        QStringList missed;
        const auto inBook = book.mistakes(pupils[std::size_t(copy)].id);
        for (const MissedAnswer& answer : std::get<std::vector<MissedAnswer>>(inBook))
            missed << answer.problem;
        QCOMPARE(Sorted(missed), Sorted(marked));
    }

    // The same set for another class of as many pupils would carry the same codes: refused.
    teacher.stop();
    {
        const RecordId other = std::get<RecordId>(book.addClass(QStringLiteral("三(3)班")));
        QVERIFY(!book.addPupils(other,
                                {{0, other, QStringLiteral("1"), QStringLiteral("赵一"), false},
                                 {0, other, QStringLiteral("2"), QStringLiteral("钱二"), false},
                                 {0, other, QStringLiteral("3"), QStringLiteral("孙三"), false}}));
        QString said;
        bool exportable = true;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            preview->findChild<QComboBox*>(QStringLiteral("classForSet"))->setCurrentIndex(2);
            said = preview->findChild<QLabel*>(QStringLiteral("classNote"))->text();
            exportable = preview->findChild<QPushButton*>(QStringLiteral("exportPdf"))->isEnabled();
            preview->reject();
        });
        look.start(20);
        window.findChild<QAction*>(QStringLiteral("printPreviewAction"))->trigger();
        QVERIFY2(said.contains(QStringLiteral("已经为三(2)班印过了")), qPrintable(said));
        QVERIFY(!exportable);
    }

    // 同类练习: exported for the class, and each paper checked against its pupil's record.
    ClassWindow classes(bookPath);
    const QString practicePdf = folder.filePath(QStringLiteral("同类练习.pdf"));
    constexpr std::uint64_t Position = 777;
    classes.exportPractice(practicePdf, 20, Position);
    QVERIFY(QFile::exists(practicePdf));
    const auto practice = std::get<ClassPractice>(MakeClassPractice(book, classId, 20, Position));
    QCOMPARE(practice.practices.size(), 3u);
    for (const PupilPractice& each : practice.practices) {
        QStringList missed;
        const auto inBook = book.mistakes(each.pupil.id);
        for (const MissedAnswer& answer : std::get<std::vector<MissedAnswer>>(inBook))
            missed << answer.problem;
        missed.removeDuplicates();
        QStringList redone;
        for (const Problem& problem : each.paper.problems) {
            const int a = problem.operands[0];
            const int b = problem.operands[1];
            const ProblemGroup& group = each.paper.request.groups[std::size_t(problem.group)];
            QCOMPARE(problem.shape.operations[0], Operation::Addition);
            if (group.title.empty()) { // a missed problem again
                redone << QStringLiteral("%1+%2=").arg(a).arg(b);
                continue;
            }
            // Fresh, by the default sheet's rules: both numbers below 100, the sum at most 100,
            // carrying or not as the kind says.
            QVERIFY(a >= 0 && a < 100 && b >= 0 && b < 100 && a + b <= 100);
            QCOMPARE(CarriesByHand(a, b), group.title == "进位加法");
        }
        // As many of the missed problems as half the practice holds, each once.
        QCOMPARE(redone.size(), std::min<qsizetype>(missed.size(), 10));
        QCOMPARE(QStringList(redone).removeDuplicates(), 0);
        for (const QString& problem : redone)
            QVERIFY2(missed.contains(problem), qPrintable(problem));
    }
}

QTEST_MAIN(ClassEndToEnd)
#include "class_e2e.moc"
