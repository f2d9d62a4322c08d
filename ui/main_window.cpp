/*
 * Builds the fixed-size main window and runs its work: choosing an operation, generating a sheet,
 * saving it and showing the support picture. The constructor creates the widgets in steps,
 * connects them, and then selects addition, which enters the first mode by the same path as a
 * user's click. A generate button sends the three field texts through ReadParameters(), and
 * poolFor() and GenerateSheet() turn the request into an outcome. A successful sheet becomes
 * current_, from which the panel and the saved files take their texts; a refused or failed request
 * shows a message and leaves the earlier sheet in place.
 */
#include "ui/main_window.h"

#include "generation/chosen_problems.h"
#include "generation/exercise_sheet.h"
#include "generation/problem_spelling.h"
#include "identity/program_identity.h"
#include "saving/sheet_files.h"
#include "typeset/sheet_printing.h"
#include "ui/clickable_picture.h"
#include "ui/digit_field.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/settings_store.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mivora {
namespace {

const QString Caption = QString::fromUtf8(identity::DisplayName);
// The colour of the support picture's bottom row: scripts/make_resources.sh draws it on white.
const QColor SupportPictureEdge = Qt::white;

// Returns the widget in its own type, so that creating, naming and placing it can be one
// expression whose result goes straight into a member.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// Shows the busy cursor while a long run holds the window.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on every way out of the scope, an exception included.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Where each parameter field and its label sit, and their names: the spelling of the facts
// (caption, default, description) is the core's.
const std::array<MainWindow::FieldPlace, 3> MainWindow::FieldPlaces{{
    {ParameterField::ResultLimit, &MainWindow::resultLimitField_, "Text3", layout::ResultLimitField,
     1, "Label1[1]", layout::ResultLimitLabel},
    {ParameterField::OperandRange, &MainWindow::operandRangeField_, "Text5",
     layout::OperandRangeField, 2, "Label1[2]", layout::OperandRangeLabel},
    {ParameterField::ProblemCount, &MainWindow::problemCountField_, "Text6",
     layout::ProblemCountField, 0, "Label1[0]", layout::ProblemCountLabel},
}};

// The random source is held by the caller and must outlive the window if source_ is a reference to
// it, as generate() draws from it at each click. Without settings, settings_ stays null and the
// options keep their initial values.
MainWindow::MainWindow(RandomSource& source, QString sheetDirectory, QString fallbackDirectory,
                       QSettings* settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), source_(source),
      sheetDirectory_(std::move(sheetDirectory)), fallbackDirectory_(std::move(fallbackDirectory)),
      settings_(settings ? std::make_unique<SettingsStore>(*settings) : nullptr),
      pageLayout_(SheetPageLayout())
{
    // Read before the setup steps, so that they find the stored options already in place.
    if (settings_) {
        options_ = settings_->problemOptions();
        paperSettings_ = settings_->paperSettings();
        printsMarks_ = settings_->printsGradingMarks();
    }
    setWindowTitle(Caption);
    QIcon icon;
    // Small sizes only: decoding them is part of start-up, and the desktop takes larger ones
    // from the installed icon theme.
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/mivora-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    setFixedSize(layout::ClientArea);

    setupOperationChoice();
    setupParameterFields();
    setupButtons();
    setupPanelAndPicture();
    setupTabOrder();
    setupAccessibility();
    setupKeyboard();
    setupOptions();
    setupComposing();
    setupGrading();
    setupClasses();
    setupPrinting();
    // Connected before the start state is applied: selecting addition has to reach selectMode(),
    // or all four generate buttons would stay visible on top of one another.
    connectHandlers();
    applyStartState();
}

void MainWindow::setupOperationChoice()
{
    // Radio buttons with the same parent exclude one another by default, so selecting one clears
    // the rest without a button group.
    const auto option = [this](Operation operation, const char* name, const QRect& place) {
        return Place(new QRadioButton(QString::fromUtf8(FactsOf(operation).caption), this), name,
                     place);
    };
    additionOption_ = option(Operation::Addition, "Option2", layout::OptionAddition);
    subtractionOption_ = option(Operation::Subtraction, "Option1", layout::OptionSubtraction);
    multiplicationOption_ =
        option(Operation::Multiplication, "Option3", layout::OptionMultiplication);
    divisionOption_ = option(Operation::Division, "Option4", layout::OptionDivision);

    const std::array<QRect, 3> separators{layout::OperationSeparator, layout::ResultSeparator,
                                          layout::OperandSeparator};
    for (std::size_t i = 0; i < separators.size(); ++i) {
        // Names count from 1 while the array counts from 0: the separators are Line1, Line2 and
        // Line3. The byte array is a local so that constData() stays valid through the call.
        const QByteArray name = "Line" + QByteArray::number(static_cast<int>(i) + 1);
        separators_[i] = Place(new QFrame(this), name.constData(), separators[i]);
        separators_[i]->setFrameShape(QFrame::VLine);
        separators_[i]->setFrameShadow(QFrame::Plain);
    }
}

void MainWindow::setupParameterFields()
{
    // Each entry names the member to fill through a pointer to member, so one loop creates the
    // three fields.
    for (const FieldPlace& place : FieldPlaces) {
        const FieldFacts& facts = FactsOf(place.field);
        // The label's index is its own and not the loop's: the entries go to labels 1, 2 and 0, in
        // that order.
        fieldLabels_[place.labelIndex] =
            Place(new QLabel(QString::fromUtf8(facts.caption), this), place.labelName, place.label);
        this->*place.widget = Place(new QLineEdit(QString::fromUtf8(facts.defaultText), this),
                                    place.name, place.place);
        MakeDigitField(this->*place.widget);
        if (place.field == ParameterField::ResultLimit)
            allowNegativeBox_ =
                Place(new QCheckBox(tr("允许负值"), this), "Check1", layout::AllowNegativeBox);
    }
}

void MainWindow::setupButtons()
{
    const QString generateCaption = tr("生成题目");
    // The four buttons lie on the same rectangle; selectMode() leaves one of them visible.
    generateAdditionButton_ =
        Place(new QPushButton(generateCaption, this), "Command1", layout::GenerateButton);
    generateSubtractionButton_ =
        Place(new QPushButton(generateCaption, this), "Command4", layout::GenerateButton);
    generateMultiplicationButton_ =
        Place(new QPushButton(generateCaption, this), "Command5", layout::GenerateButton);
    generateDivisionButton_ =
        Place(new QPushButton(generateCaption, this), "Command6", layout::GenerateButton);
    saveButton_ = Place(new QPushButton(tr("保存txt"), this), "Command3", layout::SaveButton);
    supportButton_ = Place(new QPushButton(tr("支持"), this), "Command2", layout::SupportButton);

    // Ties each operation to its option and its button. selectMode() and connectHandlers() go
    // through this list, so it has to be filled before either runs.
    modes_ = {Mode{Operation::Addition, additionOption_, generateAdditionButton_},
              Mode{Operation::Subtraction, subtractionOption_, generateSubtractionButton_},
              Mode{Operation::Multiplication, multiplicationOption_, generateMultiplicationButton_},
              Mode{Operation::Division, divisionOption_, generateDivisionButton_}};
}

void MainWindow::setupPanelAndPicture()
{
    // Created first so that the panel lies above it.
    // Decoded when first shown (showSupport), so that it costs nothing at start-up.
    supportPicture_ = Place(new ClickablePicture(this), "Image1", layout::SupportPicture);
    supportPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Its bottom row shows below the panel from the start; until the picture is decoded, the
    // label paints that row's colour.
    QPalette edge = supportPicture_->palette();
    edge.setColor(QPalette::Window, SupportPictureEdge);
    supportPicture_->setPalette(edge);
    supportPicture_->setAutoFillBackground(true);

    // Of widgets with one parent, the later lies above the earlier. The panel therefore covers the
    // picture, and hiding the panel is enough to show it.
    panel_ = Place(new QPlainTextEdit(this), "Text1", layout::Panel);
    panel_->setReadOnly(true);
    panel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control instead of being taken by the text panel, which would break
    // the tab order at this point.
    panel_->setTabChangesFocus(true);
    panel_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    panel_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MainWindow::setupTabOrder()
{
    const std::array<QWidget*, 15> order{supportButton_,
                                         panel_,
                                         saveButton_,
                                         resultLimitField_,
                                         operandRangeField_,
                                         problemCountField_,
                                         generateAdditionButton_,
                                         generateSubtractionButton_,
                                         generateMultiplicationButton_,
                                         generateDivisionButton_,
                                         additionOption_,
                                         subtractionOption_,
                                         multiplicationOption_,
                                         divisionOption_,
                                         allowNegativeBox_};
    // Each call puts one widget right after another, so the pairs must be chained from the front:
    // first to second, then second to third.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectHandlers()
{
    for (const Mode& mode : modes_) {
        // A mode is entered when its option becomes selected; clicking the option that is
        // already selected changes nothing, so a ticked "允许负值" stays ticked.
        connect(mode.option, &QRadioButton::toggled, this,
                [this, operation = mode.operation](bool selected) {
                    // toggled comes twice for one change, once from the option that is cleared and
                    // once from the one selected; only the latter enters a mode.
                    if (selected)
                        selectMode(operation);
                });
        connect(mode.generate, &QPushButton::clicked, this,
                [this, operation = mode.operation] { generate(operation); });
    }
    connect(saveButton_, &QPushButton::clicked, this, &MainWindow::save);
    connect(supportButton_, &QPushButton::clicked, this, &MainWindow::showSupport);
    // The way back from showSupport(): a click on the picture puts the panel over it again.
    connect(supportPicture_, &ClickablePicture::clicked, panel_, &QWidget::show);
}

void MainWindow::applyStartState()
{
    // The option is not yet selected, so this emits toggled and runs selectMode(), which hides the
    // other three buttons.
    additionOption_->setChecked(true); // enters addition mode
    supportButton_->setFocus();
}

void MainWindow::selectMode(Operation operation)
{
    for (const Mode& mode : modes_)
        mode.generate->setVisible(mode.operation == operation);
    const bool subtraction = operation == Operation::Subtraction;
    allowNegativeBox_->setEnabled(subtraction);
    // Each entry into subtraction starts with negative results off, even if the box was ticked on
    // an earlier visit.
    if (subtraction)
        allowNegativeBox_->setChecked(false);
    resultLimitField_->show();
}

void MainWindow::generate(Operation operation)
{
    // The views passed to ReadParameters() point into these arrays, so they are kept as locals
    // until the reading is done.
    const QByteArray resultLimit = resultLimitField_->text().toUtf8();
    const QByteArray operandRange = operandRangeField_->text().toUtf8();
    const QByteArray problemCount = problemCountField_->text().toUtf8();
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    const ParameterReading reading =
        ReadParameters(view(resultLimit), view(operandRange), view(problemCount));
    if (const auto* refusal = std::get_if<ParameterRefusal>(&reading)) {
        if (refusal->reason == ParameterRefusal::Reason::Empty) {
            // One message for each field the refusal lists: with two of them empty, the same
            // message appears twice in a row.
            for (std::size_t i = 0; i < refusal->fields.size(); ++i)
                ShowMessage(this, tr("参数不能为空！！！！"));
        } else {
            ShowMessage(this, tr("参数只能是0到999的整数"));
        }
        return;
    }
    const SheetRequest request{operation, std::get<GenerationParameters>(reading),
                               allowNegativeBox_->isChecked(), options_};
    // Noted before the draw moves the stream, but stored in setStart_ only once there is a sheet,
    // so that current_ and setStart_ belong together.
    const auto start = source_.StreamPosition();
    // The lambda ends the busy cursor with the run, before a message box can open. The pool is
    // built inside it too, as poolFor() may have to search for the problems first.
    SheetOutcome outcome = [&] {
        WaitCursor busy;
        return GenerateSheet(poolFor(request), source_);
    }();

    if (std::holds_alternative<NoAcceptablePair>(outcome)) {
        ShowMessage(this, tr("当前参数无法生成题目，请调整参数"));
    } else if (const auto* tooFew = std::get_if<TooFewProblems>(&outcome)) {
        // A count of 0 gets its own wording, since asking for fewer problems would not help there.
        ShowMessage(this, tooFew->available == 0
                              ? tr("符合条件的题目一道也没有，请调整参数或放宽出题选项")
                              : tr("符合条件的不同题目只有 %1 道，请减少题数或放宽出题选项")
                                    .arg(tooFew->available));
    } else {
        // Moved out of the outcome, which is not read again. The print actions are updated after
        // both members are set.
        current_ = std::move(std::get<ExerciseSheet>(outcome));
        setStart_ = start;
        updatePrintActions();
        // The panel breaks each line once, where the texts have CR LF.
        panel_->setPlainText(QString::fromStdString(PanelText(ProblemsOf(current_), "\n")));
    }
}

MainWindow::~MainWindow() = default;

// The acceptable problems of a request are found once, for every click that asks the same and
// for the class sets of its sheets.
const ProblemPool& MainWindow::poolFor(const SheetRequest& request)
{
    // options_ is part of the request, so changed options lead to a new pool as changed numbers
    // do. The returned reference holds until a call with a different request replaces the pool.
    if (!pool_ || pool_->request() != request)
        pool_ = std::make_unique<ProblemPool>(request);
    return *pool_;
}

void MainWindow::save()
{
    // Both texts are made from current_, not from the panel, which may be showing the result of an
    // earlier save.
    const SaveResult result =
        SaveSheetFiles(problemText(), answerText(), sheetDirectory_, fallbackDirectory_);
    // On success the returned text replaces the problems in the panel; current_ is untouched, so
    // the same sheet can be saved again.
    if (const auto* error = std::get_if<SaveError>(&result))
        ShowMessage(this, error->message(), QMessageBox::Warning);
    else
        panel_->setPlainText(std::get<QString>(result));
}

void MainWindow::showSupport()
{
    // The label keeps the decoded picture, so later clicks skip this.
    if (supportPicture_->pixmap().isNull()) {
        // The sharper picture on screens that scale, at the same size in logical pixels.
        qreal pictureRatio = 1;
        QPixmap picture(qt_findAtNxFile(QStringLiteral(":/images/support.jpg"), devicePixelRatioF(),
                                        &pictureRatio));
        // Tells Qt how many pixels make one logical pixel: at ratio 2, a picture of 1960 by 1140
        // pixels takes up 980 by 570.
        picture.setDevicePixelRatio(pictureRatio);
        supportPicture_->setPixmap(picture);
    }
    panel_->hide();
}

QString MainWindow::problemText() const
{
    return QString::fromStdString(ProblemText(ProblemsOf(current_)));
}

QString MainWindow::answerText() const
{
    return QString::fromStdString(AnswerText(ProblemsOf(current_)));
}

} // namespace mivora
