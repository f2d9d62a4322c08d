// The 批改 window given a filled photo and a page without marks: the class view lists both, the
// page is shown marked, a "?" is decided by keyboard, and every control is named.
#include "tests/grading/filled_pages.h"
#include "ui/grading_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <opencv2/imgcodecs.hpp>

using namespace mivora;
using namespace mivora::test;

// The window is made without a gradebook path, so this test covers grading and judging alone and
// leaves out filing.
class GradingWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void gradesFilesAndTakesTheTeachersWord();
};

void GradingWindowTest::gradesFilesAndTakesTheTeachersWord()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto filled = FillSecondSheet(
        SheetRequest{Operation::Addition, {100, 100, 100}, false, {}}, PaperForm::Horizontal,
        Distortion{6, 0.03, 0.8, 0.3, 75}, folder.filePath(QStringLiteral("set.pdf")));
    QVERIFY(filled);
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(cv::imwrite(photo.toStdString(), filled->photo));
    const QString blank = folder.filePath(QStringLiteral("blank.png"));
    // A white page has no marks to find, so it must come back as a listed failure and must not
    // stop the page before it.
    QVERIFY(WriteWhitePage(blank));

    GradingWindow window;
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only in an active window, so the setFocus() further down
    // depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(&window, &GradingWindow::gradingFinished);
    window.grade({photo, blank});
    QVERIFY(finished.wait(60000));

    auto* pages = window.findChild<QListWidget*>(QStringLiteral("gradedPages"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 2);
    QVERIFY(pages->item(0)->text().contains(QStringLiteral("得分")));
    QVERIFY(!pages->item(0)->icon().isNull()); // the name field's picture
    QVERIFY(pages->item(1)->text().contains(QStringLiteral("这一页上找不到批改标记")));
    auto* picture = window.findChild<QLabel*>(QStringLiteral("markedPage"));
    // No row has been chosen by the test, so a marked page must be on show as soon as grading
    // ends.
    QVERIFY(picture && !picture->pixmap().isNull());
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("classSummary"))->text().isEmpty());

    // Every "?" and every answer marked wrong decided right, one press of the focused button
    // each: the teacher overrules a misreading.
    auto* unsure = window.findChild<QListWidget*>(QStringLiteral("unsureAnswers"));
    QVERIFY(unsure);
    // These counts are taken before any decision, because judging changes the results they come
    // from.
    const int right = window.results()[0].right();
    const int open = unsure->count();
    const auto wrong = std::ranges::count(window.results()[0].graded->answers, Verdict::Wrong,
                                          &GradedAnswer::verdict);
    // Without a wrong answer the check on the last entry below would be looking at an undecided
    // one.
    QVERIFY(wrong > 0);
    // The list holds the undecided answers first and those marked wrong after them. With 4
    // undecided and 6 wrong it has 10 entries, and entry 9 starts with 判错.
    QCOMPARE(open, window.results()[0].unsure() + wrong);
    QVERIFY(unsure->item(open - 1)->text().startsWith(QStringLiteral("判错")));
    auto* judgeRight = window.findChild<QPushButton*>(QStringLiteral("judgeRight"));
    judgeRight->setFocus();
    // The loop is bounded by the number counted beforehand and not by the list, so a press that
    // removes nothing fails the next check and does not loop for ever.
    for (int decided = 0; decided < open; ++decided)
        QTest::keyClick(judgeRight, Qt::Key_Space);
    QCOMPARE(unsure->count(), 0);
    // Each decision turns one answer right. From 90 right, 4 undecided and 6 wrong, ten presses
    // give 100 right and none undecided.
    QCOMPARE(window.results()[0].right(), right + open);
    QCOMPARE(window.results()[0].unsure(), 0);

    // The search goes through nested widgets too. The button's text is the failure message, since
    // a button without an object name has nothing else to be known by.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        QVERIFY2(!button->objectName().isEmpty(), qPrintable(button->text()));
}

QTEST_MAIN(GradingWindowTest)
#include "grading_window_test.moc"
