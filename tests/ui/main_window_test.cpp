/*
 * Drives the main window with clicks, keys, pastes and menu actions on widgets found by object
 * name, and checks the texts, files and settings that result. Before a test runs, init() gives it
 * a new temporary folder, random source and window; some tests then call makeWindow() again for a
 * settings file, another save folder or a restart. Modal dialogs run their event loop inside the
 * call that opens them, so a timer or a ModalAnswerer has to be in place beforehand to work them.
 * The methods ending in _data supply the rows for the test of the same name.
 */
#include "generation/random_source.h"
#include "identity/program_identity.h"
#include "tests/fixtures/fixture_sheets.h"
#include "tests/ui/modal_answerer.h"
#include "ui/main_window.h"
#include "ui/paper_dialog.h"
#include "ui/settings_store.h"
#include "ui/sheet_preview.h"
#include "ui/translations.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using mivora::MainWindow;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a test with data, so no row sees what another left behind.
    void init();
    void cleanup();

    void layoutMatchesTheTable_data();
    void layoutMatchesTheTable();
    void tabOrderFollowsTheTable();
    void startsInAdditionMode();
    void optionsSwitchTheMode_data();
    void optionsSwitchTheMode();
    void typedKeysAreFiltered_data();
    void typedKeysAreFiltered();
    void shortcutsStillWork();
    void pastedTextMustBeDigits_data();
    void pastedTextMustBeDigits();
    void inputMethodTextMustBeDigits();
    void emptyFieldsShowOneMessageEach_data();
    void emptyFieldsShowOneMessageEach();
    void generateShowsTheSheet();
    void eachGenerateButtonRunsItsOperation();
    void secondRunReplacesTheFirst();
    void impossibleParametersChangeNothing();
    void saveWritesTheFilesAndReportsIt();
    void keptSheetsShowAndSaveAsBefore();
    void failedSaveKeepsThePanel();
    void supportPictureSwapsWithThePanel();
    void pictureRowBelowThePanelShowsFromTheStart();
    void qtTextsAreChinese();
    void printEntriesWaitForASheet();
    void panelMenuAddsPrintAndPdf();
    void ctrlPPreviewsTheCurrentSheet();
    void exportWritesThePdf();
    void failedExportSaysWhy();
    void optionsChooseTheProblemsAndAreKept();
    void tooFewProblemsForTheOptionsChangeNothing();
    void emptyPanelHintsAtItsMenu();
    void classSetPreviewChangesNothingInTheWindow();
    void verticalSaysWhyASheetCannotBeWrittenSo();
    void previewOpensOneDialogAtATime();
    void printToFileWritesTheExportedPdf();
    void previewFitsTheScreenAndKeepsItsSize();
    void exportStartsInDocumentsThenTheLastFolder();
    void composedPaperFromAPresetIsShownAndSaved();
    void fillInSaysAComposedPaperKeepsItsGroupsAnswers();
    void longSavedPaperNamesDoNotWidenThePaperDialog();
    void paperTooLargeForItsGroupChangesNothing();
    void paperOfMoreProblemsThanASheetIsRefused();
    void paperDialogWorksByKeyboard();

private:
    // Looks a widget up by object name anywhere below the window. Actions are not widgets, so they
    // need T given as QAction.
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        auto* widget = window_->findChild<T*>(QString::fromLatin1(name));
        // QVERIFY returns from its function without a value, so it cannot be used in one that
        // returns a pointer. Q_ASSERT stops the run in debug builds and is compiled out where
        // asserts are off.
        Q_ASSERT(widget);
        return widget;
    }
    // The editor gives its text with \n line ends, whatever was put in. Texts with \r\n must be
    // converted before they are compared with this.
    QString panelText() const { return child<QPlainTextEdit>("Text1")->toPlainText(); }
    void click(const char* name) const { QTest::mouseClick(child(name), Qt::LeftButton); }
    // With no settings given, the window starts without kept options. Passing the same settings to
    // a second call plays a restart of the program.
    void makeWindow(const QString& sheetDirectory, QSettings* settings = nullptr);
    // Opens 出题选项 with Ctrl+O, lets `choose` work the dialog, then presses `key` in it.
    void inOptionsDialog(const std::function<void(QDialog*)>& choose, Qt::Key key = Qt::Key_Return);
    // Opens 组卷 with Ctrl+G, lets `fill` set its groups and presses 生成; the refusal the dialog
    // shows, and how many message boxes came with it.
    std::pair<QString, int> composeRefusal(const std::function<void(QDialog*)>& fill);
    // Opens the print preview, chooses `form` in it and closes it: the note beside the choice,
    // whether it showed, and the choice's accessible description; the note hidden before.
    struct FormNote
    {
        QString text;
        // Stays false when the dialog never came up, so a test that expects the note fails and
        // does not pass on empty texts.
        bool shown = false;
        QString description;
    };
    FormNote formNoteFor(mivora::PaperForm form);

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<mivora::DefaultRandomSource> source_;
    // Members are destroyed from the last to the first, so the window goes before the random
    // source it was given and before the folder it saves to. Keep this order when adding members.
    std::unique_ptr<MainWindow> window_;
};

void MainWindowTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    makeWindow(folder_->path());
}

// A failed check in here returns from this helper only; the calling test goes on.
void MainWindowTest::makeWindow(const QString& sheetDirectory, QSettings* settings)
{
    // The old window was built on *source_, so it has to go before the next line replaces the
    // source.
    window_.reset();
    // A new source starts its sequence again. Tests that compare a sheet with a fixture, or one
    // window's sheets with another's, depend on that.
    source_ = std::make_unique<mivora::DefaultRandomSource>();
    window_ = std::make_unique<MainWindow>(*source_, sheetDirectory, QString(), settings);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void MainWindowTest::cleanup()
{
    // The window goes first, while the source and the folder it was given still exist.
    window_.reset();
    source_.reset();
    folder_.reset();
}

void MainWindowTest::layoutMatchesTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // The row's name doubles as the object name to look up. A null text, written as {}, means that
    // the text is not checked.
    const auto row = [](const char* name, QRect geometry, const QString& text) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << text;
    };
    row("Option2", {8, 8, 33, 17}, QStringLiteral("+"));
    row("Option1", {56, 8, 33, 17}, QStringLiteral("-"));
    row("Option3", {104, 8, 33, 17}, QStringLiteral("×"));
    row("Option4", {152, 8, 33, 17}, QStringLiteral("÷"));
    row("Line1", {200, 0, 1, 32}, {});
    row("Label1[1]", {208, 11, 57, 17}, QStringLiteral("结果范围"));
    row("Text3", {264, 8, 33, 18}, QStringLiteral("100"));
    row("Check1", {312, 8, 73, 17}, QStringLiteral("允许负值"));
    row("Line2", {400, 0, 1, 32}, {});
    row("Label1[2]", {424, 11, 57, 17}, QStringLiteral("运算范围"));
    row("Text5", {496, 8, 33, 18}, QStringLiteral("100"));
    row("Line3", {552, 0, 1, 32}, {});
    row("Label1[0]", {576, 11, 41, 17}, QStringLiteral("题数："));
    row("Text6", {624, 8, 33, 18}, QStringLiteral("100"));
    // The four generate buttons share one place, and the chosen operation decides which of them is
    // visible.
    for (const char* generate : {"Command1", "Command4", "Command5", "Command6"})
        row(generate, {680, 8, 65, 17}, QStringLiteral("生成题目"));
    row("Command3", {768, 8, 73, 17}, QStringLiteral("保存txt"));
    row("Command2", {864, 8, 73, 17}, QStringLiteral("支持"));
    row("Text1", {0, 32, 977, 569}, {});
    // The picture is one row taller than the panel: the panel covers rows 32 to 600, the picture
    // rows 32 to 601. At 980 wide it also reaches past the window's 976.
    row("Image1", {0, 32, 980, 570}, {});
}

void MainWindowTest::layoutMatchesTheTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    QCOMPARE(window_->windowTitle(), QString::fromUtf8(mivora::identity::DisplayName));
    QCOMPARE(window_->size(), QSize(976, 603));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
    // geometries depend on.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!window_->windowIcon().isNull());

    const auto* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // Null and empty differ here: a null text skips the check, while an empty one would demand an
    // empty widget.
    if (!text.isNull()) {
        // Buttons, labels and line edits all have a "text" property, so one lookup serves them. A
        // plain text editor has none, hence the branch for Text1.
        const QString shown =
            name == QStringLiteral("Text1") ? panelText() : widget->property("text").toString();
        QCOMPARE(shown, text);
    }
    // Three characters bound the numbers that can be entered, so no field goes above 999.
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        QCOMPARE(field->maxLength(), 3);
}

void MainWindowTest::tabOrderFollowsTheTable()
{
    const QStringList expected{"Command2", "Text1",    "Command3", "Text3",    "Text5",
                               "Text6",    "Command1", "Command4", "Command5", "Command6",
                               "Option2",  "Option1",  "Option3",  "Option4",  "Check1"};
    QStringList order;
    QWidget* widget = child("Command2");
    // The focus chain is a ring that also holds widgets Tab never stops at. Names not in the
    // expected list are skipped, and the body runs before the test because the walk starts and
    // ends at the same widget.
    do {
        if (expected.contains(widget->objectName()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != child("Command2"));
    QCOMPARE(order, expected);

    // The walk above ignores these, so their focus policy is checked apart to show that Tab passes
    // them by.
    for (const char* name : {"Label1[0]", "Line1", "Image1"})
        QCOMPARE(child(name)->focusPolicy(), Qt::NoFocus);
}

void MainWindowTest::startsInAdditionMode()
{
    QVERIFY(child<QRadioButton>("Option2")->isChecked());
    QVERIFY(child("Command1")->isVisible());
    for (const char* hidden : {"Command4", "Command5", "Command6"})
        QVERIFY(!child(hidden)->isVisible());
    QVERIFY(!child("Check1")->isEnabled());
    QVERIFY(!child<QCheckBox>("Check1")->isChecked());
    QVERIFY(child("Text1")->isVisible());
    QVERIFY(panelText().isEmpty());
    QVERIFY(window_->problemText().isEmpty() && window_->answerText().isEmpty());
    // The first widget in the tab order has the focus from the start.
    QCOMPARE(window_->focusWidget(), child("Command2"));
}

void MainWindowTest::optionsSwitchTheMode_data()
{
    // Each row is a series of clicks followed by the state they must leave: the one visible
    // generate button, and whether the box is enabled and ticked.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("shownButton");
    QTest::addColumn<bool>("boxEnabled");
    QTest::addColumn<bool>("boxChecked");

    QTest::newRow("plus") << QStringList{"Option2"} << "Command1" << false << false;
    QTest::newRow("minus") << QStringList{"Option1"} << "Command4" << true << false;
    QTest::newRow("times") << QStringList{"Option3"} << "Command5" << false << false;
    QTest::newRow("divide") << QStringList{"Option4"} << "Command6" << false << false;
    // Tick the box under minus, go to plus and come back: the tick is gone. Together with the next
    // two rows this fixes when it is cleared, namely on entering minus from another operation, not
    // on leaving it and not on clicking minus again.
    QTest::newRow("minus again clears the box")
        << QStringList{"Option1", "Check1", "Option2", "Option1"} << "Command4" << true << false;
    QTest::newRow("clicking the selected minus again keeps the mark")
        << QStringList{"Option1", "Check1", "Option1"} << "Command4" << true << true;
    QTest::newRow("leaving minus greys the box but keeps its mark")
        << QStringList{"Option1", "Check1", "Option3"} << "Command5" << false << true;
}

void MainWindowTest::optionsSwitchTheMode()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, shownButton);
    QFETCH(bool, boxEnabled);
    QFETCH(bool, boxChecked);

    for (const QString& name : clicks)
        click(name.toLatin1().constData());

    // Comparing all four buttons shows that exactly the named one is visible, not merely that it
    // is among the visible ones.
    for (const char* generate : {"Command1", "Command4", "Command5", "Command6"})
        QCOMPARE(child(generate)->isVisible(), shownButton == QLatin1String(generate));
    QCOMPARE(child("Check1")->isEnabled(), boxEnabled);
    QCOMPARE(child<QCheckBox>("Check1")->isChecked(), boxChecked);
    QVERIFY(child("Text3")->isVisible());
}

// Sends one typed character the way a keyboard does, through the field's event filters.
static void Type(QWidget* field, QChar character)
{
    // Backspace and Enter are sent as named keys, because a line edit acts on the key and not on a
    // control character in the text.
    if (character == u'\b') {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    if (character == u'\r') {
        QTest::keyClick(field, Qt::Key_Return);
        return;
    }
    // Qt's key codes for ASCII letters and digits equal the upper-case character: 'a' gives 65,
    // which is Qt::Key_A. Characters beyond ASCII have no such key here and arrive by their text
    // alone.
    const int key =
        character.unicode() < 128 ? int(character.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
    // sendEvent() delivers at once, so the field has dealt with the character when this returns.
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

void MainWindowTest::typedKeysAreFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letters between digits") << "1a2"
                                            << "12";
    QTest::newRow("space, minus and point") << " -.5"
                                            << "5";
    // Enter neither adds a character nor ends the input: the 2 typed after it still lands in the
    // field.
    QTest::newRow("Enter") << "1\r2"
                           << "12";
    QTest::newRow("Chinese character") << QStringLiteral("一7") << "7";
    // The full-width １ counts as a digit in Unicode, and for QChar::isDigit(), yet it must be
    // refused. Only 0 to 9 may pass.
    QTest::newRow("full-width digit") << QStringLiteral("１8") << "8";
    QTest::newRow("at most three digits") << "1234"
                                          << "123";
    // 12 loses its 2 and becomes 1, then 3 makes 13. A filter that dropped Backspace would give
    // 123.
    QTest::newRow("Backspace deletes") << "12\b3"
                                       << "13";
}

void MainWindowTest::typedKeysAreFiltered()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    auto* field = child<QLineEdit>("Text5");
    // The field starts with 100, which already fills its three characters, so without this nothing
    // typed would fit.
    field->clear();
    field->setFocus();
    for (const QChar character : typed)
        Type(field, character);
    QCOMPARE(field->text(), expected);
}

void MainWindowTest::shortcutsStillWork()
{
    auto* field = child<QLineEdit>("Text6");
    field->setFocus();
    // Selecting, cutting and pasting must get past the filter that drops letters, though they are
    // sent as A, X and V. The clipboard then holds the field's 100.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("100"));
    // Home and Delete take 100 to 00. End and Left put the cursor between the two zeros, so typing
    // 7 gives 070.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    Type(field, u'7');
    QCOMPARE(field->text(), QStringLiteral("070"));
}

void MainWindowTest::pastedTextMustBeDigits_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");

    // The field holds 100 before each paste, so an expected 100 means the paste was refused and
    // the old text kept.
    QTest::newRow("digits") << "42"
                            << "42";
    QTest::newRow("letter") << "4a"
                            << "100";
    QTest::newRow("negative number") << "-1"
                                     << "100";
    QTest::newRow("full-width digits") << QStringLiteral("１２") << "100";
    // A paste that is too long but all digits is cut to the field's length and not refused.
    QTest::newRow("longer than the field keeps its first three") << "12345"
                                                                 << "123";
}

void MainWindowTest::pastedTextMustBeDigits()
{
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    auto* field = child<QLineEdit>("Text3");
    QGuiApplication::clipboard()->setText(pasted);
    // The whole text is selected, so an accepted paste replaces it and a refused one must leave it
    // there.
    field->selectAll();
    // paste() is called directly and sends no key press, so a filter on typed keys alone would not
    // catch bad text here.
    field->paste();
    QCOMPARE(field->text(), expected);
}

void MainWindowTest::inputMethodTextMustBeDigits()
{
    auto* field = child<QLineEdit>("Text3");
    field->clear();
    field->setFocus();
    // An input method commits its text in an event of its own, past the key presses. The field
    // must end with exactly 5: the 五 refused and the digit after it taken.
    for (const QString& committed : {QStringLiteral("五"), QStringLiteral("5")}) {
        QInputMethodEvent event;
        event.setCommitString(committed);
        QApplication::sendEvent(field, &event);
    }
    QCOMPARE(field->text(), QStringLiteral("5"));
}

void MainWindowTest::emptyFieldsShowOneMessageEach_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<int>("messages");

    QTest::newRow("all three") << QStringList{"Text3", "Text5", "Text6"} << 3;
    QTest::newRow("only the count") << QStringList{"Text6"} << 1;
    QTest::newRow("result and count") << QStringList{"Text3", "Text6"} << 2;
}

void MainWindowTest::emptyFieldsShowOneMessageEach()
{
    QFETCH(QStringList, emptied);
    QFETCH(int, messages);

    // A sheet is made first so that there is something to lose; the end of the test compares all
    // three texts with it.
    click("Command1");
    const QString js = window_->problemText();
    const QString jg = window_->answerText();
    const QString panel = panelText();
    QVERIFY(!js.isEmpty());

    for (const QString& name : emptied)
        child<QLineEdit>(name.toLatin1().constData())->clear();
    // Must exist before the click, which does not return until the message boxes have been closed.
    ModalAnswerer answerer;
    click("Command1");

    // Each empty field brings its own box, so one click with three empty fields shows three in a
    // row.
    QCOMPARE(answerer.boxes().size(), messages);
    for (const auto& box : answerer.boxes()) {
        QCOMPARE(box.text, QStringLiteral("参数不能为空！！！！"));
        QCOMPARE(box.title, QString::fromUtf8(mivora::identity::DisplayName));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("确定")});
    }
    QCOMPARE(window_->problemText(), js);
    QCOMPARE(window_->answerText(), jg);
    QCOMPARE(panelText(), panel);
}

void MainWindowTest::generateShowsTheSheet()
{
    click("Command1");
    const QString js = window_->problemText();
    const QString jg = window_->answerText();

    // An entry is its number, a full-width colon, the two operands and = followed by five spaces.
    static const QRegularExpression entry(QStringLiteral("(\\d+)：(\\d+)\\+(\\d+)=     "));
    int count = 0;
    for (auto it = entry.globalMatch(js); it.hasNext();) {
        const auto match = it.next();
        ++count;
        // Matching the number against the running count shows that the numbering starts at 1
        // without gaps or repeats.
        QCOMPARE(match.captured(1).toInt(), count);
        // 100 is what the result field Text3 holds at the start.
        QVERIFY(match.captured(2).toInt() + match.captured(3).toInt() <= 100);
    }
    QCOMPARE(count, 100);
    QVERIFY(js.endsWith(QStringLiteral("=     \r\n\r\n")));
    QVERIFY(jg.startsWith(QStringLiteral("1：(")));
    // The panel shows the problems, one more line break and the answers. The texts use \r\n and
    // the editor returns \n, hence the replacement.
    QCOMPARE(panelText(), QString(js + QStringLiteral("\r\n") + jg).replace("\r\n", "\n"));
}

void MainWindowTest::eachGenerateButtonRunsItsOperation()
{
    child<QLineEdit>("Text6")->setText(QStringLiteral("5"));
    struct Mode
    {
        const char* option;
        const char* generate;
        const char* sign;
    };
    // The sign in the text is not always the one on the option: multiplication is labelled × but
    // written with *.
    for (const auto& [option, generate, sign] :
         {Mode{"Option2", "Command1", "+"}, Mode{"Option1", "Command4", "-"},
          Mode{"Option3", "Command5", "*"}, Mode{"Option4", "Command6", "÷"}}) {
        // The operation has to be chosen before the click on its button, which is hidden until
        // then.
        click(option);
        click(generate);
        QVERIFY2(window_->problemText().startsWith(QStringLiteral("1：")),
                 qPrintable(window_->problemText()));
        QVERIFY2(window_->problemText().contains(QString::fromUtf8(sign)), sign);
    }
}

void MainWindowTest::secondRunReplacesTheFirst()
{
    child<QLineEdit>("Text6")->setText(QStringLiteral("7"));
    click("Command1");
    QVERIFY(window_->problemText().contains(QStringLiteral("7：")));
    child<QLineEdit>("Text6")->setText(QStringLiteral("2"));
    click("Command1");
    // Seven problems went before and two come now, so any 3： left over would belong to the first
    // run.
    QVERIFY(!window_->problemText().contains(QStringLiteral("3：")));
    QVERIFY(!window_->answerText().contains(QStringLiteral("3：")));
    QVERIFY(!panelText().contains(QStringLiteral("3：")));
}

void MainWindowTest::impossibleParametersChangeNothing()
{
    click("Command1");
    const QString js = window_->problemText();
    const QString panel = panelText();

    click("Option1");
    // With 运算范围 at 1 no subtraction sheet can be made. The addition sheet must stay as it is
    // although the operation has been switched.
    child<QLineEdit>("Text5")->setText(QStringLiteral("1"));
    ModalAnswerer answerer;
    click("Command4");

    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes().front().text, QStringLiteral("当前参数无法生成题目，请调整参数"));
    QCOMPARE(window_->problemText(), js);
    QCOMPARE(panelText(), panel);
}

void MainWindowTest::saveWritesTheFilesAndReportsIt()
{
    child<QLineEdit>("Text6")->setText(QStringLiteral("12"));
    click("Command1");
    click("Command3");

    // The files hold the text in GBK with one more \r\n at the end. The encoder returns a lazy
    // result, so it is turned into bytes here, while the encoder still exists.
    const auto gbk = [](const QString& text) {
        return QByteArray(QStringEncoder("GBK").encode(text + QStringLiteral("\r\n")));
    };
    QFile problems(folder_->filePath(QStringLiteral("Mivora题目.txt")));
    QFile answers(folder_->filePath(QStringLiteral("Mivora答案.txt")));
    QVERIFY(problems.open(QIODevice::ReadOnly) && answers.open(QIODevice::ReadOnly));
    QCOMPARE(problems.readAll(), gbk(window_->problemText()));
    QCOMPARE(answers.readAll(), gbk(window_->answerText()));
    // The message gives the full path for the problems and the bare file name for the answers,
    // which are in the same folder.
    QCOMPARE(panelText(), QStringLiteral("已保存到%1，Mivora答案.txt")
                              .arg(QDir::toNativeSeparators(problems.fileName())));
}

// What the window shows and saves stays byte for byte what it was when the sheet was first held
// as data.
void MainWindowTest::keptSheetsShowAndSaveAsBefore()
{
    const auto fill = [this](const char* limit, const char* range, const char* count) {
        child<QLineEdit>("Text3")->setText(QString::fromLatin1(limit));
        child<QLineEdit>("Text5")->setText(QString::fromLatin1(range));
        child<QLineEdit>("Text6")->setText(QString::fromLatin1(count));
    };
    // Both lists are indexed by the value of the operation, so they must keep the order of that
    // enum: addition, subtraction, multiplication, division.
    const char* options[] = {"Option2", "Option1", "Option3", "Option4"};
    const char* buttons[] = {"Command1", "Command4", "Command5", "Command6"};
    for (const auto& kept : fixtures::FixtureSheets) {
        // Called by hand inside the loop: a new source so that the draws start again, and a new
        // folder so that files saved for the last fixture cannot be taken for this one's.
        init(); // a fresh start for each
        // Some fixtures were taken after earlier sheets. The runs before them use up the same
        // draws, so the sheet under test comes from the right place in the sequence.
        for (int run = 0; run < kept.warmUp; ++run) {
            click("Option3");
            fill("50", "20", "37");
            click("Command5");
        }
        const auto operation = static_cast<std::size_t>(kept.operation);
        click(options[operation]);
        // Set after the operation is chosen, since entering minus clears the box and would undo an
        // earlier tick.
        child<QCheckBox>("Check1")->setChecked(kept.allowNegative);
        fill(kept.resultLimit, kept.operandRange, kept.problemCount);
        click(buttons[operation]);
        const QDir fixture(QStringLiteral(MIVORA_FIXTURES "/%1").arg(kept.name));
        QFile panel(fixture.filePath(QStringLiteral("panel.txt")));
        QVERIFY(panel.open(QIODevice::ReadOnly));
        // The panel is compared before saving, because a save puts its message in place of the
        // sheet.
        QCOMPARE(panelText(), QString::fromUtf8(panel.readAll()).replace("\r\n", "\n"));
        click("Command3");
        for (const QString& name :
             {QStringLiteral("Mivora题目.txt"), QStringLiteral("Mivora答案.txt")}) {
            QFile saved(QDir(folder_->path()).filePath(name));
            QFile expected(fixture.filePath(name));
            QVERIFY(saved.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
            // The files are compared as raw bytes, so encoding and line ends count as well as the
            // text.
            QCOMPARE(saved.readAll(), expected.readAll());
        }
    }
}

void MainWindowTest::failedSaveKeepsThePanel()
{
    const QString plainFile = folder_->filePath(QStringLiteral("plain"));
    QFile file(plainFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The save folder given here is really a plain file, so no file can be created below it. This
    // fails for any user, whatever their permissions.
    makeWindow(plainFile);

    click("Command1");
    const QString panel = panelText();
    ModalAnswerer answerer;
    click("Command3");

    QCOMPARE(answerer.boxes().size(), 1);
    QVERIFY(answerer.boxes().front().text.startsWith(QStringLiteral("保存失败")));
    // The message names the file that could not be written, and the panel keeps the sheet instead
    // of a report.
    QVERIFY(answerer.boxes().front().text.contains(QStringLiteral("Mivora题目.txt")));
    QCOMPARE(answerer.boxes().front().buttons, QStringList{QStringLiteral("确定")});
    QCOMPARE(panelText(), panel);
}

void MainWindowTest::supportPictureSwapsWithThePanel()
{
    auto* panel = child<QPlainTextEdit>("Text1");
    auto* picture = child<QLabel>("Image1");
    click("Command2");
    QVERIFY(!panel->isVisible());
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->pixmap().size(), QSize(980, 570));
    // Pressing the button again does not bring the panel back. Only a click on the picture does,
    // as the end of the test shows.
    click("Command2");
    QVERIFY(!panel->isVisible());

    // Generating and saving go on behind the picture: the hidden panel takes the new text but is
    // not shown.
    click("Command1");
    QVERIFY(!panel->isVisible());
    QVERIFY(panelText().startsWith(QStringLiteral("1：")));

    click("Command3");
    QVERIFY(!panel->isVisible());
    QVERIFY(panelText().startsWith(QStringLiteral("已保存到")));
    QVERIFY(QFile::exists(folder_->filePath(QStringLiteral("Mivora题目.txt"))));

    // (490, 285) is the middle of the 980 by 570 picture.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(490, 285));
    QVERIFY(panel->isVisible());
    QVERIFY(panelText().startsWith(QStringLiteral("已保存到")));
}

void MainWindowTest::pictureRowBelowThePanelShowsFromTheStart()
{
    // The panel ends at row 600; row 601 is the picture's bottom row, before and after it is
    // decoded.
    const auto bottomRow = [this] { return window_->grab().toImage().pixelColor(500, 601); };
    const QColor before = bottomRow();
    // Showing the picture and clicking it away again leaves the window looking as it did, but with
    // the picture decoded.
    click("Command2");
    QTest::mouseClick(child("Image1"), Qt::LeftButton);
    QVERIFY(child("Text1")->isVisible());
    const QColor after = bottomRow();
    // A difference of up to 3 in lightness is allowed, so the row may change a little in shade but
    // not appear or vanish.
    QVERIFY2(qAbs(before.lightness() - after.lightness()) <= 3,
             qPrintable(QStringLiteral("%1 before, %2 after").arg(before.name(), after.name())));
}

void MainWindowTest::qtTextsAreChinese()
{
    // The translations have to be there before the menu is made, because its entries take their
    // texts when they are created.
    QVERIFY(mivora::InstallChineseTranslations(*qApp));
    // createStandardContextMenu() hands the menu over to the caller, so the pointer has to delete
    // it.
    std::unique_ptr<QMenu> menu(child<QLineEdit>("Text3")->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    QVERIFY2(texts.join(' ').contains(QStringLiteral("粘贴")), qPrintable(texts.join(' ')));
}

void MainWindowTest::printEntriesWaitForASheet()
{
    auto* preview = window_->findChild<QAction*>(QStringLiteral("printPreviewAction"));
    auto* pdf = window_->findChild<QAction*>(QStringLiteral("exportPdfAction"));
    QVERIFY(preview && pdf);
    QVERIFY(!preview->isEnabled() && !pdf->isEnabled());

    // A run with a count of 0 leaves no sheet to print, so both entries must stay off after it.
    child<QLineEdit>("Text6")->setText(QStringLiteral("0"));
    click("Command1");
    QVERIFY(!preview->isEnabled() && !pdf->isEnabled());
    {
        ModalAnswerer answerer;
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        // Gives a dialog that was opened by mistake the time to appear before the test claims
        // there was none.
        QTest::qWait(50);
        QVERIFY(answerer.boxes().isEmpty());
    }

    child<QLineEdit>("Text6")->setText(QStringLiteral("3"));
    click("Command1");
    QVERIFY(preview->isEnabled() && pdf->isEnabled());
}

void MainWindowTest::panelMenuAddsPrintAndPdf()
{
    click("Command1");
    QStringList entries;
    // The menu runs its own event loop inside the sendEvent() below, so this has to be scheduled
    // first and fires while the menu is open. It must close the menu, or the call would not
    // return.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Each entry becomes one string, its text followed by (off) if disabled and by its
        // shortcut in brackets, for example 打印预览…[Ctrl+P]. Separators become |.
        for (const QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text()) +
                           (action->isEnabled() ? QString() : QStringLiteral("(off)")) +
                           (action->shortcut().isEmpty()
                                ? QString()
                                : QStringLiteral("[%1]").arg(action->shortcut().toString()));
        menu->close();
    });
    auto* panel = child<QPlainTextEdit>("Text1");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            panel->viewport()->mapToGlobal(QPoint(20, 20)));
    // Sent to the viewport, which is the part of a scrolling editor that receives mouse and menu
    // events.
    QApplication::sendEvent(panel->viewport(), &event);

    QVERIFY2(entries.size() > 3, qPrintable(entries.join(u',')));
    // Qt's own entries (copy, select all) stay, first.
    QVERIFY2(entries.first().contains(QStringLiteral("Ctrl+C")) &&
                 !entries.filter(QStringLiteral("Ctrl+A")).isEmpty(),
             qPrintable(entries.join(u',')));
    // The separator and the window's six entries come last. None carries (off), because a sheet
    // was made before the menu was opened.
    QCOMPARE(entries.mid(entries.size() - 7),
             QStringList({QStringLiteral("|"), QStringLiteral("组卷…[Ctrl+G]"),
                          QStringLiteral("出题选项…[Ctrl+O]"), QStringLiteral("打印预览…[Ctrl+P]"),
                          QStringLiteral("导出PDF…"), QStringLiteral("批改…[Ctrl+R]"),
                          QStringLiteral("班级…[Ctrl+B]")}));
}

void MainWindowTest::ctrlPPreviewsTheCurrentSheet()
{
    click("Command1");
    click("Command3"); // after a save the panel shows the message; the sheet is still there
    click("Command2"); // and with the picture shown, Ctrl+P still reaches the window
    ModalAnswerer answerer;
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    // The preview may open a little after the key press, so this keeps checking for a while.
    QTRY_COMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes().front().kind, "mivora::PrintPreviewDialog");
    QCOMPARE(answerer.boxes().front().previewPages, 2); // the problems, then the answers
}

void MainWindowTest::exportWritesThePdf()
{
    click("Command1");
    const QString path = folder_->filePath(QStringLiteral("练习.pdf"));
    QFile old(path);
    // The file already exists, so the export has to replace it: the later check for %PDF- fails if
    // the old bytes are still in front.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    ModalAnswerer answerer(path);
    window_->findChild<QAction*>(QStringLiteral("exportPdfAction"))->trigger();

    // At least one and not exactly one, because overwriting a file may bring a question besides
    // the file dialog.
    QVERIFY(answerer.boxes().size() >= 1);
    QCOMPARE(answerer.boxes().front().kind, "QFileDialog");
    // The suggested name is made of the operation and today's date in ISO form.
    QVERIFY2(answerer.boxes().front().suggestedFile.endsWith(
                 QStringLiteral("/口算练习-加法-%1.pdf")
                     .arg(QDate::currentDate().toString(Qt::ISODate))),
             qPrintable(answerer.boxes().front().suggestedFile));
    for (const auto& box : answerer.boxes())
        QVERIFY2(!box.text.startsWith(QStringLiteral("导出失败")), qPrintable(box.text));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-"));
    QVERIFY(panelText().startsWith(QStringLiteral("1：")));
}

void MainWindowTest::failedExportSaysWhy()
{
    click("Command1");
    const QString panel = panelText();
    const QString plainFile = folder_->filePath(QStringLiteral("plain"));
    QFile file(plainFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path goes through a plain file as if it were a folder, so the write cannot succeed.
    const QString path = plainFile + QStringLiteral("/练习.pdf");

    ModalAnswerer answerer(path);
    window_->findChild<QAction*>(QStringLiteral("exportPdfAction"))->trigger();

    // The file dialog comes first, then the warning, which is why the last box is the one
    // examined.
    QCOMPARE(answerer.boxes().size(), 2);
    const auto& box = answerer.boxes().back();
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The text is compared only up to the opening bracket; what follows it is left open.
    QVERIFY2(box.text.startsWith(QStringLiteral("导出失败：无法写入 ") + path +
                                 QStringLiteral("\n原因：文件夹不存在（")),
             qPrintable(box.text));
    QCOMPARE(panelText(), panel);
}

void MainWindowTest::inOptionsDialog(const std::function<void(QDialog*)>& choose, Qt::Key key)
{
    bool seen = false;
    // Scheduled before the key press below, which blocks for as long as the dialog is open. For
    // the same reason the locals captured by reference are still alive when this runs.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("出题选项"));
        seen = true;
        choose(dialog);
        // The key goes to whatever has the focus after choose(), as it would for a user, and ends
        // the dialog.
        QTest::keyClick(QApplication::focusWidget(), key);
    });
    QTest::keyClick(child("Command2"), Qt::Key_O, Qt::ControlModifier);
    // A failed check inside the timer returns only from the lambda, so this one makes sure that
    // the dialog was really seen.
    QVERIFY(seen);
}

// Set by keyboard: 不进位 and 不出重复的题; the next sheets follow them, also after a restart;
// 恢复默认 brings back the sheets without options.
void MainWindowTest::optionsChooseTheProblemsAndAreKept()
{
    QTemporaryDir config;
    // An ini file in a temporary folder, so the test neither reads nor changes the settings of the
    // user who runs it.
    QSettings settings(config.filePath(QStringLiteral("mivora.conf")), QSettings::IniFormat);
    makeWindow(folder_->path(), &settings);
    inOptionsDialog([](QDialog* dialog) {
        auto* carry = dialog->findChild<QComboBox*>(QStringLiteral("carry"));
        QCOMPARE(carry->accessibleName(), QStringLiteral("加法进位"));
        carry->setFocus();
        QTest::keyClick(carry, Qt::Key_Down); // 不进位
        QTest::keyClick(carry, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to 不出重复的题
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("noRepeats"))->isChecked());
    });

    const auto checkSheet = [this] {
        // The count goes back to 100 in each new window, so it is set here on every call.
        child<QLineEdit>("Text6")->setText(QStringLiteral("50"));
        click("Command1");
        static const QRegularExpression problem(QStringLiteral("\\d+：(\\d+)\\+(\\d+)="));
        QSet<QString> pairs;
        for (auto it = problem.globalMatch(window_->problemText()); it.hasNext();) {
            const auto match = it.next();
            const int a = match.captured(1).toInt();
            const int b = match.captured(2).toInt();
            // Neither units nor tens may carry. 32+45 passes with 7 and 7; 37+45 fails because 7+5
            // is 12.
            QVERIFY2(a % 10 + b % 10 < 10 && a / 10 + b / 10 < 10, qPrintable(match.captured()));
            // Operands are kept in order, so 3+4 and 4+3 count as two problems. Fifty entries in
            // the set mean none of the fifty repeats.
            pairs.insert(match.captured(1) + u'+' + match.captured(2));
        }
        QCOMPARE(pairs.size(), 50);
    };
    checkSheet();
    makeWindow(folder_->path(), &settings); // a fresh start reads them back
    checkSheet();

    makeWindow(folder_->path(), &settings);
    inOptionsDialog([](QDialog* dialog) {
        auto* defaults = dialog->findChild<QPushButton*>(QStringLiteral("restoreDefaults"));
        defaults->setFocus();
        QTest::keyClick(defaults, Qt::Key_Space);
    });
    // A new window has a new random source, so its first default sheet must match the fixture
    // taken without any options.
    makeWindow(folder_->path(), &settings);
    click("Command1");
    QFile kept(QStringLiteral(MIVORA_FIXTURES "/addition-default/panel.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(panelText(), QString::fromUtf8(kept.readAll()).replace("\r\n", "\n"));
}

void MainWindowTest::tooFewProblemsForTheOptionsChangeNothing()
{
    click("Command1");
    const QString panel = panelText();
    inOptionsDialog([](QDialog* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("noRepeats"))->setChecked(true);
    });
    // Two numbers with 5 choices each give 5 × 5 = 25 problems, fewer than the 100 the count field
    // asks for.
    child<QLineEdit>("Text5")->setText(QStringLiteral("5")); // 25 pairs of 0 to 4, all within 100
    ModalAnswerer answerer;
    click("Command1");
    QCOMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes().front().text,
             QStringLiteral("符合条件的不同题目只有 25 道，请减少题数或放宽出题选项"));
    QCOMPARE(panelText(), panel);
}

void MainWindowTest::emptyPanelHintsAtItsMenu()
{
    auto* panel = child<QPlainTextEdit>("Text1");
    // A placeholder is shown only while the editor is empty, so the hint goes away with the first
    // sheet.
    QVERIFY(panel->toPlainText().isEmpty());
    QVERIFY(panel->placeholderText().contains(QStringLiteral("出题选项…（Ctrl+O）")));
    QVERIFY(panel->placeholderText().contains(QStringLiteral("打印预览…（Ctrl+P）")));
}

// 份数 3 in the 版式 panel: three sheets of two pages each; the window's sheet, its stream and
// what the next click gives stay as they were; the choice is kept.
void MainWindowTest::classSetPreviewChangesNothingInTheWindow()
{
    QTemporaryDir config;
    QSettings settings(config.filePath(QStringLiteral("mivora.conf")), QSettings::IniFormat);
    makeWindow(folder_->path(), &settings);
    click("Command1");
    const QString js = window_->problemText();
    int pages = 0;
    QTimer::singleShot(50, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        QCOMPARE(copies->accessibleName(), QStringLiteral("份数"));
        copies->setValue(3);
        // Three copies of two pages, problems and answers, make 6. The count has to be read while
        // the dialog exists.
        pages = dialog->findChild<mivora::SheetPreview*>()->pageCount();
        // The dialog is rejected, not accepted, and the number of copies must still be kept.
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(child("Command2"), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(pages, 6);
    QCOMPARE(window_->problemText(), js);
    QCOMPARE(mivora::SettingsStore(settings).paperSettings().copies, 3);

    click("Command1");
    const QString second = window_->problemText();
    // A window that never opened the preview makes two sheets. Its second one matches only if the
    // preview took nothing from the first window's random source.
    makeWindow(folder_->path());
    click("Command1");
    click("Command1");
    QCOMPARE(window_->problemText(), second);
}

// Decimal quotients have no long division: choosing 竖式 keeps the pages in 横式 and says why,
// beside the choice and to screen readers.
void MainWindowTest::verticalSaysWhyASheetCannotBeWrittenSo()
{
    child<QRadioButton>("Option4")->click();
    child<QLineEdit>("Text6")->setText(QStringLiteral("5"));
    click("Command6");
    // The sheet has to exist before this call, since the preview action is disabled without one.
    const FormNote note = formNoteFor(mivora::PaperForm::Vertical);
    QVERIFY(note.shown);
    QVERIFY2(note.text.contains(QStringLiteral("只出整除")) &&
                 note.text.contains(QStringLiteral("横式")),
             qPrintable(note.text));
    QCOMPARE(note.description, note.text);
}

MainWindowTest::FormNote MainWindowTest::formNoteFor(mivora::PaperForm chosen)
{
    FormNote note;
    QTimer::singleShot(50, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* form = dialog->findChild<QComboBox*>(QStringLiteral("paperForm"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("formNote"));
        // With the form the dialog opens in, no reason is needed, so the note must be hidden
        // before the choice.
        QVERIFY(label->isHidden());
        // The enum's value is used as the index in the box, so the entries must stay in the order
        // of PaperForm.
        form->setCurrentIndex(static_cast<int>(chosen));
        // Read while the dialog is open: isVisible() is false for any child of a closed dialog.
        note = {label->text(), label->isVisible(), form->accessibleDescription()};
        // Put back to 横式 before closing, so that the form tried here is not the one the dialog
        // leaves behind.
        form->setCurrentIndex(static_cast<int>(mivora::PaperForm::Horizontal));
        qobject_cast<QDialog*>(dialog)->reject();
    });
    child<QAction>("printPreviewAction")->trigger();
    return note;
}

// Two mnemonics pressed quickly (导出PDF, then 打印) open the first dialog only.
void MainWindowTest::previewOpensOneDialogAtATime()
{
    click("Command1");
    QStringList opened;
    QTimer::singleShot(50, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        QVERIFY(preview);
        // Both keys have to arrive before a dialog starts its own event loop, since the timer that
        // closes such dialogs is set only after them.
        QTest::keyClick(preview, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(preview, Qt::Key_P, Qt::AltModifier);
        auto* answer = new QTimer(preview);
        // Every 20 ms this notes and closes whatever modal window lies over the preview. The timer
        // belongs to the preview and ends with it.
        connect(answer, &QTimer::timeout, preview, [&opened, preview] {
            QWidget* top = QApplication::activeModalWidget();
            if (top && top != preview && top->isVisible()) {
                opened << QString::fromLatin1(top->metaObject()->className());
                qobject_cast<QDialog*>(top)->reject();
            }
        });
        answer->start(20);
        // The preview stays open for 1.5 seconds, which gives a second dialog time to turn up in
        // the list if the window were to open one.
        QTimer::singleShot(1500, preview, [preview] { qobject_cast<QDialog*>(preview)->reject(); });
    });
    QTest::keyClick(child("Command2"), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(opened, QStringList{QStringLiteral("QFileDialog")});
}

// 打印 → the print dialog's "print to file": the same PDF as 导出PDF writes, whose text reads
// back as drawn ("页", not the radical that CJK fonts draw with the same glyph).
void MainWindowTest::printToFileWritesTheExportedPdf()
{
    click("Command1");
    const QString path = folder_->filePath(QStringLiteral("打印.pdf"));
    QTimer::singleShot(50, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        QVERIFY(preview);
        // A second timer within the first: it is set before 打印 is pressed and fires inside the
        // print dialog's own loop.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The printers box and the filename field belong to Qt's own print dialog and are
            // found by the object names Qt gives them.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers);
            printers->setCurrentIndex(printers->count() - 1); // print to file (PDF)
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
            dialog->accept();
        });
        preview->findChild<QPushButton*>(QStringLiteral("print"))->click();
    });
    QTest::keyClick(child("Command2"), Qt::Key_P, Qt::ControlModifier);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The search below runs over the raw bytes, so it relies on the character maps being written
    // uncompressed and with upper-case hex digits.
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // The ToUnicode maps name 页 (U+9875), never the radical ⻚ (U+2EDA).
    QVERIFY(bytes.contains("9875"));
    QVERIFY(!bytes.contains("2EDA"));
}

// Within the screen's available area whatever its size, resizable and maximisable, and the size
// the user gave it comes back next time.
void MainWindowTest::previewFitsTheScreenAndKeepsItsSize()
{
    QTemporaryDir config;
    QSettings settings(config.filePath(QStringLiteral("mivora.conf")), QSettings::IniFormat);
    makeWindow(folder_->path(), &settings);
    click("Command1");
    QSize first;
    QSize second;
    const auto look = [](QSize& size, const QSize& resizeTo) {
        // The size is captured by reference because the test reads it afterwards. resizeTo is
        // copied, because the caller's temporary is gone when the timer fires.
        QTimer::singleShot(50, [&size, resizeTo] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const QRect available = dialog->screen()->availableGeometry();
            // The frame is measured, not just the content, so the title bar has to fit on the
            // screen too.
            QVERIFY2(dialog->frameGeometry().width() <= available.width() &&
                         dialog->frameGeometry().height() <= available.height(),
                     qPrintable(QStringLiteral("%1×%2 on %3×%4")
                                    .arg(dialog->width())
                                    .arg(dialog->height())
                                    .arg(available.width())
                                    .arg(available.height())));
            QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
            // Taken before the resize, so it is the size the dialog opened with.
            size = dialog->size();
            // A default QSize is invalid and means that the dialog is left at its size, as on the
            // second look.
            if (resizeTo.isValid())
                dialog->resize(resizeTo);
            dialog->reject();
        });
    };
    auto* preview = window_->findChild<QAction*>(QStringLiteral("printPreviewAction"));
    // look() only sets the timer; the trigger() after it opens the dialog and returns once the
    // timer has closed it.
    look(first, QSize(520, 410));
    preview->trigger();
    QVERIFY(first.isValid());
    look(second, QSize());
    preview->trigger();
    QCOMPARE(second, QSize(520, 410));
}

// The first export is offered in the documents folder, the next in the folder last used.
void MainWindowTest::exportStartsInDocumentsThenTheLastFolder()
{
    QTemporaryDir home;
    QTemporaryDir config;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // On Linux Qt finds the documents folder through these two variables. With no user-dirs file
    // in the new configuration folder it falls back to Documents in the home folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    QSettings settings(config.filePath(QStringLiteral("mivora.conf")), QSettings::IniFormat);
    makeWindow(folder_->path(), &settings);
    click("Command1");
    const QString chosen = folder_->filePath(QStringLiteral("练习.pdf"));
    QStringList offered;
    // The first run is offered Documents and saves into folder_ instead, so the second must be
    // offered folder_.
    for (int run = 0; run < 2; ++run) {
        ModalAnswerer answerer(chosen);
        window_->findChild<QAction*>(QStringLiteral("exportPdfAction"))->trigger();
        QVERIFY(!answerer.boxes().isEmpty());
        offered << QFileInfo(answerer.boxes().front().suggestedFile).absolutePath();
    }
    // Put back before the comparison, because a failed QCOMPARE leaves the function at once and
    // later tests would run with the temporary home.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(offered, QStringList({home.filePath(QStringLiteral("Documents")), folder_->path()}));
}

// Ctrl+G from a field, a preset by grade in place of the first group, 生成 by its mnemonic: the
// panel shows the paper as a sheet is shown, the files hold it, and the last paper is there the
// next time.
void MainWindowTest::composedPaperFromAPresetIsShownAndSaved()
{
    QTemporaryDir config;
    QSettings settings(config.filePath(QStringLiteral("mivora.conf")), QSettings::IniFormat);
    makeWindow(folder_->path(), &settings);
    const QString preset = QStringLiteral("一年级上 · 20以内的进位加法");
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("组卷"));
        auto* presets = dialog->findChild<QPushButton*>(QStringLiteral("addPreset"));
        QAction* entry = nullptr;
        // findChildren() also goes through submenus, so the preset is found however deep the menu
        // by grade puts it.
        for (QAction* action : presets->menu()->findChildren<QAction*>())
            if (action->text() == preset)
                entry = action;
        QVERIFY(entry);
        entry->trigger();
        auto* groups = dialog->findChild<QListWidget*>(QStringLiteral("groups"));
        // The dialog opens with one group and the preset adds a second. Removing row 0 then leaves
        // just the preset.
        QCOMPARE(groups->count(), 2);
        groups->setCurrentRow(0);
        dialog->findChild<QPushButton*>(QStringLiteral("removeGroup"))->click();
        QCOMPARE(groups->count(), 1);
        QVERIFY(groups->item(0)->text().contains(QStringLiteral("20以内的进位加法")));
        QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
    });
    // Pressed from a number field on purpose: the filter that drops letters must let Ctrl+G
    // through to the window.
    QTest::keyClick(child("Text6"), Qt::Key_G, Qt::ControlModifier);

    const QString problems = window_->problemText();
    const QRegularExpression entry(QStringLiteral("(\\d+)：(\\d+)\\+(\\d+)=     "));
    int count = 0;
    for (auto match = entry.globalMatch(problems); match.hasNext(); ++count) {
        const auto found = match.next();
        const int a = found.captured(2).toInt();
        const int b = found.captured(3).toInt();
        // One-digit numbers that carry give sums from 11, as in 9+2, to 18, as in 9+9. A sum of
        // exactly 10 is not accepted here.
        QVERIFY2(a >= 1 && a <= 9 && b >= 1 && b <= 9 && a + b >= 11 && a + b <= 18,
                 qPrintable(found.captured(0)));
    }
    QCOMPARE(count, 20);
    QVERIFY(panelText().startsWith(
        problems.left(20).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    QVERIFY(child<QAction>("printPreviewAction")->isEnabled());

    click("Command3");
    const auto gbk = [](const QString& text) {
        return QByteArray(QStringEncoder("GBK").encode(text + QStringLiteral("\r\n")));
    };
    QFile saved(folder_->filePath(QStringLiteral("Mivora题目.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), gbk(problems));
    // One group is kept: the removed one must not come back with the last paper.
    QCOMPARE(mivora::SettingsStore(settings).lastPaper().groups.size(), std::size_t(1));

    // A generate button makes a sheet again.
    click("Command1");
    // Number 100 proves that the full sheet from the count field has replaced the paper of 20.
    QVERIFY(window_->problemText().contains(QStringLiteral("100：")));
}

// The preview's 填空 does not turn a composed paper's 求结果 problems into 填空: it says so.
void MainWindowTest::fillInSaysAComposedPaperKeepsItsGroupsAnswers()
{
    QTimer::singleShot(50, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // The paper is composed as the dialog offers it, with nothing changed, through the
        // mnemonic of 生成.
        QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
    });
    QTest::keyClick(child("Text6"), Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!window_->problemText().contains(QStringLiteral("100：")));
    const FormNote note = formNoteFor(mivora::PaperForm::FillIn);
    QVERIFY2(note.shown, qPrintable(note.text));
    QVERIFY2(note.text.contains(QStringLiteral("答题")), qPrintable(note.text));
}

// A saved paper's name of 200 characters is elided in the 存下的试卷 box, whole in its tooltip,
// and opens as any other.
void MainWindowTest::longSavedPaperNamesDoNotWidenThePaperDialog()
{
    mivora::PaperRequest paper;
    mivora::ProblemGroup additions;
    additions.shapes = {mivora::TwoNumbers(mivora::Operation::Addition)};
    additions.problemCount = 20;
    paper.groups.push_back(additions);
    // The dialog is built on its own, without the main window: no presets, one saved paper under
    // the given name, and a callback that returns no refusal.
    const auto dialogWith = [&](const QString& name) {
        return std::make_unique<mivora::PaperDialog>(
            paper, std::vector<mivora::Preset>{},
            QMap<QString, mivora::PaperRequest>{{name, paper}},
            [](const mivora::PaperRequest&) { return std::nullopt; });
    };
    const QString longName = QString(200, u'测');
    const auto shortNamed = dialogWith(QStringLiteral("单元测验"));
    const auto longNamed = dialogWith(longName);
    // Both dialogs differ only in the saved name, so any difference in width would come from it.
    QCOMPARE(longNamed->sizeHint().width(), shortNamed->sizeHint().width());
    auto* box = longNamed->findChild<QComboBox*>(QStringLiteral("savedPapers"));
    QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(), longName);
    longNamed->findChild<QPushButton*>(QStringLiteral("openPaper"))->click();
    // The whole name has to come back after opening, not the elided one that the box shows.
    QCOMPARE(longNamed->paperName(), longName);
}

std::pair<QString, int> MainWindowTest::composeRefusal(const std::function<void(QDialog*)>& fill)
{
    std::pair<QString, int> refusal;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(dialog);
        // Created just before the press, so the boxes counted are those that come while 生成 is
        // being handled.
        ModalAnswerer answerer;
        dialog->findChild<QPushButton*>(QStringLiteral("compose"))->click();
        // A refused paper leaves the dialog open with the reason in it. The text has to be read
        // before reject() ends the dialog.
        refusal = {dialog->findChild<QLabel*>(QStringLiteral("refusal"))->text(),
                   static_cast<int>(answerer.boxes().size())};
        dialog->reject();
    });
    QTest::keyClick(child("Command2"), Qt::Key_G, Qt::ControlModifier);
    return refusal;
}

// A group asking for more different problems than its rules allow: the dialog says so with the
// number, and the window keeps its sheet.
void MainWindowTest::paperTooLargeForItsGroupChangesNothing()
{
    click("Command1");
    const QString before = window_->problemText();
    const auto [refusal, boxes] = composeRefusal([](QDialog* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("firstOperandHigh"))->setValue(2);
        dialog->findChild<QSpinBox*>(QStringLiteral("otherOperandsHigh"))->setValue(2);
        // One more than exist: two numbers from 0 to 2 give 3 × 3 = 9 different problems, and 10
        // are asked for.
        dialog->findChild<QSpinBox*>(QStringLiteral("problemCount"))->setValue(10);
        dialog->findChild<QCheckBox*>(QStringLiteral("noRepeats"))->setChecked(true);
    });
    QCOMPARE(boxes, 1);
    // 0, 1 and 2 for each of the two numbers.
    QCOMPARE(refusal, QStringLiteral("第 1 组符合条件的不同题目只有 9 道，请减少题数或放宽条件"));
    QCOMPARE(window_->problemText(), before);
}

// A paper holds at most what a sheet holds: asked for more, the dialog says so before anything
// is drawn, and the window keeps its sheet.
void MainWindowTest::paperOfMoreProblemsThanASheetIsRefused()
{
    click("Command1");
    const QString before = window_->problemText();
    const QString refusal =
        composeRefusal([](QDialog* dialog) {
            auto* count = dialog->findChild<QSpinBox*>(QStringLiteral("problemCount"));
            // 999 problems are still allowed. The second group takes the total to 1998, and only
            // that is refused.
            count->setValue(999);
            dialog->findChild<QPushButton*>(QStringLiteral("addGroup"))->click();
            count->setValue(999);
        }).first;
    QVERIFY2(refusal.startsWith(QStringLiteral("一张试卷最多 999 题，现在共 ")),
             qPrintable(refusal));
    QCOMPARE(window_->problemText(), before);
}

// Every control of 组卷 has a name for screen readers, and every label and button a mnemonic of
// its own.
void MainWindowTest::paperDialogWorksByKeyboard()
{
    QStringList unnamed;
    QStringList mnemonics;
    QTimer::singleShot(50, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            // Hidden widgets are left out, since a mnemonic or name that cannot be reached now
            // does not clash with a visible one.
            if (!widget->isVisible())
                continue;
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
                text = label->text();
            // The letter after the first & is the mnemonic: 生成(&G) gives G. Upper case makes &g
            // and &G count as the same key.
            const auto mark = text.indexOf(u'&');
            if (mark >= 0)
                mnemonics << text.mid(mark + 1, 1).toUpper();
            const bool input =
                qobject_cast<QSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) ||
                qobject_cast<QListWidget*>(widget) || qobject_cast<QLineEdit*>(widget);
            // A spin box contains a line edit of its own that has no name; the name belongs on the
            // spin box, so that inner field is passed over.
            if (input && widget->accessibleName().isEmpty() &&
                !qobject_cast<QSpinBox*>(widget->parent()))
                unnamed << widget->objectName();
        }
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(child("Command2"), Qt::Key_G, Qt::ControlModifier);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    // A set drops duplicates, so the sizes are equal only if no two controls share a letter.
    QCOMPARE(QSet<QString>(mnemonics.begin(), mnemonics.end()).size(), mnemonics.size());
    // Guards the check above, which an empty list would also pass if the dialog had not opened.
    QVERIFY(mnemonics.size() >= 15);
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need, and runs the private
// slots as tests. The moc output follows because the class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
