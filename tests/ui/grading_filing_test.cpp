// 批改 into the gradebook: a page of a set printed for a class filed under the pupil its copy was
// for, its 错题本 exactly the answers marked wrong and the teacher's decisions kept; a page of a
// set printed for no class filed under the pupil the teacher chooses.
#include "marks/page_identity.h"
#include "practice/class_practice.h"
#include "tests/gradebook/gradebook_fixtures.h"
#include "tests/grading/filled_pages.h"
#include "typeset/sheet_printing.h"
#include "ui/grading_window.h"
#include "ui/practice_export.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;
using namespace fixtures;

namespace {

// Works on a copy, so the caller's list keeps its order. Two sorted lists compare equal only when
// they hold the same problems the same number of times, which is how the tests compare answers
// that may come in different orders.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Reads the page's answers through result.graded, so the page must have been graded; the callers
// check that first. Answers still undecided are not counted, since only Verdict::Wrong passes.
QStringList MarkedWrong(const PageResult& result)
{
    QStringList problems;
    for (const GradedAnswer& answer : result.graded->answers) {
        if (answer.verdict == Verdict::Wrong)
            problems << answer.field.problem;
    }
    return problems;
}

} // namespace

// Each test keeps its own connection to a gradebook in a temporary folder and gives the window the
// path of the same file. What the window files is then read back through the test's connection,
// not through the window.
class GradingFilingTest : public QObject
{
    Q_OBJECT

private slots:
    void filesEachPageUnderItsPupil();
    void aPracticeRedoesThePupilsMissesAndIsFiledUnderThem();
};

void GradingFilingTest::filesEachPageUnderItsPupil()
{
    QTemporaryDir folder;
    const QString bookPath = folder.filePath(QStringLiteral("成绩册.sqlite"));
    auto book = OpenedBook(bookPath);
    QVERIFY(book);
    // The order of the names matters: pupils[0] is 张三 and pupils[1] is 李四 in all the checks below,
    // and the window shows them as 01 and 02.
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三"), QStringLiteral("李四")});
    const auto pupils = Value(book->pupils(classId));

    // The second copy of a set of two printed for the class: 李四's.
    const auto named = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal,
        Distortion{6, 0.03, 0.8, 0.3, 75}, folder.filePath(QStringLiteral("named.pdf")));
    QVERIFY(named);
    // The set is recorded under the key of the filled page's own identity, which is what lets the
    // graded page be traced to this class. The pupil list follows the order of the copies, so the
    // second copy belongs to pupils[1].
    QVERIFY(Value(book->recordPrintedSet({0,
                                          SetKeyOf(named->identity),
                                          classId,
                                          QStringLiteral("加法练习"),
                                          QDateTime::currentDateTimeUtc(),
                                          {pupils[0].id, pupils[1].id}})));
    // A sheet printed for no class.
    const auto loose =
        FillSheet({SheetRequest{Operation::Subtraction, {100, 100, 40}, false, {}},
                   PaperForm::Horizontal, 1, 0, SheetPageLayout()},
                  Distortion{-4, 0.02, 0.6, 0.2, 80}, folder.filePath(QStringLiteral("loose.pdf")));
    // No recordPrintedSet goes with this sheet, so the book has nothing to tie it to a class or a
    // pupil.
    QVERIFY(loose);
    const QString namedPhoto = folder.filePath(QStringLiteral("named.jpg"));
    const QString loosePhoto = folder.filePath(QStringLiteral("loose.png"));
    QVERIFY(cv::imwrite(namedPhoto.toStdString(), named->photo));
    QVERIFY(cv::imwrite(loosePhoto.toStdString(), loose->photo));

    GradingWindow window(nullptr, bookPath);
    // The spy is set up before grade() so that no signal is missed. wait() looks for a signal that
    // comes after it is called, so it relies on grading ending after grade() has returned.
    QSignalSpy finished(&window, &GradingWindow::gradingFinished);
    window.grade({namedPhoto, loosePhoto});
    QVERIFY(finished.wait(60000));
    // Results and list rows follow the order the photos were given in: 0 is the class page, 1 the
    // loose one.
    QCOMPARE(window.results().size(), 2u);
    // Both pages' problems go into the message, so a failure tells which page could not be graded
    // and why.
    QVERIFY2(window.results()[0].graded && window.results()[1].graded,
             qPrintable(window.results()[0].problem + u' ' + window.results()[1].problem));
    auto* pages = window.findChild<QListWidget*>(QStringLiteral("gradedPages"));
    QVERIFY(pages->item(0)->text().contains(QStringLiteral("记在 三(2)班　02 李四")));
    // A page without a known pupil is listed all the same, but without the words that say where it
    // is filed.
    QVERIFY(!pages->item(1)->text().contains(QStringLiteral("记在")));

    const PageResult& first = window.results()[0];
    auto scores = Value(book->scores(pupils[1].id));
    // One photo gives one score. A second entry here would mean the page was filed twice.
    QCOMPARE(scores.size(), 1u);
    QCOMPARE(scores[0].right, first.right());
    QCOMPARE(scores[0].total, first.total());
    QStringList missed;
    for (const MissedAnswer& answer : Value(book->mistakes(pupils[1].id)))
        missed << answer.problem;
    // Undecided answers are in neither list: the book must not hold a "?" as a mistake before the
    // teacher has judged it.
    QCOMPARE(Sorted(missed), Sorted(MarkedWrong(first)));

    // The teacher's word on every "?" reaches the book.
    pages->setCurrentRow(0);
    // The judging controls work on the page chosen in the list, hence the row set just before.
    auto* unsure = window.findChild<QListWidget*>(QStringLiteral("unsureAnswers"));
    auto* judgeWrong = window.findChild<QPushButton*>(QStringLiteral("judgeWrong"));
    // The loop ends only because each press takes one entry off the list. The list also holds
    // answers already marked wrong, and pressing 判错 on those settles them as they are.
    while (unsure->count() > 0)
        judgeWrong->click();
    // The results are read again, since the presses changed the verdicts. Only the numbers are
    // compared here; the problems themselves were compared before the decisions.
    QCOMPARE(Sorted(MarkedWrong(window.results()[0])).size(),
             Value(book->mistakes(pupils[1].id)).size());

    // The loose sheet is the teacher's to file.
    QVERIFY(Value(book->scores(pupils[0].id)).empty());
    pages->setCurrentRow(1);
    auto* chooser = window.findChild<QComboBox*>(QStringLiteral("pupilChooser"));
    QVERIFY(chooser && chooser->isEnabled());
    // Index 0 stands for no pupil chosen, so the class begins at index 1, which is 张三.
    QCOMPARE(chooser->currentIndex(), 0);
    chooser->setCurrentIndex(1);
    // setCurrentIndex() alone does not emit activated(), which QComboBox keeps for a choice made
    // by the user. The test emits it by hand to stand for the teacher's click.
    emit chooser->activated(1);
    QCOMPARE(Value(book->scores(pupils[0].id)).front().total, window.results()[1].total());
    QVERIFY(pages->item(1)->text().contains(QStringLiteral("记在 三(2)班　01 张三")));
}

// The loop a teacher goes round: a missed problem in the book, the next practice made from it
// with the pupil's name on it, filled in, graded, filed under the pupil again.
void GradingFilingTest::aPracticeRedoesThePupilsMissesAndIsFiledUnderThem()
{
    QTemporaryDir folder;
    const QString bookPath = folder.filePath(QStringLiteral("成绩册.sqlite"));
    auto book = OpenedBook(bookPath);
    QVERIFY(book);
    const RecordId classId = ClassOf(*book, {QStringLiteral("张三")});
    const Pupil pupil = Value(book->pupils(classId)).front();
    // Only the origin is filled in. It is enough to derive a set key for the page that is put in
    // the book by hand.
    PageIdentity asked;
    asked.origin = SheetRequest{Operation::Addition, {100, 100, 100}, false, {}};
    // One miss, 37 and 45, and one right answer, 8 and 5. The practice made later has to bring
    // back the first.
    PageRecord first =
        Page(SetKeyOf(asked), 0, 1,
             {Answer(1, 37, 45, AnswerMark::Wrong), Answer(2, 8, 5, AnswerMark::Right)});
    // Without the pupil's id the miss would belong to nobody and could not lead to a practice for
    // 张三.
    first.pupilId = pupil.id;
    // An empty result means the page was recorded; a value would be the failure.
    QVERIFY(!book->recordPage(first, QStringLiteral("加法练习")));

    const PracticeExport exported = ExportClassPractice(
        *book, {classId, QStringLiteral("三(2)班")}, 10,
        folder.filePath(QStringLiteral("同类练习.pdf")), SetStart, SheetPageLayout());
    QVERIFY2(exported.written, qPrintable(exported.message));
    // Made again with the same class, count and start as the export, this gives the problems as
    // data. The exported PDF is not read back, so the checks rely on equal input giving an equal
    // practice.
    const auto practice = Value(MakeClassPractice(*book, classId, 10, SetStart));
    QCOMPARE(practice.practices.size(), 1u);
    const auto& problems = practice.practices[0].paper.problems;
    // Group 0 is where the pupil's own misses are expected, so its first problem must be 37 and 45
    // in that order.
    const auto redone = std::find_if(problems.begin(), problems.end(),
                                     [](const Problem& problem) { return problem.group == 0; });
    QVERIFY(redone != problems.end());
    QCOMPARE(redone->operands[0], 37);
    QCOMPARE(redone->operands[1], 45);

    // The sheet is built from the practice's own request and title, so that the photo carries the
    // identity of the practice and not that of an ordinary sheet.
    const auto filled =
        FillSheet({ComposedOrigin{practice.practices[0].paper.request, PracticeTitle}, PracticeForm,
                   1, 0, SheetPageLayout(), PracticeAnswers},
                  Distortion{3, 0.02, 0.6, 0.2, 80}, folder.filePath(QStringLiteral("filled.pdf")));
    QVERIFY(filled);
    const QString photo = folder.filePath(QStringLiteral("practice.jpg"));
    QVERIFY(cv::imwrite(photo.toStdString(), filled->photo));
    GradingWindow window(nullptr, bookPath);
    QSignalSpy finished(&window, &GradingWindow::gradingFinished);
    window.grade({photo});
    QVERIFY(finished.wait(60000));
    QVERIFY2(window.results()[0].graded, qPrintable(window.results()[0].problem));
    // No pupil is chosen in this test: the page must find 张三 by itself.
    QVERIFY(window.findChild<QListWidget*>(QStringLiteral("gradedPages"))
                ->item(0)
                ->text()
                .contains(QStringLiteral("记在 三(2)班　01 张三")));
    // Two scores: the page recorded by hand at the start and the practice just graded.
    QCOMPARE(Value(book->scores(pupil.id)).size(), 2u);
}

// The class is defined in a .cpp file, so the moc output has to be included after it; without that
// the test's meta-object would not link.
QTEST_MAIN(GradingFilingTest)
#include "grading_filing_test.moc"
